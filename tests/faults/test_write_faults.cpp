// Faults of the file system under every file the configurator writes: the settings, ParGen.xml,
// the rule file, both device images and the update job. Each save runs as the user starts it
// (closing the main window, OK in the parameter and rule windows, the update step, the update
// button) while the folder refuses writes, a folder stands where the file goes, the disk is
// full, or the process is killed in the middle of a save. In every case the previous file
// stays whole, the user is told which file failed and why, and nothing counts as done.
// Echo requests are answered by a stand-in; nothing is sent on the network.
#include "../params/params_test_util.h"
#include "fault_tools.h"
#include "tests/common/WholeKeys.h"

#include "app/MainWindow.h"
#include "app/Settings.h"
#include "app/Windows.h"
#include "base/SafeSave.h"
#include "base/Preferences.h"
#include "base/Project.h"
#include "base/Workspace.h"
#include "image/ImageCompiler.h"
#include "params/ParGenFile.h"
#include "params/ParGenWindow.h"
#include "rules/LoRaSetAccessWindow.h"
#include "rules/RuleTableView.h"
#include "rules/RuleTables.h"
#include "text/TextTable.h"
#include "update/BootWindow.h"
#include "update/EchoClient.h"
#include "update/Launcher.h"
#include "update/UpdateDevice.h"
#include "update/UpdateJob.h"
#include "widgets/Ipv4Entry.h"
#include "widgets/MsgBox.h"

#include "ui_BootWindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <memory>

using namespace cfr;
using faulttest::readFile;
using faulttest::writeFile;

namespace {

enum class Target { Settings, ParGen, Rules, Images, Job };
enum class Fault { None, LockedFolder, FolderInPlace, FileSizeLimit, FullDisk };

const QByteArray OldMark = QByteArrayLiteral("<!--previous version-->");

// A converter that answers every echo request.
class AnsweringConverter : public EchoClient {
public:
    bool send(const QString&, const QByteArray& data, QString*) override
    {
        m_size = int(data.size());
        return true;
    }
    int reply() override { return m_size; }

private:
    int m_size = -1;
};

class RecordingLauncher : public ProgramLauncher {
public:
    QStringList programs;
    ProgramOutcome Start_Program(const QString& NomeSW, const QString&, bool) override
    {
        programs << NomeSW;
        ProgramOutcome o;
        o.status = ProgramOutcome::Status::Finished;
        o.exitCode = 0;
        return o;
    }
};

TextGrid rules(RuleKind kind, const QString& mnemonic, int count)
{
    TextGrid t = makeRuleTable(kind);
    for (int r = 1; r <= count; ++r) {
        t.at(r, 2) = QString::number(r * 4);
        t.at(r, 3) = QStringLiteral("4");
        t.at(r, kind == RuleKind::Uplink ? int(up::Mnemonic) : int(down::Mnemonic)) = mnemonic;
    }
    return t;
}

// A program folder with MASTER, PROJECTS/Plant/bin and a previous version of every file the
// configurator writes. The previous XML files end with a comment that no writer produces, the
// previous images with bytes that no compiler produces, so any write shows.
struct ProgramFolder {
    QString programDir;
    Workspace folders;
    Project project;

