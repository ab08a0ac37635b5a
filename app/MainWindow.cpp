#include "app/MainWindow.h"

#include "app/AboutWindow.h"
#include "app/NewProjectDialog.h"
#include "app/OpenConfDialog.h"
#include "app/ReportStep.h"
#include "app/Settings.h"
#include "app/Windows.h"
#include "base/ModelConst.h"
#include "base/Projects.h"
#include "base/Preferences.h"
#include "options/SoftOptionsWindow.h"
#include "params/ParGenWindow.h"
#include "report/ReportTexts.h"
#include "rules/LoRaSetAccessWindow.h"
#include "text/TextTable.h"
#include "update/UpdateDevice.h"
#include "widgets/Dialog.h"
#include "widgets/Links.h"
#include "widgets/MsgBox.h"

#include "ui_MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QIcon>
#include <QTimer>

using namespace cfr;

namespace {
constexpr int FirstCheckInterval = 60000;
constexpr int CheckInterval = 7200000;

void setGrey(QLabel* l)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, look::grey());
    l->setPalette(p);
}
} // namespace

TFKalmetrixFirmWare::TFKalmetrixFirmWare(const QString& programDir, QWidget* parent) : QWidget(parent)
{
    FormCreate(programDir);
}

TFKalmetrixFirmWare::~TFKalmetrixFirmWare() = default;

Ui::TFKalmetrixFirmWare& TFKalmetrixFirmWare::ui()
{
    if (m_ui)
        return *m_ui;
    m_ui = std::make_unique<Ui::TFKalmetrixFirmWare>();
    Ui::TFKalmetrixFirmWare& u = *m_ui;
    // The form holds this model's steps 1 to 4: Shape1 lies 51 below the top of Btn_CreateBin
    // and the client area ends 152 below it.
    u.setupUi(this);

    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, look::background());
    setPalette(pal);
    u.L_SW_Code->setFont(look::codeFont());
    for (QLabel* l : {u.L_SW_Desc, u.L_Begin, u.L_Step_1, u.L_Step_2, u.L_Step_3, u.L_Step_4, u.L_Tavexo})
        l->setFont(look::boldFont());
    for (QLabel* l : {u.L_SW_Code, u.L_SW_Desc, u.L_Begin, u.L_Step_1, u.L_Step_2, u.L_Step_3, u.L_Step_4, u.L_Tavexo})
        setGrey(l);

    u.Btn_Info->setIcon(QIcon(look::picture(look::Picture::Information, 32)));
    u.Btn_Opz->setIcon(QIcon(look::picture(look::Picture::Options, 32)));
    u.Btn_Close->setIcon(QIcon(look::picture(look::Picture::Close, 32)));
    for (QPushButton* b : {u.Btn_Info, u.Btn_Opz, u.Btn_Close, u.Btn_New, u.Btn_Open, u.Btn_Prm_Gen,
                           u.Btn_LoRaWAN_Access, u.Btn_CreateBin, u.Btn_Report})
        connect(b, &QPushButton::clicked, this, [this, b] { Btn_Click(b); });

    connect(u.LL_Update, &QLabel::linkActivated, this, [](const QString& link) { openUrl(QUrl(link)); });
    u.LL_Update->hide();

    u.L_Tavexo->setText(QString::fromLatin1(model::MakerWebText));
    u.L_Tavexo->installEventFilter(this);
    look::fit(u.L_Tavexo);
    return u;
}

