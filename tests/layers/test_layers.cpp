// The layers of the source tree stay as built: every `#include "…"` of every source file is
// held against the table of which part may include which. The build places each file in a
// part (its CMake library); folders outside the libraries are parts of their own.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The window-free parts, in the one order in which they may use each other.
const QStringList WindowFree{"base", "text", "params", "rules", "image", "update", "options"};
// Folders whose files the build places in parts (cfr_core_<dir>, cfr_ui_<dir>).
const QStringList LibraryFolders{"base", "text", "params", "rules", "image", "update", "options", "report", "widgets", "app"};
// Folders that are parts of their own: programs and checks built on the libraries.
const QStringList OwnFolders{"cli", "updater", "bench", "fuzz", "tests"};

QStringList upTo(const QString& part)
{
    return WindowFree.mid(0, WindowFree.indexOf(part));
}

// Which parts each part may include (besides itself).
QMap<QString, QStringList> allowedTable()
{
    QMap<QString, QStringList> t;
    for (const QString& p : WindowFree)
        t[p] = upTo(p); // base includes nothing, text only base, ...
    // The report paints with QtGui over every window-free part; windows and the command line
    // use it, the widgets do not.
    t[QStringLiteral("report")] = WindowFree;
    t[QStringLiteral("widgets")] = {QStringLiteral("base"), QStringLiteral("text")};
    for (const char* sub : {"params", "rules", "update", "options"})
        t[QString::fromLatin1(sub) + QStringLiteral("-windows")] = WindowFree + QStringList{QStringLiteral("report"), QStringLiteral("widgets")};
    QStringList everything = WindowFree + QStringList{QStringLiteral("report"), QStringLiteral("widgets")};
    for (const char* sub : {"params", "rules", "update", "options"})
        everything << QString::fromLatin1(sub) + QStringLiteral("-windows");
    t[QStringLiteral("cli")] = WindowFree + QStringList{QStringLiteral("report")};
    // The stand-in updater reads its job through base and words a refusal through text.
    t[QStringLiteral("updater")] = {QStringLiteral("base"), QStringLiteral("text")};
    t[QStringLiteral("bench")] = everything;
    // Only the shell and the checks of the shell reach into app/.
    everything << QStringLiteral("app") << QStringLiteral("tests");
    t[QStringLiteral("app")] = everything;
    // The checks also call the command line's library (cfr_cli) directly.
    everything << QStringLiteral("cli");
    t[QStringLiteral("fuzz")] = everything;
    t[QStringLiteral("tests")] = everything;
    return t;
}

struct Report {
    QStringList violations;
    QSet<QString> edges; // "from -> to" for every include between two parts that was checked
};

bool generated(const QString& include)
{
    const QString name = include.section(QLatin1Char('/'), -1);
    return name.startsWith(QLatin1String("ui_")) || name.startsWith(QLatin1String("moc_"))
           || name.endsWith(QLatin1String(".moc"));
}

