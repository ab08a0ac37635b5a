#include "update/BootWindow.h"

#include "base/ModelConst.h"
#include "base/Preferences.h"
#include "text/Messages.h"
#include "text/TextTable.h"
#include "update/EchoClient.h"
#include "update/IpText.h"
#include "update/Launcher.h"
#include "update/UpdateJob.h"
#include "update/UpdaterRun.h"
#include "widgets/Ipv4Entry.h"
#include "widgets/MsgBox.h"

#include "ui_BootWindow.h" // generated from BootWindow.ui

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

using namespace cfr;

namespace {
constexpr int ClientWidth = 449;
// Text entries of the window's added messages.
constexpr int TxtFirmwareMissing = 1064; // %1 file, %2 the option chosen, %3 "Configuration"
} // namespace

TFBoot::TFBoot(const Workspace& ws, QWidget* parent)
    : cfr::Dialog(parent), m_workspace(ws), m_icmp(std::make_unique<IcmpEchoClient>()),
      m_dialogLauncher(std::make_unique<DialogLauncher>(this)), m_launcher(m_dialogLauncher.get()),
      m_probe(m_icmp.get())
{
    setObjectName(QStringLiteral("TFBoot"));
}

Ui::TFBoot& TFBoot::ui()
{
    if (m_ui)
        return *m_ui;
    m_ui = std::make_unique<Ui::TFBoot>();
    m_ui->setupUi(this);
    makeHeader();
    centre();
    Btn_Cancel = m_ui->Btn_Cancel;
    connect(m_ui->Btn_Cancel, &QPushButton::clicked, this, &TFBoot::reject);
    connect(m_ui->Btn_Update, &QPushButton::clicked, this, &TFBoot::Btn_UpdateClick);
    Set_Lang();
    return *m_ui;
}

TFBoot::~TFBoot() = default;

void TFBoot::Set_Lang()
{
    if (!m_ui)
        return;
    Ui::TFBoot& u = *m_ui;
    setWindowTitle(Txt(Form_Type == 1 ? 1002 : 1000));
    L_SW_Desc->setText(Txt(Form_Type == 1 ? 1003 : 1001));
    look::fit(L_SW_Desc);
    u.L_IP_Address->setText(Txt(1006));
    look::fit(u.L_IP_Address);
    u.L_Options->setText(Txt(1014));
    look::fit(u.L_Options);
    {
        const QSignalBlocker block(u.CB_Update_Options);
        u.CB_Update_Options->clear();
        for (int i = 0; i < 3; ++i)
            u.CB_Update_Options->addItem(Txt(1015 + i), i);
        u.CB_Update_Options->setCurrentIndex(0);
    }
    u.CB_Update_Option_Read_Back->setText(Txt(1018));
    u.CB_Update_Option_Read_Back->adjustSize();
    u.Btn_Cancel->setText(Txt(1019));
    u.Btn_Update->setText(Txt(1020));
    for (int i = 0; i < 4; ++i)
        u.E_IP->box(i)->setToolTip(look::plainTip(Txt(1021 + i)));
    u.CB_Update_Options->setToolTip(look::plainTip(Txt(1032)));
    u.CB_Update_Option_Read_Back->setToolTip(look::plainTip(Txt(1033)));
    u.Btn_Cancel->setToolTip(look::plainTip(Txt(1034)));
    u.Btn_Update->setToolTip(look::plainTip(Txt(1035)));

    // Buttons at the right edge, wide enough for their captions.
    const int cancelW = qMax(110, u.Btn_Cancel->sizeHint().width());
    const int updateW = qMax(160, u.Btn_Update->sizeHint().width());
    u.Btn_Cancel->setGeometry(ClientWidth - 16 - cancelW, 6, cancelW, 28);
    u.Btn_Update->setGeometry(ClientWidth - 16 - cancelW - 8 - updateW, 6, updateW, 28);
}

void TFBoot::showEvent(QShowEvent* e)
{
    cfr::Dialog::showEvent(e);
    // Filled when opened; restored after being minimised it keeps what the user entered.
    if (!e->spontaneous())
        FormShow();
}

