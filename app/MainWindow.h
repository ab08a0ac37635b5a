#pragma once
// The main wizard window: the model, the open configuration and the numbered steps of the work.
#include "app/ReportStep.h"
#include "base/Project.h"
#include "base/Workspace.h"

#include <QWidget>

#include <memory>

class QTimer;
namespace Ui {
class TFKalmetrixFirmWare;
}

class TFKalmetrixFirmWare : public QWidget {
    Q_OBJECT
public:
    // Runs the start-up sequence for the program folder programDir.
    explicit TFKalmetrixFirmWare(const QString& programDir, QWidget* parent = nullptr);
    ~TFKalmetrixFirmWare() override;

    // The controls of MainWindow.ui; built by the first call (the start-up makes it).
    Ui::TFKalmetrixFirmWare& ui();

    void Set_Lang();
    // One handler for every button.
    void Btn_Click(QObject* sender);
    // Arms the update-check timer when the internet and update-check flags are both on (a
    // running timer keeps its next tick), stops it otherwise.
    void armUpdateTimer();
    void Timer_UpdateTimer();
    // Shows or hides the link to a newer version.
    void showUpdateLink(bool newer);
    // A warning from the start-up (a settings file that could not be read), shown once the
    // window is on screen; empty when there is none.
    QString startupWarning() const { return m_startupWarning; }
    // The workspace folders, fixed at start.
    const cfr::Workspace& workspace() const { return m_workspace; }
    // The open configuration (Project_Dir empty when none is open).
    const cfr::Project& project() const { return m_project; }
    // Save_Setting with the preferences and the open configuration's name; an error is shown.
    bool saveSettings();

    // A second start on the same program folder asked for the configurator: the window (and a
    // dialog open over it) comes to the front, out of the task bar when minimised.
    void bringToFront();

    void L_TavexoClick();
    void Create_New_Project();
    void Open_Project();

    QTimer* Timer_Update = nullptr;
    // Asks where the report goes (the desktop's save dialog; tests answer it themselves).
    cfr::ReportFileChooser chooseReportFile = cfr::askReportFile;

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void FormCreate(const QString& programDir);
    void showConfigurationBox();
    std::unique_ptr<Ui::TFKalmetrixFirmWare> m_ui;
    cfr::Workspace m_workspace;
    cfr::Project m_project;
    QString m_startupWarning;
    bool m_warningShown = false;
};