    explicit ProgramFolder(const QString& dir, bool withPreviousFiles = true)
        : programDir(dir),
          folders(setupFolders(dir)),
          project(Project::at(QStringLiteral("Plant"), folders.projectFolder(QStringLiteral("Plant"))))
    {
        preferences().setValues({});
        const Project& st = project;
        QDir().mkpath(binDir());
        if (!withPreviousFiles)
            return;

        SettingsValues old{PreferenceValues(), st.Project_Name};
        old.prefs.Last_IP_Address = QStringLiteral("127.0.0.9");
        writeFile(path(Target::Settings), settingsBytes(old) + OldMark);
        ParGen v = test::withWholeKeys();
        v.EtherNetIP_IP4 = QStringLiteral("9");
        pugi::xml_document doc;
        buildParGenDocument(v, doc);
        writeFile(st.parGenFile, xml::toBytes(doc) + OldMark);
        writeFile(st.ruleFile, ruleFileBytes(rules(RuleKind::Uplink, QStringLiteral("old"), 2),
                                                 rules(RuleKind::Downlink, QStringLiteral("old"), 1))
                                       + OldMark);
        writeFile(bank(1), QByteArray(2048, '\xA5'));
        writeFile(bank(2), QByteArray(8192, '\x5A'));
        writeFile(folders.Master_Dir + QStringLiteral("/SimR4810.sim"), QByteArray(4096, '\x01'));
        UpdateJob job{QStringLiteral("127.0.0.9"), FirmwareOnly, true, folders.Master_Dir, st.Project_Dir};
        writeFile(path(Target::Job), Compile_XML_Parameter_New_Boot(job) + OldMark);
    }
    QString binDir() const { return project.Project_Dir + QStringLiteral("/bin"); }
    QString bank(int n) const { return binDir() + QStringLiteral("/bank%1.bin").arg(n); }
    QString path(Target t) const
    {
        switch (t) {
        case Target::Settings: return programDir + QStringLiteral("/Kalmetrix.xml");
        case Target::ParGen: return project.parGenFile;
        case Target::Rules: return project.ruleFile;
        case Target::Images: return bank(1);
        case Target::Job: return programDir + QStringLiteral("/Ethernet_Update.xml");
        }
        return {};
    }
};

// One save as the user starts it. prepare() opens what the user opens first; act() is the
// click that saves and tells whether the program went on as after a good save.
class Save {
public:
    virtual ~Save() = default;
    virtual void prepare() {}
    virtual bool act() = 0;
};

// Closing the main window writes the settings.
class SettingsSave : public Save {
public:
    explicit SettingsSave(const ProgramFolder& ws) : m_ws(ws) {}
    ~SettingsSave() override { destroyWindows(); }
    void prepare() override
    {
        m_main = createWindows(m_ws.programDir);
        PreferenceValues p = prefs();
        p.Last_IP_Address = QStringLiteral("127.0.0.1");
        preferences().setValues(p);
    }
    // The settings are written on the way out; an error box is the only sign of a failure.
    bool act() override { return m_main->close() && MsgBox::shown().isEmpty(); }

private:
    const ProgramFolder& m_ws;
    TFKalmetrixFirmWare* m_main = nullptr;
};

// OK in the parameter window after a change.
class ParGenSave : public Save {
public:
    explicit ParGenSave(const ProgramFolder& ws) { m_w.setProject(ws.project); }
    void prepare() override
    {
        m_opened = m_w.FormShow();
        if (!m_opened)
            return;
        m_w.show();
        m_w.E_EtherNetIP_IP[3]->setText(QStringLiteral("77"));
    }
    bool act() override
    {
        if (!m_opened)
            return false;
        QTest::mouseClick(m_w.Btn_OK, Qt::LeftButton);
        return !m_w.isVisible() && m_w.result() == QDialog::Accepted;
    }

private:
    TFParGen m_w;
    bool m_opened = false;
};

// OK in the rule window after a change.
class RulesSave : public Save {
public:
    explicit RulesSave(const ProgramFolder& ws) { m_w.setProject(ws.project); }
    void prepare() override
    {
        m_w.show();
        RuleTableModel* m = m_w.ACG_LoRa_Uplink->ruleModel();
        m->grid().at(1, up::Mnemonic) = QStringLiteral("new");
        m->gridChanged(1, 1);
    }
    bool act() override
    {
        QTest::mouseClick(m_w.Btn_OK, Qt::LeftButton);
        return !m_w.isVisible() && m_w.result() == QDialog::Accepted;
    }

private:
    TFLoRa_Set_Access m_w;
};

// The update step: payload check, both images, then the update window (closed again at once
// should it open).
class ImagesSave : public Save {
public:
    explicit ImagesSave(const ProgramFolder& ws) : m_ws(ws) {}
    bool act() override
    {
        TFBoot boot(m_ws.folders);
        RecordingLauncher launcher;
        boot.setLauncher(&launcher);
        bool opened = false;
        QTimer closer;
        closer.setInterval(0);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (boot.isVisible()) {
                opened = true;
                boot.reject();
            }
        });
        closer.start();
        Update_Device(nullptr, m_ws.project, &boot);
        return opened;
    }

private:
    const ProgramFolder& m_ws;
};

// The update button after the converter answered: the job, then the updater.
class JobSave : public Save {
public:
    explicit JobSave(const ProgramFolder& ws) : m_w(ws.folders) { m_w.setProject(ws.project); }
    void prepare() override
    {
        m_w.setEchoClient(&m_converter);
        m_w.setLauncher(&m_launcher);
        m_w.show();
        m_w.ui().E_IP->setText(QStringLiteral("127.0.0.1"));
    }
    bool act() override
    {
        m_w.Btn_UpdateClick();
        return !m_launcher.programs.isEmpty();
    }

private:
    AnsweringConverter m_converter;
    RecordingLauncher m_launcher;
    TFBoot m_w;
};

