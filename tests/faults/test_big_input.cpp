// Big and strange input: a 50 MB language file, a rule file of 100000 rows, XML nested 100000
// deep, NUL bytes and invalid UTF-8 in every file the configurator reads, and configuration
// names at the file system's length limit. Nothing may crash or hang, and a clear message is
// shown where one is due. The time each case takes is printed (never asserted).
#include "fault_tools.h"

#include "app/NewProjectDialog.h"
#include "app/Settings.h"
#include "base/Projects.h"
#include "base/Project.h"
#include "base/Workspace.h"
#include "image/ImageCompiler.h"
#include "params/ParGenFile.h"
#include "params/ParGenWindow.h"
#include "rules/LoRaSetAccessWindow.h"
#include "rules/PayloadCheck.h"
#include "rules/RuleTables.h"
#include "text/TextTable.h"
#include "widgets/MsgBox.h"

#include "ui_NewProjectDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>


using namespace cfr;
using faulttest::readFile;
using faulttest::writeFile;

namespace {

// Runs f and prints how long it took.
template <typename F>
auto timed(const QByteArray& what, F&& f)
{
    QElapsedTimer t;
    t.start();
    // A callable that returns nothing is run and timed only; otherwise its result is kept, the
    // time printed, and the result returned, so wrapping a call in timed() changes nothing that
    // the test compares.
    if constexpr (std::is_void_v<decltype(f())>) {
        f();
        qInfo("%s: %lld ms", what.constData(), t.elapsed());
    } else {
        auto r = f();
        qInfo("%s: %lld ms", what.constData(), t.elapsed());
        return r;
    }
}

// All recorded message texts joined with " | ", used as the failure message of QVERIFY2 so a
// failing check shows every message that appeared.
QString errorsShown()
{
    QStringList out;
    for (const MsgBox::Shown& s : MsgBox::shown())
        out << s.text;
    return out.join(QStringLiteral(" | "));
}

// A program folder with one open configuration "Plant" (folders only).
struct ProgramFolder {
    // Members are built in the order declared here: the temporary folder first, then the workspace
    // made from its path, then the project from the workspace's folder. Putting them in another
    // order would hand setupFolders or Project::at a path that does not exist yet.
    QTemporaryDir dir;
    Workspace folders;
    Project project;
    ProgramFolder()
        : folders(setupFolders(dir.path())),
          project(Project::at(QStringLiteral("Plant"), folders.projectFolder(QStringLiteral("Plant"))))
    {
        // The bin folder exists and is empty from the start, so the compile checks can tell that a
        // refused compile wrote nothing into it.
        QDir().mkpath(project.Project_Dir + QStringLiteral("/bin"));
    }
    // The settings file lies in the root of the temporary folder, which is the folder given to
    // startUp.
    QString settingsPath() const { return dir.filePath(QStringLiteral("Kalmetrix.xml")); }
};

// Gives depth opening tags, then, when closed, as many closing tags, e.g. nested("a", 2, true)
// gives "<a><a></a></a>" and nested("a", 2, false) gives "<a><a>". The reserve is only a size
// hint.
QByteArray nested(const QByteArray& name, int depth, bool closed)
{
    QByteArray out;
    out.reserve(depth * (closed ? 7 : 3));
    for (int i = 0; i < depth; ++i)
        out += '<' + name + '>';
    if (closed)
        for (int i = 0; i < depth; ++i)
            out += "</" + name + '>';
    return out;
}

} // namespace

class TestBigInput : public QObject {
    Q_OBJECT

private slots:
    // Turned on once, so that each message box is kept in MsgBox::shown(), where the tests count
    // and search it.
    void initTestCase() { MsgBox::setRecording(true); }
    // Runs before every test function and data row: default texts come back after a row that
    // loaded another language, and the record of shown messages starts empty, so message counts
    // belong to one row only.
    void init()
    {
        texts().Fill_Default_Texts();
        MsgBox::clearShown();
    }

