#include "app/MainWindow.h"

#include "app/AboutWindow.h"
#include "app/NewProjectDialog.h"
#include "app/OpenConfDialog.h"
#include "app/Settings.h"
#include "app/Windows.h"
#include "base/ModelConst.h"
#include "base/Projects.h"
#include "base/Preferences.h"
#include "options/SoftOptionsWindow.h"
#include "params/ParGenWindow.h"
#include "rules/LoRaSetAccessWindow.h"
#include "text/TextTable.h"
#include "update/UpdateDevice.h"
#include "widgets/Dialog.h"
#include "widgets/Links.h"
#include "widgets/MsgBox.h"

#include <QCloseEvent>
#include <QFrame>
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

QPushButton* TFKalmetrixFirmWare::makeButton(const char* name, QRect r, bool icon)
{
    auto* b = new QPushButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(r);
    if (icon)
        b->setIconSize(QSize(32, 32));
    connect(b, &QPushButton::clicked, this, [this, b] { Btn_Click(b); });
    return b;
}

void TFKalmetrixFirmWare::FormCreate(const QString& programDir)
{
    setObjectName(QStringLiteral("TFKalmetrixFirmWare"));

    // Layout of this model's controls.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, look::background());
    setPalette(pal);

    L_SW_Code = look::label(this, "L_SW_Code", 16, 8);
    L_SW_Code->setFont(look::codeFont());
    setGrey(L_SW_Code);
    L_SW_Desc = look::label(this, "L_SW_Desc", 16, 42);
    L_SW_Desc->setFont(look::boldFont());
    setGrey(L_SW_Desc);
    L_Begin = look::label(this, "L_Begin", 16, 84);
    L_Begin->setFont(look::boldFont());
    setGrey(L_Begin);

    Shape2 = new QFrame(this);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Shape2->setGeometry(80, 70, 348, 36);
    Shape2->setStyleSheet(QStringLiteral("QFrame#Shape2 { border: 1px solid rgb(192,192,192); background: transparent; }"));
    L_Name_Conf = look::label(this, "L_Name_Conf", 87, 75);
    L_Name_Conf_L2 = look::label(this, "L_Name_Conf_L2", 87, 88);

    Btn_Info = makeButton("Btn_Info", QRect(516, 8, 50, 50), true);
    Btn_Info->setIcon(QIcon(look::picture(look::Picture::Information, 32)));
    Btn_Opz = makeButton("Btn_Opz", QRect(574, 8, 50, 50), true);
    Btn_Opz->setIcon(QIcon(look::picture(look::Picture::Options, 32)));
    Btn_Close = makeButton("Btn_Close", QRect(632, 8, 50, 50), true);
    Btn_Close->setIcon(QIcon(look::picture(look::Picture::Close, 32)));

    LL_Update = look::label(this, "LL_Update", 208, 19);
    LL_Update->resize(294, 17);
    LL_Update->setTextFormat(Qt::RichText);
    LL_Update->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    connect(LL_Update, &QLabel::linkActivated, this, [](const QString& link) { openUrl(QUrl(link)); });
    LL_Update->hide();

    L_Step_1 = look::label(this, "L_Step_1", 16, 128);
    L_Step_2 = look::label(this, "L_Step_2", 16, 172);
    L_Step_3 = look::label(this, "L_Step_3", 16, 216);
    L_Step_4 = look::label(this, "L_Step_4", 16, 260);
    for (QLabel* l : {L_Step_1, L_Step_2, L_Step_3, L_Step_4}) {
        l->setFont(look::boldFont());
        setGrey(l);
    }

    Btn_New = makeButton("Btn_New", QRect(80, 112, 170, 36), false);
    Btn_Open = makeButton("Btn_Open", QRect(258, 112, 170, 36), false);
    Btn_Prm_Gen = makeButton("Btn_Prm_Gen", QRect(80, 156, 170, 36), false);
    Btn_LoRaWAN_Access = makeButton("Btn_LoRaWAN_Access", QRect(80, 200, 170, 36), false);
    Btn_CreateBin = makeButton("Btn_CreateBin", QRect(80, 244, 170, 36), false);

    L_Tavexo = look::label(this, "L_Tavexo", 565, L_Step_4->y());
    L_Tavexo->setFont(look::boldFont());
    setGrey(L_Tavexo);
    L_Tavexo->setCursor(Qt::PointingHandCursor);
    L_Tavexo->setText(QString::fromLatin1(model::MakerWebText));
    L_Tavexo->installEventFilter(this);
    look::fit(L_Tavexo);

    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::HLine);
    Shape1->setGeometry(10, Btn_CreateBin->y() + 51, 674, 1);
    Shape1->setStyleSheet(QStringLiteral("background: rgb(192,192,192);"));

    setFixedSize(694, Btn_CreateBin->y() + 152);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint
                   | Qt::MSWindowsFixedSizeDialogHint);

    // Workspace folders and settings.
    const StartUp su = startUp(programDir);
    m_workspace = su.workspace;
    m_project = su.project;
    preferences().setValues(su.prefs);
    m_startupWarning = su.read.warning;

    Timer_Update = new QTimer(this);
    Timer_Update->setObjectName(QStringLiteral("Timer_Update"));
    Timer_Update->setInterval(FirstCheckInterval);
    connect(Timer_Update, &QTimer::timeout, this, &TFKalmetrixFirmWare::Timer_UpdateTimer);
    Arm_Update_Timer();

    // Model constant.
    setWindowTitle(QString::fromLatin1(model::TitleText));
    L_SW_Code->setText(QString::fromLatin1(model::SoftwareCode));
    L_SW_Desc->setText(QString::fromLatin1(model::SoftwareDescription));
    look::fit(L_SW_Code);
    look::fit(L_SW_Desc);

    // A language whose file is gone falls back to English, which the settings then keep.
    PreferenceValues p = prefs();
    p.Language_Name = texts().Load_Language(m_workspace.Language_Dir, p.Language_Name);
    preferences().setValues(p);
    Set_Lang();

    if (QScreen* s = screen()) {
        const QRect r = s->availableGeometry();
        move(r.center() - QPoint(width() / 2, height() / 2));
    }
}

