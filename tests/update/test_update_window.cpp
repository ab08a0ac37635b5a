// The update window and the update step: address fields, remembered choices, the probe's
// outcomes, the job and the updater hand-off. Echo requests go to 127.0.0.1 only.
#include "base/Preferences.h"
#include "base/Project.h"
#include "base/Workspace.h"
#include "tests/common/TestFiles.h"
#include "text/TextTable.h"
#include "update/BootWindow.h"
#include "update/EchoClient.h"
#include "update/Launcher.h"
#include "update/UpdateDevice.h"
#include "update/UpdateJob.h"
#include "update/UpdaterRun.h"
#include "widgets/Ipv4Entry.h"
#include "widgets/MsgBox.h"

#include "ui_BootWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace cfr;

using cfr::test::readFile;
using cfr::test::writeFile;

namespace {

// The only host LoopbackOnlyClient lets through, and the address several tests expect to be
// remembered and written into the job.
const QString Loopback = QStringLiteral("127.0.0.1");

// A converter that answers as scripted (entry i: reply data length to request i + 1, -1 none).
class ScriptedConverter : public EchoClient {
  public:
    // Entry i is the reply to request i + 1. Requests past the end of the list get -1. For
    // example, with {9} and two requests, the first reply is 9 and the second is -1.
    QList<int> replies;
    // The 1-based number of the request whose send fails with "refused". Since sent is already 1
    // at the first check, 0 never matches. failedProbe also uses -1 to mean the converter is not
    // installed at all.
    int failingRequest = 0;
    // Counts every call, including the failing one, because it is incremented before the failure
    // check.
    int sent = 0;
    QStringList hosts; // each request's host and data, in order
    QList<QByteArray> data;
    // Runs inside send before the outcome is decided. Tests use it to look at the window in the
    // middle of the probe, or to press Update again.
    std::function<void()> onSend;

    // Host and data are recorded before anything else, so a refused request still shows up in
    // hosts and data.
    bool send(const QString& host, const QByteArray& d, QString* error) override
    {
        ++sent;
        hosts << host;
        data << d;
        if (onSend)
            onSend();
        // A failing request returns before m_pending is touched, so reply() keeps whatever the
        // previous successful send left.
        if (sent == failingRequest) {
            *error = QStringLiteral("refused");
            return false;
        }
        // sent - 1 turns the nth request into index n - 1. With replies {9, 9}, requests 1 and 2
        // get 9 and any third request gets -1.
        m_pending = sent - 1 < replies.size() ? replies[sent - 1] : -1;
        return true;
    }
    // Reports what the last successful send set up, without consuming it.
    int reply() override { return m_pending; }

  private:
    // Starts at -1, so a reply read before any send reports nothing.
    int m_pending = -1;
};

// The real client, refusing every address but the loopback one.
class LoopbackOnlyClient : public EchoClient {
  public:
    // updateStepEndToEnd opens this client first and skips the row when opening fails.
    IcmpEchoClient real;
    // Any host other than the loopback address is refused with an error, and the real client never
    // sees that request.
    bool send(const QString& host, const QByteArray& data, QString* error) override
    {
        if (host != Loopback) {
            *error = QStringLiteral("the test sends echo requests to 127.0.0.1 only");
            return false;
        }
        return real.send(host, data, error);
    }
    // Forwards to the real client, so replies come only from requests it actually sent.
    int reply() override { return real.reply(); }
};

// Records every program and parameter it is asked to start. It either forwards the call to another
// launcher or reports a clean finish.
class RecordingLauncher : public ProgramLauncher {
  public:
    QStringList programs;
    QStringList parameters;
    std::function<void()> onStart;
    // When set, the call is handed on and that launcher's outcome is returned. When null, the
    // outcome is Finished with exit code 0.
    ProgramLauncher* passTo = nullptr;
    // The outcome of the most recent call. Without passTo only status and exitCode are assigned,
    // so any other fields keep their earlier values.
    ProgramOutcome last;

    // The program and parameter are recorded, then onStart runs before forwarding. onStart
    // therefore sees the window exactly at hand-off, with the job already written and Update
    // disabled.
    ProgramOutcome Start_Program(const QString& NomeSW, const QString& Parameter, bool tipo) override
    {
        programs << NomeSW;
        parameters << Parameter;
        if (onStart)
            onStart();
        if (passTo)
            last = passTo->Start_Program(NomeSW, Parameter, tipo);
        else
            last.status = ProgramOutcome::Status::Finished, last.exitCode = 0;
        return last;
    }
};

// A program folder with MASTER (holding the firmware) and one open project (bin folder, no
// project files yet).
struct ProgramFolder {
    // Removed with all its files when the fixture goes out of scope.
    QTemporaryDir dir;
    // Declared after dir because the initialiser list uses dir.path(). Members are built in
    // declaration order, so moving this above dir would read an unbuilt directory.
    Workspace folders;
    // Depends on folders, so it must stay declared after it.
    Project project;
    ProgramFolder()
        : folders(Workspace::of(dir.path())),
          project(Project::at(QStringLiteral("Plant"), folders.projectFolder(QStringLiteral("Plant"))))
    {
        // The MASTER folder has to exist before the firmware file can be written into it.
        QDir().mkpath(folders.Master_Dir);
        QDir().mkpath(project.Project_Dir + QStringLiteral("/bin"));
        // 4096 bytes of firmware, the size updateStepEndToEnd's first row also writes.
        writeFile(firmware(), QByteArray(4096, '\x01'));
    }
    // The job is expected in the program folder itself, where the updater is also looked for:
    // updaterPath(ws.dir.path()).
    QString jobPath() const { return dir.filePath(QStringLiteral("Ethernet_Update.xml")); }
    // Tests delete this file or replace it with a folder to make the firmware missing.
    QString firmware() const { return folders.Master_Dir + QStringLiteral("/SimR4810.sim"); }
};

// The updater of an earlier update, left running at the time limit: a script that runs until
// end() (or the end of the test).
struct LingeringUpdater {
    QTemporaryDir dir;
    // Built from dir, which is declared first and so already exists.
    QString program = dir.filePath(QStringLiteral("Ethernet_Update"));
    // After the 30 ms limit, previousUpdaterStillRunning expects this to be StillRunning.
    ProgramOutcome outcome;
    // The shell's own process number, read back from the pid file.
    qint64 pid = 0;
    LingeringUpdater()
    {
        // The script writes its process number to "<program>.pid", then sleeps in 20 ms steps
        // until "<program>.stop" exists.
        writeFile(program, "#!/bin/sh\necho $$ > \"$0.pid\"\nwhile [ ! -e \"$0.stop\" ]; do sleep 0.02; done\n", QFile::ExeOwner);
        ProcessLauncher launcher;
        // The short limit makes Start_Program return while the script is still looping, which
        // leaves it lingering.
        launcher.limitMs = 30;
        outcome = launcher.Start_Program(program, QString(), false);
        // Polls until the script has written its pid. The shell may not have reached that line
        // when Start_Program returns.
        QTRY_VERIFY(!readFile(program + QStringLiteral(".pid")).trimmed().isEmpty());
        pid = readFile(program + QStringLiteral(".pid")).trimmed().toLongLong();
    }
    ~LingeringUpdater()
    {
        // The stop file is written first, so the wait for lingering processes has a process that
        // can actually end.
        end();
        ProcessLauncher::waitForLingering(10, nullptr);
    }
    // The script's loop sees the file within one 20 ms sleep and exits.
    void end() { writeFile(program + QStringLiteral(".stop"), QByteArray()); }
    // The process description the question and the waiting caption are expected to contain.
    QString name() const { return QStringLiteral("Ethernet_Update, process %1").arg(pid); }
};

// The progress window on screen, if any.
RunDialog* shownRunDialog()
{
    // Returns the first visible RunDialog among the top-level windows, or nullptr. Hidden dialogs
    // that still exist are ignored.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<RunDialog*>(w); d && d->isVisible())
            return d;
    return nullptr;
}

// The remembered converter address.
void setLastAddress(const QString& address)
{
    // Copies every current value and changes only the address, so the other preferences stay as
    // they were.
    PreferenceValues p = prefs();
    p.Last_IP_Address = address;
    preferences().setValues(p);
}

// Address field n (1 to 4): E_IP1 to E_IP4.
QLineEdit* ipField(TFBoot& w, int n)
{
    // The entry's boxes are indexed from 0, while callers count fields from 1.
    return w.ui().E_IP->box(n - 1);
}
QStringList fieldTexts(TFBoot& w)
{
    // Field order 1 to 4, the order tests compare and join with dots.
    return {ipField(w, 1)->text(), ipField(w, 2)->text(), ipField(w, 3)->text(), ipField(w, 4)->text()};
}
void setFields(TFBoot& w, const QStringList& f)
{
    // f must hold at least four entries. Each field takes f[n - 1] as raw text, blanks included.
    for (int n = 1; n <= 4; ++n)
        ipField(w, n)->setText(f[n - 1]);
}
void reopen(TFBoot& w)
{
    // Hiding and showing again runs the show event anew. That refills the fields and choices from
    // what was remembered, unlike restoring from minimised.
    w.hide();
    w.show();
}

} // namespace

