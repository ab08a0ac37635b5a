// The two layouts chosen at start (portable: everything in the program folder; installed: the
// user's configuration and data folders), the shipped languages, and the command line read
// before any window.
#include "app/CommandLine.h"
#include "app/Settings.h"
#include "tests/common/TestFiles.h"
#include "text/TextTable.h"
#include "update/Launcher.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace cfr;

using cfr::test::readFile;
using cfr::test::writeFile;

namespace {

// An installed tree (prefix/bin, prefix/share/cfr4810/LANGUAGE with shipped files,
// prefix/lib/cfr4810) and a home folder whose XDG_CONFIG_HOME and XDG_DATA_HOME point inside
// it; neither user folder exists yet, as on a fresh account.
struct InstalledTree {
    // The temporary folder owns the whole tree. Members are destroyed after the destructor body,
    // so the environment variables are cleared before the folder is removed.
    QTemporaryDir dir;
    // The constructor derives these paths. prefix is the usr folder, bin and shipped lie below it,
    // and config and data are the two user roots that the XDG variables name.
    QString prefix, bin, shipped, config, data;
    InstalledTree()
    {
        // Building the prefix under the temporary folder means that paths found through it are
        // compared only against that folder and never against real system folders.
        prefix = dir.filePath(QStringLiteral("usr"));
        bin = prefix + QStringLiteral("/bin");
        shipped = prefix + QStringLiteral("/share/cfr4810/LANGUAGE");
        // mkpath makes every missing parent, so share and lib come into being without separate
        // calls for each level.
        QDir().mkpath(bin);
        QDir().mkpath(shipped);
        // The lib folder exists here but stays empty. updaterLookup puts a package updater into it
        // only in the rows that ask for one.
        QDir().mkpath(prefix + QStringLiteral("/lib/cfr4810"));
        // The three shipped files have different contents, so each copy can be compared byte for
        // byte with its own source.
        writeFile(shipped + QStringLiteral("/English.lng"), "STR0000 = Begin\n");
        writeFile(shipped + QStringLiteral("/Deutsch.lng"), "STR0000 = Anfang\n");
        writeFile(shipped + QStringLiteral("/Deutsch.bmp"), "BM");
        // Shipped files are read-only, as a package installs them for the user.
        for (const char* f : {"English.lng", "Deutsch.lng", "Deutsch.bmp"})
            QFile::setPermissions(shipped + QLatin1Char('/') + QLatin1String(f),
                                  QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        // config and data are only paths and are never created here. startUp therefore meets the
        // state of a fresh account and must make the user folders itself.
        config = dir.filePath(QStringLiteral("home/.config"));
        data = dir.filePath(QStringLiteral("home/.local/share"));
        // The variables are set for the whole process. Each test therefore holds at most one tree
        // at a time, and the destructor removes them again.
        qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
        qputenv("XDG_DATA_HOME", data.toLocal8Bit());
    }
    // The destructor clears the variables instead of restoring them. Any value they had before the
    // tree was built is gone for the rest of the run.
    ~InstalledTree()
    {
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_DATA_HOME");
    }
    // userData and userConfig are the per-program subfolders under the two XDG roots, where the
    // installed layout puts data and settings (see layoutChosenAtStart).
    QString userData() const { return data + QStringLiteral("/cfr4810"); }
    QString userConfig() const { return config + QStringLiteral("/cfr4810"); }
};

// Every entry below root with its size, time and mode: equal snapshots, nothing was written.
QStringList snapshot(const QString& root)
{
    QStringList entries;
    // Hidden and System are included so that a dot file or special entry written by mistake also
    // changes the result. Subdirectories walks the whole tree.
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        // Each entry is one line: path, size, modification time in milliseconds and permission
        // bits. A write that keeps the size still changes the time, so it still changes the line.
        entries << QStringLiteral("%1 %2 %3 %4")
                       .arg(fi.filePath(), QString::number(fi.size()),
                            QString::number(fi.lastModified().toMSecsSinceEpoch()),
                            QString::number(int(fi.permissions())));
    }
    // Sorting removes any dependence on the iterator's order, so two snapshots of an unchanged
    // tree compare equal.
    entries.sort();
    return entries;
}

// The Workspace fields are compared in native separators, so every expected path goes through this
// before a QCOMPARE.
QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

class TestLayout : public QObject {
    Q_OBJECT
private slots:
    // The default text table is filled once, before the first slot, so any code under test that
    // reads texts finds entries.
    void initTestCase() { texts().Fill_Default_Texts(); }
    void layoutChosenAtStart_data();
    void layoutChosenAtStart();
    void installedStartUsesTheUserFolders();
    void userLanguageFilesAreNeverReplaced_data();
    void userLanguageFilesAreNeverReplaced();
    void portableStartAddsShippedLanguages();
    void updaterLookup_data();
    void updaterLookup();
    void folderLines();
    void commandLine_data();
    void commandLine();
};

// Only a folder named share/cfr4810 beside bin gives the installed layout. Neither a missing entry
// nor a plain file of that name does.
void TestLayout::layoutChosenAtStart_data()
{
    QTest::addColumn<QString>("share"); // what share/cfr4810 beside bin/ is: "folder", "file", ""
    QTest::addColumn<bool>("installed");
    QTest::newRow("tree with share/cfr4810") << "folder" << true;
    QTest::newRow("no share folder") << "" << false;
    QTest::newRow("share/cfr4810 is a file") << "file" << false;
}

void TestLayout::layoutChosenAtStart()
{
    QFETCH(QString, share);
    QFETCH(bool, installed);
    QTemporaryDir dir;
    const QString bin = dir.filePath(QStringLiteral("bin"));
    QVERIFY(QDir().mkpath(bin));
    // share exists in every row, so only the entry below it decides the layout.
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("share"))));
    if (share == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("share/cfr4810"))));
    else if (share == QLatin1String("file"))
        QVERIFY(writeFile(dir.filePath(QStringLiteral("share/cfr4810")), "x"));
    // Both XDG roots point into the temporary folder, which makes the installed case's user
    // folders predictable.
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("cfg")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("dat")).toLocal8Bit());

    const Workspace ws = Workspace::atStart(bin);
    // The variables are cleared before any QCOMPARE. A failed compare returns from the slot at
    // once and would otherwise leave them set for later tests.
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DATA_HOME");
    // Program_Dir is the bin folder in either layout.
    QCOMPARE(ws.Program_Dir, native(bin));
    if (installed) {
        QCOMPARE(ws.layout, Layout::Installed);
        // installDir is bin's parent. For bin = <tmp>/bin it is <tmp>.
        QCOMPARE(ws.installDir, native(dir.path()));
        // Settings go under XDG_CONFIG_HOME. Data, PROJECTS, MASTER and LANGUAGE go under
        // XDG_DATA_HOME, each in the program's own subfolder.
        QCOMPARE(ws.settingsDir, native(dir.filePath(QStringLiteral("cfg/cfr4810"))));
        QCOMPARE(ws.dataDir, native(dir.filePath(QStringLiteral("dat/cfr4810"))));
        QCOMPARE(ws.Projects_Dir, native(dir.filePath(QStringLiteral("dat/cfr4810/PROJECTS"))));
        QCOMPARE(ws.Master_Dir, native(dir.filePath(QStringLiteral("dat/cfr4810/MASTER"))));
        QCOMPARE(ws.Language_Dir, native(dir.filePath(QStringLiteral("dat/cfr4810/LANGUAGE"))));
        // The shipped languages and the lib folder are read from the install prefix, not from the
        // user's folders.
        QCOMPARE(ws.shippedLanguageDir(), native(dir.filePath(QStringLiteral("share/cfr4810/LANGUAGE"))));
        QCOMPARE(ws.libDir(), native(dir.filePath(QStringLiteral("lib/cfr4810"))));
    } else {
        // Portable: exactly the program folder's layout.
        QCOMPARE(ws.layout, Layout::Portable);
        // Settings and data both fall onto bin itself. With nothing installed, libDir and
        // installDir stay empty.
        for (const QString& d : {ws.settingsDir, ws.dataDir})
            QCOMPARE(d, native(bin));
        QCOMPARE(ws.Projects_Dir, native(bin + QStringLiteral("/PROJECTS")));
        QCOMPARE(ws.shippedLanguageDir(), native(bin + QStringLiteral("/shipped/LANGUAGE")));
        QVERIFY(ws.libDir().isEmpty() && ws.installDir.isEmpty());
    }
}

