#pragma once
// Runs the built cfr4810-cli (CFR_CLI, defined by the test's CMake target) as a child process.
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace cfr::test {

struct CliRun {
    int status = -1; // -1: did not end normally within a minute
    QByteArray out;
    QString err;
    QString outText() const { return QString::fromUtf8(out); }
};

inline CliRun runCli(const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(CFR_CLI), args);
    CliRun r;
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.status = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace cfr::test