    void languageFileOf50MB();
    void ruleFileOf100000Rows();
    void deeplyNestedXml_data();
    void deeplyNestedXml();
    void nulAndInvalidUtf8_data();
    void nulAndInvalidUtf8();
    void configurationNameAtTheLengthLimit_data();
    void configurationNameAtTheLengthLimit();
};

void TestBigInput::languageFileOf50MB()
{
    ProgramFolder ws;
    // 50 MB of entries (every index many times over, the last one wins), then a NUL inside a
    // text, a 10 MB line, and a last entry after it.
    QByteArray big;
    big.reserve(52 * 1024 * 1024);
    const QByteArray pad(180, 'x');
    // The loop stops at 40 MB, and the 10 MB line below brings the file to about 50 MB. i wraps at
    // TextTableSize, so each index is written many times over and the last entry for it wins.
    for (int i = 0; big.size() < 40 * 1024 * 1024; i = (i + 1) % TextTableSize)
        big += "STR" + QByteArray::number(i) + " = Text " + QByteArray::number(i) + ' ' + pad + "\r\n";
    // QByteArrayLiteral takes the literal's full length, so the NUL inside "Fi\0ve" stays in the
    // bytes instead of ending the string there.
    big += QByteArrayLiteral("STR5 = Fi\0ve\nSTR6 = ") + QByteArray(10 * 1024 * 1024, 'L') + "\nSTR7 = Last\n";
    const QString utf8Path = QDir(ws.folders.Language_Dir).filePath(QStringLiteral("Big.lng"));
    QVERIFY(writeFile(utf8Path, big));
    // The same with one byte that is not UTF-8: the whole file is read as Windows-1252.
    big += "STR8 = Caf\xE9\n";
    const QString cp1252Path = QDir(ws.folders.Language_Dir).filePath(QStringLiteral("Legacy.lng"));
    QVERIFY(writeFile(cp1252Path, big));
    qInfo("language file: %lld bytes", qlonglong(big.size()));
    // Frees the 50 MB buffer before the two loads.
    big.clear();

    for (const QString& name : {QStringLiteral("Big"), QStringLiteral("Legacy")}) {
        // Load_Language returns the language in force, so getting the file's own name back means
        // the file was accepted.
        const QString inForce =
            timed(name == QLatin1String("Big") ? "50 MB UTF-8 language file" : "50 MB Windows-1252 language file",
                  [&] { return texts().Load_Language(ws.folders.Language_Dir, name); });
        QCOMPARE(inForce, name);
        QCOMPARE(texts().Text_Count(), TextTableSize);
        QCOMPARE(Txt(4), QStringLiteral("Text 4 ") + QString(180, u'x'));
        QCOMPARE(Txt(TextTableSize - 1), QStringLiteral("Text %1 ").arg(TextTableSize - 1) + QString(180, u'x'));
        // fromUtf16 with an explicit length of 5 keeps the NUL, so this checks that the text is
        // not cut at it.
        QCOMPARE(Txt(5), QString::fromUtf16(u"Fi\0ve", 5));
        QCOMPARE(Txt(6).size(), 10 * 1024 * 1024);
        QCOMPARE(Txt(7), QStringLiteral("Last"));
        // Only Legacy.lng has an STR8 line after the loop; in Big.lng the last of the loop's STR8
        // entries is still in force.
        QCOMPARE(Txt(8), name == QLatin1String("Big") ? QStringLiteral("Text 8 ") + QString(180, u'x') : QStringLiteral("Caf\u00E9"));
    }
}

