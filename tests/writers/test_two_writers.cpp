// Two writers never overwrite each other silently: the configuration lock between real
// processes (windows, the compile, batch), one configurator per program folder, and the
// question before a window overwrites a file that changed on disk since it was loaded.
// The other process is this test program started again with one of the --hold-lock,
// --try-lock or --second-start arguments, or the configurator itself.
#include "app/SingleInstance.h"
#include "base/FileStamp.h"
#include "base/FolderLock.h"
#include "base/Xml.h"
#include "base/Preferences.h"
#include "base/Project.h"
#include "base/Workspace.h"
#include "cli/Batch.h"
#include "image/ImageCompiler.h"
#include "params/ParGenFile.h"
#include "params/ParGenWindow.h"
#include "rules/LoRaSetAccessWindow.h"
#include "tests/common/TestFiles.h"
#include "tests/common/WholeKeys.h"
#include "text/TextTable.h"
#include "update/BootWindow.h"
#include "update/UpdateDevice.h"
#include "widgets/MsgBox.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstring>

using namespace cfr;
using cfr::test::readFile;
using cfr::test::writeFile;

namespace {

const QString Fixtures = QStringLiteral(CFR_TEST_DATA "/..");
const QString ParGenFixture = Fixtures + QStringLiteral("/image/fixtures/window_otaa/ParGen.xml");
const QString BatchFixtures = Fixtures + QStringLiteral("/cli/fixtures/batch");
const QByteArray EmptyRules = "<LoRaWAN_Set_Access><LoRaWAN_Uplink/><LoRaWAN_Downlink/></LoRaWAN_Set_Access>";

// ---- The other process ------------------------------------------------------------------

// --hold-lock FOLDER FILE: holds the lock until its standard input ends.
int holdLock(const QString& folder, const QString& fileName)
{
    FolderLock lock(folder, fileName);
    if (lock.tryLock() != FolderLock::Outcome::Locked) {
        std::printf("refused: %s%s\n", qPrintable(lockHolderText(lock)), qPrintable(fileErrorText(lock.error())));
        return 1;
    }
    std::printf("locked\n");
    std::fflush(stdout);
    char buffer[64];
    while (std::fread(buffer, 1, sizeof buffer, stdin) > 0) {
    }
    return 0;
}

// --try-lock FOLDER: takes the configuration lock and lets it go at once; says whether it could.
int tryLock(const QString& folder)
{
    FolderLock lock(folder);
    switch (lock.tryLock()) {
    case FolderLock::Outcome::Locked: std::printf("locked\n"); break;
    case FolderLock::Outcome::HeldElsewhere: std::printf("held: %s\n", qPrintable(lockHolderText(lock))); break;
    case FolderLock::Outcome::Failed: std::printf("failed: %s\n", qPrintable(fileErrorText(lock.error()))); break;
    }
    return 0;
}

// --second-start PROGRAM_DIR: starts on the program folder as the configurator does.
int secondStart(int argc, char** argv, const QString& programDir)
{
    QCoreApplication app(argc, argv);
    SingleInstance instance(programDir);
    switch (instance.start(5000)) {
    case SingleInstance::Start::First: std::printf("first\n"); break;
    case SingleInstance::Start::HandedOver: std::printf("handed over to %s\n", qPrintable(lockHolderText(instance.lock()))); break;
    case SingleInstance::Start::NoAnswer: std::printf("no answer from %s\n", qPrintable(lockHolderText(instance.lock()))); break;
    }
    return 0;
}

// The result of this test program run with args.
QString runChild(const QStringList& args)
{
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), args);
    if (!p.waitForFinished(20000))
        return QStringLiteral("<no end>");
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

QString tryLockElsewhere(const QString& folder)
{
    return runChild({QStringLiteral("--try-lock"), folder});
}

