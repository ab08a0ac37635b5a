// The languages that ship with the configurator (lang/ of the repository): English.lng is the
// built-in table as the command line writes it, each translation sets every entry that has an
// English text with the markers and edge blanks of that text, each language has its flag
// picture as tools/make_flags.py draws it, and the build puts all of them where a portable
// configurator finds them.
#include "cli/Commands.h"
#include "tests/common/TestFiles.h"
#include "text/TextTable.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTest>

using namespace cfr;

namespace {

const QString LangDir = QStringLiteral(CFR_SOURCE_DIR "/lang");

QStringList translations()
{
    QStringList names = QDir(LangDir).entryList({QStringLiteral("*.lng")}, QDir::Files, QDir::Name);
    names.removeAll(QStringLiteral("English.lng"));
    return names;
}

// True when translation keeps the blanks that text has at either end: a piece joined to a value
// ("Selected Language : " + name) needs them. A blank the built-in text lacks may be added (" ?"
// after a name in French).
bool keepsEdgeBlanks(const QString& text, const QString& translation)
{
    auto front = [](const QString& t) { return !t.isEmpty() && t.front().unicode() <= 32; };
    auto back = [](const QString& t) { return !t.isEmpty() && t.back().unicode() <= 32; };
    return (!front(text) || front(translation)) && (!back(text) || back(translation));
}

} // namespace

class TestShippedLanguages : public QObject {
    Q_OBJECT
private slots:
    void fourTranslationsShip();
    void englishIsTheBuiltInTable();
    void translationIsCompleteAndSafe_data();
    void translationIsCompleteAndSafe();
    void flagsAreDrawnByTheScript();
    void buildStagesTheShippedFiles();
};

void TestShippedLanguages::fourTranslationsShip()
{
    QCOMPARE(translations(), (QStringList{QStringLiteral("Deutsch.lng"), QStringLiteral("Español.lng"),
                                          QStringLiteral("Français.lng"), QStringLiteral("Italiano.lng")}));
}

void TestShippedLanguages::englishIsTheBuiltInTable()
{
    QByteArray table;
    QString errors;
    QTextStream err(&errors);
    QCOMPARE(cli::texts(QString(), table, err), int(cli::Ok));
    QVERIFY2(test::readFile(LangDir + QStringLiteral("/English.lng")) == table,
             "lang/English.lng differs from the built-in table: write it again with "
             "`cmake --build build --target english_lng`");
}

void TestShippedLanguages::translationIsCompleteAndSafe_data()
{
    QTest::addColumn<QString>("file");
    for (const QString& f : translations())
        QTest::newRow(qPrintable(f)) << f;
}

// Every entry with an English text is set once, with the markers of the built-in text and the
// blanks it has at either end (a piece joined to a value keeps its space); nothing else is set but
// the empty entry. The file is UTF-8 with a byte-order mark and begins with a comment naming
// its language; every other line is a comment or an entry.
void TestShippedLanguages::translationIsCompleteAndSafe()
{
    QFETCH(QString, file);
    const QByteArray bytes = test::readFile(LangDir + QLatin1Char('/') + file);
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    bool decoded = false;
    const QString text = decodeLanguageBytes(bytes, &decoded);
    QVERIFY(decoded);
    const QString language = file.chopped(4);
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY2(lines.value(0).startsWith(QLatin1Char(';')) && lines.value(0).contains(QStringLiteral("(%1)").arg(language)),
             qPrintable(lines.value(0)));
    for (const QString& line : lines)
        QVERIFY2(line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1String("STR")), qPrintable(line));

    QStringList problems;
    QSet<int> set;
    for (const LanguageEntry& e : languageEntries(text)) {
        const QString builtIn = defaultText(e.index);
        const QString where = QStringLiteral("STR%1 \"%2\"").arg(QString::number(e.index), e.text);
        if (set.contains(e.index))
            problems << where + QStringLiteral(": set twice");
        set.insert(e.index);
        if (builtIn.trimmed().isEmpty() && !(builtIn.isEmpty() && e.text.isEmpty()))
            problems << where + QStringLiteral(": the entry has no English text");
        else if (!markersMatch(e.index, e.text))
            problems << where + QStringLiteral(": markers differ from \"%1\"").arg(builtIn);
        else if (!keepsEdgeBlanks(builtIn, e.text))
            problems << where + QStringLiteral(": drops a blank at an end of \"%1\"").arg(builtIn);
    }
    for (int i = 0; i < TextTableSize; ++i) {
        if (!defaultText(i).trimmed().isEmpty() && !set.contains(i))
            problems << QStringLiteral("STR%1 \"%2\": not translated (cfr4810-cli texts --missing lists it)")
                            .arg(QString::number(i), defaultText(i));
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

void TestShippedLanguages::flagsAreDrawnByTheScript()
{
    // A picture per language and the fallback, each 48 x 48.
    QStringList pictures{QStringLiteral("DefaultFlag.bmp"), QStringLiteral("English.bmp")};
    for (const QString& f : translations())
        pictures << f.chopped(4) + QStringLiteral(".bmp");
    for (const QString& p : pictures) {
        const QImage image(LangDir + QLatin1Char('/') + p);
        QVERIFY2(!image.isNull(), qPrintable(p));
        QCOMPARE(image.size(), QSize(48, 48));
    }
    QProcess script;
    script.start(QStringLiteral("python3"), {QStringLiteral(CFR_SOURCE_DIR "/tools/make_flags.py"), QStringLiteral("--check"), LangDir});
    QVERIFY2(script.waitForFinished(60000), "python3 tools/make_flags.py did not run (Debian package python3)");
    QVERIFY2(script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0,
             qPrintable(QString::fromUtf8(script.readAllStandardError())));
}

void TestShippedLanguages::buildStagesTheShippedFiles()
{
    const QDir staged(QStringLiteral(CFR_BINARY_DIR "/shipped/LANGUAGE"));
    const QStringList shipped = QDir(LangDir).entryList(QDir::Files, QDir::Name);
    QCOMPARE(staged.entryList(QDir::Files, QDir::Name), shipped);
    for (const QString& f : shipped)
        QVERIFY2(test::readFile(staged.filePath(f)) == test::readFile(LangDir + QLatin1Char('/') + f), qPrintable(f));
}

QTEST_MAIN(TestShippedLanguages)
#include "test_shipped_languages.moc"