// Each slot builds its own window and fixtures. init resets shared preferences before every row.
class TestUpdateWindow : public QObject {
    Q_OBJECT
  private slots:
    // Runs once before all tests, so the Txt entries compared in the tests are filled.
    void initTestCase() { texts().Fill_Default_Texts(); }
    void init()
    {
        // Every row starts from default-constructed preferences, so a remembered address never
        // leaks from one row into the next.
        preferences().setValues({});
        // Lets each test read the messages shown through MsgBox::shown() and answer questions with
        // setNextAnswer.
        MsgBox::setRecording(true);
    }

    void layoutAndTexts();
    void prefillFromLastAddress_data();
    void prefillFromLastAddress();
    void dotKeyMovesOnAndIsDiscarded();

    void successfulProbeRemembersWritesAndLaunches();
    void oneAddressForProbeMemoryAndJob_data();
    void oneAddressForProbeMemoryAndJob();
    void failedProbe_data();
    void failedProbe();
    void jobThatCannotBeWrittenLaunchesNothing();

    void updaterThatCannotBeStartedIsNamed();
    void missingFirmwareStopsBeforeTheProbe_data();
    void missingFirmwareStopsBeforeTheProbe();
    void progressWindowShowsOutputAndVerdict_data();
    void progressWindowShowsOutputAndVerdict();
    void restoredWindowKeepsWhatWasEntered();
    void installedUpdaterIsLookedForFirst_data();
    void installedUpdaterIsLookedForFirst();

    void updateStepStops_data();
    void updateStepStops();
    void updateStepEndToEnd_data();
    void updateStepEndToEnd();

    void previousUpdaterStillRunning_data();
    void previousUpdaterStillRunning();
    void updateButtonWhilePreviousUpdaterRuns();
};

void TestUpdateWindow::layoutAndTexts()
{
    // Before the window is shown, the fields hold "0" each.
    TFBoot w{Workspace()}; // a window only: nothing is written
    // The form's fields, by the names the window documents, each starting at "0".
    for (int n = 1; n <= 4; ++n)
        QCOMPARE(w.findChild<QLineEdit*>(QStringLiteral("E_IP%1").arg(n)), ipField(w, n));
    QCOMPARE(fieldTexts(w), (QStringList{"0", "0", "0", "0"}));
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // The three panels stack with no gap: 69 + 49 = 118, 118 + 72 = 190, and 190 + 40 = 230, the
    // window's height.
    QCOMPARE(w.size(), QSize(449, 230));
    QCOMPARE(w.windowTitle(), QStringLiteral("Update Device by Ethernet (UDP)"));
    QCOMPARE(w.L_SW_Code->text(), QStringLiteral("CFR4810"));
    QCOMPARE(w.L_SW_Desc->text(), QStringLiteral("Update Device Using the Ethernet Port"));
    QCOMPARE(w.ui().P_IP_Address->geometry(), QRect(0, 69, 449, 49));
    QCOMPARE(w.ui().P_Options->geometry(), QRect(0, 118, 449, 72));
    QCOMPARE(w.ui().P_Buttons->geometry(), QRect(0, 190, 449, 40));
    QCOMPARE(w.ui().CB_Update_Options->count(), 3);
    QCOMPARE(w.ui().CB_Update_Options->itemText(0), QStringLiteral("Firmware + Configuration"));
    QCOMPARE(w.ui().CB_Update_Options->itemText(2), QStringLiteral("Configuration"));
    QCOMPARE(ipField(w, 3)->toolTip(), QStringLiteral("Insert third byte of IP Address"));
    // Field n sits at x = 16 + (n - 1) * 56, so field 4 is at x = 184. Each field is at y = 69 +
    // 22 = 91.
    for (int n = 1; n <= 4; ++n) // 44 by 22, every 56 px, 16 px from the left, 22 below the panel top
        QCOMPARE(QRect(ipField(w, n)->mapTo(&w, QPoint(0, 0)), ipField(w, n)->size()),
                 QRect(16 + (n - 1) * 56, 69 + 22, 44, 22));
    QCOMPARE(w.ui().Btn_Update->text(), QStringLiteral("Execute Update Firmware"));
    // Every label and button shows its whole text inside the window.
    for (QWidget* c : w.findChildren<QWidget*>()) {
        // Only labels, buttons and check boxes carry text that could be cut off.
        if (!qobject_cast<QLabel*>(c) && !qobject_cast<QPushButton*>(c) && !qobject_cast<QCheckBox*>(c))
            continue;
        // A width below the size hint would clip the text. The object name in the message says
        // which widget failed.
        QVERIFY2(c->width() >= c->sizeHint().width(), qPrintable(c->objectName()));
        const QRect inWindow(c->mapTo(&w, QPoint(0, 0)), c->size());
        // The widget's rectangle, mapped into window coordinates, must lie wholly inside the
        // window.
        QVERIFY2(QRect(QPoint(0, 0), w.size()).contains(inWindow), qPrintable(c->objectName()));
    }
    // Tab runs through the fields, the options, then Update before Cancel.
    const QList<QWidget*> tabs{ipField(w, 1), ipField(w, 2), ipField(w, 3), ipField(w, 4), w.ui().CB_Update_Options,
                               w.ui().CB_Update_Option_Read_Back, w.ui().Btn_Update, w.ui().Btn_Cancel};
    // Activation puts focus on the first field. Seven Tab presses then walk the remaining seven
    // widgets in order.
    QCOMPARE(QApplication::focusWidget(), tabs.first());
    for (int i = 1; i < tabs.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), tabs[i]);
    }
}