// A lock that another live process holds until release() (it then ends and unlocks) or kill()
// (it dies; its lock file stays behind, stale).
class LockHolder {
public:
    explicit LockHolder(const QString& folder, const QString& fileName = QString::fromLatin1(ConfigLockFileName))
    {
        m_p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold-lock"), folder, fileName});
        if (m_p.waitForStarted(10000)) {
            while (!m_p.canReadLine() && m_p.waitForReadyRead(10000)) {
            }
            m_line = m_p.readLine().trimmed();
        }
    }
    ~LockHolder() { kill(); }
    bool holds() const { return m_line == "locked"; }
    QByteArray line() const { return m_line; }
    qint64 pid() const { return m_pid ? m_pid : m_p.processId(); }
    // Its description in a lock's holder text.
    QString holderText() const
    {
        return QStringLiteral("%1, process %2").arg(QFileInfo(QCoreApplication::applicationFilePath()).fileName()).arg(pid());
    }
    void release()
    {
        m_pid = m_p.processId();
        m_p.closeWriteChannel();
        m_p.waitForFinished(10000);
    }
    void kill()
    {
        if (m_p.state() == QProcess::NotRunning)
            return;
        m_pid = m_p.processId();
        m_p.kill();
        m_p.waitForFinished(10000);
    }

private:
    QProcess m_p;
    QByteArray m_line;
    qint64 m_pid = 0;
};

// Every file under root, hidden ones included (relative paths).
QStringList filesUnder(const QString& root)
{
    QStringList out;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(root).relativeFilePath(it.next());
    out.sort();
    return out;
}

// A program folder with one configuration "Plant" holding a parameter file that passes the
// data check and empty rule tables.
struct ProgramFolder {
    QTemporaryDir dir;
    Workspace folders = Workspace::of(dir.path());
    Project project = Project::at(QStringLiteral("Plant"), folders.projectFolder(QStringLiteral("Plant")));
    ProgramFolder()
    {
        QDir().mkpath(folders.Master_Dir);
        QDir().mkpath(project.Project_Dir + QStringLiteral("/bin"));
        QFile::copy(ParGenFixture, project.parGenFile);
        QFile::setPermissions(project.parGenFile, QFile::ReadOwner | QFile::WriteOwner);
        writeFile(project.ruleFile, EmptyRules);
    }
    QString bank(int n) const { return project.Project_Dir + QStringLiteral("/bin/bank%1.bin").arg(n); }
};

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

class TestTwoWriters : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { texts().Fill_Default_Texts(); }
    void init()
    {
        preferences().setValues({});
        MsgBox::setRecording(true);
    }

    void lockOfAnotherProcess_data();
    void lockOfAnotherProcess();
    void secondStartHandsOver();
    void secondStartOfTheProgram();
    void windowsRefuseALockedConfiguration_data();
    void windowsRefuseALockedConfiguration();
    void compileUnderTheLock();
    void batchLeavesALockedUnitAlone();
    void changedOnDiskAsksFirst_data();
    void changedOnDiskAsksFirst();
};

// A live holder keeps its lock however long it has held it; one that ended (normally or killed,
// its file left behind) or a lock file naming no process is taken over.
void TestTwoWriters::lockOfAnotherProcess_data()
{
    QTest::addColumn<QString>("holder"); // live, ended, killed, empty file
    QTest::newRow("live holder") << "live";
    QTest::newRow("holder ended") << "ended";
    QTest::newRow("holder killed") << "killed";
    QTest::newRow("lock file naming no process") << "empty file";
}

void TestTwoWriters::lockOfAnotherProcess()
{
    QFETCH(QString, holder);
    QTemporaryDir dir;
    const QString lockFile = dir.filePath(QString::fromLatin1(ConfigLockFileName));
    LockHolder other(dir.path());
    QVERIFY2(other.holds(), other.line().constData());
    if (holder == QLatin1String("ended"))
        other.release();
    else if (holder == QLatin1String("killed"))
        other.kill();
    else if (holder == QLatin1String("empty file")) {
        other.release();
        QVERIFY(writeFile(lockFile, QByteArray()));
    }

    FolderLock lock(dir.path());
    if (holder == QLatin1String("live")) {
        // Held for an hour: still not stale while its process lives.
        QFile f(lockFile);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        QCOMPARE(lock.tryLock(), FolderLock::Outcome::HeldElsewhere);
        QCOMPARE(lockHolderText(lock), other.holderText());
        QVERIFY(!lock.isLocked());
        return;
    }
    QCOMPARE(QFileInfo::exists(lockFile), holder != QLatin1String("ended"));
    QCOMPARE(lock.tryLock(), FolderLock::Outcome::Locked);
    QCOMPARE(readFile(lockFile).split('\n').value(0), QByteArray::number(QCoreApplication::applicationPid()));
    QCOMPARE(tryLockElsewhere(dir.path()), QStringLiteral("held: %1, process %2")
                                               .arg(QFileInfo(QCoreApplication::applicationFilePath()).fileName())
                                               .arg(QCoreApplication::applicationPid()));
    lock.unlock();
    QVERIFY(!QFileInfo::exists(lockFile));
    QCOMPARE(tryLockElsewhere(dir.path()), QStringLiteral("locked"));
}

