#pragma once
// The main wizard window: the model, the open configuration and the numbered steps of the work.
#include "base/Project.h"
#include "base/Workspace.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QFrame;
class QTimer;

class TFKalmetrixFirmWare : public QWidget {
    Q_OBJECT
public:
    // Runs the start-up sequence for the program folder programDir.
    explicit TFKalmetrixFirmWare(const QString& programDir, QWidget* parent = nullptr);
    ~TFKalmetrixFirmWare() override;

    void Set_Lang();
    // One handler for every button.
    void Btn_Click(QObject* sender);
    // Re-arms the update-check timer from the internet and update-check flags.
    void Arm_Update_Timer();
    void Timer_UpdateTimer();
    // Shows or hides the link to a newer version.
    void Show_Update_Link(bool newer);
    // A warning from the start-up (a settings file that could not be read), shown once the
    // window is on screen; empty when there is none.
    QString startupWarning() const { return m_startupWarning; }
    // The workspace folders, fixed at start.
    const cfr::Workspace& workspace() const { return m_workspace; }
    // The open configuration (Project_Dir empty when none is open).
    const cfr::Project& project() const { return m_project; }
    // Save_Setting with the preferences and the open configuration's name; an error is shown.
    bool saveSettings();

    void L_TavexoClick();
    void Create_New_Project();
    void Open_Project();

    QLabel* L_SW_Code = nullptr;
    QLabel* L_SW_Desc = nullptr;
    QLabel* L_Begin = nullptr;
    QFrame* Shape2 = nullptr;
    QLabel* L_Name_Conf = nullptr;
    QLabel* L_Name_Conf_L2 = nullptr;
    QPushButton* Btn_Info = nullptr;
    QPushButton* Btn_Opz = nullptr;
    QPushButton* Btn_Close = nullptr;
    QLabel* LL_Update = nullptr;
    QLabel* L_Step_1 = nullptr;
    QLabel* L_Step_2 = nullptr;
    QLabel* L_Step_3 = nullptr;
    QLabel* L_Step_4 = nullptr;
    QPushButton* Btn_New = nullptr;
    QPushButton* Btn_Open = nullptr;
    QPushButton* Btn_Prm_Gen = nullptr;
    QPushButton* Btn_LoRaWAN_Access = nullptr;
    QPushButton* Btn_CreateBin = nullptr;
    QLabel* L_Tavexo = nullptr;
    QFrame* Shape1 = nullptr;
    QTimer* Timer_Update = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void FormCreate(const QString& programDir);
    void Show_Configuration_Box();
    QPushButton* makeButton(const char* name, QRect r, bool icon);
    cfr::Workspace m_workspace;
    cfr::Project m_project;
    QString m_startupWarning;
    bool m_warningShown = false;
};