void TestUpdateWindow::prefillFromLastAddress_data()
{
    QTest::addColumn<QString>("last");
    // An empty list means the texts present before showing must stay unchanged.
    QTest::addColumn<QStringList>("fields"); // empty: the previous texts stay
    QTest::newRow("default") << "192.168.2.205" << QStringList{"192", "168", "2", "205"};
    // Blanks around each part are dropped.
    QTest::newRow("blanks") << " 10 . 1 .2 .  3 " << QStringList{"10", "1", "2", "3"};
    // Leading zeros are kept exactly as stored.
    QTest::newRow("leading zeros") << "010.1.2.3" << QStringList{"010", "1", "2", "3"};
    // Any count other than four parts, a part above 255, an empty part or an empty string leaves
    // the fields alone.
    QTest::newRow("three fields") << "10.1.2" << QStringList{};
    QTest::newRow("five fields") << "10.1.2.3.4" << QStringList{};
    QTest::newRow("256") << "10.1.2.256" << QStringList{};
    QTest::newRow("trailing dot") << "10.1.2." << QStringList{};
    QTest::newRow("empty") << "" << QStringList{};
}

void TestUpdateWindow::prefillFromLastAddress()
{
    QFETCH(QString, last);
    QFETCH(QStringList, fields);
    TFBoot w{Workspace()}; // a window only: nothing is written
    // Deliberately odd texts (a trailing blank, a letter, an empty field), so any refill would be
    // visible.
    const QStringList previous{"7", "6 ", "x", ""};
    setFields(w, previous);
    setLastAddress(last);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(fieldTexts(w), fields.isEmpty() ? previous : fields);
    // Focus lands on the first field whether or not the fields were refilled.
    QCOMPARE(QApplication::focusWidget(), ipField(w, 1));
}

void TestUpdateWindow::dotKeyMovesOnAndIsDiscarded()
{
    TFBoot w{Workspace()}; // a window only: nothing is written
    setFields(w, {"", "", "", ""});
    // With an empty remembered address the show event leaves the emptied fields as they are.
    setLastAddress(QString());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // "12" fills field 1 and the dot moves on; "34", "56" and "78" fill the next fields the same
    // way. The two dots after "78" have no field to move to and are dropped, so "9" joins field 4
    // as "789".
    for (const QChar c : QStringLiteral("12.34.56.78..9"))
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    QCOMPARE(fieldTexts(w), (QStringList{"12", "34", "56", "789"}));
    QCOMPARE(QApplication::focusWidget(), ipField(w, 4));

    // A dot in the middle of a field moves on as well, and other keys pass unchanged.
    ipField(w, 2)->setFocus();
    // The letter is accepted after "34". The dot moves focus to field 3 without being inserted.
    QTest::keyClicks(ipField(w, 2), QStringLiteral("a."));
    QCOMPARE(ipField(w, 2)->text(), QStringLiteral("34a"));
    QCOMPARE(QApplication::focusWidget(), ipField(w, 3));
}

void TestUpdateWindow::successfulProbeRemembersWritesAndLaunches()
{
    ProgramFolder ws;
    TFBoot w(ws.folders);
    w.setProject(ws.project);
    ScriptedConverter converter;
    // Both echo requests are answered, which is what a successful probe needs.
    converter.replies = {9, 9};
    RecordingLauncher launcher;
    w.setEchoClient(&converter);
    w.setLauncher(&launcher);

    // A different remembered address, so the test sees it replaced by the one used.
    setLastAddress(QStringLiteral("192.168.2.205"));
    w.show();
    // The leading blank must not reach the remembered address or the job.
    setFields(w, {" 127", "0", "0", "1"});
    w.ui().CB_Update_Options->setCurrentIndex(w.ui().CB_Update_Options->findText(QStringLiteral("Configuration")));
    w.ui().CB_Update_Option_Read_Back->setChecked(false);

    QList<bool> enabledDuringProbe;
    // Runs during each echo request. It records whether Update is enabled and presses it again.
    // Two sends in total show that the extra press started no second probe.
    converter.onSend = [&] {
        enabledDuringProbe << w.ui().Btn_Update->isEnabled();
        QTest::mouseClick(w.ui().Btn_Update, Qt::LeftButton); // a second press changes nothing
    };
    bool enabledDuringUpdater = true;
    bool jobWrittenBeforeLaunch = false;
    // Runs when the updater is handed over, to check that the button is disabled and the job
    // already exists at that moment.
    launcher.onStart = [&] {
        enabledDuringUpdater = w.ui().Btn_Update->isEnabled();
        jobWrittenBeforeLaunch = QFile::exists(ws.jobPath());
    };
    QTest::mouseClick(w.ui().Btn_Update, Qt::LeftButton);

    QCOMPARE(converter.sent, 2);
    QCOMPARE(enabledDuringProbe, (QList<bool>{false, false}));
    // The updater is taken from the program folder and started with an empty parameter.
    QCOMPARE(launcher.programs, QStringList{updaterPath(ws.dir.path())});
    QCOMPARE(launcher.parameters, QStringList{QString()});
    QVERIFY(!enabledDuringUpdater);
    QVERIFY(jobWrittenBeforeLaunch);
    // Update is enabled again once the updater has returned.
    QVERIFY(w.ui().Btn_Update->isEnabled());
    QVERIFY(w.isVisible()); // the window stays open after the updater
    QVERIFY(MsgBox::shown().isEmpty());

    QCOMPARE(prefs().Last_IP_Address, Loopback); // the address, not the blank typed before it
    // The choices are stored on the window when the update is started, and updateOption holds the
    // option as an int.
    QCOMPARE(w.updateOption, int(ConfigurationOnly));
    QCOMPARE(w.readBack, false);
    UpdateJob expected{Loopback, ConfigurationOnly, false, ws.folders.Master_Dir,
                       ws.project.Project_Dir};
    // The job file must equal, byte for byte, what Compile_XML_Parameter_New_Boot makes from these
    // values.
    QCOMPARE(readFile(ws.jobPath()), Compile_XML_Parameter_New_Boot(expected));

    // The next opening preselects the choices and the address of this update.
    w.ui().CB_Update_Options->setCurrentIndex(0);
    w.ui().CB_Update_Option_Read_Back->setChecked(true);
    setFields(w, {"1", "1", "1", "1"});
    reopen(w);
    QCOMPARE(w.ui().CB_Update_Options->currentText(), QStringLiteral("Configuration"));
    QVERIFY(!w.ui().CB_Update_Option_Read_Back->isChecked());
    QCOMPARE(fieldTexts(w), (QStringList{"127", "0", "0", "1"}));
}