// A later start on the same program folder asks the first one for its window and ends; a start
// on another program folder runs beside it.
void TestTwoWriters::secondStartHandsOver()
{
    QTemporaryDir programDir, otherProgramDir;
    SingleInstance first(programDir.path());
    QSignalSpy raised(&first, &SingleInstance::raiseRequested);
    QCOMPARE(first.start(), SingleInstance::Start::First);
    QVERIFY(QFileInfo::exists(programDir.filePath(QString::fromLatin1(InstanceLockFileName))));

    // The answer comes from this process's event loop, so the child runs while it turns.
    auto startElsewhere = [](const QString& dir) {
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--second-start"), dir});
        if (!p.waitForStarted(10000))
            return QStringLiteral("<not started>");
        const QDeadlineTimer deadline(20000);
        while (p.state() != QProcess::NotRunning && !deadline.hasExpired())
            QTest::qWait(10);
        return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    };
    const QString ours = QStringLiteral("%1, process %2")
                             .arg(QFileInfo(QCoreApplication::applicationFilePath()).fileName())
                             .arg(QCoreApplication::applicationPid());
    QCOMPARE(startElsewhere(programDir.path()), QStringLiteral("handed over to ") + ours);
    QCOMPARE(raised.size(), 1);
    // The same folder by another path (a link to it) is the same program folder.
    const QString alias = otherProgramDir.filePath(QStringLiteral("alias"));
    QVERIFY(QFile::link(programDir.path(), alias));
    QCOMPARE(startElsewhere(alias), QStringLiteral("handed over to ") + ours);
    QCOMPARE(raised.size(), 2);

    QCOMPARE(startElsewhere(otherProgramDir.path()), QStringLiteral("first"));
    QCOMPARE(raised.size(), 2);
    QVERIFY(SingleInstance::serverName(programDir.path()) != SingleInstance::serverName(otherProgramDir.path()));
}

// The configurator itself: a second start on its program folder ends at once with exit code 0,
// after the first one has said it brought its window forward; the first one runs on.
void TestTwoWriters::secondStartOfTheProgram()
{
    QTemporaryDir programDir;
    const QString program = programDir.filePath(QStringLiteral("cfr4810"));
    QVERIFY(QFile::copy(QStringLiteral(CFR_GUI), program));
    QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("CFR4810_QUIT_WHEN_SHOWN"));

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(program, {});
    QVERIFY(first.waitForStarted(10000));
    // Ready once it answers.
    QTRY_VERIFY_WITH_TIMEOUT(SingleInstance::requestRaise(programDir.path(), 200), 30000);

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(program, {});
    QVERIFY(second.waitForFinished(20000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    const QString said = QString::fromLocal8Bit(second.readAllStandardError());
    QVERIFY2(said.contains(QStringLiteral("cfr4810: already running on %1 (cfr4810, process %2); its window was brought to the front")
                               .arg(native(programDir.path()))
                               .arg(first.processId())),
             qPrintable(said));
    QCOMPARE(first.state(), QProcess::Running);
    first.kill();
    first.waitForFinished(10000);
}

// A configuration locked by another process: the parameter window and the rule editor do not
// open, the update step does not start; each says which configuration and which process. Once
// free, each holds the lock while it is open, and lets it go when it closes.
void TestTwoWriters::windowsRefuseALockedConfiguration_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("parameter window") << "parameters";
    QTest::newRow("rule editor") << "rules";
    QTest::newRow("update step") << "update";
}