void TestBigInput::ruleFileOf100000Rows()
{
    ProgramFolder ws;
    const Project& st = ws.project;
    QVERIFY(writeFile(st.parGenFile, "<Par_Gen><LoRa_Payload_Size>51</LoRa_Payload_Size></Par_Gen>"));
    QByteArray file = "<LoRaWAN_Set_Access><LoRaWAN_Uplink>";
    // Only the first 200 uplink rows are enabled, while every downlink row below is, so the
    // downlink table is the one with more than 256 enabled rows.
    for (int i = 0; i < 100000; ++i)
        file += "<row Enable=\"" + QByteArray(i < 200 ? "Y" : "N") + "\" StartByte=\"" + QByteArray::number(i % 1000)
                + "\" NumByte=\"4\" OnChange=\"Y\" OnCMD=\"N\" OnTimer=\"N\" Time=\"\" Mnemonic=\"up "
                + QByteArray::number(i) + "\"/>";
    file += "</LoRaWAN_Uplink><LoRaWAN_Downlink>";
    for (int i = 0; i < 100000; ++i)
        file += "<row Enable=\"Y\" StartByte=\"" + QByteArray::number(i % 1000) + "\" NumByte=\"2\" Mnemonic=\"down "
                + QByteArray::number(i) + "\"/>";
    file += "</LoRaWAN_Downlink></LoRaWAN_Set_Access>";
    QVERIFY(writeFile(st.ruleFile, file));
    qInfo("rule file: %lld bytes, 2 x 100000 rows", qlonglong(file.size()));

    // The editor shows the first 256 rows of each table and says that there are more.
    TFLoRa_Set_Access w;
    w.setProject(st);
    timed("rule window shown with 2 x 100000 rows", [&] { w.show(); });
    // One message for each table.
    QCOMPARE(MsgBox::shown().size(), 2);
    for (const MsgBox::Shown& s : MsgBox::shown()) {
        QVERIFY2(s.text.contains(QDir::toNativeSeparators(st.ruleFile)) && s.text.contains(QStringLiteral("100000"))
                     && s.text.contains(QStringLiteral("256")),
                 qPrintable(s.text));
    }
    w.hide();

    TextGrid up = makeRuleTable(RuleKind::Uplink), down = makeRuleTable(RuleKind::Downlink);
    timed("rule file read into the tables", [&] { readRuleFile(st.ruleFile, up, down); });
    // The grid holds the file's first 256 rows from row 1 on, so row 256 holds the row numbered
    // 255 in the file ("up 255").
    QCOMPARE(ruleCount(up), 256);
    QCOMPARE(up.at(256, up::Mnemonic), QStringLiteral("up 255"));

    // The payload check reads every enabled uplink rule; all of them fit.
    QVERIFY(timed("payload check over 100000 rows", [&] { return Check_Config_LoraWAN(st.parGenFile, st.ruleFile); }));
    // The image holds 256 enabled rules per table; the compiler says which row is one too many
    // and writes nothing.
    const CompileResult r = timed("image compiler on 100000 rows", [&] { return compileProject(st.Project_Dir); });
    QVERIFY(!r.ok);
    QVERIFY2(r.error.contains(QStringLiteral("LoRaWAN_SetAccess.xml")) && r.error.contains(QStringLiteral("257")),
             qPrintable(r.error));
    // The refused compile left the bin folder as ProgramFolder made it: empty.
    QVERIFY(QDir(st.Project_Dir + QStringLiteral("/bin")).isEmpty());
}

void TestBigInput::deeplyNestedXml_data()
{
    QTest::addColumn<QString>("file"); // settings, ParGen or rules
    QTest::addColumn<bool>("closed");  // well-formed, or every element left open
    // Three files, each well-formed and left open: six rows.
    for (const char* f : {"settings", "ParGen", "rules"}) {
        QTest::addRow("%s, well-formed", f) << QString::fromLatin1(f) << true;
        QTest::addRow("%s, never closed", f) << QString::fromLatin1(f) << false;
    }
}

