#include "update/UpdaterRun.h"

#include "widgets/Dialog.h"
#include "widgets/MsgBox.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace cfr {

RunDialog::RunDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("RunDialog"));
    setWindowModality(Qt::ApplicationModal);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, look::background());
    setPalette(p);
    setFixedSize(420, 130);

    L_Program = look::label(this, "L_Program", 16, 14);
    L_Program->setFont(look::boldFont());
    PB_Busy = new QProgressBar(this);
    PB_Busy->setObjectName(QStringLiteral("PB_Busy"));
    PB_Busy->setGeometry(16, 40, 388, 18);
    PB_Busy->setTextVisible(false);
    L_Status = look::label(this, "L_Status", 16, 66);
    Btn_Close = new QPushButton(this);
    Btn_Close->setObjectName(QStringLiteral("Btn_Close"));
    Btn_Close->setGeometry(294, 92, 110, 28);
    connect(Btn_Close, &QPushButton::clicked, this, [this] {
        if (m_waiting)
            m_stopRequested = true;
        else
            accept();
    });
}

void RunDialog::setWaiting(const QString& program)
{
    m_running = true;
    m_waiting = true;
    m_stopRequested = false;
    setWindowTitle(program);
    L_Program->setText(tr("Waiting for the previous update to end (%1)").arg(program));
    look::fit(L_Program);
    if (L_Program->width() > width() - 32)
        setFixedWidth(L_Program->width() + 32);
    PB_Busy->setRange(0, 0);
    Btn_Close->setText(tr("Stop waiting"));
    Btn_Close->show();
    setElapsed(0);
}

void RunDialog::setRunning(const QString& program)
{
    m_running = true;
    m_waiting = false;
    setWindowTitle(QFileInfo(program).fileName());
    L_Program->setText(tr("Running %1").arg(program));
    look::fit(L_Program);
    if (L_Program->width() > width() - 32)
        setFixedWidth(L_Program->width() + 32);
    PB_Busy->setRange(0, 0);
    Btn_Close->setText(tr("Close"));
    Btn_Close->hide();
    setElapsed(0);
}

void RunDialog::setElapsed(qint64 ms)
{
    L_Status->setText(tr("%1 s").arg(ms / 1000));
    look::fit(L_Status);
}

void RunDialog::setEnded(const ProgramOutcome& outcome, int limitMs)
{
    m_running = false;
    m_waiting = false;
    L_Program->setText(windowTitle());
    look::fit(L_Program);
    PB_Busy->setRange(0, 1);
    PB_Busy->setValue(1);
    switch (outcome.status) {
    case ProgramOutcome::Status::Finished:
        L_Status->setText(tr("Ended with exit code %1").arg(outcome.exitCode));
        break;
    case ProgramOutcome::Status::Crashed:
        L_Status->setText(tr("Ended abnormally: %1").arg(outcome.error));
        break;
    case ProgramOutcome::Status::StillRunning:
        L_Status->setText(tr("Still running after %1 s; no longer waiting for it").arg(limitMs / 1000));
        break;
    case ProgramOutcome::Status::NotStarted:
        L_Status->setText(outcome.error);
        break;
    }
    look::fit(L_Status);
    Btn_Close->show();
    Btn_Close->setDefault(true);
    Btn_Close->setFocus();
}

void RunDialog::reject()
{
    if (!m_running)
        QDialog::reject();
}

bool waitForPreviousUpdater(QWidget* parent, int pauseMs)
{
    const QString previous = ProcessLauncher::lingeringProgram();
    if (previous.isEmpty())
        return true;
    // A second updater would work on the converter at the same time, from a job file replaced
    // under the first.
    if (!MsgBox::question(parent, QStringLiteral("The previous update is still running (%1). Wait for it to end?").arg(previous)))
        return false;
    RunDialog dlg(parent);
    dlg.setWaiting(previous);
    if (parent) {
        const QWidget* over = parent->window();
        dlg.move(over->geometry().center() - QPoint(dlg.width() / 2, dlg.height() / 2));
    }
    dlg.show();
    QApplication::processEvents();
    const bool ended = ProcessLauncher::waitForLingering(pauseMs, [&dlg](qint64 ms) {
        dlg.setElapsed(ms);
        QApplication::processEvents();
        return !dlg.stopRequested();
    });
    dlg.hide();
    return ended;
}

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

    process.onWait = [&dlg](qint64 ms) {
        dlg.setElapsed(ms);
        QApplication::processEvents();
    };
    const ProgramOutcome outcome = process.Start_Program(NomeSW, Parameter, tipo);
    process.onWait = nullptr;

    if (outcome.status == ProgramOutcome::Status::NotStarted) {
        dlg.setEnded(outcome, process.limitMs);
        dlg.hide();
        MsgBox::error(m_parent, outcome.error);
    } else {
        dlg.setEnded(outcome, process.limitMs);
        if (waitForUserAtEnd)
            dlg.exec();
    }
    m_dialog = nullptr;
    return outcome;
}

} // namespace cfr