void TestLayout::installedStartUsesTheUserFolders()
{
    InstalledTree t;
    // The snapshot is taken before any start. The final comparison then shows that startUp wrote
    // nothing below the prefix, although it read the shipped files from there.
    const QStringList treeBefore = snapshot(t.prefix);

    // First start: the user's folders are made (parents included), the shipped languages copied.
    const StartUp first = startUp(t.bin);
    QCOMPARE(first.workspace.layout, Layout::Installed);
    // No settings file exists yet in the fresh configuration folder.
    QVERIFY(!first.read.found);
    for (const char* sub : {"MASTER", "PROJECTS", "LANGUAGE"})
        QVERIFY2(QFileInfo(t.userData() + QLatin1Char('/') + QLatin1String(sub)).isDir(), sub);
    for (const char* f : {"English.lng", "Deutsch.lng", "Deutsch.bmp"}) {
        const QString copy = t.userData() + QStringLiteral("/LANGUAGE/") + QLatin1String(f);
        QCOMPARE(readFile(copy), readFile(t.shipped + QLatin1Char('/') + QLatin1String(f)));
        // The shipped sources are read-only, yet each copy must be writable. A copy that kept the
        // source's permissions would fail here.
        QVERIFY2(QFileInfo(copy).isWritable(), f); // the user's own copy
    }
    // Saving records "Plant" as the last configuration. The folder made next lets the second start
    // reopen it.
    QVERIFY(Save_Setting(first.workspace, SettingsValues{first.prefs, QStringLiteral("Plant")}));
    QVERIFY(QFile::exists(t.userConfig() + QStringLiteral("/Kalmetrix.xml")));
    QVERIFY(QDir(t.userData() + QStringLiteral("/PROJECTS")).mkdir(QStringLiteral("Plant")));

    // Second start: finds the settings and the configuration the first one left.
    const StartUp second = startUp(t.bin);
    // Found and well-formed: the second start reads back the file that Save_Setting wrote into the
    // user's configuration folder.
    QVERIFY(second.read.found && !second.read.malformed);
    QVERIFY(second.project.isOpen());
    // The reopened configuration lies under the user's data folder, not beside the executable.
    QCOMPARE(second.project.Project_Dir, native(t.userData() + QStringLiteral("/PROJECTS/Plant")));

    // Nothing was written inside the installed tree, and nothing beside the executable.
    QCOMPARE(snapshot(t.prefix), treeBefore);
    // No settings file appears in bin, where a portable start would have put it.
    QVERIFY(!QFile::exists(t.bin + QStringLiteral("/Kalmetrix.xml")));
}