void TestBigInput::deeplyNestedXml()
{
    QFETCH(QString, file);
    QFETCH(bool, closed);
    constexpr int Depth = 100000;
    ProgramFolder ws;
    const Project& st = ws.project;
    const QByteArray what = closed ? "well-formed" : "never closed";

    if (file == QLatin1String("settings")) {
        // Inside the element that holds the configuration name.
        QVERIFY(writeFile(ws.settingsPath(), "<Conf_Settings><lastproj>" + nested("projectname", Depth, closed)
                                                 + (closed ? "</lastproj></Conf_Settings>" : "")));
        const StartUp read = timed("settings nested " + what, [&] { return startUp(ws.dir.path()); });
        const SettingsReadResult& r = read.read;
        // No configuration name comes out of the nesting, and the address is the default because
        // this file never sets one.
        QCOMPARE(read.project.Project_Name, QString());
        QCOMPARE(read.prefs.Last_IP_Address, QStringLiteral("192.168.2.205"));
        // Depth alone is accepted; only the file that is never closed counts as malformed.
        QCOMPARE(r.malformed, !closed);
        if (!closed) {
            // Kept beside under another name; the next save writes a fresh file.
            QVERIFY2(settingsWarning(r).contains(QDir::toNativeSeparators(ws.settingsPath())) && settingsWarning(r).contains(QStringLiteral("line 1")),
                     qPrintable(settingsWarning(r)));
            QVERIFY(QFile::exists(ws.settingsPath() + QStringLiteral(".broken")));
        }
        // Saving works in both cases; for the malformed file it writes a fresh one in its place.
        QVERIFY(Save_Setting(read.workspace, {read.prefs, read.project.Project_Name}));
        return;
    }

    if (file == QLatin1String("ParGen")) {
        // The address element comes before the nesting, so a well-formed file shows its value 7 in
        // the fourth address field (index 3).
        QVERIFY(writeFile(st.parGenFile, "<Par_Gen><EtherNetIP_IP4>7</EtherNetIP_IP4>" + nested("LoRa_RF_Band", Depth, closed)
                                              + (closed ? "</Par_Gen>" : "")));
        TFParGen w;
        w.setProject(st);
        const bool shown = timed("parameter window on ParGen.xml nested " + what, [&] { return w.FormShow(); });
        // The window opens only on the well-formed file; the open one gives exactly one message
        // that names ParGen.xml.
        QCOMPARE(shown, closed);
        if (closed) {
            QCOMPARE(w.E_EtherNetIP_IP[3]->text(), QStringLiteral("7"));
            QVERIFY(MsgBox::shown().isEmpty());
        } else {
            QCOMPARE(MsgBox::shown().size(), 1);
            QVERIFY2(MsgBox::shown()[0].text.contains(QStringLiteral("ParGen.xml")), qPrintable(errorsShown()));
        }
        const CompileResult r = timed("image compiler on ParGen.xml nested " + what, [&] { return compileProject(st.Project_Dir); });
        QCOMPARE(r.ok, closed);
        if (!closed)
            QVERIFY2(r.error.contains(QStringLiteral("ParGen.xml")) && r.error.contains(QStringLiteral("line 1")),
                     qPrintable(r.error));
        return;
    }

    QVERIFY(writeFile(st.parGenFile, "<Par_Gen><LoRa_Payload_Size>51</LoRa_Payload_Size></Par_Gen>"));
    // A rule row holding the nesting.
    QVERIFY(writeFile(st.ruleFile, "<LoRaWAN_Set_Access><LoRaWAN_Uplink><row StartByte=\"1\" NumByte=\"2\">"
                                           + nested("row", Depth, closed)
                                           + (closed ? "</row></LoRaWAN_Uplink><LoRaWAN_Downlink/></LoRaWAN_Set_Access>" : "")));
    TFLoRa_Set_Access w;
    w.setProject(st);
    timed("rule window on a rule file nested " + what, [&] { w.show(); });
    TextGrid up = makeRuleTable(RuleKind::Uplink), down = makeRuleTable(RuleKind::Downlink);
    const RuleFileLoad load = readRuleFile(st.ruleFile, up, down);
    QCOMPARE(up.at(1, up::StartByte), QStringLiteral("1"));
    // Problems are reported only for the file that is never closed, and the window shows one
    // message per problem.
    QCOMPARE(load.problems.isEmpty(), closed);
    QCOMPARE(MsgBox::shown().size(), load.problems.size());
    const bool fits = timed("payload check on a rule file nested " + what,
                            [&] { return Check_Config_LoraWAN(st.parGenFile, st.ruleFile); });
    QCOMPARE(fits, closed); // a file that cannot be read cannot be shown to fit
    const CompileResult r = timed("image compiler on a rule file nested " + what, [&] { return compileProject(st.Project_Dir); });
    QCOMPARE(r.ok, closed);
}

