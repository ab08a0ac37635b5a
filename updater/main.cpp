// Ethernet_Update (stand-in): takes its job from Ethernet_Update.xml in its own folder, checks
// that every file the job names is there with the right size, and prints what it would send.
// It sends nothing: no socket is ever opened.
#include "updater/UpdateJobCheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString job = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Ethernet_Update.xml"));
    const updater::JobReport r = updater::checkJob(QDir::toNativeSeparators(job));
    QTextStream out(stdout);
    QTextStream err(stderr);
    out << "Ethernet_Update (stand-in, no transfer): " << QDir::toNativeSeparators(job) << Qt::endl;
    for (const QString& line : r.lines)
        out << line << Qt::endl;
    for (const QString& e : r.errors)
        err << e << Qt::endl;
    out << (r.status == 0 ? "Job checked: every file present and well-sized" : "Job refused") << Qt::endl;
    return r.status;
}