void TFKalmetrixFirmWare::FormCreate(const QString& programDir)
{
    setObjectName(QStringLiteral("TFKalmetrixFirmWare"));

    // Layout of this model's controls.
    ui();
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint
                   | Qt::MSWindowsFixedSizeDialogHint);

    // Workspace folders and settings.
    const StartUp su = startUp(programDir);
    m_workspace = su.workspace;
    m_project = su.project;
    preferences().setValues(su.prefs);

    Timer_Update = new QTimer(this);
    Timer_Update->setObjectName(QStringLiteral("Timer_Update"));
    Timer_Update->setInterval(FirstCheckInterval);
    connect(Timer_Update, &QTimer::timeout, this, &TFKalmetrixFirmWare::Timer_UpdateTimer);
    armUpdateTimer();

    // Model constant.
    setWindowTitle(QString::fromLatin1(model::TitleText));
    m_ui->L_SW_Code->setText(QString::fromLatin1(model::SoftwareCode));
    m_ui->L_SW_Desc->setText(QString::fromLatin1(model::SoftwareDescription));
    look::fit(m_ui->L_SW_Code);
    look::fit(m_ui->L_SW_Desc);

    // A language whose file is gone falls back to English, which the settings then keep.
    PreferenceValues p = prefs();
    p.Language_Name = texts().Load_Language(m_workspace.Language_Dir, p.Language_Name);
    preferences().setValues(p);
    Set_Lang();
    // Worded in the language just loaded.
    m_startupWarning = settingsWarning(su.read);

    if (QScreen* s = screen()) {
        const QRect r = s->availableGeometry();
        move(r.center() - QPoint(width() / 2, height() / 2));
    }
}

void TFKalmetrixFirmWare::showConfigurationBox()
{
    const Project& st = m_project;
    // The name stays shown when it was read from the settings but its folder is gone; the box
    // tells the truth about what is open.
    if (!st.Project_Dir.isEmpty()) {
        m_ui->L_Name_Conf->setText(Txt(11));
        m_ui->L_Name_Conf_L2->setText(st.Project_Name);
    } else {
        m_ui->L_Name_Conf->setText(Txt(9));
        m_ui->L_Name_Conf_L2->setText(Txt(10));
    }
    look::fit(m_ui->L_Name_Conf);
    look::fit(m_ui->L_Name_Conf_L2);
    // The report documents an open configuration; without one there is nothing to report.
    m_ui->Btn_Report->setEnabled(st.isOpen());
}

void TFKalmetrixFirmWare::Set_Lang()
{
    m_ui->L_Begin->setText(Txt(0));
    QLabel* steps[] = {m_ui->L_Step_1, m_ui->L_Step_2, m_ui->L_Step_3, m_ui->L_Step_4};
    for (int i = 0; i < 4; ++i) {
        steps[i]->setText(Txt(i + 1));
        look::fit(steps[i]);
    }
    look::fit(m_ui->L_Begin);
    m_ui->Btn_Info->setToolTip(look::plainTip(Txt(12)));
    m_ui->Btn_Opz->setToolTip(look::plainTip(Txt(13)));
    m_ui->Btn_Close->setToolTip(look::plainTip(Txt(14)));
    m_ui->Btn_New->setText(Txt(15));
    m_ui->Btn_Open->setText(Txt(16));
    m_ui->Btn_CreateBin->setText(Txt(17));
    m_ui->Btn_Prm_Gen->setText(Txt(20));
    m_ui->Btn_LoRaWAN_Access->setText(Txt(21));
    m_ui->Btn_Report->setText(Txt(reportsteptext::Button));
    showConfigurationBox();
    m_ui->Btn_New->setToolTip(look::plainTip(Txt(22)));
    m_ui->Btn_Open->setToolTip(look::plainTip(Txt(23)));
    m_ui->Btn_Prm_Gen->setToolTip(look::plainTip(Txt(24)));
    m_ui->Btn_LoRaWAN_Access->setToolTip(look::plainTip(Txt(25)));
    m_ui->Btn_CreateBin->setToolTip(look::plainTip(Txt(26)));
    m_ui->Btn_Report->setToolTip(look::plainTip(Txt(reportsteptext::ButtonHint)));
    if (m_ui->LL_Update->isVisible())
        showUpdateLink(true);
}

