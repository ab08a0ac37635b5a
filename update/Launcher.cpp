#include "update/Launcher.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>

namespace cfr {

namespace {
int g_lingering = 0;
} // namespace

int ProcessLauncher::lingering()
{
    return g_lingering;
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

ProgramOutcome ProcessLauncher::Start_Program(const QString& NomeSW, const QString& Parameter, bool tipo)
{
    Q_UNUSED(tipo);
    ProgramOutcome out;
    // Kept on the heap: a program still running at the limit must outlive this call, and a
    // QProcess that is destroyed kills its program.
    auto* p = new QProcess;
    p->setProgram(NomeSW);
    p->setArguments(QProcess::splitCommand(Parameter));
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
            ++g_lingering;
            QObject::connect(p, &QObject::destroyed, [] { --g_lingering; });
            return out;
        }
        if (onWait)
            onWait(t0.elapsed());
    }
}

} // namespace cfr
