#pragma once
// The external program run with a modal progress window: the other windows take no input but
// keep painting while the program runs, and the window says how it ended.
#include "update/Launcher.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace cfr {

class RunDialog : public QDialog {
    Q_OBJECT
  public:
    explicit RunDialog(QWidget* parent = nullptr);

    QLabel* L_Program = nullptr;
    QLabel* L_Status = nullptr;
    QProgressBar* PB_Busy = nullptr;
    QPushButton* Btn_Close = nullptr;

    void setRunning(const QString& program);
    void setElapsed(qint64 ms);
    void setEnded(const ProgramOutcome& outcome, int limitMs);
    // Waiting for the updater of an earlier update (program: its name and process) to end;
    // Btn_Close reads "Stop waiting" and ends the wait.
    void setWaiting(const QString& program);
    bool stopRequested() const { return m_stopRequested; }

    // While the program runs the window cannot be closed: closing it would not stop the
    // program, and the update it performs must not be interrupted.
    void reject() override;

  private:
    bool m_running = false;
    bool m_waiting = false;
    bool m_stopRequested = false;
};

// Before an update starts: when the updater of an earlier update is still running (it was left
// running at the time limit), a question says so and offers to wait. Yes shows the progress
// window, which keeps the other windows painting, until that updater ends or the user stops
// waiting. True when no earlier updater runs (any more); false when the new update must not
// start (the user answered No or stopped waiting). pauseMs: how often the wait checks.
bool waitForPreviousUpdater(QWidget* parent, int pauseMs = 10);

class DialogLauncher : public ProgramLauncher {
  public:
    explicit DialogLauncher(QWidget* parent) : m_parent(parent) {}

    // The runner underneath (its limit and pause can be changed).
    ProcessLauncher process;
    // After the program ends the window stays until the user closes it; tests turn this off.
    bool waitForUserAtEnd = true;

    // A program that cannot be started gives an error box naming it.
    ProgramOutcome Start_Program(const QString& NomeSW, const QString& Parameter, bool tipo) override;

    // The window of the run in progress (null outside a run).
    RunDialog* dialog() const { return m_dialog; }

  private:
    QWidget* m_parent;
    QPointer<RunDialog> m_dialog;
};

} // namespace cfr