// The probe, the remembered address and the job carry one address, built once from the four
// fields in plain dotted decimal: an updater that reads "0127" or "010" as octal must never get
// another converter's address than the one that answered.
void TestUpdateWindow::oneAddressForProbeMemoryAndJob_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("address"); // empty: refused before anything is sent
    // "0127" becomes 127 and "01" becomes 1: decimal with the leading zeros dropped.
    QTest::newRow("leading zeros") << QStringList{"0127", "0", "0", "01"} << "127.0.0.1";
    // "010" is read as ten, not eight, and "000" becomes 0.
    QTest::newRow("zeros that look octal") << QStringList{"127", "000", "010", "001"} << "127.0.10.1";
    QTest::newRow("blanks") << QStringList{" 127 ", " 0", "0 ", " 01"} << "127.0.0.1";
    QTest::newRow("plain") << QStringList{"127", "0", "0", "2"} << "127.0.0.2";
    // Values above 255, a sign, a blank inside a field or a dot inside a field are all refused
    // before the probe.
    QTest::newRow("256") << QStringList{"127", "0", "0", "256"} << "";
    QTest::newRow("sign") << QStringList{"127", "0", "0", "+1"} << "";
    QTest::newRow("blank inside") << QStringList{"12 7", "0", "0", "1"} << "";
    QTest::newRow("pasted dot") << QStringList{"127.0", "0", "1", ""} << "";
}

void TestUpdateWindow::oneAddressForProbeMemoryAndJob()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, address);
    ProgramFolder ws;
    TFBoot w(ws.folders);
    w.setProject(ws.project);
    ScriptedConverter converter;
    converter.replies = {9, 9};
    RecordingLauncher launcher;
    w.setEchoClient(&converter);
    w.setLauncher(&launcher);
    // A different remembered address, so the test can tell whether it was replaced.
    setLastAddress(QStringLiteral("127.0.0.9"));
    w.show();
    setFields(w, fields);
    QTest::mouseClick(w.ui().Btn_Update, Qt::LeftButton);

    if (address.isEmpty()) {
        QCOMPARE(converter.sent, 0);
        QCOMPARE(MsgBox::shown().size(), 1);
        QCOMPARE(MsgBox::shown()[0].kind, MsgBox::Kind::Error);
        const QString text = MsgBox::shown()[0].text;
        QVERIFY2(text.startsWith(Txt(1037) + QLatin1Char('\n')), qPrintable(text));
        QVERIFY2(text.contains(QLatin1Char('"') + fields.join(QLatin1Char('.')) + QLatin1Char('"')), qPrintable(text));
        QCOMPARE(prefs().Last_IP_Address, QStringLiteral("127.0.0.9"));
        QVERIFY(!QFile::exists(ws.jobPath()));
        QVERIFY(launcher.programs.isEmpty());
        QVERIFY(w.ui().Btn_Update->isEnabled());
        return;
    }
    QVERIFY(MsgBox::shown().isEmpty());
    // Both echo requests go to the normalised address, and each carries that same address text as
    // data.
    QCOMPARE(converter.hosts, (QStringList{address, address}));
    QCOMPARE(converter.data, (QList<QByteArray>{address.toUtf8(), address.toUtf8()}));
    QCOMPARE(prefs().Last_IP_Address, address);
    const QByteArray job = readFile(ws.jobPath());
    // The job's IP_Address_Dev element holds the normalised address.
    QVERIFY2(job.contains("<IP_Address_Dev>" + address.toUtf8() + "</IP_Address_Dev>"), job.constData());
    QCOMPARE(launcher.programs.size(), 1);
    // The next opening shows the address as it was used.
    reopen(w);
    // Reopening shows the normalised parts. For example, "0127", "0", "0", "01" comes back as
    // "127", "0", "0", "1".
    QCOMPARE(fieldTexts(w).join(QLatin1Char('.')), address);
}

void TestUpdateWindow::failedProbe_data()
{
    QTest::addColumn<QList<int>>("replies");
    QTest::addColumn<int>("failingRequest");
    QTest::addColumn<QStringList>("fields");
    // true expects a Warning whose text is exactly the entry. false expects an Error whose text is
    // the entry, a newline, then the reason.
    QTest::addColumn<bool>("warning"); // else error
    QTest::addColumn<int>("entry");
    // No replies at all, so every reply reads -1.
    QTest::newRow("silent") << QList<int>{} << 0 << QStringList{"127", "0", "0", "1"} << true << 1036;
    // Only the first request is answered. One answer is not enough, so this row fails like
    // silence.
    QTest::newRow("answers once") << QList<int>{9} << 0 << QStringList{"127", "0", "0", "1"} << true << 1036;
    // The first send is refused, so the error carries the client's "refused".
    QTest::newRow("send fails") << QList<int>{} << 1 << QStringList{"127", "0", "0", "1"} << false << 1037;
    QTest::newRow("send fails after a reply")
        << QList<int>{9} << 2 << QStringList{"127", "0", "0", "1"} << false << 1037;
    // The real client: letters and an empty field are refused before anything is sent.
    QTest::newRow("letters, real client") << QList<int>{} << -1 << QStringList{"127", "0", "0", "a"} << false << 1037;
    QTest::newRow("empty field, real client")
        << QList<int>{} << -1 << QStringList{"127", "", "0", "1"} << false << 1037;
}

void TestUpdateWindow::failedProbe()
{
    QFETCH(QList<int>, replies);
    QFETCH(int, failingRequest);
    QFETCH(QStringList, fields);
    QFETCH(bool, warning);
    QFETCH(int, entry);

    ProgramFolder ws;
    TFBoot w(ws.folders);
    w.setProject(ws.project);
    ScriptedConverter converter;
    converter.replies = replies;
    converter.failingRequest = failingRequest;
    // Only non-negative values install the scripted converter.
    if (failingRequest >= 0)
        w.setEchoClient(&converter);
    w.probe().bounds = ProbeBounds{30, 200, 5};
    RecordingLauncher launcher;
    w.setLauncher(&launcher);

    setLastAddress(QStringLiteral("127.0.0.2"));
    // The stored choices are set to values different from the ones picked in the combo box below.
    // The test can then see that a failed probe stores none of the new choices.
    w.updateOption = FirmwareOnly;
    w.readBack = true;
    w.show();
    setFields(w, fields);
    w.ui().CB_Update_Options->setCurrentIndex(w.ui().CB_Update_Options->findText(QStringLiteral("Configuration")));
    w.ui().CB_Update_Option_Read_Back->setChecked(false);
    QTest::mouseClick(w.ui().Btn_Update, Qt::LeftButton);

    QCOMPARE(MsgBox::shown().size(), 1);
    QCOMPARE(MsgBox::shown()[0].kind, warning ? MsgBox::Kind::Warning : MsgBox::Kind::Error);
    const QString text = MsgBox::shown()[0].text;
    if (warning) {
        QCOMPARE(text, Txt(entry));
    } else { // the entry, then why nothing could be sent
        QVERIFY2(text.startsWith(Txt(entry) + QLatin1Char('\n')), qPrintable(text));
        // Scripted failures quote the converter's "refused". Real-client rows quote the address as
        // typed, for example "127.0.0.a".
        QVERIFY2(text.contains(failingRequest > 0 ? QStringLiteral("refused") : fields.join(QLatin1Char('.'))),
                 qPrintable(text));
    }
    // The fields keep what was typed; nothing is normalised on failure.
    QCOMPARE(fieldTexts(w), fields);
    QVERIFY(launcher.programs.isEmpty());
    QVERIFY(!QFile::exists(ws.jobPath()));
    QCOMPARE(prefs().Last_IP_Address, QStringLiteral("127.0.0.2"));
    QCOMPARE(w.updateOption, int(FirmwareOnly));
    QCOMPARE(w.readBack, true);
    QVERIFY(w.ui().Btn_Update->isEnabled());

    // Reopening restores FirmwareOnly and read-back from the untouched stored choices.
    reopen(w); // the previous choices come back
    QCOMPARE(w.ui().CB_Update_Options->currentText(), QStringLiteral("Firmware"));
    QVERIFY(w.ui().CB_Update_Option_Read_Back->isChecked());
}

