// Hostile files and names where the configurator expects its own files: a named pipe, a link to
// /dev/zero, a folder, a dangling link or a huge file in place of a file it reads; symbolic links
// in place of a file it writes; folder names holding %1, %2 or %%. Every reader refuses at once
// with a message naming the file, nothing blocks, saving never leaves the folder a file belongs
// to, and messages name paths exactly.
//
// A reader that waited on a named pipe would hang the test: in-process readers run under a
// watchdog that, after a few seconds, opens the pipe for writing and so releases the reader
// (the case then fails on its time), and the programs run as child processes that are killed
// when they do not end.
#include "tests/common/TestFiles.h"
#include "tests/faults/fault_tools.h"
#include "tests/common/WholeKeys.h"

#include "app/MainWindow.h"
#include "app/Settings.h"
#include "app/Windows.h"
#include "base/Projects.h"
#include "base/ReadFile.h"
#include "base/SafeSave.h"
#include "image/ImageCompiler.h"
#include "options/SoftOptionsWindow.h"
#include "options/VersionCheck.h"
#include "params/ParGenFile.h"
#include "params/ParGenWindow.h"
#include "rules/LoRaSetAccessWindow.h"
#include "rules/RuleTables.h"
#include "text/TextTable.h"
#include "update/UpdateJob.h"
#include "widgets/MsgBox.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace cfr;
using cfr::test::writeFile;

