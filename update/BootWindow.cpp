#include "update/BootWindow.h"

#include "base/ModelConst.h"
#include "base/Preferences.h"
#include "text/TextTable.h"
#include "update/EchoClient.h"
#include "update/IpText.h"
#include "update/Launcher.h"
#include "update/UpdateJob.h"
#include "update/UpdaterRun.h"
#include "widgets/MsgBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace cfr;

namespace {
constexpr int ClientWidth = 449;
constexpr int HeaderHeight = 69;
constexpr int AddressHeight = 49;
constexpr int OptionsHeight = 72;
constexpr int ButtonsHeight = 40;

QFrame* panel(QWidget* parent, const char* name, int y, int h)
{
    auto* p = new QFrame(parent);
    p->setObjectName(QString::fromLatin1(name));
    p->setGeometry(0, y, ClientWidth, h);
    return p;
}
} // namespace

TFBoot::TFBoot(const Workspace& ws, QWidget* parent)
    : cfr::Dialog(parent), m_workspace(ws), m_icmp(std::make_unique<IcmpEchoClient>()),
      m_dialogLauncher(std::make_unique<DialogLauncher>(this)), m_launcher(m_dialogLauncher.get()),
      m_probe(m_icmp.get())
{
    setObjectName(QStringLiteral("TFBoot"));
}

void TFBoot::build()
{
    setClientSize(ClientWidth, HeaderHeight + AddressHeight + OptionsHeight + ButtonsHeight);
    makeHeader();

    // Panels stacked from the top: title, address, options, buttons.
    int y = HeaderHeight;
    P_IP_Address = panel(this, "P_IP_Address", y, AddressHeight);
    y += AddressHeight;
    P_Options = panel(this, "P_Options", y, OptionsHeight);
    y += OptionsHeight;
    P_Buttons = panel(this, "P_Buttons", y, ButtonsHeight);

    L_IP_Address = look::label(P_IP_Address, "L_IP_Address", 16, 4);
    L_IP_Address->setFont(look::boldFont());
    QLineEdit** fields[] = {&E_IP1, &E_IP2, &E_IP3, &E_IP4};
    const char* names[] = {"E_IP1", "E_IP2", "E_IP3", "E_IP4"};
    for (int i = 0; i < 4; ++i) {
        auto* e = new QLineEdit(QStringLiteral("0"), P_IP_Address);
        e->setObjectName(QString::fromLatin1(names[i]));
        e->setGeometry(16 + i * 56, 22, 44, 22);
        e->setAlignment(Qt::AlignCenter);
        e->installEventFilter(this);
        *fields[i] = e;
        if (i < 3) {
            QLabel* dot = look::label(P_IP_Address, "L_Dot", 16 + i * 56 + 47, 24);
            dot->setText(QStringLiteral("."));
            dot->setFont(look::boldFont());
            look::fit(dot);
        }
    }

    L_Options = look::label(P_Options, "L_Options", 16, 4);
    L_Options->setFont(look::boldFont());
    CB_Update_Options = new QComboBox(P_Options);
    CB_Update_Options->setObjectName(QStringLiteral("CB_Update_Options"));
    CB_Update_Options->setGeometry(16, 22, 240, 24);
    CB_Update_Option_Read_Back = new QCheckBox(P_Options);
    CB_Update_Option_Read_Back->setObjectName(QStringLiteral("CB_Update_Option_Read_Back"));
    CB_Update_Option_Read_Back->move(272, 25);
    CB_Update_Option_Read_Back->setChecked(true);

    Btn_Cancel = new QPushButton(P_Buttons);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    Btn_Update = new QPushButton(P_Buttons);
    Btn_Update->setObjectName(QStringLiteral("Btn_Update"));
    connect(Btn_Cancel, &QPushButton::clicked, this, &TFBoot::reject);
    connect(Btn_Update, &QPushButton::clicked, this, &TFBoot::Btn_UpdateClick);

    setTabOrder(E_IP1, E_IP2);
    setTabOrder(E_IP2, E_IP3);
    setTabOrder(E_IP3, E_IP4);
    setTabOrder(E_IP4, CB_Update_Options);
    setTabOrder(CB_Update_Options, CB_Update_Option_Read_Back);
    setTabOrder(CB_Update_Option_Read_Back, Btn_Update);
    setTabOrder(Btn_Update, Btn_Cancel);

    Set_Lang();
}

TFBoot::~TFBoot() = default;

