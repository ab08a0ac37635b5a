// Start-up, the settings file and configuration projects, without windows.
#include "app/Settings.h"
#include "base/Projects.h"
#include "base/State.h"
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
} // namespace

class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void init() { resetState(); }

    void firstStartInEmptyFolder()
    {
        QTemporaryDir dir;
        State st;
        const SettingsReadResult r = startUp(st, dir.path());
        QVERIFY(!r.found);
        for (const char* sub : {"MASTER", "PROJECTS", "LANGUAGE"})
            QVERIFY2(QFileInfo(dir.filePath(QString::fromLatin1(sub))).isDir(), sub);
        QCOMPARE(st.Program_Dir, QDir::toNativeSeparators(dir.path()));
        QCOMPARE(st.Projects_Dir, dir.filePath(QStringLiteral("PROJECTS")));
        QVERIFY(st.Project_Dir.isEmpty());
        QCOMPARE(st.Last_IP_Address, QStringLiteral("192.168.2.205"));
        QCOMPARE(st.Language_Name, QStringLiteral("English"));
        QVERIFY(!st.Internet && !st.Check_Update && !st.Jump_Field && !st.Auto_Size);
        QVERIFY(st.Read_Back);

        QVERIFY(Save_Setting(st));
        QCOMPARE(readFile(dir.filePath(QStringLiteral("Kalmetrix.xml"))),
                 QByteArray("<Conf_Settings><lastproj><projectname></projectname></lastproj>"
                            "<lastipadd><ipaddress>192.168.2.205</ipaddress></lastipadd>"
                            "<lastlang><language>English</language></lastlang>"
                            "<lastinternet><enable_internet>0</enable_internet><enable_update>0</enable_update>"
                            "<enable_jump_field_tables>0</enable_jump_field_tables>"
                            "<Double_Click_Auto_Size>0</Double_Click_Auto_Size></lastinternet></Conf_Settings>"));
    }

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
        QTest::newRow("true and yes are off")
            << QByteArray("<Conf_Settings><lastinternet><enable_internet>true</enable_internet><enable_update>yes"
                          "</enable_update><enable_jump_field_tables> 1</enable_jump_field_tables>"
                          "<Double_Click_Auto_Size>1</Double_Click_Auto_Size></lastinternet></Conf_Settings>")
            << "192.168.2.205" << "English" << "0001";
        QTest::newRow("flags outside lastinternet are ignored")
            << QByteArray("<Conf_Settings><enable_internet>1</enable_internet><lastlang><language>Deutsch</language>"
                          "</lastlang></Conf_Settings>")
            << "192.168.2.205" << "Deutsch" << "0000";
        QTest::newRow("other root name, values as written")
            << QByteArray("<Whatever><lastipadd><ipaddress> not an address </ipaddress></lastipadd></Whatever>")
            << " not an address " << "English" << "0000";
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
        State st;
        const SettingsReadResult r = startUp(st, dir.path());
        QVERIFY(r.found && !r.malformed);
        QCOMPARE(st.Last_IP_Address, ip);
        QCOMPARE(st.Language_Name, language);
        const QString got = QString::number(st.Internet) + QString::number(st.Check_Update)
                            + QString::number(st.Jump_Field) + QString::number(st.Auto_Size);
        QCOMPARE(got, flags);
    }

    void roundTrip()
    {
        QTemporaryDir dir;
        State a;
        setupFolders(a, dir.path());
        a.Project_Name = QStringLiteral("Plant <A> & \"B\"");
        a.Last_IP_Address = QStringLiteral("10.1.2.3");
        a.Language_Name = QStringLiteral("Français");
        a.Internet = true;
        a.Auto_Size = true;
        QVERIFY(Save_Setting(a));
        State b;
        startUp(b, dir.path());
        QCOMPARE(b.Project_Name, a.Project_Name);
        QCOMPARE(b.Last_IP_Address, a.Last_IP_Address);
        QCOMPARE(b.Language_Name, a.Language_Name);
        QVERIFY(b.Internet && !b.Check_Update && !b.Jump_Field && b.Auto_Size);
    }

    void lastProjectReopenedOnlyWhenItsFolderExists()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("Kalmetrix.xml")),
                  "<Conf_Settings><lastproj><projectname>Plant</projectname></lastproj></Conf_Settings>");
        State st;
        startUp(st, dir.path());
        // Folder missing: nothing is open, but the name is kept and written back unchanged.
        QVERIFY(st.Project_Dir.isEmpty());
        QCOMPARE(st.Project_Name, QStringLiteral("Plant"));
        QVERIFY(Save_Setting(st));
        QVERIFY(readFile(dir.filePath(QStringLiteral("Kalmetrix.xml"))).contains("<projectname>Plant</projectname>"));

        QVERIFY(QDir(st.Projects_Dir).mkdir(QStringLiteral("Plant")));
        State again;
        startUp(again, dir.path());
        QCOMPARE(again.Project_Dir, again.Projects_Dir + QDir::separator() + QStringLiteral("Plant"));
        QCOMPARE(again.ParGen_File, again.Project_Dir + QDir::separator() + QStringLiteral("ParGen.xml"));
        QCOMPARE(again.LoRaWAN_File, again.Project_Dir + QDir::separator() + QStringLiteral("LoRaWAN_SetAccess.xml"));
    }

    void lastProjectNameThatLeavesProjectsIsNotOpened()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("Kalmetrix.xml")),
                  "<Conf_Settings><lastproj><projectname>..</projectname></lastproj></Conf_Settings>");
        State st;
        startUp(st, dir.path());
        QVERIFY(st.Project_Dir.isEmpty());
    }

    void malformedSettingsFileIsKeptAndReported()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Kalmetrix.xml"));
        const QByteArray broken("<Conf_Settings>\n<lastipadd><ipaddress>10.0.0.1</ipaddress>\n</lastip>");
        writeFile(path, broken);
        State st;
        const SettingsReadResult r = startUp(st, dir.path());
        QVERIFY(r.malformed);
        QVERIFY2(r.warning.contains(QStringLiteral("Kalmetrix.xml")), qPrintable(r.warning));
        QVERIFY2(r.warning.contains(QStringLiteral("line 3")), qPrintable(r.warning));
        QCOMPARE(st.Last_IP_Address, QStringLiteral("192.168.2.205"));
        QCOMPARE(readFile(path + QStringLiteral(".broken")), broken);
        QVERIFY(Save_Setting(st));
        QVERIFY(readFile(path).startsWith("<Conf_Settings>"));
        QCOMPARE(readFile(path + QStringLiteral(".broken")), broken);
    }

    void failedSaveIsReported()
    {
        // A folder standing where the settings file goes: the save fails, says so, and the
        // folder is left alone.
        QTemporaryDir dir;
        State st;
        setupFolders(st, dir.path());
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Kalmetrix.xml")));
        QString error;
        QVERIFY(!Save_Setting(st, &error));
        QVERIFY2(error.contains(QStringLiteral("Kalmetrix.xml")), qPrintable(error));
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("Kalmetrix.xml"))).isDir());
    }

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
        QTest::newRow("escaping") << "../outside" << 105;
        QTest::newRow("a file of that name") << "AFile" << 105;
        QTest::newRow("too long for the file system") << QString(300, QLatin1Char('x')) << 105;
    }
    void newProjectNames()
    {
        QFETCH(QString, name);
        QFETCH(int, entry);
        QTemporaryDir dir;
        State st;
        startUp(st, dir.path());
        QVERIFY(QDir(st.Projects_Dir).mkdir(QStringLiteral("Existing")));
        writeFile(st.Projects_Dir + QStringLiteral("/AFile"), "x");
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

        const NewProjectResult r = createProject(st, name);
        QCOMPARE(newProjectMessage(r), entry);
        if (entry == 0) {
            QCOMPARE(st.Project_Name, name);
            QCOMPARE(st.Project_Dir, st.Projects_Dir + QDir::separator() + name);
            QVERIFY(QFileInfo(st.Project_Dir + QStringLiteral("/bin")).isDir());
            QCOMPARE(st.ParGen_File, st.Project_Dir + QDir::separator() + QStringLiteral("ParGen.xml"));
        } else {
            QVERIFY(st.Project_Dir.isEmpty());
            // Nothing was created anywhere, inside or outside PROJECTS.
            QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
            QCOMPARE(QDir(st.Projects_Dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 2);
        }
    }

    void existingNameInOtherCase()
    {
        QTemporaryDir dir;
        State st;
        startUp(st, dir.path());
        QVERIFY(QDir(st.Projects_Dir).mkdir(QStringLiteral("Plant")));
        // The file system decides: on a case-sensitive one "PLANT" is another folder.
        const bool caseSensitive = !QFileInfo::exists(st.Projects_Dir + QStringLiteral("/PLANT"));
        const NewProjectResult r = createProject(st, QStringLiteral("PLANT"));
        QCOMPARE(r, caseSensitive ? NewProjectResult::Created : NewProjectResult::AlreadyExists);
    }

    void listingAndSearch()
    {
        QTemporaryDir dir;
        State st;
        startUp(st, dir.path());
        for (const char* n : {"beta", "Alpha", ".hidden", "gamma", "ALPHA2"})
            QVERIFY(QDir(st.Projects_Dir).mkdir(QString::fromLatin1(n)));
        writeFile(st.Projects_Dir + QStringLiteral("/afile.txt"), "x");
        const QStringList list = listConfigurations(st.Projects_Dir);
        QCOMPARE(list, (QStringList{QStringLiteral("Alpha"), QStringLiteral("ALPHA2"), QStringLiteral("beta"),
                                    QStringLiteral("gamma")}));
        QCOMPARE(Search_Open_Conf(list, QStringLiteral("GAMMA")), 3);
        QCOMPARE(Search_Open_Conf(list, QStringLiteral("delta")), -1);
        QCOMPARE(Search_Open_Conf(list, QString()), -1);

        openProject(st, QStringLiteral("beta"));
        QCOMPARE(openConfigurationName(st), QStringLiteral("beta"));
        openProject(st, QString());
        QVERIFY(st.Project_Dir.isEmpty());
        QCOMPARE(openConfigurationName(st), QString());
    }
};

QTEST_MAIN(TestSettings)
#include "test_settings.moc"