void TFKalmetrixFirmWare::Btn_Click(QObject* sender)
{
    Windows& w = windows();
    if (sender == m_ui->Btn_New) {
        Create_New_Project();
        return;
    }
    if (sender == m_ui->Btn_Open) {
        Open_Project();
        return;
    }
    if (sender == m_ui->Btn_Close) {
        close();
        return;
    }
    if (sender == m_ui->Btn_Info) {
        if (w.about)
            w.about->exec();
        return;
    }
    if (sender == m_ui->Btn_Opz) {
        if (w.options && w.options->exec() == QDialog::Accepted) {
            saveSettings();
            armUpdateTimer();
        }
        return;
    }
    if (!m_project.isOpen()) {
        MsgBox::error(this, Txt(18));
        return;
    }
    if (sender == m_ui->Btn_Prm_Gen) {
        if (w.parGen) {
            w.parGen->setProject(m_project);
            w.parGen->exec();
        }
    } else if (sender == m_ui->Btn_LoRaWAN_Access) {
        if (w.rules) {
            w.rules->setProject(m_project);
            w.rules->exec();
        }
    } else if (sender == m_ui->Btn_CreateBin) {
        Update_Device(this, m_project, w.boot);
    } else if (sender == m_ui->Btn_Report) {
        writeReportStep(this, m_project, chooseReportFile);
    }
}

void TFKalmetrixFirmWare::Create_New_Project()
{
    TFNew_Project* dlg = windows().newProject;
    if (dlg && dlg->exec() == QDialog::Accepted) {
        m_project = dlg->created();
        showConfigurationBox();
    }
}

void TFKalmetrixFirmWare::Open_Project()
{
    TFOpenConf* dlg = windows().openConf;
    if (!dlg)
        return;
    dlg->setOpenProject(m_project);
    if (dlg->exec() != QDialog::Accepted)
        return;
    m_project = openProject(m_workspace, dlg->Name_Conf);
    showConfigurationBox();
}

void TFKalmetrixFirmWare::armUpdateTimer()
{
    // A running timer keeps its next tick: confirming the options does not push the check back.
    const PreferenceValues& p = prefs();
    if (!(p.internet && p.checkUpdate))
        Timer_Update->stop();
    else if (!Timer_Update->isActive())
        Timer_Update->start();
}

void TFKalmetrixFirmWare::Timer_UpdateTimer()
{
    // The timer stays off while the request runs; the answer re-arms it with the long interval
    // (unless the options window has switched the check off in the meantime).
    Timer_Update->stop();
    auto* http = findChild<VersionChecker*>(QStringLiteral("HTTP1"), Qt::FindDirectChildrenOnly);
    if (!http) {
        http = new VersionChecker(this);
        http->setObjectName(QStringLiteral("HTTP1"));
        connect(http, &VersionChecker::finished, this, [this](bool newer) {
            showUpdateLink(newer);
            Timer_Update->setInterval(CheckInterval);
            armUpdateTimer();
        });
    }
    if (http->isRunning())
        return; // the running check re-arms the timer when it ends
    http->Check_Version();
}

void TFKalmetrixFirmWare::showUpdateLink(bool newer)
{
    if (!newer) {
        m_ui->LL_Update->hide();
        return;
    }
    m_ui->LL_Update->setText(linkHtml(downloadPageUrl(), Txt(19)));
    m_ui->LL_Update->adjustSize();
    m_ui->LL_Update->show();
}

bool TFKalmetrixFirmWare::saveSettings()
{
    QString err;
    if (Save_Setting(m_workspace, SettingsValues{prefs(), m_project.Project_Name}, &err))
        return true;
    MsgBox::error(this, err);
    return false;
}

void TFKalmetrixFirmWare::closeEvent(QCloseEvent* e)
{
    saveSettings();
    e->accept();
}

void TFKalmetrixFirmWare::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!m_startupWarning.isEmpty() && !m_warningShown) {
        m_warningShown = true;
        QTimer::singleShot(0, this, [this] { MsgBox::warning(this, m_startupWarning); });
    }
}

void TFKalmetrixFirmWare::bringToFront()
{
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != this) {
        modal->raise();
        modal->activateWindow();
    }
}

void TFKalmetrixFirmWare::L_TavexoClick()
{
    openUrl(homePageUrl());
}

bool TFKalmetrixFirmWare::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_ui->L_Tavexo && e->type() == QEvent::MouseButtonRelease) {
        L_TavexoClick();
        return true;
    }
    return QWidget::eventFilter(o, e);
}
