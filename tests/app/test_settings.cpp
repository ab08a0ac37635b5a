// Start-up, the settings file and configuration projects, without windows.
#include "app/Settings.h"
#include "base/Projects.h"
#include "tests/common/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace cfr;

using cfr::test::readFile;
using cfr::test::writeFile;

namespace {

// What the settings file holds after a start-up, as it would be saved at close.
SettingsValues valuesOf(const StartUp& s)
{
    // Pairs the start-up's preferences with its project name, even when that project did not open,
    // so a save writes back exactly the name read at start-up.
    return SettingsValues{s.prefs, s.project.Project_Name};
}

} // namespace

// Each test makes its own QTemporaryDir, so no settings file, folder or project carries over from
// one test to the next.
class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void firstStartInEmptyFolder()
    {
        QTemporaryDir dir;
        // With no Kalmetrix.xml present, startUp reports nothing found, creates the MASTER,
        // PROJECTS and LANGUAGE folders and falls back to the default preferences checked below.
        const StartUp st = startUp(dir.path());
        QVERIFY(!st.read.found);
        for (const char* sub : {"MASTER", "PROJECTS", "LANGUAGE"})
            QVERIFY2(QFileInfo(dir.filePath(QString::fromLatin1(sub))).isDir(), sub);
        // Program_Dir is compared in native separators, while Projects_Dir is compared against
        // QDir::filePath, which joins with '/'.
        QCOMPARE(st.workspace.Program_Dir, QDir::toNativeSeparators(dir.path()));
        QCOMPARE(st.workspace.Projects_Dir, dir.filePath(QStringLiteral("PROJECTS")));
        QVERIFY(!st.project.isOpen());
        QCOMPARE(st.prefs.Last_IP_Address, QStringLiteral("192.168.2.205"));
        QCOMPARE(st.prefs.Language_Name, QStringLiteral("English"));
        QVERIFY(!st.prefs.internet && !st.prefs.checkUpdate && !st.prefs.jumpField && !st.prefs.autoSize);

        QVERIFY(Save_Setting(st.workspace, valuesOf(st)));
        // The saved defaults are compared byte for byte: no XML declaration, no whitespace between
        // elements, an empty projectname element for the unopened project, and every flag written
        // as 0.
        QCOMPARE(readFile(dir.filePath(QStringLiteral("Kalmetrix.xml"))),
                 QByteArray("<Conf_Settings><lastproj><projectname></projectname></lastproj>"
                            "<lastipadd><ipaddress>192.168.2.205</ipaddress></lastipadd>"
                            "<lastlang><language>English</language></lastlang>"
                            "<lastinternet><enable_internet>0</enable_internet><enable_update>0</enable_update>"
                            "<enable_jump_field_tables>0</enable_jump_field_tables>"
                            "<Double_Click_Auto_Size>0</Double_Click_Auto_Size></lastinternet></Conf_Settings>"));
    }

    // Each row is written as Kalmetrix.xml before start-up; the flags column joins the four
    // booleans in the order internet, update, jump, auto-size, so "0100" means only checkUpdate is
    // on.
    void readValues_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("flags"); // internet, update, jump, auto-size as 0/1

        QTest::newRow("all set")
            << QByteArray("<Conf_Settings><lastproj><projectname>P</projectname></lastproj><lastipadd><ipaddress>10.0.0.9"
                          "</ipaddress></lastipadd><lastlang><language>Italiano</language></lastlang><lastinternet>"
                          "<enable_internet>1</enable_internet><enable_update>1</enable_update>"
                          "<enable_jump_field_tables>1</enable_jump_field_tables><Double_Click_Auto_Size>1"
                          "</Double_Click_Auto_Size></lastinternet></Conf_Settings>")
            << "10.0.0.9" << "Italiano" << "1111";
        QTest::newRow("only enable_update")
            << QByteArray("<Conf_Settings><lastinternet><enable_update>1</enable_update></lastinternet></Conf_Settings>")
            << "192.168.2.205" << "English" << "0100";
        // Only the exact text "1" turns a flag on: "true", "yes" and " 1" with a leading blank all
        // read as off, which leaves "0001".
        QTest::newRow("true and yes are off")
            << QByteArray("<Conf_Settings><lastinternet><enable_internet>true</enable_internet><enable_update>yes"
                          "</enable_update><enable_jump_field_tables> 1</enable_jump_field_tables>"
                          "<Double_Click_Auto_Size>1</Double_Click_Auto_Size></lastinternet></Conf_Settings>")
            << "192.168.2.205" << "English" << "0001";
        // The flags are read only inside lastinternet; an enable_internet directly under the root
        // leaves internet off, while lastlang is still read.
        QTest::newRow("flags outside lastinternet are ignored")
            << QByteArray("<Conf_Settings><enable_internet>1</enable_internet><lastlang><language>Deutsch</language>"
                          "</lastlang></Conf_Settings>")
            << "192.168.2.205" << "Deutsch" << "0000";
        // The root element's name is not checked, and the IP address is neither trimmed nor
        // validated, so its blanks survive.
        QTest::newRow("other root name, values as written")
            << QByteArray("<Whatever><lastipadd><ipaddress> not an address </ipaddress></lastipadd></Whatever>")
            << " not an address " << "English" << "0000";
        // An empty ipaddress element yields an empty string rather than the default, while an
        // empty lastlang element without a language child keeps English.
        QTest::newRow("empty elements")
            << QByteArray("<Conf_Settings><lastipadd><ipaddress/></lastipadd><lastlang/></Conf_Settings>")
            << "" << "English" << "0000";
    }
    void readValues()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, ip);
        QFETCH(QString, language);
        QFETCH(QString, flags);
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("Kalmetrix.xml")), xml);
        const StartUp s = startUp(dir.path());
        // Every row must count as found and well-formed, including the one whose root is not
        // Conf_Settings.
        QVERIFY(s.read.found && !s.read.malformed);
        const PreferenceValues& st = s.prefs;
        QCOMPARE(st.Last_IP_Address, ip);
        QCOMPARE(st.Language_Name, language);
        // QString::number on a bool gives "0" or "1", which builds the four-character string
        // compared with the flags column.
        const QString got = QString::number(st.internet) + QString::number(st.checkUpdate)
                            + QString::number(st.jumpField) + QString::number(st.autoSize);
        QCOMPARE(got, flags);
    }

    void roundTrip()
    {
        QTemporaryDir dir;
        const Workspace ws = setupFolders(dir.path());
        SettingsValues a;
        // The name holds <, >, & and ", so the save has to escape them and the read has to restore
        // them for the comparison below to pass.
        a.projectName = QStringLiteral("Plant <A> & \"B\"");
        a.prefs.Last_IP_Address = QStringLiteral("10.1.2.3");
        a.prefs.Language_Name = QStringLiteral("Français");
        a.prefs.internet = true;
        a.prefs.autoSize = true;
        QVERIFY(Save_Setting(ws, a));
        const StartUp b = startUp(dir.path());
        QCOMPARE(b.project.Project_Name, a.projectName);
        QVERIFY(b.prefs == a.prefs);
        QVERIFY(b.prefs.internet && !b.prefs.checkUpdate && !b.prefs.jumpField && b.prefs.autoSize);
    }

    // The settings name a last project; the first start-up runs before its folder exists, the
    // second after it has been made.
    void lastProjectReopenedOnlyWhenItsFolderExists()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("Kalmetrix.xml")),
                  "<Conf_Settings><lastproj><projectname>Plant</projectname></lastproj></Conf_Settings>");
        const StartUp st = startUp(dir.path());
        // Folder missing: nothing is open, but the name is kept and written back unchanged.
        QVERIFY(!st.project.isOpen());
        QCOMPARE(st.project.Project_Name, QStringLiteral("Plant"));
        QVERIFY(Save_Setting(st.workspace, valuesOf(st)));
        QVERIFY(readFile(dir.filePath(QStringLiteral("Kalmetrix.xml"))).contains("<projectname>Plant</projectname>"));

        // Once PROJECTS/Plant exists, the next start-up opens it and builds the project folder and
        // its two file paths with QDir::separator().
        QVERIFY(QDir(st.workspace.Projects_Dir).mkdir(QStringLiteral("Plant")));
        const StartUp again = startUp(dir.path());
        const Project& p = again.project;
        QCOMPARE(p.Project_Dir, again.workspace.Projects_Dir + QDir::separator() + QStringLiteral("Plant"));
        QCOMPARE(p.parGenFile, p.Project_Dir + QDir::separator() + QStringLiteral("ParGen.xml"));
        QCOMPARE(p.ruleFile, p.Project_Dir + QDir::separator() + QStringLiteral("LoRaWAN_SetAccess.xml"));
    }

    // Under PROJECTS, ".." resolves to the workspace folder, which exists, so the name would open
    // a folder outside PROJECTS; start-up has to refuse it.
    void lastProjectNameThatLeavesProjectsIsNotOpened()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("Kalmetrix.xml")),
                  "<Conf_Settings><lastproj><projectname>..</projectname></lastproj></Conf_Settings>");
        QVERIFY(!startUp(dir.path()).project.isOpen());
    }

    void malformedSettingsFileIsKeptAndReported()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Kalmetrix.xml"));
        const QByteArray broken("<Conf_Settings>\n<lastipadd><ipaddress>10.0.0.1</ipaddress>\n</lastip>");
        writeFile(path, broken);
        const StartUp st = startUp(dir.path());
        const SettingsReadResult& r = st.read;
        QVERIFY(r.malformed);
        QVERIFY2(settingsWarning(r).contains(QStringLiteral("Kalmetrix.xml")), qPrintable(settingsWarning(r)));
        QVERIFY2(settingsWarning(r).contains(QStringLiteral("line 3")), qPrintable(settingsWarning(r)));
        // A malformed file contributes no values at all: the IP address read before the error is
        // dropped in favour of the default.
        QCOMPARE(st.prefs.Last_IP_Address, QStringLiteral("192.168.2.205"));
        // The unreadable file is kept beside it as Kalmetrix.xml.broken, and a later save rewrites
        // only Kalmetrix.xml, leaving the .broken copy byte for byte as it was.
        QCOMPARE(readFile(path + QStringLiteral(".broken")), broken);
        QVERIFY(Save_Setting(st.workspace, valuesOf(st)));
        QVERIFY(readFile(path).startsWith("<Conf_Settings>"));
        QCOMPARE(readFile(path + QStringLiteral(".broken")), broken);
    }

    void failedSaveIsReported()
    {
        // A folder standing where the settings file goes: the save fails, says so, and the
        // folder is left alone.
        QTemporaryDir dir;
        const Workspace ws = setupFolders(dir.path());
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Kalmetrix.xml")));
        QString error;
        QVERIFY(!Save_Setting(ws, SettingsValues(), &error));
        QVERIFY2(error.contains(QStringLiteral("Kalmetrix.xml")), qPrintable(error));
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("Kalmetrix.xml"))).isDir());
    }

    // entry is the number newProjectMessage returns: 0 when the project is created, 105 for an
    // unusable name, 106 for an existing folder and 107 for an empty name, as the rows below use
    // them.
    void newProjectNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("entry"); // 0: created
        QTest::newRow("valid") << "Plant A" << 0;
        QTest::newRow("valid with dots and unicode") << "Linea.2 – Süd" << 0;
        QTest::newRow("empty") << "" << 107;
        QTest::newRow("existing") << "Existing" << 106;
        QTest::newRow("slash") << "a/b" << 105;
        QTest::newRow("backslash") << "a\\b" << 105;
        QTest::newRow("dot") << "." << 105;
        QTest::newRow("dot dot") << ".." << 105;
        // A name with a leading dot is refused because listConfigurations hides such folders, as
        // listingAndSearch shows with ".hidden".
        QTest::newRow("leading dot: hidden, never listed") << ".plant" << 105;
        QTest::newRow("dot inside") << "plant.old" << 0;
        QTest::newRow("escaping") << "../outside" << 105;
        // A plain file of the same name is refused as an unusable name (105), not as an existing
        // project (106).
        QTest::newRow("a file of that name") << "AFile" << 105;
        // 300 characters is longer than many file systems allow for a single path component, so
        // the folder could not be created under that name.
        QTest::newRow("too long for the file system") << QString(300, QLatin1Char('x')) << 105;
    }
    void newProjectNames()
    {
        QFETCH(QString, name);
        QFETCH(int, entry);
        QTemporaryDir dir;
        const Workspace ws = setupFolders(dir.path());
        QVERIFY(QDir(ws.Projects_Dir).mkdir(QStringLiteral("Existing")));
        writeFile(ws.Projects_Dir + QStringLiteral("/AFile"), "x");
        // The workspace's top level is listed first, so the test catches a name like "../outside"
        // creating a folder next to PROJECTS.
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

        Project st;
        const NewProjectResult r = createProject(ws, name, &st);
        QCOMPARE(newProjectMessage(r), entry);
        if (entry == 0) {
            QCOMPARE(st.Project_Name, name);
            QCOMPARE(st.Project_Dir, ws.Projects_Dir + QDir::separator() + name);
            QVERIFY(QFileInfo(st.Project_Dir + QStringLiteral("/bin")).isDir());
            QCOMPARE(st.parGenFile, st.Project_Dir + QDir::separator() + QStringLiteral("ParGen.xml"));
        } else {
            QVERIFY(!st.isOpen());
            // Nothing was created anywhere, inside or outside PROJECTS.
            QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
            // Two entries remain in PROJECTS, Existing and AFile, which proves a refused name left
            // nothing behind.
            QCOMPARE(QDir(ws.Projects_Dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 2);
        }
    }

    void existingNameInOtherCase()
    {
        QTemporaryDir dir;
        const Workspace st = setupFolders(dir.path());
        QVERIFY(QDir(st.Projects_Dir).mkdir(QStringLiteral("Plant")));
        // The file system decides: on a case-sensitive one "PLANT" is another folder.
        const bool caseSensitive = !QFileInfo::exists(st.Projects_Dir + QStringLiteral("/PLANT"));
        const NewProjectResult r = createProject(st, QStringLiteral("PLANT"));
        QCOMPARE(r, caseSensitive ? NewProjectResult::Created : NewProjectResult::AlreadyExists);
    }

    void listingAndSearch()
    {
        QTemporaryDir dir;
        const Workspace st = setupFolders(dir.path());
        // The six folders, the hidden one and a plain file together check both filtering and order
        // in the listing.
        for (const char* n : {"beta", "Alpha", ".hidden", "gamma", "ALPHA2", "Gamma"})
            QVERIFY(QDir(st.Projects_Dir).mkdir(QString::fromLatin1(n)));
        writeFile(st.Projects_Dir + QStringLiteral("/afile.txt"), "x");
        const QStringList list = listConfigurations(st.Projects_Dir);
        // .hidden and afile.txt are left out, leaving beta, Alpha, gamma, ALPHA2 and Gamma; the
        // first three entries show the sort ignores case.
        QCOMPARE(list.size(), 5);
        QCOMPARE(list.mid(0, 3), (QStringList{QStringLiteral("Alpha"), QStringLiteral("ALPHA2"), QStringLiteral("beta")}));
        // Two names in different case: the exact one, else the first without regard to case.
        QCOMPARE(Search_Open_Conf(list, QStringLiteral("Gamma")), list.indexOf(QStringLiteral("Gamma")));
        QCOMPARE(Search_Open_Conf(list, QStringLiteral("gamma")), list.indexOf(QStringLiteral("gamma")));
        // With no exact "GAMMA", the first case-insensitive match is returned; gamma and Gamma
        // fill positions 3 and 4, so the result is 3.
        QCOMPARE(Search_Open_Conf(list, QStringLiteral("GAMMA")), 3);
        QCOMPARE(Search_Open_Conf(list, QStringLiteral("delta")), -1);
        QCOMPARE(Search_Open_Conf(list, QString()), -1);

        // openConfigurationName gives the open project's name and an empty string when no project
        // is open, as the empty name below shows.
        const Project beta = openProject(st, QStringLiteral("beta"));
        QCOMPARE(beta.Project_Name, QStringLiteral("beta"));
        QCOMPARE(openConfigurationName(st, beta), QStringLiteral("beta"));
        const Project none = openProject(st, QString());
        QVERIFY(!none.isOpen());
        QCOMPARE(openConfigurationName(st, none), QString());
    }
};

QTEST_MAIN(TestSettings)
#include "test_settings.moc"