void TestTwoWriters::windowsRefuseALockedConfiguration()
{
    QFETCH(QString, window);
    ProgramFolder ws;
    const QByteArray parGen = readFile(ws.project.parGenFile);

    TFParGen parGenWindow;
    TFLoRa_Set_Access ruleWindow;
    TFBoot bootWindow(ws.folders);
    parGenWindow.setProject(ws.project);
    ruleWindow.setProject(ws.project);
    QDialog* shownWindow = window == QLatin1String("parameters") ? static_cast<QDialog*>(&parGenWindow)
                         : window == QLatin1String("rules")      ? static_cast<QDialog*>(&ruleWindow)
                                                                 : static_cast<QDialog*>(&bootWindow);
    // Opens the window as the main window does; while it is open, another process tries the lock.
    auto open = [&](QString* elsewhere) {
        bool opened = false;
        QTimer whenOpen; // goes with this call when the window never opened
        whenOpen.setSingleShot(true);
        QObject::connect(&whenOpen, &QTimer::timeout, shownWindow, [&] {
            opened = shownWindow->isVisible();
            if (elsewhere)
                *elsewhere = tryLockElsewhere(ws.project.Project_Dir);
            shownWindow->reject();
        });
        whenOpen.start(0);
        if (window == QLatin1String("parameters"))
            parGenWindow.exec();
        else if (window == QLatin1String("rules"))
            ruleWindow.exec();
        else
            Update_Device(nullptr, ws.project, &bootWindow);
        return opened;
    };

    {
        LockHolder other(ws.project.Project_Dir);
        QVERIFY2(other.holds(), other.line().constData());
        QVERIFY(!open(nullptr));
        QCOMPARE(MsgBox::shown().size(), 1);
        QCOMPARE(MsgBox::shown()[0].kind, MsgBox::Kind::Error);
        const QString text = MsgBox::shown()[0].text;
        QVERIFY2(text.startsWith(QStringLiteral("The configuration %1 is in use by another program (%2); ")
                                     .arg(native(ws.project.Project_Dir), other.holderText())),
                 qPrintable(text));
        QVERIFY(!QFileInfo::exists(ws.bank(1)));
        QCOMPARE(readFile(ws.project.parGenFile), parGen);
    }

    MsgBox::clearShown();
    QString elsewhere;
    QVERIFY(open(&elsewhere));
    QVERIFY2(MsgBox::shown().isEmpty(), qPrintable(MsgBox::shown().value(0).text));
    QCOMPARE(elsewhere, QStringLiteral("held: %1, process %2")
                            .arg(QFileInfo(QCoreApplication::applicationFilePath()).fileName())
                            .arg(QCoreApplication::applicationPid()));
    QCOMPARE(tryLockElsewhere(ws.project.Project_Dir), QStringLiteral("locked"));
    QCOMPARE(filesUnder(ws.project.Project_Dir).filter(QString::fromLatin1(ConfigLockFileName)), QStringList());
}

// Both images of a compile come from one run: while another process holds the configuration
// the compile refuses and writes nothing; a lock its holder left behind by dying is taken over.
void TestTwoWriters::compileUnderTheLock()
{
    ProgramFolder ws;
    const QString dir = ws.project.Project_Dir;
    LockHolder other(dir);
    QVERIFY2(other.holds(), other.line().constData());

    CompileResult r = compileProject(dir);
    QVERIFY(!r.ok);
    QCOMPARE(r.error, QStringLiteral("The configuration %1 is in use by another program (%2); the images were not written")
                          .arg(native(dir), other.holderText()));
    QVERIFY(!QFileInfo::exists(ws.bank(1)));
    QVERIFY(!QFileInfo::exists(ws.bank(2)));

    // The holder passes its own lock to the compile.
    other.kill();
    FolderLock held(dir);
    QCOMPARE(held.tryLock(), FolderLock::Outcome::Locked);
    r = compileProject(dir, &held);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(QFileInfo(ws.bank(1)).size(), 2048);
    QVERIFY(QFile::remove(ws.bank(1)));
    QCOMPARE(tryLockElsewhere(dir).left(5), QStringLiteral("held:"));
    held.unlock();

    r = compileProject(dir);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(QFileInfo(ws.bank(1)).size(), 2048);
    QCOMPARE(QFileInfo(ws.bank(2)).size(), 8192);
    QCOMPARE(filesUnder(dir), (QStringList{QStringLiteral("LoRaWAN_SetAccess.xml"), QStringLiteral("ParGen.xml"),
                                           QStringLiteral("bin/bank1.bin"), QStringLiteral("bin/bank2.bin")}));
}