void TFKalmetrixFirmWare::Show_Configuration_Box()
{
    const Project& st = m_project;
    // The name stays shown when it was read from the settings but its folder is gone; the box
    // tells the truth about what is open.
    if (!st.Project_Dir.isEmpty()) {
        L_Name_Conf->setText(Txt(11));
        L_Name_Conf_L2->setText(st.Project_Name);
    } else {
        L_Name_Conf->setText(Txt(9));
        L_Name_Conf_L2->setText(Txt(10));
    }
    look::fit(L_Name_Conf);
    look::fit(L_Name_Conf_L2);
}

void TFKalmetrixFirmWare::Set_Lang()
{
    L_Begin->setText(Txt(0));
    QLabel* steps[] = {L_Step_1, L_Step_2, L_Step_3, L_Step_4};
    for (int i = 0; i < 4; ++i) {
        steps[i]->setText(Txt(i + 1));
        look::fit(steps[i]);
    }
    look::fit(L_Begin);
    Btn_Info->setToolTip(Txt(12));
    Btn_Opz->setToolTip(Txt(13));
    Btn_Close->setToolTip(Txt(14));
    Btn_New->setText(Txt(15));
    Btn_Open->setText(Txt(16));
    Btn_CreateBin->setText(Txt(17));
    Btn_Prm_Gen->setText(Txt(20));
    Btn_LoRaWAN_Access->setText(Txt(21));
    Show_Configuration_Box();
    Btn_New->setToolTip(Txt(22));
    Btn_Open->setToolTip(Txt(23));
    Btn_Prm_Gen->setToolTip(Txt(24));
    Btn_LoRaWAN_Access->setToolTip(Txt(25));
    Btn_CreateBin->setToolTip(Txt(26));
    if (LL_Update->isVisible())
        Show_Update_Link(true);
}

void TFKalmetrixFirmWare::Btn_Click(QObject* sender)
{
    Windows& w = windows();
    if (sender == Btn_New) {
        Create_New_Project();
        return;
    }
    if (sender == Btn_Open) {
        Open_Project();
        return;
    }
    if (sender == Btn_Close) {
        close();
        return;
    }
    if (sender == Btn_Info) {
        if (w.about)
            w.about->exec();
        return;
    }
    if (sender == Btn_Opz) {
        if (w.options && w.options->exec() == QDialog::Accepted) {
            saveSettings();
            Arm_Update_Timer();
        }
        return;
    }
    if (!m_project.isOpen()) {
        MsgBox::error(this, Txt(18));
        return;
    }
    if (sender == Btn_Prm_Gen) {
        if (w.parGen) {
            w.parGen->setProject(m_project);
            w.parGen->exec();
        }
    } else if (sender == Btn_LoRaWAN_Access) {
        if (w.rules) {
            w.rules->setProject(m_project);
            w.rules->exec();
        }
    } else if (sender == Btn_CreateBin) {
        Update_Device(this, m_project, w.boot);
    }
}

void TFKalmetrixFirmWare::Create_New_Project()
{
    TFNew_Project* dlg = windows().newProject;
    if (dlg && dlg->exec() == QDialog::Accepted) {
        m_project = dlg->created();
        Show_Configuration_Box();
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
    Show_Configuration_Box();
}

void TFKalmetrixFirmWare::Arm_Update_Timer()
{
    const PreferenceValues& p = prefs();
    if (p.Internet && p.Check_Update)
        Timer_Update->start();
    else
        Timer_Update->stop();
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
            Show_Update_Link(newer);
            Timer_Update->setInterval(CheckInterval);
            Arm_Update_Timer();
        });
    }
    if (http->isRunning())
        return; // the running check re-arms the timer when it ends
    http->Check_Version();
}

void TFKalmetrixFirmWare::Show_Update_Link(bool newer)
{
    if (!newer) {
        LL_Update->hide();
        return;
    }
    LL_Update->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                           .arg(downloadPageUrl().toString(), Txt(19).toHtmlEscaped()));
    LL_Update->adjustSize();
    LL_Update->show();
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

void TFKalmetrixFirmWare::L_TavexoClick()
{
    openUrl(homePageUrl());
}

bool TFKalmetrixFirmWare::eventFilter(QObject* o, QEvent* e)
{
    if (o == L_Tavexo && e->type() == QEvent::MouseButtonRelease) {
        L_TavexoClick();
        return true;
    }
    return QWidget::eventFilter(o, e);
}