void TestBigInput::nulAndInvalidUtf8_data()
{
    QTest::addColumn<QString>("file");      // settings, ParGen, rules or language
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("refusal");   // what the message about the refused file says; empty: read
    const QByteArray nul("\0", 1);
    // Used by both rows with a NUL inside an element: the reader stops at the NUL and sees an
    // element that is never closed.
    const QString mismatch = QStringLiteral("Start-end tags mismatch at line 1");

    // A NUL ends what the XML reader sees: inside an element the file is not well-formed,
    // after the root the rest is ignored; a character reference to 0 cuts the value there.
    QTest::newRow("settings, NUL in a value")
        << "settings"
        << "<Conf_Settings><lastproj><projectname>Pl" + nul
               + "ant</projectname></lastproj><lastipadd><ipaddress>127.0.0.1</ipaddress></lastipadd></Conf_Settings>"
        << mismatch;
    // Everything after the root element is ignored, so the NUL and the "<x" after it do not refuse
    // the file.
    QTest::newRow("settings, NUL after the root")
        << "settings" << "<Conf_Settings><lastipadd><ipaddress>127.0.0.1</ipaddress></lastipadd></Conf_Settings>" + nul + "<x"
        << QString();
    // The reference to character 0 cuts the value but does not refuse the file.
    QTest::newRow("settings, reference to character 0")
        << "settings" << QByteArray("<Conf_Settings><lastlang><language>Eng&#0;lish</language></lastlang></Conf_Settings>")
        << QString();
    QTest::newRow("settings, invalid UTF-8")
        << "settings"
        << QByteArray("<Conf_Settings><lastproj><projectname>Pl\xFF\xFE" "ant</projectname></lastproj></Conf_Settings>")
        << QString();
    QTest::newRow("ParGen, NUL in a value")
        << "ParGen" << "<Par_Gen><EtherNetIP_IP4>1" + nul + "2</EtherNetIP_IP4></Par_Gen>" << mismatch;
    QTest::newRow("ParGen, invalid UTF-8")
        << "ParGen"
        << QByteArray("<Par_Gen><LoRa_Device_Address>\xFF\xFE</LoRa_Device_Address><LoRa_RF_Band>EU\xC3</LoRa_RF_Band></Par_Gen>")
        << QString();
    QTest::newRow("rule file, NUL in an attribute")
        << "rules"
        << "<LoRaWAN_Set_Access><LoRaWAN_Uplink><row StartByte=\"1" + nul
               + "\" NumByte=\"2\"/></LoRaWAN_Uplink><LoRaWAN_Downlink/></LoRaWAN_Set_Access>"
        << QStringLiteral("Error parsing element attribute at line 1, column 53");
    QTest::newRow("rule file, invalid UTF-8")
        << "rules"
        << QByteArray("<LoRaWAN_Set_Access><LoRaWAN_Uplink><row StartByte=\"1\" NumByte=\"2\" Mnemonic=\"\xFF\"/>"
                      "</LoRaWAN_Uplink><LoRaWAN_Downlink/></LoRaWAN_Set_Access>")
        << QString();
    QTest::newRow("rule file, NULs only")
        << "rules" << QByteArray(1000, '\0') << QStringLiteral("No document element found at line 1, column 1001");
    // Language files say nothing; one that cannot be decoded gives English.
    QTest::newRow("language, NULs only") << "language" << QByteArray(1000, '\0') << QString();
    // For language rows the third column is the language expected in force: the NUL-only file is
    // still accepted as "Odd", while this one falls back to English.
    QTest::newRow("language, invalid UTF-8 after a UTF-8 mark")
        << "language" << QByteArray("\xEF\xBB\xBFSTR4 = A\xFF\n") << QStringLiteral("English");
}

