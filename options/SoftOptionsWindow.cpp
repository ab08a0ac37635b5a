#include "options/SoftOptionsWindow.h"

#include "base/Preferences.h"
#include "base/ReadFile.h"
#include "options/LanguageList.h"
#include "options/VersionCheck.h"
#include "text/TextTable.h"
#include "widgets/Links.h"
#include "widgets/MsgBox.h"

#include "ui_SoftOptionsWindow.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>

using namespace cfr;

namespace {
constexpr int FlagSize = 48;
// A flag is a small picture; a larger file is not taken for one.
constexpr qint64 MaxFlagBytes = qint64(4) << 20;

// The flag of a language: <language>.bmp, else DefaultFlag.bmp, else none (null pixmap).
QPixmap flagOf(const QString& languageDir, const QString& language)
{
    const QString sep = QDir::separator();
    for (const QString& file : {language + QStringLiteral(".bmp"), QStringLiteral("DefaultFlag.bmp")}) {
        const FileRead read = readFile(languageDir + sep + file, MaxFlagBytes);
        QPixmap pm;
        if (!read.ok() || !pm.loadFromData(read.bytes))
            continue;
        if (pm.width() > FlagSize || pm.height() > FlagSize)
            pm = pm.scaled(FlagSize, FlagSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return pm;
    }
    return QPixmap();
}
} // namespace

TFSoftOptions::TFSoftOptions(const Workspace& ws, QWidget* parent) : Dialog(parent), m_workspace(ws)
{
    setObjectName(QStringLiteral("TFSoftOptions"));
    HTTP1 = new VersionChecker(this);
    HTTP1->setObjectName(QStringLiteral("HTTP1"));
    connect(HTTP1, &VersionChecker::finished, this, &TFSoftOptions::showCheckAnswer);
}

Ui::TFSoftOptions& TFSoftOptions::ui()
{
    if (!buildFramedForm(m_ui))
        return *m_ui;
    Ui::TFSoftOptions& u = *m_ui;

    // Language tab.
    QLabel* const flags[LanguagesPerPage] = {u.I_L1, u.I_L2, u.I_L3, u.I_L4, u.I_L5, u.I_L6};
    QLabel* const names[LanguagesPerPage] = {u.L_L1, u.L_L2, u.L_L3, u.L_L4, u.L_L5, u.L_L6};
    for (int k = 0; k < LanguagesPerPage; ++k) {
        I_L[k] = flags[k];
        L_L[k] = names[k];
        I_L[k]->installEventFilter(this);
        L_L[k]->installEventFilter(this);
    }
    connect(u.Btn_Prev, &QPushButton::clicked, this, [this] { Btn_NextClick(m_ui->Btn_Prev); });
    connect(u.Btn_Next, &QPushButton::clicked, this, [this] { Btn_NextClick(m_ui->Btn_Next); });

    // Connection options tab.
    connect(u.LL_Check_Update, &QLabel::linkActivated, this, &TFSoftOptions::LL_Check_UpdateLinkClick);
    u.LL_Check_Update->hide();
    connect(u.Btn_Check_Update, &QPushButton::clicked, this, &TFSoftOptions::Btn_Check_UpdateClick);

    for (QCheckBox* cb : {u.CB_En_Con, u.CB_Update, u.CB_Soft_Set_Jump_Table, u.CB_DoubleClick_Auto_Size})
        connect(cb, &QCheckBox::clicked, this, &TFSoftOptions::Update_CheckBox);

    connect(u.Btn_OK, &QPushButton::clicked, this, &TFSoftOptions::Btn_OKClick);
    connect(u.Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    Set_Lang();
    return u;
}

TFSoftOptions::~TFSoftOptions() = default;

void TFSoftOptions::Set_Lang()
{
    if (!m_ui)
        return;
    Ui::TFSoftOptions& u = *m_ui;
    setWindowTitle(Txt(300));
    u.L_SW_Desc->setText(Txt(301));
    look::fit(u.L_SW_Desc);
    u.PC_Options->setTabText(u.PC_Options->indexOf(u.TS_Language), Txt(302));
    u.PC_Options->setTabText(u.PC_Options->indexOf(u.TS_Con_Options), Txt(303));
    u.PC_Options->setTabText(u.PC_Options->indexOf(u.TS_Soft_Settings), Txt(319));
    // The selected-language line and the page line follow the current state, so that a
    // language switch on a later page keeps them true.
    setSelLang();
    setPageLine(Show_Page, langPage(int(SL_Languages.size()), Show_Page).pages);
    u.Btn_Prev->setText(Txt(307));
    u.Btn_Next->setText(Txt(308));
    u.CB_En_Con->setText(Txt(309));
    u.CB_Update->setText(Txt(310));
    u.Btn_Check_Update->setText(Txt(311));
    Btn_OK->setText(Txt(312));
    Btn_Cancel->setText(Txt(313));
    u.CB_Soft_Set_Jump_Table->setText(Txt(320));
    u.CB_DoubleClick_Auto_Size->setText(Txt(321));
    for (QCheckBox* cb : {u.CB_En_Con, u.CB_Update, u.CB_Soft_Set_Jump_Table, u.CB_DoubleClick_Auto_Size})
        cb->adjustSize();
    if (m_answerShown)
        showCheckAnswer(m_answerNewer);
}

void TFSoftOptions::showEvent(QShowEvent* e)
{
    Dialog::showEvent(e);
    if (!e->spontaneous())
        FormShow();
}

void TFSoftOptions::FormShow()
{
    Ui::TFSoftOptions& u = ui();
    const PreferenceValues& p = prefs();
    Language_In_Use = p.Language_Name;
    Create_Lang_List();
    Update_CheckBox();
    m_answerShown = false;
    u.LL_Check_Update->hide();
    u.PC_Options->setCurrentWidget(u.TS_Language);
    u.CB_En_Con->setChecked(p.internet);
    u.CB_Update->setChecked(p.checkUpdate);
    u.CB_Soft_Set_Jump_Table->setChecked(p.jumpField);
    u.CB_DoubleClick_Auto_Size->setChecked(p.autoSize);
    Update_CheckBox();
}

void TFSoftOptions::Create_Lang_List()
{
    SL_Languages = cfr::Create_Lang_List(m_workspace.Language_Dir);
    Show_Page = 1;
    Update_Lang_Page(1);
}

void TFSoftOptions::setSelLang()
{
    Ui::TFSoftOptions& u = ui();
    u.L_Sel_Lang->setText(Txt(304) + Language_In_Use);
    look::fit(u.L_Sel_Lang);
}

void TFSoftOptions::setPageLine(int page, int pages)
{
    Ui::TFSoftOptions& u = ui();
    u.L_Page_Lang->setText(Txt(305) + QString::number(page) + Txt(306) + QString::number(pages));
    look::fit(u.L_Page_Lang);
}

void TFSoftOptions::Update_Lang_Page(int Num_Page)
{
    Ui::TFSoftOptions& u = ui();
    const LangPage p = langPage(int(SL_Languages.size()), Num_Page);
    setSelLang();
    setPageLine(Num_Page, p.pages);
    u.Btn_Prev->setVisible(p.prevVisible);
    u.Btn_Next->setVisible(p.nextVisible);

    const QString& dir = m_workspace.Language_Dir;
    for (int k = 0; k < LanguagesPerPage; ++k) {
        // Place 1 always stays; with no language behind it, it is empty.
        const bool used = k < p.shown;
        const bool visible = used || k == 0;
        I_L[k]->setVisible(visible);
        L_L[k]->setVisible(visible);
        if (!used) {
            L_L[k]->clear();
            I_L[k]->clear();
            I_L[k]->hide();
            continue;
        }
        const QString name = languageNameOf(SL_Languages.at(p.first + k));
        L_L[k]->setText(name);
        look::fit(L_L[k]);
        const QPixmap flag = flagOf(dir, name);
        I_L[k]->setPixmap(flag);
        I_L[k]->setVisible(!flag.isNull());
    }
}

void TFSoftOptions::Btn_NextClick(QObject* sender)
{
    Ui::TFSoftOptions& u = ui();
    const int pages = langPage(int(SL_Languages.size()), Show_Page).pages;
    if (sender == u.Btn_Next) {
        if (pages >= Show_Page + 1)
            ++Show_Page;
    } else if (sender == u.Btn_Prev) {
        if (Show_Page - 1 > 0)
            --Show_Page;
    }
    Update_Lang_Page(Show_Page);
}

int TFSoftOptions::placeOf(QObject* sender) const
{
    for (int k = 0; k < LanguagesPerPage; ++k)
        if (sender == I_L[k] || sender == L_L[k])
            return k + 1;
    return 0;
}

void TFSoftOptions::LangClick(QObject* sender)
{
    const int k = placeOf(sender);
    if (k == 0)
        return;
    const int pos = LanguagesPerPage * Show_Page - LanguagesPerPage + (k - 1);
    // An empty place has no language behind it.
    if (pos < 0 || pos >= SL_Languages.size())
        return;
    const QString chosen = languageNameOf(SL_Languages.at(pos));
    if (!MsgBox::question(this, Txt(316) + Language_In_Use + Txt(317) + chosen + Txt(318)))
        return;
    Language_In_Use = chosen;

    // The table switches now; Language_Name is committed only by OK.
    texts().Load_Language(m_workspace.Language_Dir, chosen);

    // The shell gives every window, this one included, the texts of the new language.
    emit languageSwitched();
    setSelLang();
}

void TFSoftOptions::Update_CheckBox()
{
    Ui::TFSoftOptions& u = ui();
    u.CB_Update->setEnabled(u.CB_En_Con->isChecked());
    // No second request while one runs.
    u.Btn_Check_Update->setEnabled(u.CB_Update->isEnabled() && u.CB_Update->isChecked() && !HTTP1->isRunning());
}

void TFSoftOptions::Btn_Check_UpdateClick()
{
    if (!HTTP1->Check_Version())
        return;
    Update_CheckBox();
}

void TFSoftOptions::showCheckAnswer(bool newer)
{
    Ui::TFSoftOptions& u = ui();
    m_answerShown = true;
    m_answerNewer = newer;
    if (newer) {
        u.LL_Check_Update->setTextFormat(Qt::RichText);
        u.LL_Check_Update->setText(linkHtml(downloadPageUrl(), Txt(314)));
    } else {
        u.LL_Check_Update->setTextFormat(Qt::PlainText);
        u.LL_Check_Update->setText(Txt(315));
    }
    look::fit(u.LL_Check_Update);
    u.LL_Check_Update->show();
    Update_CheckBox();
}

void TFSoftOptions::LL_Check_UpdateLinkClick(const QString& Link)
{
    openUrl(QUrl(Link));
}

void TFSoftOptions::Btn_OKClick()
{
    Ui::TFSoftOptions& u = ui();
    PreferenceValues p = prefs();
    p.Language_Name = Language_In_Use;
    p.internet = u.CB_En_Con->isChecked();
    p.checkUpdate = u.CB_Update->isChecked();
    p.jumpField = u.CB_Soft_Set_Jump_Table->isChecked();
    p.autoSize = u.CB_DoubleClick_Auto_Size->isChecked();
    preferences().setValues(p);
    accept();
}

void TFSoftOptions::done(int r)
{
    // A check still running when the window closes has nobody to answer.
    HTTP1->abort();
    Update_CheckBox();
    Dialog::done(r);
}

bool TFSoftOptions::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton
        && placeOf(o) != 0) {
        LangClick(o);
        return true;
    }
    return Dialog::eventFilter(o, e);
}