// Checks every .h/.cpp below root against the table; manifest lines are "part path".
Report checkTree(const QString& root, const QString& manifest)
{
    Report rep;
    QHash<QString, QString> placed;
    for (const QString& line : manifest.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList f = line.split(QLatin1Char(' '));
        if (f.size() == 2)
            placed.insert(f[1], f[0]);
    }
    const QMap<QString, QStringList> table = allowedTable();
    const QDir rootDir(root);

    // The part of a file (relative path), or an empty text with *why set.
    auto partOf = [&](const QString& rel, QString* why) -> QString {
        if (const auto it = placed.constFind(rel); it != placed.cend())
            return *it;
        const QString top = rel.section(QLatin1Char('/'), 0, 0);
        if (OwnFolders.contains(top))
            return top;
        *why = LibraryFolders.contains(top)
                   ? QStringLiteral("%1 is in no part: list it in %2/CMakeLists.txt").arg(rel, top)
                   : QStringLiteral("%1: the folder %2 has no place in the layer table").arg(rel, top);
        return {};
    };

    static const QRegularExpression includeLine(QStringLiteral("^\\s*#\\s*include\\s*\"([^\"]+)\""),
                                                QRegularExpression::MultilineOption);
    // Every folder of the tree but the build folders (and hidden ones: .git, .ci).
    QStringList files;
    for (const QString& top : rootDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (top.startsWith(QLatin1String("build")))
            continue;
        QDirIterator it(rootDir.filePath(top), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files << rootDir.relativeFilePath(it.next());
    }
    files.sort();
    for (const QString& rel : files) {
        QString why;
        const QString from = partOf(rel, &why);
        if (from.isEmpty()) {
            rep.violations << why;
            continue;
        }
        QFile f(rootDir.filePath(rel));
        if (!f.open(QIODevice::ReadOnly)) {
            rep.violations << rel + QStringLiteral(": cannot be read");
            continue;
        }
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = includeLine.globalMatch(text); m.hasNext();) {
            const QString inc = m.next().captured(1);
            // Beside the including file first, then from the top of the tree.
            const QString beside = QDir::cleanPath(QFileInfo(rel).path() + QLatin1Char('/') + inc);
            QString target;
            if (QFileInfo::exists(rootDir.filePath(beside)))
                target = beside;
            else if (inc.contains(QLatin1Char('/')) && QFileInfo::exists(rootDir.filePath(inc)))
                target = QDir::cleanPath(inc);
            else if (generated(inc))
                continue;
            else {
                rep.violations << QStringLiteral("%1 includes %2, which is not in the source tree").arg(rel, inc);
                continue;
            }
            QString whyTo;
            const QString to = partOf(target, &whyTo);
            if (to.isEmpty() || to == from)
                continue; // an unplaced target is reported as a file of its own
            rep.edges << from + QStringLiteral(" -> ") + to;
            if (!table.value(from).contains(to))
                rep.violations << QStringLiteral("%1 (%2) includes %3 (%4); %2 may include: %5")
                                      .arg(rel, from, target, to,
                                           table.value(from).isEmpty() ? QStringLiteral("nothing else")
                                                                       : table.value(from).join(QStringLiteral(", ")));
        }
    }
    return rep;
}