void TestBigInput::nulAndInvalidUtf8()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, refusal);
    ProgramFolder ws;
    const Project& st = ws.project;
    QVERIFY(writeFile(st.parGenFile, "<Par_Gen><LoRa_Payload_Size>51</LoRa_Payload_Size></Par_Gen>"));
    // True when the text names the file by its native path and carries the refusal text. An empty
    // refusal is contained in every text, so for rows that are read only the path counts.
    auto namesFileAndCause = [&](const QString& text, const QString& path) {
        return text.contains(QDir::toNativeSeparators(path)) && text.contains(refusal);
    };

    if (file == QLatin1String("settings")) {
        QVERIFY(writeFile(ws.settingsPath(), bytes));
        const StartUp read = startUp(ws.dir.path());
        const SettingsReadResult& r = read.read;
        QCOMPARE(r.malformed, !refusal.isEmpty());
        if (r.malformed)
            QVERIFY2(namesFileAndCause(settingsWarning(r), ws.settingsPath()), qPrintable(settingsWarning(r)));
        // Whatever name was read, no configuration folder of that name exists, so no project
        // opens.
        QVERIFY(!read.project.isOpen()); // no such configuration folder
        // Whatever was read is written back as valid UTF-8 that reads again.
        QVERIFY(Save_Setting(read.workspace, {read.prefs, read.project.Project_Name}));
        // The whole written file is decoded as UTF-8, and a decoding error means invalid bytes
        // from the input were written back.
        QStringDecoder utf8(QStringConverter::Utf8);
        (void)utf8.decode(readFile(ws.settingsPath()));
        QVERIFY(!utf8.hasError());
        SettingsValues again;
        // Reading the saved file again gives the same configuration name as the first start.
        QVERIFY(!readSettings(ws.folders, &again).malformed);
        QCOMPARE(again.projectName, read.project.Project_Name);
        return;
    }

    if (file == QLatin1String("ParGen")) {
        QVERIFY(writeFile(st.parGenFile, bytes));
        TFParGen w;
        w.setProject(st);
        QCOMPARE(w.FormShow(), refusal.isEmpty());
        QCOMPARE(MsgBox::shown().size(), refusal.isEmpty() ? 0 : 1);
        if (!refusal.isEmpty())
            QVERIFY2(namesFileAndCause(MsgBox::shown()[0].text, st.parGenFile), qPrintable(errorsShown()));
        const CompileResult r = compileProject(st.Project_Dir);
        QCOMPARE(r.ok, refusal.isEmpty());
        if (!r.ok)
            QVERIFY2(namesFileAndCause(r.error, st.parGenFile), qPrintable(r.error));
        return;
    }

    if (file == QLatin1String("rules")) {
        QVERIFY(writeFile(st.ruleFile, bytes));
        TFLoRa_Set_Access w;
    w.setProject(st);
        w.setProject(st);
        w.show();
        // Any message that names the rule file and its cause counts; for rows that are read, no
        // message may name the rule file.
        const bool warned = std::any_of(MsgBox::shown().cbegin(), MsgBox::shown().cend(),
                                        [&](const MsgBox::Shown& m) { return namesFileAndCause(m.text, st.ruleFile); });
        QVERIFY2(warned == !refusal.isEmpty(), qPrintable(errorsShown()));
        // A file that cannot be read stops the update step before any image is written.
        QCOMPARE(Check_Config_LoraWAN(st.parGenFile, st.ruleFile), refusal.isEmpty());
        const CompileResult r = compileProject(st.Project_Dir);
        QCOMPARE(r.ok, refusal.isEmpty());
        if (!r.ok)
            QVERIFY2(namesFileAndCause(r.error, st.ruleFile), qPrintable(r.error));
        return;
    }

    QVERIFY(writeFile(QDir(ws.folders.Language_Dir).filePath(QStringLiteral("Odd.lng")), bytes));
    // A file that is read keeps "Odd" in force; otherwise the language named in the refusal column
    // is in force.
    QCOMPARE(texts().Load_Language(ws.folders.Language_Dir, QStringLiteral("Odd")),
             refusal.isEmpty() ? QStringLiteral("Odd") : refusal);
    QCOMPARE(texts().Text_Count(), TextTableSize);
    // Index 4 holds its default text in every row: the NUL-only file sets nothing, and the other
    // file gives English.
    QCOMPARE(Txt(4), defaultText(4));
}