// Each row puts a different kind of entry at the English.lng name in the user's LANGUAGE folder
// before the folders are set up.
void TestLayout::userLanguageFilesAreNeverReplaced_data()
{
    QTest::addColumn<QString>("what"); // what the user's LANGUAGE folder has as English.lng
    QTest::newRow("own translation") << "file";
    // A dangling link exists as a name, but QFileInfo::exists follows it and reports false. This
    // row checks that the name alone keeps the shipped file out.
    QTest::newRow("dangling link") << "dangling";
    QTest::newRow("folder") << "folder";
}

void TestLayout::userLanguageFilesAreNeverReplaced()
{
    QFETCH(QString, what);
    InstalledTree t;
    const QString userLang = t.userData() + QStringLiteral("/LANGUAGE");
    QVERIFY(QDir().mkpath(userLang));
    const QString target = userLang + QStringLiteral("/English.lng");
    if (what == QLatin1String("file"))
        QVERIFY(writeFile(target, "STR0000 = My own begin\n"));
    else if (what == QLatin1String("dangling"))
        QVERIFY(QFile::link(t.dir.filePath(QStringLiteral("gone.lng")), target));
    else
        QVERIFY(QDir().mkdir(target));

    // setupFolders makes the user folders and copies the shipped languages, as the Deutsch.lng
    // check after it shows.
    const Workspace ws = setupFolders(t.bin);
    // The other shipped files still come; the user's name stays as it was.
    QVERIFY(QFile::exists(userLang + QStringLiteral("/Deutsch.lng")));
    const QFileInfo kept(target);
    // Each kind stays as it was: the same text, still a dangling link, or still a folder.
    if (what == QLatin1String("file"))
        QCOMPARE(readFile(target), QByteArray("STR0000 = My own begin\n"));
    else if (what == QLatin1String("dangling"))
        QVERIFY(kept.isSymLink() && !kept.exists());
    else
        QVERIFY(kept.isDir());
    // A second copy returns no names. The user's English.lng counts as present whichever of the
    // three kinds it is.
    QCOMPARE(copyShippedLanguages(ws), QStringList()); // nothing left to copy
    // The link's target still does not exist, so nothing was written through the dangling link.
    QVERIFY(!QFile::exists(t.dir.filePath(QStringLiteral("gone.lng"))));
}