void TFBoot::Set_Lang()
{
    if (!isBuilt())
        return;
    setWindowTitle(Txt(Form_Type == 1 ? 1002 : 1000));
    L_SW_Desc->setText(Txt(Form_Type == 1 ? 1003 : 1001));
    look::fit(L_SW_Desc);
    L_IP_Address->setText(Txt(1006));
    look::fit(L_IP_Address);
    L_Options->setText(Txt(1014));
    look::fit(L_Options);
    {
        const QSignalBlocker block(CB_Update_Options);
        CB_Update_Options->clear();
        for (int i = 0; i < 3; ++i)
            CB_Update_Options->addItem(Txt(1015 + i), i);
        CB_Update_Options->setCurrentIndex(0);
    }
    CB_Update_Option_Read_Back->setText(Txt(1018));
    CB_Update_Option_Read_Back->adjustSize();
    Btn_Cancel->setText(Txt(1019));
    Btn_Update->setText(Txt(1020));
    QLineEdit* fields[] = {E_IP1, E_IP2, E_IP3, E_IP4};
    for (int i = 0; i < 4; ++i)
        fields[i]->setToolTip(Txt(1021 + i));
    CB_Update_Options->setToolTip(Txt(1032));
    CB_Update_Option_Read_Back->setToolTip(Txt(1033));
    Btn_Cancel->setToolTip(Txt(1034));
    Btn_Update->setToolTip(Txt(1035));

    // Buttons at the right edge, wide enough for their captions.
    const int cancelW = qMax(110, Btn_Cancel->sizeHint().width());
    const int updateW = qMax(160, Btn_Update->sizeHint().width());
    Btn_Cancel->setGeometry(ClientWidth - 16 - cancelW, 6, cancelW, 28);
    Btn_Update->setGeometry(ClientWidth - 16 - cancelW - 8 - updateW, 6, updateW, 28);
}

void TFBoot::showEvent(QShowEvent* e)
{
    cfr::Dialog::showEvent(e);
    FormShow();
}

void TFBoot::FormShow()
{
    Set_Lang();
    L_SW_Code->setText(QString::fromLatin1(model::SoftwareCode));
    look::fit(L_SW_Code);

    const QString& last = prefs().Last_IP_Address;
    IpFields f;
    if (!last.isEmpty() && Split_IP_Text(last, f)) {
        E_IP1->setText(f[0]);
        E_IP2->setText(f[1]);
        E_IP3->setText(f[2]);
        E_IP4->setText(f[3]);
    }
    {
        const QSignalBlocker block(CB_Update_Options);
        const int at = CB_Update_Options->findData(Update_Option);
        CB_Update_Options->setCurrentIndex(at >= 0 ? at : 0);
    }
    CB_Update_Option_Read_Back->setChecked(Read_Back);
    E_IP1->setFocus();
}

bool TFBoot::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        for (QLineEdit* f : {E_IP1, E_IP2, E_IP3, E_IP4})
            if (watched == f)
                return KeyPress(f, static_cast<QKeyEvent*>(e));
    }
    return cfr::Dialog::eventFilter(watched, e);
}

bool TFBoot::KeyPress(QLineEdit* field, QKeyEvent* key)
{
    if (key->text() != QLatin1String("."))
        return false;
    QLineEdit* next = field == E_IP1 ? E_IP2 : field == E_IP2 ? E_IP3 : field == E_IP3 ? E_IP4 : nullptr;
    if (next && next->isEnabled() && next->isVisible())
        next->setFocus(Qt::TabFocusReason);
    return true; // the dot never reaches a field
}

QString TFBoot::ipText() const
{
    const_cast<TFBoot*>(this)->ensureBuilt();
    return QStringList{E_IP1->text(), E_IP2->text(), E_IP3->text(), E_IP4->text()}.join(QLatin1Char('.'));
}

bool TFBoot::Send_Ping()
{
    return m_probe.Send_Ping(ipText());
}

bool TFBoot::Compile_XML_Parameter_New_Boot()
{
    ensureBuilt();
    UpdateJob job;
    job.ipAddress = ipText();
    job.option = CB_Update_Options->currentData().toInt();
    job.readBack = CB_Update_Option_Read_Back->isChecked();
    job.masterDir = m_workspace.Master_Dir;
    job.projectDir = m_project.Project_Dir;
    QString error;
    if (writeUpdateJob(job, m_workspace.Program_Dir, &error))
        return true;
    MsgBox::error(this, error);
    return false;
}

void TFBoot::setBusy(bool on)
{
    ensureBuilt();
    m_busy = on;
    Btn_Update->setEnabled(!on);
    Btn_Cancel->setEnabled(!on);
}

void TFBoot::Btn_UpdateClick()
{
    ensureBuilt();
    if (m_busy)
        return;
    setBusy(true);
    if (Send_Ping()) {
        PreferenceValues p = prefs();
        p.Last_IP_Address = ipText();
        preferences().setValues(p);
        Update_Option = CB_Update_Options->currentData().toInt();
        Read_Back = CB_Update_Option_Read_Back->isChecked();
        // A job that was not written must not launch the updater: an older job file could
        // name another converter or other files.
        if (Compile_XML_Parameter_New_Boot())
            m_launcher->Start_Program(updaterPath(m_workspace.Program_Dir), QString(), false);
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
