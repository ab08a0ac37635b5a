/*
 * Runs the external updater behind a modal progress window that streams the updater's output and
 * then shows a verdict. DialogLauncher::Start_Program creates a RunDialog, calls setRunning, then
 * lets ProcessLauncher run the program. Meanwhile its onWait and onOutput callbacks feed
 * setElapsed and addOutput and pump the event loop; setEnded then shows the verdict and the window
 * waits for the user. waitForPreviousUpdater uses the same dialog in the waiting layout from
 * setWaiting to sit out an updater an earlier run left behind. reject ignores close requests while
 * m_running is set, so a live run cannot be hidden.
 */
#include "update/UpdaterRun.h"

#include "text/TextTable.h"
#include "widgets/Dialog.h"
#include "widgets/MsgBox.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextCursor>

namespace cfr {

namespace {

// Text entries of the progress window.
enum : int {
    TxtRunning = 1045,         // "Running %1"
    TxtSeconds = 1046,         // "%1 s"
    TxtUpdated = 1047,         // "Device updated"
    TxtFailed = 1048,          // "Update failed (exit status %1)"
    TxtCrashed = 1049,         // "Update failed: the updater ended abnormally"
    TxtStillRunning = 1050,    // "%1": seconds waited
    TxtClose = 1051,
    TxtWaiting = 1052,         // "%1": the program and its process
    TxtStopWaiting = 1053,
    TxtWaitQuestion = 1054,    // "%1": the program and its process
    TxtOutput = 1056,          // caption of the output
    TxtNoOutput = 1067,        // shown in the output box when the program wrote nothing
};

// Base width of the window; fitTitle widens it for a long title, but never beyond the screen.
constexpr int Width = 520;
constexpr int Margin = 16;
constexpr int RunHeight = 360;  // with the output
constexpr int WaitHeight = 130; // waiting for an earlier updater: no output

QColor successColour()
{
    return QColor(0, 128, 0);
}

} // namespace

// Places every child at fixed pixel positions and sets no texts; setRunning, setWaiting and
// setEnded later fill, show, hide and resize them.
RunDialog::RunDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("RunDialog"));
    setWindowModality(Qt::ApplicationModal);
    // Fixed size, no close box while the program runs: a title only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, look::background());
    setPalette(p);

    L_Program = look::label(this, "L_Program", Margin, 14);
    L_Program->setFont(look::boldFont());
    PB_Busy = new QProgressBar(this);
    PB_Busy->setObjectName(QStringLiteral("PB_Busy"));
    PB_Busy->setGeometry(Margin, 40, Width - 2 * Margin, 18);
    PB_Busy->setTextVisible(false);
    L_Status = look::label(this, "L_Status", Margin, 64);
    L_Output = look::label(this, "L_Output", Margin, 88);
    TE_Output = new QPlainTextEdit(this);
    TE_Output->setObjectName(QStringLiteral("TE_Output"));
    TE_Output->setGeometry(Margin, 106, Width - 2 * Margin, 180);
    TE_Output->setReadOnly(true);
    TE_Output->setMaximumBlockCount(KeptLines + 1); // and the empty line after the last end of line
    TE_Output->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    L_Verdict = look::label(this, "L_Verdict", Margin, 296);
    L_Verdict->setFont(look::boldFont());
    Btn_Close = new QPushButton(this);
    Btn_Close->setObjectName(QStringLiteral("Btn_Close"));
    // One button serves both layouts. While waiting it only raises m_stopRequested for the wait
    // callback to read, because accept would not end a wait running outside the dialog; otherwise
    // it closes the window.
    connect(Btn_Close, &QPushButton::clicked, this, [this] {
        if (m_waiting)
            m_stopRequested = true;
        else
            accept();
    });
}

void RunDialog::fitTitle()
{
    // The title line names the program; a path too long for the screen is shortened in the middle.
    look::fit(L_Program);
    // Without a screen 1000 px is assumed; 40 px is left free at the screen's edges.
    const int screenWidth = screen() ? screen()->availableGeometry().width() - 40 : 1000;
    // The window grows with the title but stays within the screen and never below Width. With a
    // screen of 1280 (limit 1240) and a 1500 px title: max(520, min(1240, 1532)) - 32 = 1208, so
    // the title is elided to 1208 px.
    const int room = std::max(Width, std::min(screenWidth, L_Program->width() + 2 * Margin)) - 2 * Margin;
    if (L_Program->width() > room) {
        // The full text is kept as a tooltip before elision replaces it.
        L_Program->setToolTip(look::plainTip(L_Program->text()));
        L_Program->setText(L_Program->fontMetrics().elidedText(L_Program->text(), Qt::ElideMiddle, room));
        look::fit(L_Program);
    }
    // The progress bar, the output and the right-aligned button follow the new window width.
    setFixedWidth(std::max(Width, L_Program->width() + 2 * Margin));
    PB_Busy->setFixedWidth(width() - 2 * Margin);
    TE_Output->setFixedWidth(width() - 2 * Margin);
    Btn_Close->move(width() - Margin - Btn_Close->width(), Btn_Close->y());
}