std::unique_ptr<Save> makeSave(Target t, const ProgramFolder& ws)
{
    switch (t) {
    case Target::Settings: return std::make_unique<SettingsSave>(ws);
    case Target::ParGen: return std::make_unique<ParGenSave>(ws);
    case Target::Rules: return std::make_unique<RulesSave>(ws);
    case Target::Images: return std::make_unique<ImagesSave>(ws);
    case Target::Job: return std::make_unique<JobSave>(ws);
    }
    return {};
}

QString shownText()
{
    QStringList out;
    for (const MsgBox::Shown& s : MsgBox::shown())
        out << s.text;
    return out.join(QStringLiteral(" | "));
}

// ---- The process killed in the middle of a save --------------------------------------------

// Two versions of every file, each large enough (several MB for the XML files) that a kill
// lands inside a write most of the time.
struct Versions {
    SettingsValues settings[2];
    ParGen parGen[2];
    TextGrid up[2], down[2];
    QByteArray bank1[2], bank2[2];
    UpdateJob job[2];

    explicit Versions(const ProgramFolder& base)
    {
        for (int k = 0; k < 2; ++k) {
            const QString big(2 * 1024 * 1024, QLatin1Char(k ? 'b' : 'a'));
            settings[k] = SettingsValues{PreferenceValues(), base.project.Project_Name};
            settings[k].prefs.Last_IP_Address = big;
            parGen[k] = parGenDefaults();
            parGen[k].LoRa_Device_Address = big;
            up[k] = rules(RuleKind::Uplink, big.left(20000), 100);
            down[k] = rules(RuleKind::Downlink, big.left(20000), 100);
            bank1[k] = QByteArray(2048, k ? 'B' : 'A');
            bank2[k] = QByteArray(8192, k ? 'B' : 'A');
            job[k] = UpdateJob{big, k, true, base.folders.Master_Dir, base.project.Project_Dir};
        }
    }
    // The bytes each writer produces for version k, by file.
    QMap<QString, QByteArray> files(const ProgramFolder& ws, int k) const
    {
        pugi::xml_document doc;
        buildParGenDocument(parGen[k], doc);
        return {{ws.path(Target::Settings), settingsBytes(settings[k])},
                {ws.path(Target::ParGen), xml::toBytes(doc)},
                {ws.path(Target::Rules), ruleFileBytes(up[k], down[k])},
                {ws.bank(1), bank1[k]},
                {ws.bank(2), bank2[k]},
                {ws.path(Target::Job), Compile_XML_Parameter_New_Boot(job[k])}};
    }
    bool saveAll(const ProgramFolder& ws, int k, QString* error) const
    {
        if (!Save_Setting(ws.folders, settings[k], error) || !saveParGen(ws.path(Target::ParGen), parGen[k], error)
            || !writeRuleFile(ws.path(Target::Rules), up[k], down[k], error))
            return false;
        const CompileResult images = writeImages(ws.binDir(), bank1[k], bank2[k]);
        if (!images.ok) {
            *error = images.error;
            return false;
        }
        return writeUpdateJob(job[k], ws.programDir, error);
    }
};

// The child: saves every file again and again, alternating the two versions, and reports
// each round and how many milliseconds it took on standard output.
int saveLoop(const QString& programDir)
{
    ProgramFolder ws(programDir, false);
    const Versions v(ws);
    for (int round = 1;; ++round) {
        QElapsedTimer took;
        took.start();
        QString error;
        if (!v.saveAll(ws, round % 2, &error)) {
            fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        printf("round %d %lld\n", round, took.elapsed());
        fflush(stdout);
    }
}

} // namespace

class TestWriteFaults : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        texts().Fill_Default_Texts();
        MsgBox::setRecording(true);
    }
    void init() { MsgBox::clearShown(); }

    void faultKeepsPreviousFile_data();
    void faultKeepsPreviousFile();
    void killedSaveLeavesAWholeFile();
};

