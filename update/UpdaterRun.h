#pragma once
// The external program run with a modal progress window: the other windows take no input but
// keep painting while the program runs; the window shows the program's output as it comes and
// says plainly how the update ended.
#include "update/Launcher.h"

#include <QDialog>
#include <QPointer>
#include <QStringDecoder>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace cfr {

class RunDialog : public QDialog {
    Q_OBJECT
  public:
    explicit RunDialog(QWidget* parent = nullptr);

    QLabel* L_Program = nullptr;
    QLabel* L_Status = nullptr;
    QProgressBar* PB_Busy = nullptr;
    QLabel* L_Output = nullptr;          // caption of the output
    QPlainTextEdit* TE_Output = nullptr; // the program's output, its last lines
    QLabel* L_Verdict = nullptr;         // how the update ended
    QPushButton* Btn_Close = nullptr;

    // Lines of output kept; older ones scroll away.
    static constexpr int KeptLines = 2000;

    void setRunning(const QString& program);
    void setElapsed(qint64 ms);
    // A piece of the program's output as it arrives (any split, also inside a character).
    void addOutput(const QByteArray& bytes);
    // The output so far, as shown.
    QString output() const;
    void setEnded(const ProgramOutcome& outcome, int limitMs);
    // True when the verdict shown is a failure (drawn in the warning colour).
    bool failed() const { return m_failed; }
    // Waiting for the updater of an earlier update (program: its name and process) to end;
    // Btn_Close reads "Stop waiting" and ends the wait.
    void setWaiting(const QString& program);
    bool stopRequested() const { return m_stopRequested; }

    // While the program runs the window cannot be closed: closing it would not stop the
    // program, and the update it performs must not be interrupted.
    void reject() override;

  private:
    void fitTitle();
    bool m_running = false;
    bool m_waiting = false;
    bool m_stopRequested = false;
    bool m_failed = false;
    bool m_anyOutput = false;
    QStringDecoder m_decoder{QStringDecoder::System};
    bool m_lastWasCr = false; // the previous piece ended with a carriage return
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
    // After the program ends the window stays, output and verdict on screen, until the user
    // closes it; tests turn this off.
    bool waitForUserAtEnd = true;
    // Called once the program has ended and the window shows the verdict, before it waits for
    // the user (tests look at the window here).
    std::function<void(RunDialog&)> onEnded;

    // A program that cannot be started gives an error box naming it and the reason.
    ProgramOutcome Start_Program(const QString& NomeSW, const QString& Parameter, bool tipo) override;

    // The window of the run in progress (null outside a run).
    RunDialog* dialog() const { return m_dialog; }

  private:
    QWidget* m_parent;
    QPointer<RunDialog> m_dialog;
};

} // namespace cfr