// Switches to the short layout: no output and no verdict, and the button visible from the start so
// the user can stop waiting. m_running is set, so reject cannot close the window either.
void RunDialog::setWaiting(const QString& program)
{
    m_running = true;
    m_waiting = true;
    m_stopRequested = false;
    setWindowTitle(program);
    for (QWidget* w : {static_cast<QWidget*>(L_Output), static_cast<QWidget*>(TE_Output), static_cast<QWidget*>(L_Verdict)})
        w->hide();
    setFixedHeight(WaitHeight);
    Btn_Close->setGeometry(Width - Margin - 110, WaitHeight - 38, 110, 28);
    L_Program->setText(Txt(TxtWaiting).arg(program));
    // A 0..0 range makes the bar an endless busy indicator.
    PB_Busy->setRange(0, 0);
    Btn_Close->setText(Txt(TxtStopWaiting));
    // The button keeps 110 px unless its text needs more; its x was computed for 110, and fitTitle
    // moves it back to the right edge.
    Btn_Close->resize(std::max(110, Btn_Close->sizeHint().width()), 28);
    Btn_Close->show();
    fitTitle();
    setElapsed(0);
}

// Resets everything a run depends on: the output, the decoder state, the carriage-return flag, and
// the failure and any-output flags. The close button stays hidden until setEnded.
void RunDialog::setRunning(const QString& program)
{
    m_running = true;
    m_waiting = false;
    m_failed = false;
    m_anyOutput = false;
    // The window title is only the file name; setEnded later copies it into L_Program, replacing
    // the "Running" line.
    setWindowTitle(QFileInfo(program).fileName());
    for (QWidget* w : {static_cast<QWidget*>(L_Output), static_cast<QWidget*>(TE_Output)})
        w->show();
    L_Verdict->hide();
    setFixedHeight(RunHeight);
    Btn_Close->setGeometry(Width - Margin - 110, RunHeight - 38, 110, 28);
    L_Program->setText(Txt(TxtRunning).arg(program));
    L_Output->setText(Txt(TxtOutput));
    look::fit(L_Output);
    TE_Output->clear();
    TE_Output->setPlaceholderText(QString());
    // A character left half-decoded at the end of an earlier run must not leak into this one.
    m_decoder.resetState();
    m_lastWasCr = false;
    PB_Busy->setRange(0, 0);
    Btn_Close->setText(Txt(TxtClose));
    Btn_Close->hide();
    fitTitle();
    setElapsed(0);
}

void RunDialog::setElapsed(qint64 ms)
{
    // Whole seconds, truncated: 1999 ms shows 1.
    L_Status->setText(Txt(TxtSeconds).arg(ms / 1000));
    look::fit(L_Status);
}

void RunDialog::addOutput(const QByteArray& bytes)
{
    // The stateful decoder holds back a partial multibyte sequence for the next piece, so text can
    // be empty even though bytes arrived.
    QString text = m_decoder.decode(bytes);
    if (text.isEmpty())
        return;
    // Line ends of any system; a lone carriage return (a progress line redrawn) starts a line.
    if (m_lastWasCr && text.startsWith(QLatin1Char('\n')))
        text.remove(0, 1);
    // Noted before the replace, so a "\r" ending this piece and a "\n" starting the next count as
    // one line end, not two.
    m_lastWasCr = text.endsWith(QLatin1Char('\r'));
    // "\r\n" is joined first; otherwise it would become two line ends.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // A piece that was only the "\n" of a split pair adds nothing.
    if (text.isEmpty())
        return;
    m_anyOutput = true;
    // The view follows the output, unless the user has scrolled back to read.
    QScrollBar* sb = TE_Output->verticalScrollBar();
    // Checked before inserting, because the insert raises the maximum.
    const bool following = sb->value() == sb->maximum();
    // A separate cursor appends at the end without moving the user's caret or selection.
    QTextCursor c(TE_Output->document());
    c.movePosition(QTextCursor::End);
    c.insertText(text);
    if (following)
        sb->setValue(sb->maximum());
}

QString RunDialog::output() const
{
    return TE_Output->toPlainText();
}