void TestUpdateWindow::jobThatCannotBeWrittenLaunchesNothing()
{
    ProgramFolder ws;
    // An old job stays in place (here a folder of that name, which no write replaces).
    QVERIFY(QDir(ws.dir.path()).mkdir(QStringLiteral("Ethernet_Update.xml")));
    TFBoot w(ws.folders);
    w.setProject(ws.project);
    ScriptedConverter converter;
    converter.replies = {9, 9};
    RecordingLauncher launcher;
    w.setEchoClient(&converter);
    w.setLauncher(&launcher);
    w.show();
    setFields(w, {"127", "0", "0", "1"});
    QTest::mouseClick(w.ui().Btn_Update, Qt::LeftButton);

    QVERIFY(launcher.programs.isEmpty());
    QCOMPARE(MsgBox::shown().size(), 1);
    QCOMPARE(MsgBox::shown()[0].kind, MsgBox::Kind::Error);
    // The error names the job file it could not write.
    QVERIFY2(MsgBox::shown()[0].text.contains(QStringLiteral("Ethernet_Update.xml")),
             qPrintable(MsgBox::shown()[0].text));
    QVERIFY(w.ui().Btn_Update->isEnabled());
}

void TestUpdateWindow::updaterThatCannotBeStartedIsNamed()
{
    // No updater file exists in the program folder, so the window's own launcher cannot start it.
    ProgramFolder ws; // no Ethernet_Update in the program folder
    TFBoot w(ws.folders);
    w.setProject(ws.project);
    ScriptedConverter converter;
    converter.replies = {9, 9};
    w.setEchoClient(&converter);
    // Cleared so the click returns without waiting on the user at the end of the run.
    w.dialogLauncher().waitForUserAtEnd = false;
    w.show();
    setFields(w, {"127", "0", "0", "1"});
    QTest::mouseClick(w.ui().Btn_Update, Qt::LeftButton);

    // The job is written before the launch is attempted, so it exists even though starting failed.
    QVERIFY(QFile::exists(ws.jobPath()));
    QCOMPARE(MsgBox::shown().size(), 1);
    QCOMPARE(MsgBox::shown()[0].kind, MsgBox::Kind::Error);
    // The message is Txt(1057) filled with the updater's path and Txt(1058).
    QCOMPARE(MsgBox::shown()[0].text, Txt(1057).arg(updaterPath(ws.dir.path()), Txt(1058)));
    QVERIFY(w.ui().Btn_Update->isEnabled());
    QVERIFY(w.isVisible());
}

void TestUpdateWindow::missingFirmwareStopsBeforeTheProbe_data()
{
    QTest::addColumn<QString>("option");
    // "file" keeps the firmware, "none" deletes it, and "folder" deletes it and creates a folder
    // with its name.
    QTest::addColumn<QString>("firmware"); // "file", "none", "folder"
    QTest::addColumn<bool>("stops");
    QTest::newRow("firmware and configuration, none") << "Firmware + Configuration" << "none" << true;
    QTest::newRow("firmware, none") << "Firmware" << "none" << true;
    QTest::newRow("firmware, a folder of that name") << "Firmware" << "folder" << true;
    // Configuration alone does not need the firmware, so its absence changes nothing.
    QTest::newRow("configuration needs none") << "Configuration" << "none" << false;
    QTest::newRow("firmware there") << "Firmware + Configuration" << "file" << false;
}

void TestUpdateWindow::missingFirmwareStopsBeforeTheProbe()
{
    QFETCH(QString, option);
    QFETCH(QString, firmware);
    QFETCH(bool, stops);
    ProgramFolder ws;
    if (firmware != QLatin1String("file")) {
        QVERIFY(QFile::remove(ws.firmware()));
        if (firmware == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(ws.firmware()));
    }
    TFBoot w(ws.folders);
    w.setProject(ws.project);
    ScriptedConverter converter;
    converter.replies = {9, 9};
    RecordingLauncher launcher;
    w.setEchoClient(&converter);
    w.setLauncher(&launcher);
    w.show();
    setFields(w, {"127", "0", "0", "1"});
    w.ui().CB_Update_Options->setCurrentIndex(w.ui().CB_Update_Options->findText(option));
    QTest::mouseClick(w.ui().Btn_Update, Qt::LeftButton);

    if (stops) {
        QCOMPARE(MsgBox::shown().size(), 1);
        QCOMPARE(MsgBox::shown()[0].kind, MsgBox::Kind::Error);
        // Txt(1064) is filled with the native-separator firmware path, the chosen option's text
        // and Txt(1017).
        QCOMPARE(MsgBox::shown()[0].text, Txt(1064).arg(QDir::toNativeSeparators(ws.firmware()), option, Txt(1017)));
        // Nothing is sent: the firmware is checked before the probe, and before the job is
        // written.
        QCOMPARE(converter.sent, 0);
        QVERIFY(!QFile::exists(ws.jobPath()));
        QVERIFY(launcher.programs.isEmpty());
    } else {
        QVERIFY(MsgBox::shown().isEmpty());
        QCOMPARE(launcher.programs.size(), 1);
    }
    QVERIFY(w.ui().Btn_Update->isEnabled());
}

void TestUpdateWindow::progressWindowShowsOutputAndVerdict_data()
{
    // Passed to the program at CFR_UPDATER_PATH, which writes the requested number of lines,
    // pauses between them and exits with the given code.
    QTest::addColumn<QString>("arguments"); // of the stand-in
    QTest::addColumn<int>("lines");         // of output it writes
    QTest::addColumn<QString>("verdict");
    QTest::newRow("updated") << "--say 5 --pause-ms 40 --exit 0" << 5 << Txt(1047);
    QTest::newRow("failed") << "--say 5 --pause-ms 40 --exit 3" << 5 << Txt(1048).arg(3);
    QTest::newRow("failed without a word") << "--exit 1" << 0 << Txt(1048).arg(1);
    // 50 more lines than the window keeps, so the oldest 50 must be dropped.
    QTest::newRow("more than kept") << QStringLiteral("--say %1 --exit 0").arg(RunDialog::KeptLines + 50)
                                    << RunDialog::KeptLines + 50 << Txt(1047);
}