void TFBoot::FormShow()
{
    Set_Lang();
    L_SW_Code->setText(QString::fromLatin1(model::SoftwareCode));
    look::fit(L_SW_Code);

    Ui::TFBoot& u = ui();
    const QString& last = prefs().Last_IP_Address;
    IpFields f;
    if (!last.isEmpty() && Split_IP_Text(last, f))
        u.E_IP->setTexts({f[0], f[1], f[2], f[3]});
    {
        const QSignalBlocker block(u.CB_Update_Options);
        const int at = u.CB_Update_Options->findData(updateOption);
        u.CB_Update_Options->setCurrentIndex(at >= 0 ? at : 0);
    }
    u.CB_Update_Option_Read_Back->setChecked(readBack);
    u.E_IP->box(0)->setFocus();
}

QString TFBoot::ipAddress() const
{
    return dottedDecimal(const_cast<TFBoot*>(this)->ui().E_IP->texts());
}

bool TFBoot::Send_Ping(const QString& address)
{
    return m_probe.Send_Ping(address);
}

bool TFBoot::Compile_XML_Parameter_New_Boot(const QString& address)
{
    UpdateJob job;
    job.ipAddress = address;
    job.option = ui().CB_Update_Options->currentData().toInt();
    job.readBack = ui().CB_Update_Option_Read_Back->isChecked();
    job.masterDir = m_workspace.Master_Dir;
    job.projectDir = m_project.Project_Dir;
    QString error;
    if (writeUpdateJob(job, m_workspace.dataDir, &error))
        return true;
    MsgBox::error(this, error);
    return false;
}

void TFBoot::setBusy(bool on)
{
    m_busy = on;
    ui().Btn_Update->setEnabled(!on);
    ui().Btn_Cancel->setEnabled(!on);
}

void TFBoot::Btn_UpdateClick()
{
    if (m_busy)
        return;
    // One address, built once: what is probed is what is remembered and what the updater gets.
    const QString address = ipAddress();
    if (address.isEmpty()) {
        // Nothing is sent: the fields would have to be guessed at.
        MsgBox::error(this, Txt(1037) + QLatin1Char('\n') + Txt(sharedtext::NotIpv4).arg(ui().E_IP->text()));
        return;
    }
    // Installed, the updater may be in one of two places or in neither: say where it was looked
    // for before the converter is probed. (Portable, the launch names the missing program.)
    QString updater = updaterPath(m_workspace.Program_Dir);
    if (m_workspace.layout == Layout::Installed) {
        updater = findUpdater(m_workspace);
        if (updater.isEmpty()) {
            MsgBox::error(this, updaterMissingMessage(m_workspace));
            return;
        }
    }
    // The firmware the option writes must be there before the converter is disturbed.
    const int option = ui().CB_Update_Options->currentData().toInt();
    if (const QString firmware = missingFirmware(m_workspace.Master_Dir, option); !firmware.isEmpty()) {
        MsgBox::error(this, Txt(TxtFirmwareMissing).arg(firmware, ui().CB_Update_Options->currentText(), Txt(1017)));
        return;
    }
    setBusy(true);
    if (!waitForPreviousUpdater(this)) {
        setBusy(false);
        return;
    }
    if (Send_Ping(address)) {
        PreferenceValues p = prefs();
        p.Last_IP_Address = address;
        preferences().setValues(p);
        updateOption = ui().CB_Update_Options->currentData().toInt();
        readBack = ui().CB_Update_Option_Read_Back->isChecked();
        // The updater starts in the folder of its job, wherever the updater itself lies.
        m_dialogLauncher->process.workingDirectory = m_workspace.dataDir;
        // A job that was not written must not launch the updater: an older job file could
        // name another converter or other files.
        if (Compile_XML_Parameter_New_Boot(address))
            m_launcher->Start_Program(updater, QString(), false);
    } else if (m_probe.ping_res == 2) {
        MsgBox::warning(this, Txt(1036));
    } else {
        // No reply event: the request could not be sent. Say why as well, since the cause
        // need not be the address (a system that allows no ICMP socket, for one).
        QString text = Txt(1037);
        if (!m_probe.error.isEmpty())
            text += QLatin1Char('\n') + m_probe.error;
        MsgBox::error(this, text);
    }
    setBusy(false);
}

void TFBoot::reject()
{
    if (!m_busy)
        cfr::Dialog::reject();
}

void TFBoot::setEchoClient(EchoClient* client)
{
    m_probe.setClient(client ? client : m_icmp.get());
}

void TFBoot::setLauncher(ProgramLauncher* launcher)
{
    m_launcher = launcher ? launcher : m_dialogLauncher.get();
}