namespace {

// Messages print paths in native form, so every expected text goes through this first. On Unix, Qt
// returns the path unchanged; elsewhere, slashes would become the platform separator.
QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// What stands where a file is expected.
enum class Special { Fifo, DevZero, Folder, DanglingLink, Oversize, LinkInside };

// The kind of entry at path without following a link (0 when there is none).
mode_t entryKind(const QString& path)
{
    // lstat does not follow a final symbolic link, so a link to /dev/zero reports S_IFLNK and not
    // a character device. This lets the tests see that the entry itself, not what it points to, is
    // unchanged after a read.
    struct stat st {};
    // The S_IFMT mask keeps only the kind bits (for example S_IFIFO, S_IFDIR, S_IFREG). A failing
    // lstat, as for a name that no longer exists, yields 0.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

// Puts special at path; good is what a regular file there would hold (for LinkInside, the
// link's target gets it).
bool makeSpecial(const QString& path, Special special, const QByteArray& good)
{
    // The good file written by ProgramFolder is removed first, because mkfifo and QFile::link fail
    // when the name is already taken.
    QFile::remove(path);
    // The dangling link's target and the LinkInside target are both built from this folder, so
    // they sit beside path and reasonFor can rebuild the same name.
    const QString dir = QFileInfo(path).absolutePath();
    switch (special) {
    case Special::Fifo:
        // Mode 0600 gives the owner read and write. A false return lets the caller's QVERIFY stop
        // the case before any reader runs.
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    case Special::DevZero:
        // On Unix, QFile::link makes a symbolic link. Reading through it reaches /dev/zero, which
        // never reports an end, so only a reader that checks the target's kind can refuse it.
        return QFile::link(QStringLiteral("/dev/zero"), path);
    case Special::Folder:
        return QDir().mkpath(path);
    case Special::DanglingLink:
        // Nothing named "gone" is ever created, so the link dangles. reasonFor expects this same
        // absolute target in the message.
        return QFile::link(dir + QStringLiteral("/gone"), path);
    case Special::Oversize: {
        // Sparse: cheap to make however large.
        QFile f(path);
        // Resizing a new file to MaxTextFileBytes + 1 makes it one byte past the limit, the
        // smallest size that must be refused, without writing that many bytes.
        return f.open(QIODevice::WriteOnly) && f.resize(MaxTextFileBytes + 1);
    }
    case Special::LinkInside: {
        // The target is named "real-" plus the file name in the same folder, so the link never
        // leaves the folder and a reader must accept it and read good through it.
        const QString target = dir + QStringLiteral("/real-") + QFileInfo(path).fileName();
        return writeFile(target, good) && QFile::link(target, path);
    }
    }
    // Only reached for a value outside the enumerators; false makes the setup check fail.
    return false;
}

// What a refusal of special at path must say (a regular expression over the message).
QString reasonFor(Special special, const QString& path, bool exactSize)
{
    // The path is escaped because it is used inside a regular expression. For example, "file.xml"
    // becomes "file\.xml", so the dot and any marker characters in temporary folder names match
    // only themselves.
    const QString p = QRegularExpression::escape(native(path));
    switch (special) {
    case Special::Fifo:
        return p + QStringLiteral(" is not a regular file: it is a named pipe");
    case Special::DevZero:
        return p + QStringLiteral(" is not a regular file: it is a symbolic link to /dev/zero, a device");
    case Special::Folder:
        return p + QStringLiteral(" is not a regular file: it is a folder");
    case Special::DanglingLink:
        return p + QStringLiteral(" is a symbolic link to ")
               + QRegularExpression::escape(native(QFileInfo(path).absolutePath() + QStringLiteral("/gone")))
               + QStringLiteral(", which does not exist");
    case Special::Oversize:
        // Image readers (cli dump and diff) report the exact count, for example MaxTextFileBytes +
        // 1 written out in digits. Text readers report only that the limit was passed.
        return p + (exactSize ? QStringLiteral(" has %1 bytes").arg(QString::number(MaxTextFileBytes + 1))
                              : QStringLiteral(" is larger than 64 MiB"));
    case Special::LinkInside:
        // A link to a file in the same folder must be read, not refused, so it has no reason text
        // and the empty string is returned.
        break;
    }
    return QString();
}

// Releases a reader blocked on the named pipe at path once `seconds` have passed: opening the
// pipe for writing ends the reader's wait, and closing it gives the reader an end of file.
class PipeWatchdog {
public:
    // The path is encoded to bytes once, so the thread never touches a QString. The thread starts
    // at once and runs until the destructor.
    PipeWatchdog(const QString& path, int seconds) : m_path(QFile::encodeName(path))
    {
        // The thread is assigned in the body, after m_path and m_done are initialised, so it never
        // reads either before it is set.
        m_thread = std::thread([this, seconds] {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
            // First phase: sleep in 20 ms steps until the deadline, checking m_done each time, so
            // a watchdog destroyed early returns within about 20 ms.
            while (!m_done && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            while (!m_done) {
                // On a named pipe, a non-blocking open for writing fails with ENXIO while no
                // reader has it open, so the loop retries until a reader waits. Then the reader's
                // open returns and close gives it an end of file. Without O_CREAT or O_TRUNC, the
                // open creates nothing behind a dangling link and leaves a regular file's bytes as
                // they are, so the same watchdog runs on every kind of entry.
                const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0)
                    ::close(fd);
                // Retrying keeps releasing a reader that opens the pipe again, until the
                // destructor sets m_done.
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    }
    ~PipeWatchdog()
    {
        // The flag is set before join, so the loop in either phase ends within one 20 ms step.
        m_done = true;
        m_thread.join();
    }

private:
    QByteArray m_path;
    // Atomic because the destructor writes it on one thread while the watchdog thread reads it.
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

// Watchdogs get InProcessLimitMs / 1000 = 3 seconds. A reader that blocked is released only at
// about the limit, so its elapsed time fails the check against InProcessLimitMs.
constexpr int InProcessLimitMs = 3000;

// status keeps -1 only until runProgram copies the exit code. finished is true only for a normal
// exit within the time allowed.
struct Run {
    int status = -1;
    QString output; // standard output and error
    bool finished = false;
};

// A program run as a child process; one that does not end in time is killed.
Run runProgram(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    Run r;
    // A crash (CrashExit) also counts as not finished, the same as a run that passes 30 seconds.
    r.finished = p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit;
    if (!r.finished) {
        // A child still running is killed and then waited for, so its output can be collected and
        // no process outlives the case.
        p.kill();
        p.waitForFinished(5000);
    }
    r.status = p.exitCode();
    // Standard error comes first, then standard output. Callers search the joined text with
    // contains, so the order does not affect their checks.
    r.output = QString::fromUtf8(p.readAllStandardError() + p.readAllStandardOutput());
    return r;
}

Run cli(const QStringList& args)
{
    // Runs the command-line program at the path CFR_CLI gives, with args as its whole argument
    // list.
    return runProgram(QStringLiteral(CFR_CLI), args);
}

// A program folder with one configuration "p" whose every file is good, and the pieces the
// command line and the stand-in updater read.
struct ProgramFolder {
    // QTemporaryDir removes its whole tree when the ProgramFolder is destroyed, so each case
    // starts from a fresh folder.
    QTemporaryDir tmp;
    QString program;
    Workspace ws;
    Project project;
    QByteArray bank1;
    QByteArray bank2;

    // The steps run in order: folders, then the configuration, its ParGen.xml and rule file, then
    // images built from those two, so the images on disk match what they were built from.
    ProgramFolder()
    {
        program = tmp.filePath(QStringLiteral("program"));
        QDir().mkpath(program);
        ws = setupFolders(program);
        createProject(ws, QStringLiteral("p"), &project);
        saveParGen(project.parGenFile, test::withWholeKeys());
        writeFile(project.ruleFile, goodRules());
        // bank1 and bank2 are kept so later cases can compare a rebuilt image with them, and so
        // goodBytesOf can give the image bytes.
        const BuiltImages built = buildImages(project.parGenFile, project.ruleFile);
        bank1 = built.bank1;
        bank2 = built.bank2;
        writeImages(binDir(), bank1, bank2);
        writeFile(unitsCsv(), goodUnits());
        writeFile(languageFile(), goodLanguage());
        writeFile(settingsFile(), goodSettings());
        // The job names this folder's master directory and the configuration "p", so the updater
        // run by read has a complete job to work from.
        writeUpdateJob(UpdateJob{QStringLiteral("127.0.0.1"), ConfigurationOnly, true, ws.Master_Dir, project.Project_Dir}, program);
        // The updater is copied into the program folder and started there with no arguments,
        // beside Ethernet_Update.xml.
        QFile::copy(QStringLiteral(CFR_UPDATER_PATH), updater());
    }

    QString binDir() const { return project.Project_Dir + QStringLiteral("/bin"); }
    QString bank1File() const { return binDir() + QStringLiteral("/bank1.bin"); }
    QString unitsCsv() const { return tmp.filePath(QStringLiteral("units.csv")); }
    QString outDir() const { return tmp.filePath(QStringLiteral("out")); }
    QString languageFile() const { return ws.Language_Dir + QStringLiteral("/Italiano.lng"); }
    QString settingsFile() const { return program + QStringLiteral("/Kalmetrix.xml"); }
    QString jobFile() const { return program + QStringLiteral("/Ethernet_Update.xml"); }
    QString updater() const { return program + QStringLiteral("/Ethernet_Update"); }

    static QByteArray goodRules()
    {
        return ruleFileBytes(makeRuleTable(RuleKind::Uplink), makeRuleTable(RuleKind::Downlink));
    }
    static QByteArray goodUnits() { return "name,ip\nunit-1,10.0.0.1\n"; }
    // The text begins with a UTF-8 byte order mark. read checks that Txt(0) gives "Prova" to
    // confirm the file was really loaded.
    static QByteArray goodLanguage() { return "\xEF\xBB\xBFSTR0000 = Prova\n"; }
    static QByteArray goodSettings()
    {
        // projectName is set to "p" so that reading the settings back can be checked against that
        // name.
        SettingsValues v;
        v.projectName = QStringLiteral("p");
        return settingsBytes(v);
    }
};

// Every reader of the program, each on the file it reads.
enum class Reader {
    // Order matters: isProgram treats every value from CliCheck on as a child process, so
    // in-process readers must stay before CliCheck and programs after it.
    Settings,
    Language,
    ParGen,
    RuleFile,
    CompileParGen,
    CliCheck,
    CliDump,
    CliDiff,
    CliTexts,
    CliBatchUnits,
    CliBatchTemplateRules,
    CliBatchTemplateParGen,
    Updater,
};

// inTime is false only when a child process had to be killed. In-process reads are checked by
// elapsed time instead.
struct Outcome {
    bool refused = false;
    QString message;
    bool inTime = true;
};

// Gives the one file each reader is run against. Several readers share a file, for example
// ParGen.xml for four of them.
QString fileOf(Reader reader, const ProgramFolder& f)
{
    switch (reader) {
    case Reader::Settings:
        return f.settingsFile();
    case Reader::Language:
    case Reader::CliTexts:
        return f.languageFile();
    case Reader::ParGen:
    case Reader::CompileParGen:
    case Reader::CliCheck:
    case Reader::CliBatchTemplateParGen:
        return f.project.parGenFile;
    case Reader::RuleFile:
    case Reader::CliBatchTemplateRules:
        return f.project.ruleFile;
    case Reader::CliDump:
    case Reader::CliDiff:
        return f.bank1File();
    case Reader::CliBatchUnits:
        return f.unitsCsv();
    case Reader::Updater:
        return f.jobFile();
    }
    return QString();
}

// Used only for LinkInside, whose link target gets these bytes. ParGen.xml and the job are read
// back from disk as ProgramFolder saved them. This happens while the caller evaluates arguments,
// before makeSpecial removes the file.
QByteArray goodBytesOf(Reader reader, const ProgramFolder& f)
{
    switch (reader) {
    case Reader::Settings:
        return ProgramFolder::goodSettings();
    case Reader::Language:
    case Reader::CliTexts:
        return ProgramFolder::goodLanguage();
    case Reader::ParGen:
    case Reader::CompileParGen:
    case Reader::CliCheck:
    case Reader::CliBatchTemplateParGen:
        return cfr::test::readFile(f.project.parGenFile);
    case Reader::RuleFile:
    case Reader::CliBatchTemplateRules:
        return ProgramFolder::goodRules();
    case Reader::CliDump:
    case Reader::CliDiff:
        return f.bank1;
    case Reader::CliBatchUnits:
        return ProgramFolder::goodUnits();
    case Reader::Updater:
        return cfr::test::readFile(f.jobFile());
    }
    return QByteArray();
}

bool isProgram(Reader reader)
{
    // Relies on the enumerator order: CliCheck and everything after it runs as a child process.
    return reader >= Reader::CliCheck;
}

bool exactSize(Reader reader)
{
    // Only the image readers report an exact byte count for the oversize file.
    return reader == Reader::CliDump || reader == Reader::CliDiff;
}

Outcome fromRun(const Run& r)
{
    // Exit status 2 counts as a refusal. A program that was killed also counts as refused, but its
    // inTime of false fails the case first.
    return Outcome{!r.finished || r.status == 2, r.output, r.finished};
}

Outcome read(Reader reader, const ProgramFolder& f)
{
    switch (reader) {
    case Reader::Settings: {
        SettingsValues v;
        const SettingsReadResult r = readSettings(f.ws, &v);
        // Refused when a warning is produced or when the loaded name differs from the "p" that
        // goodSettings stored.
        return Outcome{!settingsWarning(r).isEmpty() || v.projectName != QLatin1String("p"), settingsWarning(r)};
    }
    case Reader::Language: {
        FileError why;
        const bool ok = texts().Read_Lng_File(f.languageFile(), &why) && Txt(0) == QLatin1String("Prova");
        // Default texts are restored whether or not the read worked, so a loaded language does not
        // carry into the next case.
        texts().Fill_Default_Texts();
        return Outcome{!ok, fileErrorText(why)};
    }
    case Reader::ParGen: {
        const ParGenLoad load = loadParGen(f.project.parGenFile);
        return Outcome{!load.usable(), fileErrorText(load.result.error)};
    }
    case Reader::RuleFile: {
        TextGrid up = makeRuleTable(RuleKind::Uplink);
        TextGrid down = makeRuleTable(RuleKind::Downlink);
        const RuleFileLoad load = readRuleFile(f.project.ruleFile, up, down);
        // Any status other than Ok counts as a refusal. The problems are joined one per line for
        // the message check.
        return Outcome{load.status != xml::LoadStatus::Ok, load.problems.join(QLatin1Char('\n'))};
    }
    case Reader::CompileParGen: {
        const BuiltImages built = buildImages(f.project.parGenFile, f.project.ruleFile);
        return Outcome{!built.ok, built.error};
    }
    case Reader::CliCheck:
        return fromRun(cli({QStringLiteral("check"), f.project.Project_Dir}));
    case Reader::CliDump:
        return fromRun(cli({QStringLiteral("dump"), f.bank1File()}));
    case Reader::CliDiff: {
        // A good copy of the image is the first argument, so only the second argument, bank1File,
        // is hostile and must be the one named.
        const QString other = f.tmp.filePath(QStringLiteral("other-bank1.bin"));
        writeFile(other, f.bank1);
        return fromRun(cli({QStringLiteral("diff"), other, f.bank1File()}));
    }
    case Reader::CliTexts:
        return fromRun(cli({QStringLiteral("texts"), f.languageFile()}));
    case Reader::CliBatchUnits:
    case Reader::CliBatchTemplateRules:
    case Reader::CliBatchTemplateParGen:
        // The three batch readers run the same command. fileOf decides which of its inputs (unit
        // list, template rule file or template ParGen.xml) is hostile.
        return fromRun(cli({QStringLiteral("batch"), f.project.Project_Dir, f.unitsCsv(), f.outDir()}));
    case Reader::Updater:
        // The updater takes no arguments; it works from the job in its own folder.
        return fromRun(runProgram(f.updater(), {}));
    }
    return Outcome{};
}

// Text of every message box shown since the last clear.
QString shownText()
{
    QStringList out;
    for (const MsgBox::Shown& s : MsgBox::shown())
        out << s.text;
    return out.join(QLatin1Char('\n'));
}

// Where a save through a link goes.
enum class LinkTo { Outside, Dangling, Inside, FolderOutside };
enum class Saved { Settings, ParGen, RuleFile, Images, Job };

} // namespace

// Registering the enums is what lets QTest::addColumn and QFETCH carry them as row data.
Q_DECLARE_METATYPE(Special)
Q_DECLARE_METATYPE(Reader)
Q_DECLARE_METATYPE(LinkTo)
Q_DECLARE_METATYPE(Saved)

class TestHostileFiles : public QObject {
    Q_OBJECT

private slots:
    // Each program is checked once up front, so a missing build fails here instead of in every
    // row. Message boxes are recorded from then on so they can be read through MsgBox::shown().
    void initTestCase()
    {
        QVERIFY2(QFileInfo(QStringLiteral(CFR_CLI)).isExecutable(), CFR_CLI);
        QVERIFY2(QFileInfo(QStringLiteral(CFR_UPDATER_PATH)).isExecutable(), CFR_UPDATER_PATH);
        QVERIFY2(QFileInfo(QStringLiteral(CFR_GUI)).isExecutable(), CFR_GUI);
        MsgBox::setRecording(true);
    }
    // Every row starts with no recorded boxes and with the default texts.
    void init()
    {
        MsgBox::clearShown();
        texts().Fill_Default_Texts();
    }

    // ---- Reading: one path for every file ------------------------------------------------

    void readFileTakesRegularFilesOnly_data();
    void readFileTakesRegularFilesOnly();
    void readersRefuseSpecialFiles_data();
    void readersRefuseSpecialFiles();
    void commandLineOnDevZero_data();
    void commandLineOnDevZero();
    void windowsOpenOnSpecialFiles_data();
    void windowsOpenOnSpecialFiles();
    void mainWindowWarnsOfSpecialSettings_data();
    void mainWindowWarnsOfSpecialSettings();
    void programStartsOnSpecialSettings_data();
    void programStartsOnSpecialSettings();
    void compileReplacesASpecialImage();
    void languageFlagsSkipSpecialFiles();

    // ---- Saving: never out of the file's folder ------------------------------------------

    void savesThroughLinks_data();
    void savesThroughLinks();

    // ---- Names holding % markers ---------------------------------------------------------

    void messagesNamePathsWithMarkers_data();
    void messagesNamePathsWithMarkers();
};

void TestHostileFiles::readFileTakesRegularFilesOnly_data()
{
    QTest::addColumn<Special>("special");
    QTest::newRow("named pipe") << Special::Fifo;
    QTest::newRow("link to /dev/zero") << Special::DevZero;
    QTest::newRow("folder") << Special::Folder;
    QTest::newRow("dangling link") << Special::DanglingLink;
    QTest::newRow("64 MiB and a byte") << Special::Oversize;
    QTest::newRow("link to a file inside") << Special::LinkInside;
}

void TestHostileFiles::readFileTakesRegularFilesOnly()
{
    // Tests readFile directly on each kind of entry, in a folder apart from any configuration.
    QFETCH(Special, special);
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("file.xml"));
    // "<a/>" is what the LinkInside target holds and what must come back through the link.
    QVERIFY(makeSpecial(path, special, "<a/>"));

    QElapsedTimer t;
    t.start();
    FileRead r;
    {
        // The watchdog sits in its own scope, so it is destroyed and its thread joined before the
        // elapsed time is checked.
        PipeWatchdog watchdog(path, InProcessLimitMs / 1000);
        r = readFile(path);
    }
    QVERIFY2(t.elapsed() < InProcessLimitMs, "the read waited");
    if (special == Special::LinkInside) {
        QVERIFY2(r.ok(), qPrintable(fileErrorText(r.error)));
        QCOMPARE(r.bytes, QByteArray("<a/>"));
        return;
    }
    QVERIFY(!r.ok());
    // Only the oversize file is TooLarge; every other refused kind is NotRegular. Either way no
    // bytes may be returned.
    QCOMPARE(r.status, special == Special::Oversize ? ReadStatus::TooLarge : ReadStatus::NotRegular);
    QVERIFY(r.bytes.isEmpty());
    const QString message = fileErrorText(r.error);
    // The pattern is anchored at both ends, so the message must be the reason alone, with the path
    // exactly as given.
    QVERIFY2(message.contains(QRegularExpression(QLatin1Char('^') + reasonFor(special, path, false) + QLatin1Char('$'))),
             qPrintable(message));

    // An image must have its exact size: another size is refused before it is read.
    if (special == Special::Oversize) {
        // With two allowed sizes, 2048 and 8192, a file of MaxTextFileBytes + 1 bytes is
        // WrongSize. Its size is reported and no bytes are read.
        const FileRead image = readFileOfSize(path, {2048, 8192});
        QCOMPARE(image.status, ReadStatus::WrongSize);
        QCOMPARE(image.size, MaxTextFileBytes + 1);
        QVERIFY(image.bytes.isEmpty());
    }
}

void TestHostileFiles::readersRefuseSpecialFiles_data()
{
    QTest::addColumn<Reader>("reader");
    QTest::addColumn<Special>("special");
    const struct {
        const char* name;
        Reader reader;
    } readers[] = {
        {"settings", Reader::Settings},
        {"language file", Reader::Language},
        {"ParGen.xml", Reader::ParGen},
        {"rule file", Reader::RuleFile},
        {"compile: ParGen.xml", Reader::CompileParGen},
        {"cli check: ParGen.xml", Reader::CliCheck},
        {"cli dump: image", Reader::CliDump},
        {"cli diff: image", Reader::CliDiff},
        {"cli texts: language file", Reader::CliTexts},
        {"cli batch: unit list", Reader::CliBatchUnits},
        {"cli batch: template rule file", Reader::CliBatchTemplateRules},
        {"cli batch: template ParGen.xml", Reader::CliBatchTemplateParGen},
        {"updater: job", Reader::Updater},
    };
    const struct {
        const char* name;
        Special special;
    } specials[] = {
        {"named pipe", Special::Fifo},        {"link to /dev/zero", Special::DevZero},
        {"folder", Special::Folder},          {"dangling link", Special::DanglingLink},
        {"64 MiB and a byte", Special::Oversize}, {"link to a file inside (read)", Special::LinkInside},
    };
    // Builds every pairing: 13 readers times 6 kinds gives 78 rows, named reader first.
    for (const auto& r : readers)
        for (const auto& s : specials)
            QTest::addRow("%s, %s", r.name, s.name) << r.reader << s.special;
}

void TestHostileFiles::readersRefuseSpecialFiles()
{
    QFETCH(Reader, reader);
    QFETCH(Special, special);
    ProgramFolder f;
    const QString path = fileOf(reader, f);
    // The good bytes are fetched as an argument before makeSpecial removes the file. They only
    // matter for LinkInside.
    QVERIFY(makeSpecial(path, special, goodBytesOf(reader, f)));
    // The kind is noted after creation (S_IFIFO, S_IFLNK, S_IFDIR or S_IFREG), so the check at the
    // end proves the reader left the entry as it found it.
    const mode_t kind = entryKind(path);

    QElapsedTimer t;
    t.start();
    Outcome o;
    {
        PipeWatchdog watchdog(path, InProcessLimitMs / 1000);
        o = read(reader, f);
    }
    QVERIFY2(o.inTime, "the program did not end");
    // A program is a child process whose start takes its own time; a reader that waited on the
    // pipe shows in its message (it read an empty file once the watchdog let it go).
    if (!isProgram(reader))
        QVERIFY2(t.elapsed() < InProcessLimitMs, "the read waited");
    if (special == Special::LinkInside) {
        QVERIFY2(!o.refused, qPrintable(o.message));
        return;
    }
    QVERIFY2(o.refused, qPrintable(o.message));
    // Unanchored here, because readers wrap the reason in more text of their own.
    const QString reason = reasonFor(special, path, exactSize(reader));
    QVERIFY2(o.message.contains(QRegularExpression(reason)),
             qPrintable(QStringLiteral("expected /%1/ in: %2").arg(reason, o.message)));
    // What stood there is still there (a broken settings file is kept aside; these are not).
    QCOMPARE(entryKind(path), kind);
    // The ".broken" name is the one checked, to show the special entry was not moved aside.
    QVERIFY(!QFileInfo::exists(path + QStringLiteral(".broken")));
}

void TestHostileFiles::commandLineOnDevZero_data()
{
    // Placeholders are swapped for real paths per case, because the data rows have no
    // ProgramFolder to take them from.
    QTest::addColumn<QStringList>("args"); // ZERO stands for /dev/zero, T for a good template
    QTest::newRow("dump") << QStringList{QStringLiteral("dump"), QStringLiteral("ZERO")};
    QTest::newRow("diff") << QStringList{QStringLiteral("diff"), QStringLiteral("ZERO"), QStringLiteral("ZERO")};
    QTest::newRow("texts") << QStringList{QStringLiteral("texts"), QStringLiteral("ZERO")};
    QTest::newRow("batch") << QStringList{QStringLiteral("batch"), QStringLiteral("T"), QStringLiteral("ZERO"), QStringLiteral("OUT")};
    QTest::newRow("batch --force") << QStringList{QStringLiteral("batch"), QStringLiteral("--force"), QStringLiteral("T"),
                                                  QStringLiteral("ZERO"), QStringLiteral("OUT")};
}

void TestHostileFiles::commandLineOnDevZero()
{
    QFETCH(QStringList, args);
    ProgramFolder f;
    // The anchored patterns replace only whole arguments, so a path that happens to contain "T" is
    // never touched.
    args.replaceInStrings(QRegularExpression(QStringLiteral("^ZERO$")), QStringLiteral("/dev/zero"));
    args.replaceInStrings(QRegularExpression(QStringLiteral("^T$")), f.project.Project_Dir);
    args.replaceInStrings(QRegularExpression(QStringLiteral("^OUT$")), f.outDir());
    const Run r = cli(args);
    QVERIFY2(r.finished, "cfr4810-cli did not end");
    // /dev/zero is given directly, not through a link, so the message says it is a device. Status
    // 2 is required even with --force.
    QCOMPARE(r.status, 2);
    QVERIFY2(r.output.contains(QStringLiteral("/dev/zero is not a regular file: it is a device")), qPrintable(r.output));
    // The output folder must not exist afterwards, which shows the refusal came before anything
    // was written.
    QVERIFY(!QFileInfo::exists(f.outDir()));
}

void TestHostileFiles::windowsOpenOnSpecialFiles_data()
{
    QTest::addColumn<Special>("special");
    QTest::newRow("named pipe") << Special::Fifo;
    QTest::newRow("link to /dev/zero") << Special::DevZero;
    QTest::newRow("folder") << Special::Folder;
    QTest::newRow("dangling link") << Special::DanglingLink;
    QTest::newRow("64 MiB and a byte") << Special::Oversize;
}

// The parameter and rule windows of a configuration whose project files are special files:
// each says what is wrong, naming the file, and nothing waits.
void TestHostileFiles::windowsOpenOnSpecialFiles()
{
    QFETCH(Special, special);
    ProgramFolder f;
    // No good bytes are needed, since the rows here never include LinkInside.
    QVERIFY(makeSpecial(f.project.parGenFile, special, QByteArray()));
    QVERIFY(makeSpecial(f.project.ruleFile, special, QByteArray()));

    QElapsedTimer t;
    t.start();
    {
        // One watchdog per file, because each window reads its own file. The two opens run one
        // after the other, which is why the bound below is twice the limit.
        PipeWatchdog parGenWatchdog(f.project.parGenFile, InProcessLimitMs / 1000);
        PipeWatchdog ruleWatchdog(f.project.ruleFile, InProcessLimitMs / 1000);
        TFParGen parGen;
        parGen.setProject(f.project);
        // FormShow must return false and record exactly one error box, naming ParGen.xml.
        QVERIFY(!parGen.FormShow());
        QCOMPARE(MsgBox::shown().size(), 1);
        QCOMPARE(MsgBox::shown()[0].kind, MsgBox::Kind::Error);
        QVERIFY2(MsgBox::shown()[0].text.contains(QRegularExpression(reasonFor(special, f.project.parGenFile, false))),
                 qPrintable(shownText()));

        MsgBox::clearShown();
        TFLoRa_Set_Access rules;
        rules.setProject(f.project);
        // The rule window's return value is not checked; only that its message names the rule
        // file.
        rules.FormShow();
        QVERIFY2(shownText().contains(QRegularExpression(reasonFor(special, f.project.ruleFile, false))),
                 qPrintable(shownText()));
    }
    QVERIFY2(t.elapsed() < 2 * InProcessLimitMs, "opening the windows waited");
}

void TestHostileFiles::mainWindowWarnsOfSpecialSettings_data()
{
    QTest::addColumn<Special>("special"); // in place of Kalmetrix.xml
    QTest::newRow("named pipe") << Special::Fifo;
    QTest::newRow("link to /dev/zero") << Special::DevZero;
    QTest::newRow("folder") << Special::Folder;
    QTest::newRow("dangling link") << Special::DanglingLink;
    QTest::newRow("64 MiB and a byte") << Special::Oversize;
}

// The main window comes up with its defaults and then warns once, naming Kalmetrix.xml and
// what it is.
void TestHostileFiles::mainWindowWarnsOfSpecialSettings()
{
    QFETCH(Special, special);
    ProgramFolder f;
    QVERIFY(makeSpecial(f.settingsFile(), special, QByteArray()));
    QElapsedTimer t;
    t.start();
    {
        PipeWatchdog watchdog(f.settingsFile(), InProcessLimitMs / 1000);
        // The timing check covers only building the windows. The warning is expected once the main
        // window is shown.
        TFKalmetrixFirmWare* main = createWindows(f.program);
        QVERIFY2(t.elapsed() < InProcessLimitMs, "the start waited");
        main->show();
        // QTRY_COMPARE keeps processing events until the single warning appears or its timeout
        // passes. The watchdog stays alive meanwhile in case the settings are read again.
        QTRY_COMPARE(MsgBox::shown().size(), 1);
        // The windows are destroyed inside the scope, before the watchdog's thread is joined.
        destroyWindows();
    }
    // The main window reports a Warning, not an Error, because it carries on with its defaults.
    QCOMPARE(MsgBox::shown()[0].kind, MsgBox::Kind::Warning);
    QVERIFY2(MsgBox::shown()[0].text.contains(QRegularExpression(reasonFor(special, f.settingsFile(), false))),
             qPrintable(shownText()));
}

void TestHostileFiles::programStartsOnSpecialSettings_data()
{
    QTest::addColumn<Special>("special"); // in place of Kalmetrix.xml
    QTest::newRow("named pipe") << Special::Fifo;
    QTest::newRow("64 MiB and a byte") << Special::Oversize;
    QTest::newRow("good settings, last configuration's files named pipes") << Special::LinkInside;
}

// The real program, in a program folder whose Kalmetrix.xml is a special file, or names a last
// configuration whose ParGen.xml and rule file are named pipes: it reaches its first window
// (and ends there) instead of waiting. (Where saving the settings at the end is refused, a
// link out of the folder, the message box of that refusal waits for the user: those cases
// are shown by mainWindowWarnsOfSpecialSettings.)
void TestHostileFiles::programStartsOnSpecialSettings()
{
    QFETCH(Special, special);
    ProgramFolder f;
    // Both project files are named pipes in every row. Only the LinkInside row, whose settings are
    // good and name "p", makes the program reach them.
    QVERIFY(makeSpecial(f.project.parGenFile, Special::Fifo, QByteArray()));
    QVERIFY(makeSpecial(f.project.ruleFile, Special::Fifo, QByteArray()));
    const QString gui = f.program + QStringLiteral("/cfr4810");
    QVERIFY(QFile::copy(QStringLiteral(CFR_GUI), gui));
    // For LinkInside, Kalmetrix.xml becomes a link to a good copy beside it. That is the row named
    // for the last configuration's files.
    QVERIFY(makeSpecial(f.settingsFile(), special, ProgramFolder::goodSettings()));

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the program create its windows without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("CFR4810_QUIT_WHEN_SHOWN"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.start(gui, {});
    // No watchdog is used: a program that waits is seen by this 30-second limit instead.
    const bool ended = p.waitForFinished(30000);
    if (!ended) {
        p.kill();
        p.waitForFinished(5000);
    }
    QVERIFY2(ended, "the program did not reach its first window");
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    // Reaching its first window is shown by a normal exit with code 0; a kill after the timeout
    // fails on ended first.
    QCOMPARE(p.exitCode(), 0);
}

// A named pipe in place of bin/bank1.bin (which a compile reads to put it back on a failure)
// does not hold the compile up; the new image replaces it.
void TestHostileFiles::compileReplacesASpecialImage()
{
    ProgramFolder f;
    // The image is replaced by a pipe with no writer, so any plain open of it for reading waits
    // until the watchdog releases it.
    QVERIFY(makeSpecial(f.bank1File(), Special::Fifo, QByteArray()));
    QElapsedTimer t;
    t.start();
    CompileResult r;
    {
        PipeWatchdog watchdog(f.bank1File(), InProcessLimitMs / 1000);
        r = compileProject(f.project.Project_Dir);
    }
    QVERIFY2(t.elapsed() < InProcessLimitMs, "the compile waited");
    QVERIFY2(r.ok, qPrintable(r.error));
    // S_IFREG shows the pipe was replaced by a regular file, not written into.
    QCOMPARE(entryKind(f.bank1File()), mode_t(S_IFREG));
    // Building from the same ParGen.xml and rule file is expected to give the bytes ProgramFolder
    // built, so they must match exactly.
    QCOMPARE(cfr::test::readFile(f.bank1File()), f.bank1);
}

// The options window shows each language with its flag, <language>.bmp; a special file there
// is passed over for the default flag, without waiting.
void TestHostileFiles::languageFlagsSkipSpecialFiles()
{
    ProgramFolder f;
    // Port 1 on the loopback address, so any version check the window starts stays on this
    // machine.
    VersionChecker::setDefaultServer(QStringLiteral("http://127.0.0.1:1"));
    QImage blue(20, 20, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    // The default flag is filled solid blue, so the pixel checks below can tell it apart from
    // anything a special file could give.
    QVERIFY(blue.save(f.ws.Language_Dir + QStringLiteral("/DefaultFlag.bmp"), "BMP"));
    const Special specials[] = {Special::Fifo, Special::DevZero, Special::Folder, Special::DanglingLink, Special::Oversize};
    const QString names[] = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                             QStringLiteral("e")};
    std::vector<std::unique_ptr<PipeWatchdog>> watchdogs;
    // Five languages "a" to "e", each with a different kind of special file as its flag. Their
    // watchdogs live in the vector until the test ends, after every check.
    for (int k = 0; k < 5; ++k) {
        QVERIFY(writeFile(f.ws.Language_Dir + QLatin1Char('/') + names[k] + QStringLiteral(".lng"), "STR0001 = x\n"));
        const QString flag = f.ws.Language_Dir + QLatin1Char('/') + names[k] + QStringLiteral(".bmp");
        QVERIFY(makeSpecial(flag, specials[k], QByteArray()));
        watchdogs.push_back(std::make_unique<PipeWatchdog>(flag, InProcessLimitMs / 1000));
    }
    QElapsedTimer t;
    t.start();
    TFSoftOptions w(f.ws);
    w.show();
    QVERIFY2(t.elapsed() < InProcessLimitMs, "showing the flags waited");
    for (int k = 0; k < 5; ++k) {
        QCOMPARE(w.L_L[k]->text(), names[k]);
        // Each flag is checked at pixel (5, 5), inside the 20 by 20 default image, to show that
        // the blue default was used for every special file.
        QCOMPARE(w.I_L[k]->pixmap().toImage().pixelColor(5, 5), QColor(Qt::blue));
    }
}

void TestHostileFiles::savesThroughLinks_data()
{
    QTest::addColumn<Saved>("saved");
    QTest::addColumn<LinkTo>("linkTo");
    const struct {
        const char* name;
        Saved saved;
    } targets[] = {
        {"settings", Saved::Settings}, {"ParGen.xml", Saved::ParGen}, {"rule file", Saved::RuleFile},
        {"images", Saved::Images},     {"job", Saved::Job},
    };
    // Five saved files times three kinds of link, plus one row where bin itself is the link, gives
    // 16 rows.
    for (const auto& t : targets) {
        QTest::addRow("%s, link to a file outside", t.name) << t.saved << LinkTo::Outside;
        QTest::addRow("%s, dangling link", t.name) << t.saved << LinkTo::Dangling;
        QTest::addRow("%s, link to a file inside", t.name) << t.saved << LinkTo::Inside;
    }
    QTest::newRow("images, bin linked to a folder outside") << Saved::Images << LinkTo::FolderOutside;
}

void TestHostileFiles::savesThroughLinks()
{
    QFETCH(Saved, saved);
    QFETCH(LinkTo, linkTo);
    ProgramFolder f;
    // "outside" lies next to the program folder in the temporary tree, so it belongs to neither
    // the program folder nor the configuration folder.
    const QString outside = f.tmp.filePath(QStringLiteral("outside"));
    QVERIFY(QDir().mkpath(outside));
    QVERIFY(writeFile(outside + QStringLiteral("/victim"), "the user's own file"));

    // The file saved, and the folder it belongs to.
    QString file;
    QString folder;
    // Settings and the job belong to the program folder; ParGen.xml, the rule file and the images
    // belong to the configuration folder.
    switch (saved) {
    case Saved::Settings:
        file = f.settingsFile();
        folder = f.program;
        break;
    case Saved::ParGen:
        file = f.project.parGenFile;
        folder = f.project.Project_Dir;
        break;
    case Saved::RuleFile:
        file = f.project.ruleFile;
        folder = f.project.Project_Dir;
        break;
    case Saved::Images:
        file = f.bank1File();
        folder = f.project.Project_Dir;
        break;
    case Saved::Job:
        file = f.jobFile();
        folder = f.program;
        break;
    }
    // Something to save that differs from what is there.
    QString error;
    // Each branch writes content that differs from what is already there, so a write that went
    // through shows up in the snapshots. error is captured by reference for the checks below.
    const auto save = [&]() -> bool {
        switch (saved) {
        case Saved::Settings: {
            SettingsValues v;
            v.projectName = QStringLiteral("changed");
            return Save_Setting(f.ws, v, &error);
        }
        case Saved::ParGen: {
            ParGen v = parGenDefaults();
            v.LoRa_Device_Address = QStringLiteral("0A0B0C0D");
            return saveParGen(f.project.parGenFile, v, &error);
        }
        case Saved::RuleFile: {
            TextGrid up = makeRuleTable(RuleKind::Uplink);
            // Row 1 gets a start byte of 0 and a count of 4, a change from the default table.
            up.at(1, up::StartByte) = QStringLiteral("0");
            up.at(1, up::NumByte) = QStringLiteral("4");
            return writeRuleFile(f.project.ruleFile, up, makeRuleTable(RuleKind::Downlink), &error);
        }
        case Saved::Images: {
            // The image sizes are 2048 and 8192, the two that readFileOfSize accepts. Each is
            // filled with its own byte value.
            const CompileResult r = writeImages(f.binDir(), QByteArray(2048, '\x11'), QByteArray(8192, '\x22'));
            error = r.error;
            return r.ok;
        }
        case Saved::Job:
            return writeUpdateJob(UpdateJob{QStringLiteral("127.0.0.2"), FirmwareOnly, false, f.ws.Master_Dir, f.project.Project_Dir},
                                  f.program, &error);
        }
        return false;
    };

    QString linkPath = file;
    QString target;
    switch (linkTo) {
    case LinkTo::Outside:
        target = outside + QStringLiteral("/victim");
        break;
    case LinkTo::Dangling:
        target = outside + QStringLiteral("/created");
        break;
    case LinkTo::Inside:
        target = folder + QStringLiteral("/inside-target");
        // "old" is the content the Inside case must see replaced.
        QVERIFY(writeFile(target, "old"));
        break;
    case LinkTo::FolderOutside:
        // bin itself leads out of the configuration folder.
        linkPath = f.binDir();
        target = outside + QStringLiteral("/bin");
        QVERIFY(QDir().mkpath(target));
        // bin and the images in it are removed so that a link can take the folder's name.
        QVERIFY(QDir(f.binDir()).removeRecursively());
        break;
    }
    if (linkTo != LinkTo::FolderOutside)
        QVERIFY(QFile::remove(file));
    QVERIFY(QFile::link(target, linkPath));

    // Snapshots are taken just before saving, so any change made by the save itself, anywhere in
    // either folder, is caught.
    const auto outsideBefore = faulttest::snapshot(outside);
    const auto folderBefore = faulttest::snapshot(folder);
    const bool ok = save();

    // The link must still be a link: a save may write through it to a target inside the folder,
    // but it must not replace the link with a new file.
    QVERIFY2(QFileInfo(linkPath).isSymLink(), "the link was replaced");
    if (linkTo == LinkTo::Inside) {
        QVERIFY2(ok, qPrintable(error));
        QVERIFY(cfr::test::readFile(target) != "old");
        // For Inside only "outside" is compared, since the configuration or program folder rightly
        // changes.
        QCOMPARE(faulttest::snapshot(outside), outsideBefore);
        return;
    }
    QVERIFY2(!ok, "saved through a link out of its folder");
    // The error must name both the link and where it leads, each in native form.
    QVERIFY2(error.contains(native(linkPath)) && error.contains(native(target)),
             qPrintable(QStringLiteral("expected %1 and %2 in: %3").arg(native(linkPath), native(target), error)));
    // A dangling link is reported as leading to something that does not exist; any other link is
    // reported as leading outside.
    QVERIFY2(error.contains(linkTo == LinkTo::Dangling ? QStringLiteral("does not exist") : QStringLiteral("outside")),
             qPrintable(error));
    QCOMPARE(faulttest::snapshot(outside), outsideBefore);
    QCOMPARE(faulttest::snapshot(folder), folderBefore);
    // "created" was the dangling target; its absence shows the save did not create the file
    // through the link.
    QVERIFY(!QFileInfo::exists(outside + QStringLiteral("/created")));
}

void TestHostileFiles::messagesNamePathsWithMarkers_data()
{
    QTest::addColumn<QString>("name");     // a folder name
    QTest::addColumn<QString>("producer"); // which message
    // Names that mix % markers: 5 names times 7 producers gives 35 rows. If a message were built
    // with chained QString::arg calls, a later call would fill the %1 that the path brought in;
    // with "p%1x" the path would no longer appear as written.
    const char* names[] = {"p%1x", "%2%1", "a%%b", "%1%2%3%4%5%6%7%8%9", "%L1 %99"};
    const char* producers[] = {"cli check, malformed ParGen.xml", "cli dump, wrong size", "cli batch, refused row",
                               "updater, missing image", "save through a dangling link", "read of a named pipe",
                               "rule file with too many rows"};
    for (const char* n : names)
        for (const char* p : producers)
            QTest::addRow("%s in %s", p, n) << QString::fromUtf8(n) << QString::fromUtf8(p);
}

void TestHostileFiles::messagesNamePathsWithMarkers()
{
    QFETCH(QString, name);
    QFETCH(QString, producer);
    QTemporaryDir tmp;
    // The marker name is used as a real folder name, so each path in the messages carries the
    // markers.
    const QString dir = tmp.filePath(name);
    QVERIFY(QDir().mkpath(dir));

    QString message;
    QStringList expected; // each must appear exactly
    if (producer.startsWith(QLatin1String("cli check"))) {
        const QString file = dir + QStringLiteral("/ParGen.xml");
        QVERIFY(writeFile(file, "<ParGen>\n<a></ParGen>"));
        const Run r = cli({QStringLiteral("check"), dir});
        QCOMPARE(r.status, 2);
        message = r.output;
        expected << native(file) + QStringLiteral(" is not well-formed XML: ");
        QVERIFY2(message.contains(QRegularExpression(QStringLiteral(" at line 2, column \\d+\\n"))), qPrintable(message));
    } else if (producer.startsWith(QLatin1String("cli dump"))) {
        const QString file = dir + QStringLiteral("/x.bin");
        // 100 zero bytes, where a bank1 image needs 2048.
        QVERIFY(writeFile(file, QByteArray(100, '\0')));
        const Run r = cli({QStringLiteral("dump"), file});
        QCOMPARE(r.status, 2);
        message = r.output;
        expected << native(file) + QStringLiteral(" has 100 bytes; a bank1 image has 2048");
    } else if (producer.startsWith(QLatin1String("cli batch"))) {
        ProgramFolder f;
        const QString units = dir + QStringLiteral("/units.csv");
        QVERIFY(writeFile(units, "name,ip\nunit-1,10.0.0.1\nunit-2,999.0.0.1\n"));
        const Run r = cli({QStringLiteral("batch"), f.project.Project_Dir, units, dir + QStringLiteral("/out")});
        // Status 1, not 2: one unit is written and one refused, so the run ends with its summary.
        QCOMPARE(r.status, 1);
        message = r.output;
        expected << native(units) + QStringLiteral(":3: unit-2: ")
                 << QStringLiteral("Network server list: %1 (1 units)").arg(native(dir + QStringLiteral("/out/network-server.csv")))
                 << QStringLiteral("Units written: 1, refused: 1, output folder: %1").arg(native(dir + QStringLiteral("/out")));
    } else if (producer.startsWith(QLatin1String("updater"))) {
        QVERIFY(QFile::copy(QStringLiteral(CFR_UPDATER_PATH), dir + QStringLiteral("/Ethernet_Update")));
        const QString projectDir = dir + QStringLiteral("/PROJECTS/q");
        QVERIFY(QDir().mkpath(projectDir + QStringLiteral("/bin")));
        // bank2 is 8191 bytes, one short of 8192. bank1 is never written, so the updater reports
        // both operations.
        QVERIFY(writeFile(projectDir + QStringLiteral("/bin/bank2.bin"), QByteArray(8191, '\0')));
        QVERIFY(writeUpdateJob(UpdateJob{QStringLiteral("127.0.0.1"), ConfigurationOnly, true, dir, projectDir}, dir));
        const Run r = runProgram(dir + QStringLiteral("/Ethernet_Update"), {});
        QCOMPARE(r.status, 1);
        message = r.output;
        expected << QStringLiteral("Operation 1: configuration bank 1 file %1 is missing")
                        .arg(native(projectDir + QStringLiteral("/bin/bank1.bin")))
                 << QStringLiteral("Operation 2: %1 is 8191 bytes, expected 8192")
                        .arg(native(projectDir + QStringLiteral("/bin/bank2.bin")));
    } else if (producer.startsWith(QLatin1String("save"))) {
        const QString link = dir + QStringLiteral("/Kalmetrix.xml");
        // The target's own name holds "%1". The expected text below puts the link path in two
        // places and the target in one, all filled in a single arg call.
        const QString target = dir + QStringLiteral("/%1 gone");
        QVERIFY(QFile::link(target, link));
        FileError refused;
        QVERIFY(!saveFileAtomically(link, "x", dir, &refused));
        message = fileErrorText(refused);
        expected << QStringLiteral("Cannot write %1: %1 is a symbolic link to %2, which does not exist; nothing was written")
                        .arg(native(link), native(target));
    } else if (producer.startsWith(QLatin1String("rule file"))) {
        const QString file = dir + QStringLiteral("/LoRaWAN_SetAccess.xml");
        QByteArray xml = "<LoRaWAN_Set_Access><LoRaWAN_Uplink>";
        // One row more than RuleRows, so the expected message reports 257 rows with only the first
        // 256 shown.
        for (int k = 0; k < RuleRows + 1; ++k)
            xml += "<Row Enable=\"N\"/>";
        xml += "</LoRaWAN_Uplink><LoRaWAN_Downlink/></LoRaWAN_Set_Access>";
        QVERIFY(writeFile(file, xml));
        TextGrid up = makeRuleTable(RuleKind::Uplink);
        TextGrid down = makeRuleTable(RuleKind::Downlink);
        message = readRuleFile(file, up, down).problems.join(QLatin1Char('\n'));
        expected << native(file) + QStringLiteral(": the table LoRaWAN_Uplink holds 257 rows; only the first 256 are shown.");
    } else {
        const QString file = dir + QStringLiteral("/ParGen.xml");
        // A pipe with no watchdog; the expected message says the read refuses it for being a named
        // pipe.
        QVERIFY(makeSpecial(file, Special::Fifo, QByteArray()));
        message = fileErrorText(loadParGen(file).result.error);
        expected << native(file) + QStringLiteral(" is not a regular file: it is a named pipe");
    }
    // Plain contains, not a regular expression, so every marker character must appear exactly as
    // it stands in the path.
    for (const QString& e : expected)
        QVERIFY2(message.contains(e), qPrintable(QStringLiteral("expected \"%1\" in: %2").arg(e, message)));
}

// QTEST_MAIN creates the application object that the windows and message boxes need, then runs
// every slot.
QTEST_MAIN(TestHostileFiles)
#include "test_hostile_files.moc"
