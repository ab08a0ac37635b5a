#include "options/SoftOptionsWindow.h"

#include "base/Preferences.h"
#include "options/LanguageList.h"
#include "options/VersionCheck.h"
#include "text/TextTable.h"
#include "widgets/Links.h"
#include "widgets/MsgBox.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>

using namespace cfr;

namespace {
constexpr int FlagSize = 48;

// Places 1 to 3 are the left column from top to bottom, places 4 to 6 the right column:
// picture left, top; label left, top.
struct PlaceGeometry {
    int imgX, imgY, lblX, lblY;
};
constexpr PlaceGeometry Places[LanguagesPerPage] = {
    {24, 40, 80, 56},   {26, 94, 80, 110},   {24, 148, 80, 164},
    {254, 40, 310, 56}, {254, 94, 310, 110}, {254, 148, 310, 164},
};

QCheckBox* checkBox(QWidget* parent, const char* name, int x, int y)
{
    auto* cb = new QCheckBox(parent);
    cb->setObjectName(QString::fromLatin1(name));
    cb->move(x, y);
    return cb;
}

QPushButton* button(QWidget* parent, const char* name, QRect r)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(r);
    b->setAutoDefault(false);
    return b;
}

// The flag of a language: <language>.bmp, else DefaultFlag.bmp, else none (null pixmap).
QPixmap flagOf(const QString& languageDir, const QString& language)
{
    const QString sep = QDir::separator();
    for (const QString& file : {language + QStringLiteral(".bmp"), QStringLiteral("DefaultFlag.bmp")}) {
        const QString path = languageDir + sep + file;
        if (!QFileInfo(path).isFile())
            continue;
        QPixmap pm(path);
        if (pm.isNull())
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
    connect(HTTP1, &VersionChecker::finished, this, &TFSoftOptions::Show_Check_Answer);
}

void TFSoftOptions::build()
{
    setClientSize(509, 373);
    makeHeader();
    makeBottom(16, 134);

    PC_Options = new QTabWidget(this);
    PC_Options->setObjectName(QStringLiteral("PC_Options"));
    PC_Options->setGeometry(0, 69, 509, 373 - 69 - 40);
    PC_Options->setDocumentMode(true);

    // Language tab.
    TS_Language = new QWidget;
    TS_Language->setObjectName(QStringLiteral("TS_Language"));
    L_Sel_Lang = look::label(TS_Language, "L_Sel_Lang", 12, 11);
    for (int k = 0; k < LanguagesPerPage; ++k) {
        const PlaceGeometry& g = Places[k];
        I_L[k] = look::label(TS_Language, QStringLiteral("I_L%1").arg(k + 1).toLatin1().constData(), g.imgX, g.imgY);
        I_L[k]->resize(FlagSize, FlagSize);
        I_L[k]->setAlignment(Qt::AlignCenter);
        L_L[k] = look::label(TS_Language, QStringLiteral("L_L%1").arg(k + 1).toLatin1().constData(), g.lblX, g.lblY);
        for (QLabel* l : {I_L[k], L_L[k]}) {
            l->setCursor(Qt::PointingHandCursor);
            l->installEventFilter(this);
        }
    }
    Btn_Prev = button(TS_Language, "Btn_Prev", QRect(12, 204, 110, 28));
    L_Page_Lang = look::label(TS_Language, "L_Page_Lang", 220, 212);
    Btn_Next = button(TS_Language, "Btn_Next", QRect(379, 205, 110, 28));
    connect(Btn_Prev, &QPushButton::clicked, this, [this] { Btn_NextClick(Btn_Prev); });
    connect(Btn_Next, &QPushButton::clicked, this, [this] { Btn_NextClick(Btn_Next); });

    // Connection options tab.
    TS_Con_Options = new QWidget;
    TS_Con_Options->setObjectName(QStringLiteral("TS_Con_Options"));
    CB_En_Con = checkBox(TS_Con_Options, "CB_En_Con", 12, 16);
    CB_Update = checkBox(TS_Con_Options, "CB_Update", 36, 47);
    Btn_Check_Update = button(TS_Con_Options, "Btn_Check_Update", QRect(36, 78, 204, 28));
    LL_Check_Update = look::label(TS_Con_Options, "LL_Check_Update", 40, 120);
    LL_Check_Update->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    connect(LL_Check_Update, &QLabel::linkActivated, this, &TFSoftOptions::LL_Check_UpdateLinkClick);
    LL_Check_Update->hide();
    connect(Btn_Check_Update, &QPushButton::clicked, this, &TFSoftOptions::Btn_Check_UpdateClick);

    // Software settings tab.
    TS_Soft_Settings = new QWidget;
    TS_Soft_Settings->setObjectName(QStringLiteral("TS_Soft_Settings"));
    CB_Soft_Set_Jump_Table = checkBox(TS_Soft_Settings, "CB_Soft_Set_Jump_Table", 12, 16);
    CB_DoubleClick_Auto_Size = checkBox(TS_Soft_Settings, "CB_DoubleClick_Auto_Size", 12, 39);

    for (QCheckBox* cb : {CB_En_Con, CB_Update, CB_Soft_Set_Jump_Table, CB_DoubleClick_Auto_Size})
        connect(cb, &QCheckBox::clicked, this, &TFSoftOptions::Update_CheckBox);

    PC_Options->addTab(TS_Language, QString());
    PC_Options->addTab(TS_Con_Options, QString());
    PC_Options->addTab(TS_Soft_Settings, QString());

    connect(Btn_OK, &QPushButton::clicked, this, &TFSoftOptions::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    Btn_OK->setAutoDefault(false);
    Btn_Cancel->setAutoDefault(false);

    Set_Lang();
}

TFSoftOptions::~TFSoftOptions() = default;

void TFSoftOptions::Set_Lang()
{
    if (!isBuilt())
        return;
    setWindowTitle(Txt(300));
    L_SW_Desc->setText(Txt(301));
    look::fit(L_SW_Desc);
    PC_Options->setTabText(PC_Options->indexOf(TS_Language), Txt(302));
    PC_Options->setTabText(PC_Options->indexOf(TS_Con_Options), Txt(303));
    PC_Options->setTabText(PC_Options->indexOf(TS_Soft_Settings), Txt(319));
    // The selected-language line and the page line follow the current state, so that a
    // language switch on a later page keeps them true.
    Set_Sel_Lang();
    Set_Page_Line(langPage(int(SL_Languages.size()), Show_Page).pages);
    Btn_Prev->setText(Txt(307));
    Btn_Next->setText(Txt(308));
    CB_En_Con->setText(Txt(309));
    CB_Update->setText(Txt(310));
    Btn_Check_Update->setText(Txt(311));
    Btn_OK->setText(Txt(312));
    Btn_Cancel->setText(Txt(313));
    CB_Soft_Set_Jump_Table->setText(Txt(320));
    CB_DoubleClick_Auto_Size->setText(Txt(321));
    for (QCheckBox* cb : {CB_En_Con, CB_Update, CB_Soft_Set_Jump_Table, CB_DoubleClick_Auto_Size})
        cb->adjustSize();
    if (m_answerShown)
        Show_Check_Answer(m_answerNewer);
}

void TFSoftOptions::showEvent(QShowEvent* e)
{
    Dialog::showEvent(e);
    if (!e->spontaneous())
        FormShow();
}

void TFSoftOptions::FormShow()
{
    ensureBuilt();
    const PreferenceValues& p = prefs();
    Language_In_Use = p.Language_Name;
    Create_Lang_List();
    Update_CheckBox();
    m_answerShown = false;
    LL_Check_Update->hide();
    PC_Options->setCurrentWidget(TS_Language);
    CB_En_Con->setChecked(p.Internet);
    CB_Update->setChecked(p.Check_Update);
    CB_Soft_Set_Jump_Table->setChecked(p.Jump_Field);
    CB_DoubleClick_Auto_Size->setChecked(p.Auto_Size);
    Update_CheckBox();
}

void TFSoftOptions::Create_Lang_List()
{
    SL_Languages = cfr::Create_Lang_List(m_workspace.Language_Dir);
    Show_Page = 1;
    Update_Lang_Page(1);
}

void TFSoftOptions::Set_Sel_Lang()
{
    L_Sel_Lang->setText(Txt(304) + Language_In_Use);
    look::fit(L_Sel_Lang);
}

void TFSoftOptions::Set_Page_Line(int pages)
{
    L_Page_Lang->setText(Txt(305) + QString::number(Show_Page) + Txt(306) + QString::number(pages));
    look::fit(L_Page_Lang);
}

void TFSoftOptions::Update_Lang_Page(int Num_Page)
{
    ensureBuilt();
    const LangPage p = langPage(int(SL_Languages.size()), Num_Page);
    Set_Sel_Lang();
    L_Page_Lang->setText(Txt(305) + QString::number(Num_Page) + Txt(306) + QString::number(p.pages));
    look::fit(L_Page_Lang);
    Btn_Prev->setVisible(p.prevVisible);
    Btn_Next->setVisible(p.nextVisible);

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
    ensureBuilt();
    const int pages = langPage(int(SL_Languages.size()), Show_Page).pages;
    if (sender == Btn_Next) {
        if (pages >= Show_Page + 1)
            ++Show_Page;
    } else if (sender == Btn_Prev) {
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
    ensureBuilt();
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
    Set_Sel_Lang();
}

void TFSoftOptions::Update_CheckBox()
{
    ensureBuilt();
    CB_Update->setEnabled(CB_En_Con->isChecked());
    // No second request while one runs.
    Btn_Check_Update->setEnabled(CB_Update->isEnabled() && CB_Update->isChecked() && !HTTP1->isRunning());
}

void TFSoftOptions::Btn_Check_UpdateClick()
{
    ensureBuilt();
    if (!HTTP1->Check_Version())
        return;
    Update_CheckBox();
}

void TFSoftOptions::Show_Check_Answer(bool newer)
{
    ensureBuilt();
    m_answerShown = true;
    m_answerNewer = newer;
    if (newer) {
        LL_Check_Update->setTextFormat(Qt::RichText);
        LL_Check_Update->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                                     .arg(downloadPageUrl().toString(QUrl::FullyEncoded), Txt(314).toHtmlEscaped()));
    } else {
        LL_Check_Update->setTextFormat(Qt::PlainText);
        LL_Check_Update->setText(Txt(315));
    }
    look::fit(LL_Check_Update);
    LL_Check_Update->show();
    Update_CheckBox();
}

void TFSoftOptions::LL_Check_UpdateLinkClick(const QString& Link)
{
    openUrl(QUrl(Link));
}

void TFSoftOptions::Btn_OKClick()
{
    ensureBuilt();
    PreferenceValues p = prefs();
    p.Language_Name = Language_In_Use;
    p.Internet = CB_En_Con->isChecked();
    p.Check_Update = CB_Update->isChecked();
    p.Jump_Field = CB_Soft_Set_Jump_Table->isChecked();
    p.Auto_Size = CB_DoubleClick_Auto_Size->isChecked();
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