void TestWriteFaults::faultKeepsPreviousFile_data()
{
    QTest::addColumn<Target>("target");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("victim"); // the file the message names, relative to the program folder
    QTest::addColumn<int>("limit");      // file-size limit in bytes
    QTest::addColumn<QString>("reason"); // what the message says about the cause

    const QString locked = QStringLiteral("not permitted|permission denied");
    const QString folder = QStringLiteral("directory|folder"); // the system's words, or the reader's
    const QString tooLarge = QStringLiteral("too large");
    const QString noSpace = QStringLiteral("no space");
    const struct {
        const char* name;
        Target target;
        const char* file;
    } targets[] = {
        {"settings", Target::Settings, "Kalmetrix.xml"},
        {"ParGen.xml", Target::ParGen, "PROJECTS/Plant/ParGen.xml"},
        {"rule file", Target::Rules, "PROJECTS/Plant/LoRaWAN_SetAccess.xml"},
        {"images", Target::Images, "PROJECTS/Plant/bin/bank1.bin"},
        {"job", Target::Job, "Ethernet_Update.xml"},
    };
    for (const auto& t : targets) {
        const QString file = QString::fromLatin1(t.file);
        auto row = [&](const char* fault) -> QTestData& { return QTest::addRow("%s, %s", t.name, fault); };
        row("no fault") << t.target << Fault::None << file << 0 << QString();
        row("read-only folder") << t.target << Fault::LockedFolder << file << 0 << locked;
        row("file-size limit") << t.target << Fault::FileSizeLimit << file << 16 << tooLarge;
        row("full disk") << t.target << Fault::FullDisk << file << 0 << noSpace;
        if (t.target != Target::Images)
            row("folder in place") << t.target << Fault::FolderInPlace << file << 0 << folder;
    }
    // bank1.bin is written first; when bank2.bin then fails, bank1.bin is put back.
    QTest::newRow("images, folder in place of bank2.bin")
        << Target::Images << Fault::FolderInPlace << QStringLiteral("PROJECTS/Plant/bin/bank2.bin") << 0 << folder;
    QTest::newRow("images, room for bank1.bin only")
        << Target::Images << Fault::FileSizeLimit << QStringLiteral("PROJECTS/Plant/bin/bank2.bin") << 4096
        << tooLarge;
}

void TestWriteFaults::faultKeepsPreviousFile()
{
    QFETCH(Target, target);
    QFETCH(Fault, fault);
    QFETCH(QString, victim);
    QFETCH(int, limit);
    QFETCH(QString, reason);

    QTemporaryDir tmp;
    QString programDir = tmp.filePath(QStringLiteral("program"));
    std::unique_ptr<faulttest::SmallDisk> disk;
    if (fault == Fault::FullDisk) {
        disk = std::make_unique<faulttest::SmallDisk>(tmp.filePath(QStringLiteral("disk")), QStringLiteral("512k"));
        if (!disk->ok())
            QSKIP("mounting a small tmpfs is refused here");
        programDir = disk->path() + QStringLiteral("/program");
    }
    QVERIFY(QDir().mkpath(programDir));
    const ProgramFolder ws(programDir);
    const QString victimPath = programDir + QLatin1Char('/') + victim;
    if (fault == Fault::FolderInPlace) {
        QVERIFY(QFile::remove(victimPath));
        QVERIFY(QDir().mkpath(victimPath));
        QVERIFY(writeFile(victimPath + QStringLiteral("/keep.txt"), "kept"));
    }
    const auto before = faulttest::snapshot(programDir);

    const std::unique_ptr<Save> save = makeSave(target, ws);
    save->prepare();
    bool done = false;
    {
        std::unique_ptr<paramtest::LockedFolder> lock;
        std::unique_ptr<faulttest::FileSizeLimit> sizeLimit;
        if (fault == Fault::LockedFolder) {
            lock = std::make_unique<paramtest::LockedFolder>(QFileInfo(victimPath).path());
            if (!lock->ok())
                QSKIP("cannot make a folder refuse writes here (no immutable attribute)");
        } else if (fault == Fault::FullDisk) {
            QVERIFY(disk->fill());
        } else if (fault == Fault::FileSizeLimit) {
            sizeLimit = std::make_unique<faulttest::FileSizeLimit>(rlim_t(limit));
            QVERIFY(sizeLimit->ok());
        }
        done = save->act();
    }

    if (fault == Fault::None) {
        // The same steps without a fault do write: the cases below fail for the fault alone.
        QVERIFY2(done, qPrintable(shownText()));
        QVERIFY2(MsgBox::shown().isEmpty(), qPrintable(shownText()));
        QVERIFY(readFile(victimPath) != before.value(victim));
        return;
    }
    qInfo("shown: %s", qPrintable(shownText()));
    QVERIFY2(!done, "a failed save went on as if it had succeeded");
    const auto errors = std::count_if(MsgBox::shown().cbegin(), MsgBox::shown().cend(), [&](const MsgBox::Shown& s) {
        return s.kind == MsgBox::Kind::Error && s.text.contains(QDir::toNativeSeparators(victimPath))
               && s.text.contains(QRegularExpression(reason, QRegularExpression::CaseInsensitiveOption));
    });
    QVERIFY2(errors == 1, qPrintable(QStringLiteral("expected one error naming %1 and /%2/; shown: %3")
                                         .arg(victimPath, reason, shownText())));
    // Nothing in the program folder changed: no file, no half-written image, no temporary file.
    QCOMPARE(faulttest::snapshot(programDir), before);
}