// Portable, the build puts the shipped files into shipped/LANGUAGE of the program folder; each
// start adds the ones LANGUAGE lacks and never replaces one the user has, even after the
// shipped file changed (a new version): an edited translation survives every update.
void TestLayout::portableStartAddsShippedLanguages()
{
    QTemporaryDir dir;
    const QString program = dir.path();
    const QString shipped = program + QStringLiteral("/shipped/LANGUAGE");
    const QString lang = program + QStringLiteral("/LANGUAGE");
    QVERIFY(QDir().mkpath(shipped));
    QVERIFY(QDir().mkpath(lang));
    QVERIFY(writeFile(shipped + QStringLiteral("/English.lng"), "STR0000 = Begin\n"));
    QVERIFY(writeFile(shipped + QStringLiteral("/Deutsch.lng"), "STR0017 = Geraete-Update\n"));
    QVERIFY(writeFile(shipped + QStringLiteral("/Deutsch.bmp"), "BM"));
    // The user already has a Deutsch.lng that differs from the shipped one.
    QVERIFY(writeFile(lang + QStringLiteral("/Deutsch.lng"), "STR0017 = Mein Update\n"));

    // No share folder is made here, so the start is portable and copies from shipped/LANGUAGE.
    const StartUp first = startUp(program);
    QCOMPARE(first.workspace.layout, Layout::Portable);
    QCOMPARE(readFile(lang + QStringLiteral("/English.lng")), QByteArray("STR0000 = Begin\n"));
    QCOMPARE(readFile(lang + QStringLiteral("/Deutsch.bmp")), QByteArray("BM"));
    // The two missing files were copied, and the user's Deutsch.lng was kept over the shipped one.
    QCOMPARE(readFile(lang + QStringLiteral("/Deutsch.lng")), QByteArray("STR0017 = Mein Update\n"));

    // A new version ships other texts: the user's file still wins, a deleted one comes back.
    QVERIFY(writeFile(shipped + QStringLiteral("/Deutsch.lng"), "STR0017 = Neues Update\n"));
    QVERIFY(QFile::remove(lang + QStringLiteral("/English.lng")));
    // copyShippedLanguages returns the names it copied. Only the removed English.lng comes back,
    // not the changed Deutsch.lng.
    QCOMPARE(copyShippedLanguages(first.workspace), QStringList{QStringLiteral("English.lng")});
    QCOMPARE(readFile(lang + QStringLiteral("/Deutsch.lng")), QByteArray("STR0017 = Mein Update\n"));
    // Called again with nothing missing, it returns an empty list.
    QCOMPARE(copyShippedLanguages(first.workspace), QStringList());
}

// inData and inLib say where an updater is put. found names the folder whose updater findUpdater
// must return.
void TestLayout::updaterLookup_data()
{
    QTest::addColumn<bool>("inData");
    QTest::addColumn<bool>("inLib");
    QTest::addColumn<QString>("found"); // "data", "lib" or ""
    QTest::newRow("in both: the user's wins") << true << true << "data";
    QTest::newRow("installed with the package") << false << true << "lib";
    QTest::newRow("in the user's data folder") << true << false << "data";
    QTest::newRow("nowhere") << false << false << "";
}