// batch --force leaves a unit folder alone while another process holds it, naming it, and goes on
// with the others; the lock of a holder that died is taken over. No lock file is copied from a
// locked template or left in a unit folder.
void TestTwoWriters::batchLeavesALockedUnitAlone()
{
    QTemporaryDir tmp;
    const QString templateDir = tmp.filePath(QStringLiteral("template"));
    QVERIFY(QDir().mkpath(templateDir));
    for (const char* name : {"ParGen.xml", "LoRaWAN_SetAccess.xml"})
        QVERIFY(QFile::copy(BatchFixtures + QStringLiteral("/template/") + QLatin1String(name), templateDir + QLatin1Char('/') + QLatin1String(name)));
    const QString out = tmp.filePath(QStringLiteral("out"));
    cli::BatchOptions options{templateDir, BatchFixtures + QStringLiteral("/site.csv"), out, false, {}, false};
    auto runBatch = [&](QString* errors) {
        QString outText, errText;
        QTextStream o(&outText), e(&errText);
        const int rc = cli::batch(options, o, e);
        o.flush();
        e.flush();
        *errors = errText;
        return rc;
    };
    // Releasing a lock whose file is gone, or someone else's, would show as a warning.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    QString err;
    QCOMPARE(runBatch(&err), 0);
    const QStringList units = QDir(out).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    QCOMPARE(units.size(), 3);
    const QString locked = QDir(out).filePath(units[0]);
    auto image = [&](const QString& unit) { return readFile(QDir(out).filePath(unit) + QStringLiteral("/bin/bank2.bin")); };
    QByteArray before[3];
    for (int i = 0; i < 3; ++i)
        before[i] = image(units[i]);

    LockHolder templateHolder(templateDir);
    QVERIFY2(templateHolder.holds(), templateHolder.line().constData());
    options.force = true;
    {
        LockHolder other(locked);
        QVERIFY2(other.holds(), other.line().constData());
        QCOMPARE(runBatch(&err), 1);
        const QStringList lines = err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].endsWith(QStringLiteral(": %1: The configuration %2 is in use by another program (%3); it was not replaced")
                                       .arg(units[0], native(locked), other.holderText())),
                 qPrintable(err));
        QCOMPARE(image(units[0]), before[0]);
        QVERIFY(image(units[1]) != before[1]); // keys generated anew
        QVERIFY(image(units[2]) != before[2]);
        QCOMPARE(tryLockElsewhere(locked).left(5), QStringLiteral("held:"));

        other.kill(); // its lock file stays behind
        QVERIFY(QFileInfo::exists(locked + QLatin1Char('/') + QLatin1String(ConfigLockFileName)));
        QCOMPARE(runBatch(&err), 0);
        QVERIFY2(err.isEmpty(), qPrintable(err));
        QVERIFY(image(units[0]) != before[0]);
    }
    for (const QString& unit : units)
        QCOMPARE(filesUnder(QDir(out).filePath(unit)), (QStringList{QStringLiteral("LoRaWAN_SetAccess.xml"), QStringLiteral("ParGen.xml"),
                                                                     QStringLiteral("bin/bank1.bin"), QStringLiteral("bin/bank2.bin")}));
    QCOMPARE(tryLockElsewhere(locked), QStringLiteral("locked"));
}

// OK in the parameter window and the rule editor compares the file with the one loaded: a change
// on disk meanwhile (of content only, size, or the file created or deleted) is asked about; No
// keeps the window open with its edits and the other program's file, Yes overwrites it.
void TestTwoWriters::changedOnDiskAsksFirst_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("overwrite"); // the answer
    QTest::addColumn<QString>("question"); // the middle of the question; empty: none asked
    for (const char* window : {"parameters", "rules"}) {
        const QByteArray w(window);
        QTest::newRow(w + " unchanged") << window << "none" << true << QString();
        for (const bool yes : {false, true}) {
            const QByteArray a = yes ? " Yes" : " No";
            QTest::newRow(w + " written again, same content" + a) << window << "touched" << yes << "was changed by another program since the window opened. Overwrite it?";
            QTest::newRow(w + " same size and time, other content" + a) << window << "content" << yes << "was changed by another program since the window opened. Overwrite it?";
            QTest::newRow(w + " longer" + a) << window << "longer" << yes << "was changed by another program since the window opened. Overwrite it?";
            QTest::newRow(w + " deleted" + a) << window << "deleted" << yes << "was deleted by another program since the window opened. Write it again?";
            QTest::newRow(w + " created" + a) << window << "created" << yes << "was created by another program since the window opened. Overwrite it?";
        }
    }
}