void TestWriteFaults::killedSaveLeavesAWholeFile()
{
    QTemporaryDir tmp;
    const ProgramFolder ws(tmp.path());
    const Versions v(ws);
    QString error;
    QVERIFY2(v.saveAll(ws, 0, &error), qPrintable(error));
    const QMap<QString, QByteArray> versions[2] = {v.files(ws, 0), v.files(ws, 1)};
    const qsizetype entries = faulttest::snapshot(ws.programDir).size();

    int leftovers = 0;
    QStringList rounds; // the last round each child finished
    for (int kill = 1; kill <= 6; ++kill) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--save-loop"), tmp.path()});
        QVERIFY(child.waitForStarted());
        // Let it finish a round or two, then kill it at an unforeseen moment of the next.
        QVERIFY2(child.waitForReadyRead(30000), child.readAllStandardError().constData());
        const int roundMs = child.readLine().split(' ').value(2).trimmed().toInt();
        QTest::qWait(int(QRandomGenerator::global()->bounded(0, roundMs + 1)));
        child.kill();
        QVERIFY(child.waitForFinished(10000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        const QByteArray out = child.readAllStandardOutput().trimmed();
        rounds << QString::fromLatin1(out.isEmpty() ? QByteArray("round 1") : out.split('\n').last());

        // Each file is one whole version; a kill between the two images can leave them from
        // different rounds, each whole.
        for (auto it = versions[0].cbegin(); it != versions[0].cend(); ++it) {
            const QByteArray now = readFile(it.key());
            QVERIFY2(now == it.value() || now == versions[1].value(it.key()),
                     qPrintable(QStringLiteral("%1 is neither version (%2 bytes) after kill %3")
                                    .arg(it.key(), QString::number(now.size()), QString::number(kill))));
        }
        // Left-over temporary files are never read in place of the file.
        leftovers = int(faulttest::snapshot(ws.programDir).size() - entries);
        SettingsValues st;
        readSettings(ws.folders, &st);
        QVERIFY(st.prefs.Last_IP_Address == v.settings[0].prefs.Last_IP_Address
                || st.prefs.Last_IP_Address == v.settings[1].prefs.Last_IP_Address);
        const ParGenLoad p = loadParGen(ws.path(Target::ParGen));
        QVERIFY(p.result.ok());
        QVERIFY(p.values.LoRa_Device_Address == v.parGen[0].LoRa_Device_Address
                || p.values.LoRa_Device_Address == v.parGen[1].LoRa_Device_Address);
        TextGrid up = makeRuleTable(RuleKind::Uplink), down = makeRuleTable(RuleKind::Downlink);
        const RuleFileLoad r = readRuleFile(ws.path(Target::Rules), up, down);
        QVERIFY2(r.problems.isEmpty(), qPrintable(r.problems.join(QLatin1Char('\n'))));
        QCOMPARE(ruleCount(up), 100);
    }
    qInfo("killed saves: %d files left beside the targets after 6 kills; last rounds finished: %s", leftovers,
          qPrintable(rounds.join(QStringLiteral(", "))));

    // The next save replaces every file as usual, whatever was left over.
    QVERIFY2(v.saveAll(ws, 1, &error), qPrintable(error));
    for (auto it = versions[1].cbegin(); it != versions[1].cend(); ++it)
        QVERIFY2(readFile(it.key()) == it.value(), qPrintable(it.key()));
}

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--save-loop") == 0)
        return saveLoop(QString::fromLocal8Bit(argv[2]));
    QApplication app(argc, argv);
    TestWriteFaults t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_write_faults.moc"