// The progress window shows the updater's output (standard output and error) while it runs,
// keeps painting, and ends with a verdict that stays on screen with the output.
void TestUpdateWindow::progressWindowShowsOutputAndVerdict()
{
    QFETCH(QString, arguments);
    QFETCH(int, lines);
    QFETCH(QString, verdict);
    // A launcher with no parent window, exercised on its own.
    DialogLauncher launcher(nullptr);
    launcher.waitForUserAtEnd = false;
    QStringList seenWhileRunning; // the output as shown at each tick of a timer
    int ticks = 0;
    // Every 5 ms, while Close is still hidden (the run has not ended), records the output as
    // shown.
    QTimer tick;
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        ++ticks;
        if (RunDialog* d = launcher.dialog(); d && !d->Btn_Close->isVisible())
            seenWhileRunning << d->output();
    });
    tick.start();
    QString output;
    QString shownVerdict;
    bool verdictVisible = false;
    bool closeShown = false;
    QColor colour;
    // Runs when the program has ended, while the dialog still exists, and captures its final
    // state.
    launcher.onEnded = [&](RunDialog& d) {
        output = d.output();
        shownVerdict = d.L_Verdict->text();
        verdictVisible = d.L_Verdict->isVisible() && d.TE_Output->isVisible();
        closeShown = d.Btn_Close->isVisible();
        colour = d.L_Verdict->palette().color(QPalette::WindowText);
        // With no output at all, the output box shows Txt(1067) as its placeholder.
        if (lines == 0)
            QCOMPARE(d.TE_Output->placeholderText(), Txt(1067));
    };
    const ProgramOutcome out = launcher.Start_Program(QStringLiteral(CFR_UPDATER_PATH), arguments, false);
    tick.stop();

    QCOMPARE(out.status, ProgramOutcome::Status::Finished);
    QCOMPARE(shownVerdict, verdict);
    QVERIFY(verdictVisible);
    QVERIFY(closeShown);
    // The verdict uses the warning colour exactly when the exit code is non-zero.
    QCOMPARE(colour == look::warning(), out.exitCode != 0);
    const QStringList shownLines = output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // At most KeptLines lines stay on screen.
    QCOMPARE(shownLines.size(), std::min(lines, int(RunDialog::KeptLines)));
    if (lines > 0) {
        QCOMPARE(shownLines.last(), QStringLiteral("line %1 of %1 (%2)").arg(lines).arg(lines % 2 ? "standard output" : "standard error"));
        QCOMPARE(shownLines.first(), QStringLiteral("line %1 of %2 (%3)").arg(lines - shownLines.size() + 1).arg(lines)
                                         .arg((lines - shownLines.size() + 1) % 2 ? "standard output" : "standard error"));
    }
    // Only paced rows run long enough for the timer to tick reliably: 5 lines with 40 ms pauses.
    if (arguments.contains(QLatin1String("--pause-ms"))) {
        // The window kept painting and showed the lines as they came, not all at the end.
        QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
        // Some tick saw non-empty output with fewer line breaks than the total, which means lines
        // appeared while the program ran.
        const bool partial = std::any_of(seenWhileRunning.cbegin(), seenWhileRunning.cend(), [&](const QString& s) {
            return !s.isEmpty() && s.count(QLatin1Char('\n')) < lines;
        });
        QVERIFY(partial);
    }
}

// The show event fills the window when it opens, not when it comes back from being minimised:
// what the user entered meanwhile stays.
void TestUpdateWindow::restoredWindowKeepsWhatWasEntered()
{
    TFBoot w{Workspace()}; // a window only: nothing is written
    setLastAddress(QStringLiteral("127.0.0.9"));
    w.show();
    // Exposed is enough here; focus is not checked.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    setFields(w, {"10", "1", "2", "3"});
    w.ui().CB_Update_Options->setCurrentIndex(2);
    // Minimising and restoring is not a new opening, so the fields and option stay as entered.
    w.showMinimized();
    w.showNormal();
    QVERIFY(w.isVisible());
    QCOMPARE(fieldTexts(w), (QStringList{"10", "1", "2", "3"}));
    QCOMPARE(w.ui().CB_Update_Options->currentIndex(), 2);
    // Opened again, it is filled again.
    reopen(w);
    QCOMPARE(fieldTexts(w), (QStringList{"127", "0", "0", "9"}));
    QCOMPARE(w.ui().CB_Update_Options->currentIndex(), 0);
}

void TestUpdateWindow::installedUpdaterIsLookedForFirst_data()
{
    // "data" puts the updater in the user's data folder, "lib" in lib/cfr4810 of the tree, and ""
    // nowhere.
    QTest::addColumn<QString>("where"); // where the updater is: "data", "lib" or ""
    QTest::newRow("user's data folder") << "data";
    QTest::newRow("installed tree") << "lib";
    QTest::newRow("nowhere") << "";
}

// Installed: the job goes into the user's data folder; the updater is taken from there, else
// from lib/cfr4810 of the tree, and starts in the job's folder. When it is in neither, the
// window says where it looked before the converter is probed.
void TestUpdateWindow::installedUpdaterIsLookedForFirst()
{
    QFETCH(QString, where);
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("usr"));
    QVERIFY(QDir().mkpath(prefix + QStringLiteral("/bin")));
    QVERIFY(QDir().mkpath(prefix + QStringLiteral("/lib/cfr4810")));
    // An installed layout: programs in usr/bin, plus separate config and data folders.
    const Workspace folders = Workspace::installed(prefix + QStringLiteral("/bin"), dir.filePath(QStringLiteral("config")),
                                                   dir.filePath(QStringLiteral("data")));
    const Project project = Project::at(QStringLiteral("Plant"), folders.projectFolder(QStringLiteral("Plant")));
    QVERIFY(QDir().mkpath(folders.Master_Dir));
    QVERIFY(writeFile(folders.Master_Dir + QStringLiteral("/SimR4810.sim"), QByteArray(4096, '\x01')));
    QVERIFY(QDir().mkpath(project.Project_Dir + QStringLiteral("/bin")));
    // The updater writes where it was started from and in which folder.
    const QString report = dir.filePath(QStringLiteral("ran.txt"));
    QString updater;
    if (!where.isEmpty()) {
        // Only one place holds the updater in each row.
        updater = updaterPath(where == QLatin1String("data") ? folders.dataDir : folders.libDir());
        QVERIFY(writeFile(updater, QStringLiteral("#!/bin/sh\necho \"$0 $(pwd)\" > '%1'\n").arg(report).toUtf8(),
                          QFile::ExeOwner));
    }

    TFBoot w(folders);
    w.setProject(project);
    ScriptedConverter converter;
    converter.replies = {9, 9};
    w.setEchoClient(&converter);
    w.dialogLauncher().waitForUserAtEnd = false;
    w.show();
    setFields(w, {"127", "0", "0", "1"});
    QTest::mouseClick(w.ui().Btn_Update, Qt::LeftButton);
    // When installed, the job belongs in the user's data folder.
    const QString job = folders.dataDir + QStringLiteral("/Ethernet_Update.xml");

    // No updater found: nothing is sent, and one error names both paths looked at. No job is
    // written and nothing runs.
    if (where.isEmpty()) {
        QCOMPARE(converter.sent, 0);
        QCOMPARE(MsgBox::shown().size(), 1);
        QCOMPARE(MsgBox::shown()[0].kind, MsgBox::Kind::Error);
        const QString text = MsgBox::shown()[0].text;
        QVERIFY2(text.contains(updaterPath(folders.dataDir)) && text.contains(updaterPath(folders.libDir())),
                 qPrintable(text));
        QVERIFY(!QFile::exists(job));
        QVERIFY(!QFile::exists(report));
    } else {
        // At least the two probe requests went out before the updater ran.
        QVERIFY(converter.sent >= 2);
        QVERIFY2(MsgBox::shown().isEmpty(), qPrintable(MsgBox::shown().value(0).text));
        QVERIFY(QFile::exists(job));
        // The updater was started from the path where it was found, with the data folder, where
        // the job lies, as its working directory.
        QCOMPARE(QString::fromUtf8(readFile(report)).trimmed(), updater + QLatin1Char(' ') + folders.dataDir);
    }
    // No job may appear in the program folder of an installed tree.
    QVERIFY(!QFile::exists(updateJobPath(folders.Program_Dir)));
    QVERIFY(w.ui().Btn_Update->isEnabled());
}