void TestBigInput::configurationNameAtTheLengthLimit_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("created");
    // Names are limited in bytes of UTF-8, not in characters.
    QTest::newRow("255 ASCII bytes") << QString(255, u'n') << true;
    QTest::newRow("256 ASCII bytes") << QString(256, u'n') << false;
    QTest::newRow("85 euro signs, 255 bytes") << QString(85, QChar(0x20AC)) << true;
    QTest::newRow("128 e-acute, 256 bytes") << QString(128, QChar(0x00E9)) << false;
}

void TestBigInput::configurationNameAtTheLengthLimit()
{
    QFETCH(QString, name);
    QFETCH(bool, created);
    ProgramFolder ws;
    const QString projects = ws.folders.Projects_Dir;
    // The projects folder is emptied and made again, so the emptiness check after a refusal sees
    // only what the dialog itself made.
    QDir(projects).removeRecursively();
    QVERIFY(QDir().mkpath(projects));

    TFNew_Project dlg(ws.folders);
    dlg.show();
    // The name is typed into the dialog's field and OK is clicked, as a user would.
    dlg.ui().E_New_Proj->setText(name);
    QTest::mouseClick(dlg.Btn_OK, Qt::LeftButton);

    if (!created) {
        // A refused name gives one error with text 105, keeps the dialog open, creates no folder
        // and opens no project.
        QCOMPARE(MsgBox::shown().size(), 1);
        QCOMPARE(MsgBox::shown()[0].kind, MsgBox::Kind::Error);
        QCOMPARE(MsgBox::shown()[0].text, Txt(105));
        QVERIFY(dlg.isVisible());
        QVERIFY(QDir(projects).isEmpty());
        QVERIFY(!dlg.created().isOpen());
        return;
    }
    // A message together with a missing folder means the file system refused the name, not the
    // dialog, so the row is skipped.
    if (!MsgBox::shown().isEmpty() && !QFileInfo::exists(projects + QLatin1Char('/') + name))
        QSKIP("this file system refuses a folder name of 255 bytes");
    QVERIFY2(MsgBox::shown().isEmpty(), qPrintable(errorsShown()));
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    const Project& st = dlg.created();
    QCOMPARE(st.Project_Name, name);
    QVERIFY(QFileInfo(st.Project_Dir + QStringLiteral("/bin")).isDir());

    // The project's files go into it, and the next start opens it again.
    QString error;
    // The defaults are saved, images compiled and settings written under the long name, then a
    // fresh start must open the same configuration from the same folder.
    QVERIFY2(saveParGen(st.parGenFile, parGenDefaults(), &error), qPrintable(error));
    QVERIFY2(compileProject(st.Project_Dir).ok, "images");
    QVERIFY2(Save_Setting(ws.folders, {PreferenceValues(), st.Project_Name}, &error), qPrintable(error));
    const StartUp next = startUp(ws.dir.path());
    QCOMPARE(next.project.Project_Name, name);
    QCOMPARE(next.project.Project_Dir, st.Project_Dir);
}

QTEST_MAIN(TestBigInput)
#include "test_big_input.moc"