// Puts the window into its final state: the plain program name as title line, a full or empty bar,
// a coloured verdict, and the close button as default with focus.
void RunDialog::setEnded(const ProgramOutcome& outcome, int limitMs)
{
    m_running = false;
    m_waiting = false;
    L_Program->setText(windowTitle());
    look::fit(L_Program);
    PB_Busy->setRange(0, 1);
    QString verdict;
    switch (outcome.status) {
    case ProgramOutcome::Status::Finished:
        // A finished program with a nonzero exit status is a failure, and the status appears in
        // the text.
        verdict = outcome.exitCode == 0 ? Txt(TxtUpdated) : Txt(TxtFailed).arg(outcome.exitCode);
        break;
    case ProgramOutcome::Status::Crashed:
        verdict = Txt(TxtCrashed);
        break;
    case ProgramOutcome::Status::StillRunning:
        // limitMs is the runner's time limit, stated in whole seconds.
        verdict = Txt(TxtStillRunning).arg(limitMs / 1000);
        break;
    case ProgramOutcome::Status::NotStarted:
        // NotStarted brings its own error text, which Start_Program also shows in an error box.
        verdict = outcome.error;
        break;
    }
    // Only an updater that ended with status 0 updated the device.
    m_failed = !(outcome.status == ProgramOutcome::Status::Finished && outcome.exitCode == 0);
    PB_Busy->setValue(m_failed ? 0 : 1); // full only for an update done
    L_Verdict->setText(verdict);
    QPalette vp = L_Verdict->palette();
    vp.setColor(QPalette::WindowText, m_failed ? look::warning() : successColour());
    L_Verdict->setPalette(vp);
    L_Verdict->setWordWrap(false);
    look::fit(L_Verdict);
    // A verdict wider than the window wraps inside it rather than widening the window.
    if (L_Verdict->width() > width() - 2 * Margin) {
        L_Verdict->setWordWrap(true);
        L_Verdict->setFixedWidth(width() - 2 * Margin);
        L_Verdict->adjustSize();
    }
    L_Verdict->show();
    // The placeholder appears only in an empty box, and only when no output arrived at all.
    if (!m_anyOutput)
        TE_Output->setPlaceholderText(Txt(TxtNoOutput));
    Btn_Close->show();
    Btn_Close->setDefault(true);
    Btn_Close->setFocus();
}

// Escape and the title bar's close both end up here. They are ignored while m_running is set;
// after setEnded the dialog closes normally.
void RunDialog::reject()
{
    if (!m_running)
        QDialog::reject();
}

// Returns true at once when no lingering program is reported. Otherwise it asks the user, then
// waits through waitForLingering, which calls the callback every pauseMs; the callback pumps
// events so the window paints and the button click can arrive.
bool waitForPreviousUpdater(QWidget* parent, int pauseMs)
{
    const QString previous = ProcessLauncher::lingeringProgram();
    if (previous.isEmpty())
        return true;
    // A second updater would work on the converter at the same time, from a job file replaced
    // under the first.
    if (!MsgBox::question(parent, Txt(TxtWaitQuestion).arg(previous)))
        return false;
    RunDialog dlg(parent);
    dlg.setWaiting(previous);
    if (parent) {
        const QWidget* over = parent->window();
        // Centred over the parent's top-level window, using the waiting layout's size because
        // setWaiting has already run.
        dlg.move(over->geometry().center() - QPoint(dlg.width() / 2, dlg.height() / 2));
    }
    dlg.show();
    // One pass of the event loop so the window is on screen before the wait begins.
    QApplication::processEvents();
    const bool ended = ProcessLauncher::waitForLingering(pauseMs, [&dlg](qint64 ms) {
        dlg.setElapsed(ms);
        QApplication::processEvents();
        // Returns false once the user has pressed Stop waiting.
        return !dlg.stopRequested();
    });
    dlg.hide();
    return ended;
}

// The dialog lives in this stack frame. m_dialog points to it for dialog() and is cleared before
// the return.
ProgramOutcome DialogLauncher::Start_Program(const QString& NomeSW, const QString& Parameter, bool tipo)
{
    RunDialog dlg(m_parent);
    m_dialog = &dlg;
    dlg.setRunning(NomeSW);
    if (m_parent) {
        const QWidget* over = m_parent->window();
        dlg.move(over->geometry().center() - QPoint(dlg.width() / 2, dlg.height() / 2));
    }
    dlg.show();
    QApplication::processEvents();

    // The callbacks capture dlg by reference, so they are cleared right after the run; left set, a
    // later run of process would call into a destroyed dialog.
    process.onWait = [&dlg](qint64 ms) {
        dlg.setElapsed(ms);
        QApplication::processEvents();
    };
    process.onOutput = [&dlg](const QByteArray& bytes) { dlg.addOutput(bytes); };
    const ProgramOutcome outcome = process.Start_Program(NomeSW, Parameter, tipo);
    process.onWait = nullptr;
    process.onOutput = nullptr;

    dlg.setEnded(outcome, process.limitMs);
    // For a program that never started, the window is hidden and an error box is shown instead,
    // without waiting for the user.
    if (outcome.status == ProgramOutcome::Status::NotStarted) {
        dlg.hide();
        MsgBox::error(m_parent, outcome.error);
    } else {
        if (onEnded)
            onEnded(dlg);
        // exec makes the already visible window modal until Close, and accept now works because
        // m_running is false.
        if (waitForUserAtEnd)
            dlg.exec();
    }
    m_dialog = nullptr;
    return outcome;
}

} // namespace cfr