void TestLayout::updaterLookup()
{
    QFETCH(bool, inData);
    QFETCH(bool, inLib);
    QFETCH(QString, found);
    InstalledTree t;
    const Workspace ws = setupFolders(t.bin);
    // Both candidate paths come from updaterPath, so the test never spells out the updater's file
    // name.
    const QString dataUpdater = updaterPath(ws.dataDir);
    const QString libUpdater = updaterPath(ws.libDir());
    if (inData)
        QVERIFY(writeFile(dataUpdater, "#!/bin/sh\n", QFile::ExeOwner));
    if (inLib)
        QVERIFY(writeFile(libUpdater, "#!/bin/sh\n", QFile::ExeOwner));
    // The search order is the user's data folder, then the package's lib folder. The "in both" row
    // shows the first one wins.
    QCOMPARE(updaterFolders(ws), (QStringList{native(t.userData()), native(t.prefix + QStringLiteral("/lib/cfr4810"))}));
    // The expected result is the path in the folder the row names, or an empty string when neither
    // folder has an updater.
    const QString want = found == QLatin1String("data") ? dataUpdater : found == QLatin1String("lib") ? libUpdater : QString();
    QCOMPARE(findUpdater(ws), want);
    // The message names both places and where to put it.
    const QString message = updaterMissingMessage(ws);
    // The message names both full candidate paths in every row, and tells the user to put the
    // updater into the data folder.
    QVERIFY2(message.contains(dataUpdater) && message.contains(libUpdater), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("into %1 ").arg(native(t.userData()))), qPrintable(message));

    // Portable: the program folder alone, as before.
    QTemporaryDir portable;
    // Workspace::of gives a portable workspace on the bare folder. The folder itself is the only
    // place searched, and it holds no updater.
    const Workspace pws = Workspace::of(portable.path());
    QCOMPARE(updaterFolders(pws), QStringList{native(portable.path())});
    QCOMPARE(findUpdater(pws), QString());
}

void TestLayout::folderLines()
{
    InstalledTree t;
    const Workspace ws = setupFolders(t.bin);
    QStringList lines = workspaceLines(ws);
    // The first line holds the program name, a three-part version and the layout, and ends with
    // the install prefix.
    QVERIFY2(QRegularExpression(QStringLiteral("^cfr4810 \\d+\\.\\d+\\.\\d+, installed layout: ")).match(lines.value(0)).hasMatch(),
             qPrintable(lines.value(0)));
    QVERIFY(lines.value(0).endsWith(native(t.prefix)));
    const QString all = lines.join(QLatin1Char('\n'));
    // Every place a user may look for appears in some line: the settings file, projects, both
    // language folders, master, and an update file in the data folder.
    for (const QString& path : {native(t.userConfig() + QStringLiteral("/Kalmetrix.xml")), ws.Projects_Dir,
                                ws.Language_Dir, ws.shippedLanguageDir(), ws.Master_Dir,
                                native(t.userData() + QStringLiteral("/Ethernet_Update.xml"))})
        QVERIFY2(all.contains(path), qPrintable(path));
    // With no updater found, the last line names both folders that were searched.
    QVERIFY2(lines.last().startsWith(QStringLiteral("Updater: not found in ")) && lines.last().contains(ws.libDir())
                 && lines.last().contains(ws.dataDir),
             qPrintable(lines.last()));
    // Once the lib folder holds an updater, the last line gives its path instead.
    QVERIFY(writeFile(updaterPath(ws.libDir()), "#!/bin/sh\n", QFile::ExeOwner));
    QCOMPARE(workspaceLines(ws).last(), QStringLiteral("Updater: %1").arg(updaterPath(ws.libDir())));
    // The lines were taken before the updater was written. No folder name in them breaks a line.
    for (const QString& line : lines)
        QVERIFY2(!line.contains(QLatin1Char('\n')), qPrintable(line)); // one line each

    // Portable: the program folder throughout; a folder name with % stays as it is.
    QTemporaryDir dir;
    // The folder name contains %1 and %2. A line built by QString::arg, which replaces such
    // markers, would show a changed name.
    const QString program = dir.filePath(QStringLiteral("tools %1 %2"));
    QVERIFY(QDir().mkpath(program));
    lines = workspaceLines(Workspace::of(program));
    // In the portable layout the first line ends with the program folder, and the second names the
    // settings file inside it.
    QVERIFY2(lines.value(0).endsWith(QStringLiteral(", portable layout: ") + native(program)), qPrintable(lines.value(0)));
    QCOMPARE(lines.value(1), QStringLiteral("Settings file: ") + native(program + QStringLiteral("/Kalmetrix.xml")));
    QVERIFY(lines.contains(QStringLiteral("Shipped languages: ") + native(program + QStringLiteral("/shipped/LANGUAGE"))));
}

