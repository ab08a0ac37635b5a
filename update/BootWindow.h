#pragma once
// The update window: the converter's address, what to update, the reachability probe, and on
// success the update job and the external updater. Its controls and their fixed places are the
// Designer form BootWindow.ui.
#include "base/Project.h"
#include "base/Workspace.h"
#include "update/EchoProbe.h"
#include "widgets/Dialog.h"

#include <memory>

namespace Ui {
class TFBoot;
}

namespace cfr {
class EchoClient;
class ProgramLauncher;
class DialogLauncher;
} // namespace cfr

class TFBoot : public cfr::Dialog {
    Q_OBJECT
  public:
    // ws: the workspace folders (the update job goes into ws.dataDir, the program folder when
    // portable; the updater is looked for as findUpdater says).
    explicit TFBoot(const cfr::Workspace& ws, QWidget* parent = nullptr);
    ~TFBoot() override;

    void Set_Lang() override;

    // 0 serial, 1 Ethernet (UDP), 2 USB; this model builds and uses only 1.
    int Form_Type = 1;

    // The configuration whose images the update job names.
    void setProject(const cfr::Project& project) { m_project = project; }
    const cfr::Project& project() const { return m_project; }

    // The choices of the last successful update, offered again until the program ends (never
    // saved).
    int updateOption = 0;
    bool readBack = true;

    // The controls, built on the first call: the panels P_IP_Address, P_Options and P_Buttons,
    // the address entry E_IP (fields E_IP1 to E_IP4; a "." moves to the next field),
    // CB_Update_Options, CB_Update_Option_Read_Back, Btn_Update and Btn_Cancel.
    Ui::TFBoot& ui();

    // The converter's address as the four fields name it, in the one form that the probe, the
    // remembered address and the job all use (cfr::dottedDecimal: "0127.0.0.01" is
    // "127.0.0.1"); empty when the fields name no address.
    QString ipAddress() const;

    // The probe and its last status (ping_res).
    cfr::EchoProbe& probe() { return m_probe; }
    bool Send_Ping(const QString& address);

    // Writes Ethernet_Update.xml for address and the window's choices; shows the error and
    // returns false when it cannot be written.
    bool Compile_XML_Parameter_New_Boot(const QString& address);

    // "Execute Update Firmware".
    void Btn_UpdateClick();
    // True while a probe or the updater runs.
    bool busy() const { return m_busy; }
    // "Cancel" and closing: refused while a probe or the updater runs.
    void reject() override;

    // Tests put their own client and launcher here (not owned; null restores the real ones).
    void setEchoClient(cfr::EchoClient* client);
    void setLauncher(cfr::ProgramLauncher* launcher);
    // The real launcher with its progress window.
    cfr::DialogLauncher& dialogLauncher() { return *m_dialogLauncher; }

  protected:
    void buildControls() override { ui(); }
    void showEvent(QShowEvent* e) override;

  private:
    cfr::Workspace m_workspace;
    cfr::Project m_project;
    void FormShow();
    void setBusy(bool on);

    std::unique_ptr<Ui::TFBoot> m_ui;

    std::unique_ptr<cfr::EchoClient> m_icmp;
    std::unique_ptr<cfr::DialogLauncher> m_dialogLauncher;
    cfr::ProgramLauncher* m_launcher = nullptr;
    cfr::EchoProbe m_probe;
    bool m_busy = false;
};
