#pragma once
// Running an external program and waiting for it, behind a small interface so that the update
// window can be driven with a stand-in.
#include "base/Workspace.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace cfr {

struct ProgramOutcome {
    enum class Status {
        NotStarted,   // the program could not be started; error says why
        Finished,     // it ended by itself; exitCode holds its exit code
        Crashed,      // it ended on a signal or crash
        StillRunning, // the time limit passed; it goes on unobserved
    };
    Status status = Status::NotStarted;
    int exitCode = -1;
    QString error;
};

class ProgramLauncher {
  public:
    virtual ~ProgramLauncher() = default;
    // Starts NomeSW with the command line Parameter (tipo: true to start it hidden; console
    // programs have no window either way) and waits until it ends or the limit passes.
    virtual ProgramOutcome Start_Program(const QString& NomeSW, const QString& Parameter, bool tipo) = 0;
};

// Runs the program with QProcess and polls it every pauseMs until it ends or limitMs pass.
// A program still running at the limit is left running: it is neither killed now nor when the
// configurator ends.
class ProcessLauncher : public ProgramLauncher {
  public:
    static constexpr int DefaultLimitMs = 150000;

    int limitMs = DefaultLimitMs;
    int pauseMs = 10;
    // The folder the program starts in; empty: the configurator's own.
    QString workingDirectory;
    // Called after each pause with the time waited so far; the window part uses it to keep
    // painting and to show progress.
    std::function<void(qint64 elapsedMs)> onWait;
    // Without it, the program's output goes to the configurator's own. With it, the program's
    // standard output and error go, in the order written, into a temporary file of its own,
    // and each piece that arrives is handed over here after a pause and once more at the end.
    // (A file, not a pipe: a pipe could fill up, or break the program when the configurator
    // ends first; a program left running at the limit goes on writing into the file.)
    std::function<void(const QByteArray& output)> onOutput;

    ProgramOutcome Start_Program(const QString& NomeSW, const QString& Parameter, bool tipo) override;

    // Programs left running at the limit that have not ended yet (as far as the event loop
    // has seen).
    static int lingering();
    // The first of them as "<program>, process <id>"; empty when none is left.
    static QString lingeringProgram();
    // Waits for every program left running at the limit to end, checking every pauseMs; after
    // each pause keepWaiting is called with the time waited so far and stops the wait by
    // returning false. True when none is left running.
    static bool waitForLingering(int pauseMs, const std::function<bool(qint64 elapsedMs)>& keepWaiting);
};

// The external updater: <programDir>/Ethernet_Update (Ethernet_Update.exe on Windows).
QString updaterPath(const QString& programDir);
// The folders where the updater is looked for, in order. Portable: the program folder.
// Installed: the user's data folder (where the update job is written), then lib/cfr4810 of the
// installed tree.
QStringList updaterFolders(const Workspace& ws);
// The updater in the first of those folders that holds it; empty when none does.
QString findUpdater(const Workspace& ws);
// What the update step says when findUpdater finds nothing: where it looked and what to do.
QString updaterMissingMessage(const Workspace& ws);

// Why a program cannot be started, in words (it does not exist, it is a folder, it may not be
// run, or the system cannot run it), and the message that names it with that reason.
QString notStartedReason(const QString& program);
QString notStartedMessage(const QString& program);

} // namespace cfr