// status -1 means the program goes on to open its windows. 0 is a normal exit after printing, and
// 2 is a usage error.
void TestLayout::commandLine_data()
{
    QTest::addColumn<QStringList>("args"); // after the program name
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out"); // a pattern standard output must match
    QTest::addColumn<QString>("err"); // a part of standard error; empty: nothing there
    QTest::newRow("no options: run") << QStringList() << -1 << "^$" << "";
    // Qt's own options are left to Qt and do not count as unknown, so the program still runs.
    QTest::newRow("Qt's own options: run") << QStringList{"-platform", "offscreen", "-style", "fusion", "-reverse"}
                                           << -1 << "^$" << "";
    QTest::newRow("version") << QStringList{"--version"} << 0 << "^cfr4810 \\d+\\.\\d+\\.\\d+\\n$" << "";
    QTest::newRow("version, short") << QStringList{"-v"} << 0 << "^cfr4810 \\d+\\.\\d+\\.\\d+\\n$" << "";
    QTest::newRow("help") << QStringList{"--help"} << 0 << "^Usage: cfr4810 \\[options\\]\\n(.|\\n)*--version(.|\\n)*--paths"
                          << "";
    QTest::newRow("paths") << QStringList{"--paths"} << 0 << "^cfr4810 .*, portable layout: .*\\nSettings file: " << "";
    QTest::newRow("unknown option") << QStringList{"--frobnicate"} << 2 << "^$" << "Unknown option 'frobnicate'";
    QTest::newRow("unknown short option") << QStringList{"-x"} << 2 << "^$" << "Unknown option 'x'";
    QTest::newRow("argument") << QStringList{"Plant"} << 2 << "^$" << "Unexpected argument 'Plant'";
    // A value attached to a flag is refused, and the message names the option.
    QTest::newRow("value on a flag") << QStringList{"--version=2"} << 2 << "^$" << "version";
}

void TestLayout::commandLine()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    // The first element stands for argv[0], the program name, and is never read as an option.
    const CommandLine cl = parseCommandLine(QStringList{QStringLiteral("/usr/bin/cfr4810")} + args);
    // The parse gives Action::Run exactly for the rows whose status is negative.
    QCOMPARE(cl.action == CommandLine::Action::Run, status < 0);
    QTemporaryDir dir;
    // A temporary portable workspace makes --paths print a portable layout, which is what its
    // pattern expects.
    const CommandLineAnswer a = answerCommandLine(cl, Workspace::of(dir.path()));
    // Rows that run have no exit status to compare.
    if (status >= 0)
        QCOMPARE(a.status, status);
    QVERIFY2(QRegularExpression(out).match(a.out).hasMatch(), qPrintable(a.out));
    // An empty err means standard error must be empty. Otherwise it must contain the part and
    // point the user to --help.
    if (err.isEmpty()) {
        QCOMPARE(a.err, QString());
    } else {
        QVERIFY2(a.err.contains(err), qPrintable(a.err));
        QVERIFY2(a.err.contains(QStringLiteral("--help")), qPrintable(a.err)); // says where to look
    }
}

// QTEST_MAIN builds the application object and runs each slot in order, with the _data rows first.
QTEST_MAIN(TestLayout)
#include "test_layout.moc"
