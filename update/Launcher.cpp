#include "update/Launcher.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QList>
#include <QPointer>
#include <QProcess>

namespace cfr {

namespace {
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
    return QStringLiteral("%1, process %2").arg(QFileInfo(p->program()).fileName(), QString::number(p->processId()));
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
    QStringList looked;
    for (const QString& folder : folders)
        looked << updaterPath(folder);
    return QStringLiteral("The updater was not found. Looked for:\n%1\n"
                          "Copy the updater program into %2 and start the update again.")
        .arg(looked.join(QLatin1Char('\n')), QDir::toNativeSeparators(folders.value(0)));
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
    // Its output goes where ours goes: no pipe that could fill up, or break when the
    // configurator ends before it does.
    p->setProcessChannelMode(QProcess::ForwardedChannels);
    p->start();
    if (!p->waitForStarted(-1)) {
        out.error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(NomeSW), p->errorString());
        delete p;
        return out;
    }
    p->closeWriteChannel(); // nothing to say on its standard input: it reads end of file
    QElapsedTimer t0;
    t0.start();
    for (;;) {
        // A pause that ends early when the program does.
        p->waitForFinished(pauseMs);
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
