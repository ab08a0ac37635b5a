// Ethernet_Update (stand-in): takes its job from Ethernet_Update.xml in its own folder, checks
// that every file the job names is there with the right size, and prints what it would send.
// It sends nothing: no socket is ever opened.
//
// For the tests of the progress window it can also act out an updater's run instead:
//   --say N        print N numbered lines, alternately on standard output and standard error
//   --pause-ms MS  wait this long before each line
//   --exit CODE    end with this exit status (after the lines), without looking at a job
#include "updater/UpdateJobCheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>
#include <QThread>

namespace {

// The value after option in the arguments; fallback when it is not there.
int optionValue(const QStringList& args, const char* option, int fallback)
{
    const qsizetype i = args.indexOf(QLatin1String(option));
    bool ok = false;
    const int v = i >= 0 ? args.value(i + 1).toInt(&ok) : 0;
    return ok ? v : fallback;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    const int lines = optionValue(args, "--say", 0);
    const int pauseMs = optionValue(args, "--pause-ms", 0);
    for (int k = 1; k <= lines; ++k) {
        if (pauseMs > 0)
            QThread::msleep(pauseMs);
        QTextStream& s = k % 2 ? out : err;
        s << "line " << k << " of " << lines << (k % 2 ? " (standard output)" : " (standard error)") << Qt::endl;
    }
    if (args.contains(QLatin1String("--exit")))
        return optionValue(args, "--exit", 0);

    const QString job = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Ethernet_Update.xml"));
    const updater::JobReport r = updater::checkJob(QDir::toNativeSeparators(job));
    out << "Ethernet_Update (stand-in, no transfer): " << QDir::toNativeSeparators(job) << Qt::endl;
    for (const QString& line : r.lines)
        out << line << Qt::endl;
    for (const QString& e : r.errors)
        err << e << Qt::endl;
    out << (r.status == 0 ? "Job checked: every file present and well-sized" : "Job refused") << Qt::endl;
    return r.status;
}