bool writeText(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

class TestLayers : public QObject {
    Q_OBJECT
private slots:
    void sourceTreeKeepsItsLayers();
    void checkerFindsWhatIsOutOfPlace_data();
    void checkerFindsWhatIsOutOfPlace();
};

void TestLayers::sourceTreeKeepsItsLayers()
{
    QFile manifest(QStringLiteral(CFR_LAYER_MANIFEST));
    QVERIFY(manifest.open(QIODevice::ReadOnly));
    const Report rep = checkTree(QStringLiteral(CFR_SOURCE_DIR), QString::fromUtf8(manifest.readAll()));
    QVERIFY2(rep.violations.isEmpty(), qPrintable(rep.violations.join(QLatin1Char('\n'))));
    // The walk saw the tree: includes that exist between the layers were checked.
    for (const char* edge : {"params -> base", "rules -> params", "params-windows -> widgets", "app -> options-windows",
                             "cli -> image", "tests -> app", "tests -> cli", "report -> rules", "rules-windows -> report",
                             "cli -> report"})
        QVERIFY2(rep.edges.contains(QString::fromLatin1(edge)), edge);
}

void TestLayers::checkerFindsWhatIsOutOfPlace_data()
{
    QTest::addColumn<QString>("file");       // the including file
    QTest::addColumn<QByteArray>("include"); // what it includes
    QTest::addColumn<QString>("finding");    // a part of the one violation; empty: none

    QTest::newRow("text uses base") << "text/T.cpp" << QByteArray("base/B.h") << QString();
    QTest::newRow("window uses its own window-free part") << "params/W.cpp" << QByteArray("params/F.h") << QString();
    QTest::newRow("window uses widgets") << "params/W.cpp" << QByteArray("widgets/D.h") << QString();
    QTest::newRow("shell uses a window") << "app/M.cpp" << QByteArray("params/W.h") << QString();
    QTest::newRow("test uses the shell") << "tests/x/t.cpp" << QByteArray("app/M.h") << QString();
    QTest::newRow("test uses the command line") << "tests/x/t.cpp" << QByteArray("cli/C.h") << QString();
    QTest::newRow("generated files") << "app/M.cpp" << QByteArray("ui_M.h") << QString();
    QTest::newRow("beside the file") << "params/W.cpp" << QByteArray("W.h") << QString();
    QTest::newRow("report uses a window-free part") << "report/P.cpp" << QByteArray("rules/R.h") << QString();
    QTest::newRow("window uses the report") << "rules/W.cpp" << QByteArray("report/P.h") << QString();
    QTest::newRow("command line uses the report") << "cli/C.cpp" << QByteArray("report/P.h") << QString();

    QTest::newRow("base uses text") << "base/B.cpp" << QByteArray("text/T.h")
                                    << "base/B.cpp (base) includes text/T.h (text)";
    QTest::newRow("window-free part uses widgets") << "params/F.cpp" << QByteArray("widgets/D.h")
                                                   << "params/F.cpp (params) includes widgets/D.h (widgets)";
    QTest::newRow("window-free parts out of order") << "params/F.cpp" << QByteArray("rules/R.h")
                                                    << "(params) includes rules/R.h (rules)";
    QTest::newRow("window uses the shell") << "options/W.cpp" << QByteArray("app/M.h")
                                           << "options/W.cpp (options-windows) includes app/M.h (app)";
    QTest::newRow("window uses another window") << "rules/W.cpp" << QByteArray("params/W.h")
                                                << "(rules-windows) includes params/W.h (params-windows)";
    QTest::newRow("shell uses the command line") << "app/M.cpp" << QByteArray("cli/C.h")
                                                 << "app/M.cpp (app) includes cli/C.h (cli)";
    QTest::newRow("command line uses a window") << "cli/C.cpp" << QByteArray("params/W.h")
                                                << "cli/C.cpp (cli) includes params/W.h";
    QTest::newRow("widgets use a subsystem") << "widgets/D.cpp" << QByteArray("params/F.h")
                                             << "(widgets) includes params/F.h (params)";
    QTest::newRow("file in no part") << "params/Loose.cpp" << QByteArray("params/F.h")
                                     << "params/Loose.cpp is in no part: list it in params/CMakeLists.txt";
    QTest::newRow("report uses widgets") << "report/P.cpp" << QByteArray("widgets/D.h")
                                         << "report/P.cpp (report) includes widgets/D.h (widgets)";
    QTest::newRow("report uses a window") << "report/P.cpp" << QByteArray("rules/W.cpp")
                                          << "(report) includes rules/W.cpp (rules-windows)";
    QTest::newRow("window-free part uses the report") << "rules/R.h" << QByteArray("report/P.h")
                                                      << "(rules) includes report/P.h (report)";
    QTest::newRow("widgets use the report") << "widgets/D.cpp" << QByteArray("report/P.h")
                                            << "(widgets) includes report/P.h (report)";
    QTest::newRow("folder with no place") << "extras/R.cpp" << QByteArray("base/B.h")
                                          << "the folder extras has no place";
    QTest::newRow("missing file") << "text/T.cpp" << QByteArray("base/Gone.h")
                                  << "text/T.cpp includes base/Gone.h, which is not in the source tree";
}

void TestLayers::checkerFindsWhatIsOutOfPlace()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, include);
    QFETCH(QString, finding);
    QTemporaryDir dir;
    const QString manifest = QStringLiteral("base base/B.h\nbase base/B.cpp\ntext text/T.h\ntext text/T.cpp\n"
                                            "params params/F.h\nparams params/F.cpp\n"
                                            "params-windows params/W.h\nparams-windows params/W.cpp\n"
                                            "rules rules/R.h\nrules-windows rules/W.cpp\n"
                                            "report report/P.h\nreport report/P.cpp\n"
                                            "widgets widgets/D.h\nwidgets widgets/D.cpp\n"
                                            "options-windows options/W.cpp\napp app/M.h\napp app/M.cpp\n");
    for (const QString& line : manifest.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        QVERIFY(writeText(dir.filePath(line.section(QLatin1Char(' '), 1)), "// part of the fixture\n"));
    // A file of a folder that is a part of its own (the command line).
    QVERIFY(writeText(dir.filePath(QStringLiteral("cli/C.h")), "// part of the fixture\n"));
    QVERIFY(writeText(dir.filePath(file), "#pragma once\n  #  include \"" + include + "\"\n#include <QString>\n"));
    // A build folder is not part of the tree, whatever it holds.
    QVERIFY(writeText(dir.filePath(QStringLiteral("build/x/g.cpp")), "#include \"app/M.h\"\n"));

    const Report rep = checkTree(dir.path(), manifest);
    if (finding.isEmpty()) {
        QVERIFY2(rep.violations.isEmpty(), qPrintable(rep.violations.join(QLatin1Char('\n'))));
    } else {
        QCOMPARE(rep.violations.size(), 1);
        QVERIFY2(rep.violations[0].contains(finding), qPrintable(rep.violations[0]));
    }
}

QTEST_GUILESS_MAIN(TestLayers)
#include "test_layers.moc"