void TestUpdateWindow::updateStepStops_data()
{
    QTest::addColumn<QByteArray>("parGen");
    QTest::addColumn<QByteArray>("rules");
    // For example, "~ParGen.xml" requires only that the text contains "ParGen.xml", since the
    // empty part before "~" matches any start.
    QTest::addColumn<QString>("message"); // the whole message, or its start, "~" and a part of the rest
    // Two uplink rules are checked against a payload size of 11. The whole message must equal
    // Txt(30), a newline, and Txt(1140) filled with the values shown.
    QTest::newRow("rule longer than the payload")
        << QByteArray("<Par_Gen><LoRa_Payload_Size>11</LoRa_Payload_Size></Par_Gen>")
        << QByteArray("<LoRaWAN_Set_Access><LoRaWAN_Uplink>"
                      "<row Enable=\"Y\" StartByte=\"0\" NumByte=\"9\" OnChange=\"N\" OnCMD=\"N\" OnTimer=\"N\" "
                      "Time=\"\" Mnemonic=\"\"/>"
                      "<row Enable=\"Y\" StartByte=\"0\" NumByte=\"10\" OnChange=\"N\" OnCMD=\"N\" OnTimer=\"N\" "
                      "Time=\"\" Mnemonic=\"\"/></LoRaWAN_Uplink><LoRaWAN_Downlink/></LoRaWAN_Set_Access>")
        << Txt(30) + QLatin1Char('\n') + Txt(1140).arg("1", "10", "9", "11");
    // 300 is outside the 0 to 255 range the message states.
    QTest::newRow("payload size the image cannot hold")
        << QByteArray("<Par_Gen><LoRa_Payload_Size>300</LoRa_Payload_Size></Par_Gen>") << QByteArray()
        << Txt(30) + "\n~: LoRa_Payload_Size 300 lies outside 0 to 255";
    // The closing tag of LoRa_Payload_Size is missing, so the file is not well-formed and the
    // message names ParGen.xml.
    QTest::newRow("parameter file not well-formed")
        << QByteArray("<Par_Gen><LoRa_Payload_Size>11</Par_Gen>") << QByteArray() << "~ParGen.xml";
}

void TestUpdateWindow::updateStepStops()
{
    QFETCH(QByteArray, parGen);
    QFETCH(QByteArray, rules);
    QFETCH(QString, message);
    ProgramFolder ws;
    const Project& st = ws.project;
    // Each row writes its own parameter file, and a rule file only when given.
    QVERIFY(writeFile(st.parGenFile, parGen));
    if (!rules.isEmpty())
        QVERIFY(writeFile(st.ruleFile, rules));
    TFBoot w(ws.folders);
    bool opened = false;
    // Fires once the event loop runs. If the update step had opened the window, this would see it
    // visible and close it. opened staying false proves the step stopped first.
    QTimer::singleShot(0, &w, [&] {
        opened = w.isVisible();
        w.reject();
    });
    Update_Device(nullptr, ws.project, &w);
    QVERIFY(!opened);
    QCOMPARE(MsgBox::shown().size(), 1);
    QCOMPARE(MsgBox::shown()[0].kind, MsgBox::Kind::Error);
    // The part before "~" must start the message, and the part after it must appear somewhere in
    // it.
    if (message.contains(QLatin1Char('~'))) { // what comes before "~" starts the message
        QVERIFY2(MsgBox::shown()[0].text.startsWith(message.section(QLatin1Char('~'), 0, 0)), qPrintable(MsgBox::shown()[0].text));
        QVERIFY2(MsgBox::shown()[0].text.contains(message.section(QLatin1Char('~'), 1)), qPrintable(MsgBox::shown()[0].text));
    } else
        QCOMPARE(MsgBox::shown()[0].text, message);
    // A stopped step writes neither bank image.
    QVERIFY(!QFile::exists(st.Project_Dir + QStringLiteral("/bin/bank1.bin")));
    QVERIFY(!QFile::exists(st.Project_Dir + QStringLiteral("/bin/bank2.bin")));
}

void TestUpdateWindow::updateStepEndToEnd_data()
{
    QTest::addColumn<int>("firmwareBytes");
    QTest::addColumn<int>("exitCode"); // of the stand-in updater
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QString>("said"); // a part of its output
    // A 4096-byte firmware passes the updater's check, and its output says so.
    QTest::newRow("updated") << 4096 << 0 << Txt(1047) << "Job checked: every file present and well-sized";
    // An empty firmware is refused by the updater itself with exit code 1, after the window and
    // the probe succeeded.
    QTest::newRow("refused by the updater") << 0 << 1 << Txt(1048).arg(1) << "SimR4810.sim is 0 bytes";
}

