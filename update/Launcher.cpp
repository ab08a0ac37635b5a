#include "update/Launcher.h"

#include "text/Messages.h"
#include "text/TextTable.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QList>
#include <QPointer>
#include <QProcess>
#include <QTemporaryFile>

#include <memory>

namespace cfr {

namespace {
// Text entries of the launcher's messages.
enum : int {
    TxtNotStarted = 1057,      // "The updater %1 cannot be started: %2"
    TxtNoSuchFile = 1058,
    TxtIsFolder = 1059,
    TxtNotExecutable = 1060,
    TxtCannotRun = 1061,
    TxtUpdaterMissing = 1062,  // then one line per place looked at
    TxtCopyUpdaterTo = 1063,   // "%1": the first of those folders
};

// The program's output file, read as it grows through the handle that created it.
class OutputFile {
public:
    bool open()
    {
        m_file.setFileTemplate(QDir::tempPath() + QStringLiteral("/cfr4810-updater-XXXXXX.log"));
        return m_file.open();
    }
    QString path() const { return m_file.fileName(); }
    // What was written since the last call.
    QByteArray fresh()
    {
        if (!m_file.isOpen() || !m_file.seek(m_read))
            return {};
        QByteArray b = m_file.readAll();
        m_read += b.size();
        return b;
    }

private:
    QTemporaryFile m_file;
    qint64 m_read = 0;
};

// The programs left running at the limit; each goes when it has ended.
QList<QPointer<QProcess>>& lingeringProcesses()
{
    static QList<QPointer<QProcess>> list;
    return list;
}

QList<QProcess*> stillRunning()
{
    QList<QProcess*> out;
    lingeringProcesses().removeIf([](const QPointer<QProcess>& p) { return p.isNull(); });
    for (const QPointer<QProcess>& p : lingeringProcesses())
        if (p->state() != QProcess::NotRunning)
            out << p.data();
    return out;
}
} // namespace

int ProcessLauncher::lingering()
{
    return int(stillRunning().size());
}

QString ProcessLauncher::lingeringProgram()
{
    const QList<QProcess*> running = stillRunning();
    if (running.isEmpty())
        return QString();
    const QProcess* p = running.first();
    return Txt(sharedtext::Holder).arg(QFileInfo(p->program()).fileName(), QString::number(p->processId()));
}

bool ProcessLauncher::waitForLingering(int pauseMs, const std::function<bool(qint64)>& keepWaiting)
{
    QElapsedTimer t0;
    t0.start();
    for (;;) {
        const QList<QProcess*> running = stillRunning();
        if (running.isEmpty())
            return true;
        // A pause that ends early when the program does (its finished signal lets it go).
        running.first()->waitForFinished(pauseMs);
        if (running.first()->state() != QProcess::NotRunning && keepWaiting && !keepWaiting(t0.elapsed()))
            return stillRunning().isEmpty();
    }
}

QString updaterPath(const QString& programDir)
{
#ifdef Q_OS_WIN
    const QString name = QStringLiteral("Ethernet_Update.exe");
#else
    const QString name = QStringLiteral("Ethernet_Update");
#endif
    return QDir::toNativeSeparators(QDir::cleanPath(programDir + QLatin1Char('/') + name));
}

QStringList updaterFolders(const Workspace& ws)
{
    if (ws.layout == Layout::Installed)
        return {ws.dataDir, ws.libDir()};
    return {ws.Program_Dir};
}

QString findUpdater(const Workspace& ws)
{
    for (const QString& folder : updaterFolders(ws)) {
        const QString path = updaterPath(folder);
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

QString updaterMissingMessage(const Workspace& ws)
{
    const QStringList folders = updaterFolders(ws);
    QStringList lines{Txt(TxtUpdaterMissing)};
    for (const QString& folder : folders)
        lines << updaterPath(folder);
    lines << Txt(TxtCopyUpdaterTo).arg(QDir::toNativeSeparators(folders.value(0)));
    return lines.join(QLatin1Char('\n'));
}

QString notStartedReason(const QString& program)
{
    const QFileInfo info(program);
    if (!info.exists()) // a link to nothing included
        return Txt(TxtNoSuchFile);
    if (info.isDir())
        return Txt(TxtIsFolder);
    if (!info.isExecutable())
        return Txt(TxtNotExecutable);
    return Txt(TxtCannotRun);
}

QString notStartedMessage(const QString& program)
{
    return Txt(TxtNotStarted).arg(QDir::toNativeSeparators(program), notStartedReason(program));
}

ProgramOutcome ProcessLauncher::Start_Program(const QString& NomeSW, const QString& Parameter, bool tipo)
{
    Q_UNUSED(tipo);
    ProgramOutcome out;
    // Kept on the heap: a program still running at the limit must outlive this call, and a
    // QProcess that is destroyed kills its program.
    auto* p = new QProcess;
    p->setProgram(NomeSW);
    p->setArguments(QProcess::splitCommand(Parameter));
    if (!workingDirectory.isEmpty())
        p->setWorkingDirectory(workingDirectory);
    // Its output goes where ours goes, or into a file that is read as it grows: no pipe that
    // could fill up, or break when the configurator ends before it does.
    std::unique_ptr<OutputFile> output;
    if (onOutput) {
        output = std::make_unique<OutputFile>();
        if (!output->open())
            output.reset();
    }
    if (output) {
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->setStandardOutputFile(output->path());
    } else {
        p->setProcessChannelMode(QProcess::ForwardedChannels);
    }
    const auto passOutput = [&] {
        if (output)
            if (const QByteArray b = output->fresh(); !b.isEmpty())
                onOutput(b);
    };
    p->start();
    if (!p->waitForStarted(-1)) {
        out.error = notStartedMessage(NomeSW);
        delete p;
        return out;
    }
    p->closeWriteChannel(); // nothing to say on its standard input: it reads end of file
    QElapsedTimer t0;
    t0.start();
    for (;;) {
        // A pause that ends early when the program does.
        p->waitForFinished(pauseMs);
        passOutput();
        if (p->state() == QProcess::NotRunning) {
            if (p->exitStatus() == QProcess::NormalExit) {
                out.status = ProgramOutcome::Status::Finished;
                out.exitCode = p->exitCode();
            } else {
                out.status = ProgramOutcome::Status::Crashed;
                out.error = p->errorString();
            }
            delete p;
            return out;
        }
        if (t0.elapsed() >= limitMs) {
            out.status = ProgramOutcome::Status::StillRunning;
            // Let the object go once the program ends (never earlier: that would kill it).
            QObject::connect(p, &QProcess::finished, p, &QObject::deleteLater);
            lingeringProcesses() << QPointer<QProcess>(p);
            return out;
        }
        if (onWait)
            onWait(t0.elapsed());
    }
}

} // namespace cfr