void TestTwoWriters::changedOnDiskAsksFirst()
{
    QFETCH(QString, window);
    QFETCH(QString, change);
    QFETCH(bool, overwrite);
    QFETCH(QString, question);
    ProgramFolder ws;
    const bool params = window == QLatin1String("parameters");
    const QString file = params ? ws.project.parGenFile : ws.project.ruleFile;
    if (change == QLatin1String("created"))
        QVERIFY(QFile::remove(file));

    TFParGen parGenWindow;
    TFLoRa_Set_Access ruleWindow;
    QDialog* w = params ? static_cast<QDialog*>(&parGenWindow) : static_cast<QDialog*>(&ruleWindow);
    parGenWindow.setProject(ws.project);
    ruleWindow.setProject(ws.project);
    if (params) {
        QVERIFY(parGenWindow.FormShow());
        // A file that is not there opens with the defaults, whose keys are still to be entered.
        if (change == QLatin1String("created"))
            parGenWindow.setValues(cfr::test::withWholeKeys(parGenWindow.values()));
    }
    w->show(); // the rule editor loads as it is shown
    MsgBox::clearShown();

    // The other program's write.
    const QByteArray loaded = readFile(file);
    QByteArray theirs = loaded;
    const QDateTime time = QFileInfo(file).fileTime(QFileDevice::FileModificationTime);
    if (change == QLatin1String("touched") || change == QLatin1String("content")) {
        if (change == QLatin1String("content"))
            theirs.replace(params ? "OTAA" : "Uplink/", params ? "ABP " : "UPLINK/");
        QVERIFY(theirs.size() == loaded.size() && (theirs != loaded) == (change == QLatin1String("content")));
        QVERIFY(writeFile(file, theirs));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(change == QLatin1String("touched") ? time.addSecs(5) : time, QFileDevice::FileModificationTime));
    } else if (change == QLatin1String("longer")) {
        theirs = loaded + "<!-- theirs -->";
        QVERIFY(writeFile(file, theirs));
    } else if (change == QLatin1String("deleted")) {
        QVERIFY(QFile::remove(file));
    } else if (change == QLatin1String("created")) {
        theirs = params ? readFile(ParGenFixture) : EmptyRules;
        QVERIFY(writeFile(file, theirs));
    }

    // What the window writes: its values as loaded.
    QByteArray mine = "<LoRaWAN_Set_Access><LoRaWAN_Uplink/><LoRaWAN_Downlink/></LoRaWAN_Set_Access><!--SW_VERSION = 1.000-->";
    if (params) {
        pugi::xml_document doc;
        buildParGenDocument(parGenWindow.values(), doc);
        mine = xml::toBytes(doc);
    }
    QVERIFY(mine != theirs);

    MsgBox::setNextAnswer(overwrite ? QMessageBox::Yes : QMessageBox::No);
    QTest::mouseClick(params ? parGenWindow.Btn_OK : ruleWindow.Btn_OK, Qt::LeftButton);

    if (question.isEmpty()) {
        QVERIFY2(MsgBox::shown().isEmpty(), qPrintable(MsgBox::shown().value(0).text));
    } else {
        QCOMPARE(MsgBox::shown().size(), 1);
        QCOMPARE(MsgBox::shown()[0].kind, MsgBox::Kind::Question);
        QCOMPARE(MsgBox::shown()[0].text, native(file) + QLatin1Char(' ') + question);
    }
    QCOMPARE(w->isVisible(), !overwrite);
    if (overwrite) {
        QCOMPARE(readFile(file), mine);
        QCOMPARE(w->result(), int(QDialog::Accepted));
    } else {
        QCOMPARE(QFileInfo::exists(file), change != QLatin1String("deleted"));
        QCOMPARE(readFile(file), change == QLatin1String("deleted") ? QByteArray() : theirs);
        // The edits are still there: a second OK asks again.
        MsgBox::clearShown();
        QTest::mouseClick(params ? parGenWindow.Btn_OK : ruleWindow.Btn_OK, Qt::LeftButton);
        QCOMPARE(MsgBox::shown().size(), 1);
        QVERIFY(!w->isVisible());
        QCOMPARE(readFile(file), mine);
    }
}

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--hold-lock") == 0)
        return holdLock(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc == 3 && std::strcmp(argv[1], "--try-lock") == 0)
        return tryLock(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && std::strcmp(argv[1], "--second-start") == 0)
        return secondStart(argc, argv, QString::fromLocal8Bit(argv[2]));
    QApplication app(argc, argv);
    TestTwoWriters t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_two_writers.moc"