void TestUpdateWindow::updateStepEndToEnd()
{
    QFETCH(int, firmwareBytes);
    QFETCH(int, exitCode);
    QFETCH(QString, verdict);
    QFETCH(QString, said);
    LoopbackOnlyClient client;
    QString why;
    // The row is skipped, with the reason the client gives, when the real client cannot be opened.
    if (!client.real.open(&why))
        QSKIP(qPrintable(why));

    ProgramFolder ws;
    const Project& st = ws.project;
    QVERIFY(writeFile(ws.firmware(), QByteArray(firmwareBytes, '\x01')));
    // The program at CFR_UPDATER_PATH is copied into the program folder, where the window looks
    // for the updater.
    QVERIFY(QFile::copy(QStringLiteral(CFR_UPDATER_PATH), updaterPath(ws.folders.Program_Dir)));

    TFBoot w(ws.folders);
    w.setEchoClient(&client);
    w.dialogLauncher().waitForUserAtEnd = false;
    QString shownVerdict, output;
    w.dialogLauncher().onEnded = [&](RunDialog& d) {
        shownVerdict = d.L_Verdict->text();
        output = d.output();
    };
    RecordingLauncher launcher;
    // Records the hand-off and then runs the updater through the window's own launcher, so the
    // progress window appears.
    launcher.passTo = &w.dialogLauncher();
    bool progressShown = false;
    launcher.onStart = [&] { progressShown = true; };
    w.setLauncher(&launcher);

    bool opened = false;
    qint64 bank1 = 0, bank2 = 0;
    // Runs once the update window's loop is going. It notes whether the window is open and the
    // image sizes at that moment, enters the loopback address and presses Update. It then rejects
    // the window so Update_Device returns.
    QTimer::singleShot(0, &w, [&] {
        opened = w.isVisible();
        bank1 = QFileInfo(st.Project_Dir + QStringLiteral("/bin/bank1.bin")).size();
        bank2 = QFileInfo(st.Project_Dir + QStringLiteral("/bin/bank2.bin")).size();
        setFields(w, {"127", "0", "0", "1"});
        QTest::mouseClick(w.ui().Btn_Update, Qt::LeftButton);
        w.reject();
    });
    Update_Device(nullptr, ws.project, &w);

    QVERIFY(opened);
    // Both bank images existed with these sizes before the window opened.
    QCOMPARE(bank1, 2048); // the images were written before the window opened
    QCOMPARE(bank2, 8192);
    QVERIFY(progressShown);
    QVERIFY(MsgBox::shown().isEmpty());
    QCOMPARE(launcher.last.status, ProgramOutcome::Status::Finished);
    QCOMPARE(launcher.last.exitCode, exitCode);
    QCOMPARE(shownVerdict, verdict);
    QVERIFY2(output.contains(said), qPrintable(output));
    QCOMPARE(prefs().Last_IP_Address, Loopback);
    // The job holds the loopback address the probe used.
    QVERIFY(readFile(ws.jobPath()).contains("<IP_Address_Dev>127.0.0.1</IP_Address_Dev>"));
}

// An updater of an earlier update still running: the update step asks before it does anything.
// No refuses; Yes waits in the progress window (the other windows keep painting) until it ends,
// then goes on, or until the user stops waiting.
void TestUpdateWindow::previousUpdaterStillRunning_data()
{
    // "no" answers No; "wait" and "stop" answer Yes, then end the previous updater or press Stop
    // waiting.
    QTest::addColumn<QString>("choice"); // no, wait, stop waiting
    QTest::newRow("refused") << "no";
    QTest::newRow("waited for") << "wait";
    QTest::newRow("waiting stopped") << "stop";
}

void TestUpdateWindow::previousUpdaterStillRunning()
{
    QFETCH(QString, choice);
    LingeringUpdater previous;
    // The 30 ms limit ran out with the script still looping, which leaves exactly one lingering
    // process.
    QCOMPARE(previous.outcome.status, ProgramOutcome::Status::StillRunning);
    QCOMPARE(ProcessLauncher::lingering(), 1);
    ProgramFolder ws;
    TFBoot w(ws.folders);
    // The question is answered in advance: No only for the "no" row.
    MsgBox::setNextAnswer(choice == QLatin1String("no") ? QMessageBox::No : QMessageBox::Yes);

    QStringList waitingTexts; // the progress window's captions while it waits
    bool opened = false;
    int pollsWhileWaiting = 0;
    QTimer poll;
    poll.setInterval(5);
    // While a progress window is shown, records its caption and button text on first sight. On the
    // third poll it either ends the previous updater or presses the button. Reaching three polls
    // shows the event loop kept running during the wait.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (RunDialog* d = shownRunDialog()) {
            if (waitingTexts.isEmpty())
                waitingTexts << d->L_Program->text() << d->Btn_Close->text();
            if (++pollsWhileWaiting == 3) { // still painting while it waits
                if (choice == QLatin1String("wait"))
                    previous.end();
                else
                    QTest::mouseClick(d->Btn_Close, Qt::LeftButton);
            }
        }
        // Once the update window appears, it is noted and closed so Update_Device returns.
        if (w.isVisible()) {
            opened = true;
            w.reject();
        }
    });
    poll.start();
    Update_Device(nullptr, ws.project, &w);
    poll.stop();

    QCOMPARE(MsgBox::shown().size(), 1);
    QCOMPARE(MsgBox::shown()[0].kind, MsgBox::Kind::Question);
    QCOMPARE(MsgBox::shown()[0].text,
             QStringLiteral("The previous update is still running (%1). Wait for it to end?").arg(previous.name()));
    // Only waiting until the previous updater ends goes on to write the images and open the
    // window.
    const bool goesOn = choice == QLatin1String("wait");
    QCOMPARE(opened, goesOn);
    QCOMPARE(QFileInfo::exists(ws.project.Project_Dir + QStringLiteral("/bin/bank1.bin")), goesOn);
    // No lingering process remains only when the previous one ended while being waited for.
    QCOMPARE(ProcessLauncher::lingering(), goesOn ? 0 : 1);
    if (choice == QLatin1String("no")) {
        // Answering No shows no progress window at all.
        QCOMPARE(pollsWhileWaiting, 0);
    } else {
        QVERIFY(pollsWhileWaiting >= 3);
        QCOMPARE(waitingTexts, (QStringList{QStringLiteral("Waiting for the previous update to end (%1)").arg(previous.name()),
                                           QStringLiteral("Stop waiting")}));
    }
    // The progress window is gone once the step returns.
    QVERIFY(!shownRunDialog());
}

// The update window's button as well: no probe, no job, no second updater while the first runs.
void TestUpdateWindow::updateButtonWhilePreviousUpdaterRuns()
{
    LingeringUpdater previous;
    ProgramFolder ws;
    TFBoot w(ws.folders);
    w.setProject(ws.project);
    ScriptedConverter converter;
    converter.replies = {9, 9};
    RecordingLauncher launcher;
    w.setEchoClient(&converter);
    w.setLauncher(&launcher);
    w.show();
    setFields(w, {"127", "0", "0", "1"});
    // Declines to wait, so the press must do nothing further.
    MsgBox::setNextAnswer(QMessageBox::No);
    QTest::mouseClick(w.ui().Btn_Update, Qt::LeftButton);

    QCOMPARE(MsgBox::shown().size(), 1);
    QCOMPARE(MsgBox::shown()[0].kind, MsgBox::Kind::Question);
    QCOMPARE(converter.sent, 0);
    QVERIFY(!QFile::exists(ws.jobPath()));
    QVERIFY(launcher.programs.isEmpty());
    QVERIFY(w.ui().Btn_Update->isEnabled());
    QVERIFY(w.isVisible());

    // Once it has ended, the same press updates.
    previous.end();
    // Collects the ended process, so no lingering updater remains for the next press.
    QVERIFY(ProcessLauncher::waitForLingering(10, nullptr));
    // Clears the recorded messages, so the second press can be checked for none.
    MsgBox::clearShown();
    QTest::mouseClick(w.ui().Btn_Update, Qt::LeftButton);
    QVERIFY(MsgBox::shown().isEmpty());
    // With nothing lingering, the same press probes, writes the job and starts the updater from
    // the program folder.
    QCOMPARE(launcher.programs, QStringList{updaterPath(ws.dir.path())});
}

// Creates the application object, runs every private slot as a test and exits with the result.
QTEST_MAIN(TestUpdateWindow)
#include "test_update_window.moc"
