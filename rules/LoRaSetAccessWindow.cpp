#include "rules/LoRaSetAccessWindow.h"

#include "base/FolderLock.h"
#include "base/ModelConst.h"
#include "base/Project.h"
#include "params/ParGenFile.h"
#include "rules/ExchangeMapPage.h"
#include "rules/RowOps.h"
#include "rules/RuleTableView.h"
#include "rules/RuleTexts.h"
#include "text/TextTable.h"
#include "widgets/MsgBox.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>

using cfr::MsgBox;
using cfr::Txt;

namespace {

constexpr int ClientWidth = 900;
constexpr int ClientHeight = 640;
constexpr int ButtonsTop = 76;
constexpr int PagesTop = 112;

QPushButton* rowButton(QWidget* parent, const char* name, int x)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(x, ButtonsTop, 110, 28);
    b->setAutoDefault(false);
    return b;
}

} // namespace

TFLoRa_Set_Access::TFLoRa_Set_Access(QWidget* parent) : cfr::Dialog(parent)
{
    setObjectName(QStringLiteral("TFLoRa_Set_Access"));
    m_uplink = new cfr::RuleTableModel(cfr::RuleKind::Uplink, this);
    m_downlink = new cfr::RuleTableModel(cfr::RuleKind::Downlink, this);
}

void TFLoRa_Set_Access::build()
{
    setClientSize(ClientWidth, ClientHeight);
    makeHeader();
    makeBottom(ClientWidth - 250, ClientWidth - 130);
    L_SW_Code->setText(QString::fromLatin1(cfr::model::SoftwareCode));
    cfr::look::fit(L_SW_Code);
    Btn_OK->setAutoDefault(false);
    Btn_Cancel->setAutoDefault(false);

    Btn_Delete_Row = rowButton(this, "Btn_Delete_Row", 8);
    Btn_Insert_Row = rowButton(this, "Btn_Insert_Row", 126);
    Btn_Copy_Row = rowButton(this, "Btn_Copy_Row", 244);
    Btn_Paste_Row = rowButton(this, "Btn_Paste_Row", 362);

    PC_LoRa = new QTabWidget(this);
    PC_LoRa->setObjectName(QStringLiteral("PC_LoRa"));
    PC_LoRa->setGeometry(4, PagesTop, ClientWidth - 8, ClientHeight - 40 - PagesTop - 6);

    auto page = [this](cfr::RuleTableModel* model, const char* pageName, const char* gridName, QWidget*& tab,
                       cfr::RuleTableView*& grid) {
        tab = new QWidget;
        tab->setObjectName(QString::fromLatin1(pageName));
        grid = new cfr::RuleTableView(model, tab);
        grid->setObjectName(QString::fromLatin1(gridName));
        PC_LoRa->addTab(tab, QString());
    };
    page(m_uplink, "TS_LoRa_Uplink", "ACG_LoRa_Uplink", TS_LoRa_Uplink, ACG_LoRa_Uplink);
    page(m_downlink, "TS_LoRa_Downlink", "ACG_LoRa_Downlink", TS_LoRa_Downlink, ACG_LoRa_Downlink);
    TS_LoRa_Map = new cfr::ExchangeMapPage(m_uplink, m_downlink);
    TS_LoRa_Map->setObjectName(QStringLiteral("TS_LoRa_Map"));
    PC_LoRa->addTab(TS_LoRa_Map, QString());
    connect(TS_LoRa_Map, &cfr::ExchangeMapPage::ruleClicked, this, &TFLoRa_Set_Access::selectRule);
    connect(PC_LoRa, &QTabWidget::currentChanged, this, &TFLoRa_Set_Access::PC_LoRaChange);
    // The tables fill their pages.
    const QRect inner = PC_LoRa->contentsRect();
    PC_LoRa->setCurrentIndex(1);
    for (cfr::RuleTableView* g : {ACG_LoRa_Uplink, ACG_LoRa_Downlink})
        g->setGeometry(0, 0, inner.width() - 6, PC_LoRa->height() - PC_LoRa->tabBar()->sizeHint().height() - 6);

    connect(Btn_OK, &QPushButton::clicked, this, &TFLoRa_Set_Access::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Btn_Delete_Row, &QPushButton::clicked, this, &TFLoRa_Set_Access::Btn_Delete_RowClick);
    connect(Btn_Insert_Row, &QPushButton::clicked, this, &TFLoRa_Set_Access::Btn_Insert_RowClick);
    connect(Btn_Copy_Row, &QPushButton::clicked, this, &TFLoRa_Set_Access::Btn_Copy_RowClick);
    connect(Btn_Paste_Row, &QPushButton::clicked, this, &TFLoRa_Set_Access::Btn_Paste_RowClick);

    Set_Lang();
}

TFLoRa_Set_Access::~TFLoRa_Set_Access() = default;

void TFLoRa_Set_Access::Set_Lang()
{
    if (!isBuilt())
        return;
    setWindowTitle(Txt(cfr::ruletext::Title));
    L_SW_Desc->setText(Txt(cfr::ruletext::Description));
    cfr::look::fit(L_SW_Desc);
    const QList<QPushButton*> buttons = {Btn_OK, Btn_Cancel, Btn_Delete_Row, Btn_Insert_Row, Btn_Copy_Row, Btn_Paste_Row};
    for (int i = 0; i < buttons.size(); ++i) {
        buttons[i]->setText(Txt(cfr::ruletext::ButtonCaptions + i));
        buttons[i]->setToolTip(cfr::look::plainTip(Txt(cfr::ruletext::ButtonHints + i)));
    }
    PC_LoRa->setTabText(0, Txt(cfr::ruletext::UplinkPage));
    PC_LoRa->setTabText(1, Txt(cfr::ruletext::DownlinkPage));
    PC_LoRa->setTabText(2, Txt(cfr::maptext::PageCaption));
    TS_LoRa_Map->Set_Lang();

    // One caption per column and one hint per data column of each table.
    QStringList upCaptions;
    Hint_UpLink.clear();
    for (int c = 0; c < cfr::up::Count; ++c) {
        upCaptions << Txt(cfr::ruletext::UplinkCaptions + c);
        if (c > 0)
            Hint_UpLink << Txt(cfr::ruletext::UplinkHints + c - 1);
    }
    QStringList downCaptions;
    Hint_DownLink.clear();
    for (int c = 0; c < cfr::down::Count; ++c) {
        downCaptions << Txt(cfr::ruletext::DownlinkCaptions + c);
        if (c > 0)
            Hint_DownLink << Txt(cfr::ruletext::DownlinkHints + c - 1);
    }
    m_uplink->setHeaderTexts(upCaptions, Hint_UpLink);
    m_downlink->setHeaderTexts(downCaptions, Hint_DownLink);
}

void TFLoRa_Set_Access::showEvent(QShowEvent* e)
{
    cfr::Dialog::showEvent(e);
    if (!e->spontaneous())
        FormShow();
}

int TFLoRa_Set_Access::exec()
{
    cfr::FolderLock lock(m_project.Project_Dir);
    if (lock.tryLock() == cfr::FolderLock::Outcome::HeldElsewhere) {
        MsgBox::error(this, cfr::windowRefusedMessage(lock));
        return QDialog::Rejected;
    }
    return Dialog::exec();
}

void TFLoRa_Set_Access::FormShow()
{
    ensureBuilt();
    const cfr::Project& st = m_project;
    // Stamped before it is read: a change between the two is then seen as one on OK.
    m_loaded = cfr::FileStamp::of(st.ruleFile);
    PC_LoRa->setCurrentIndex(0);
    MaxPayloadSize = cfr::readPayloadSize(st.parGenFile);
    // The map page's estimate uses the band and data rate as the parameter window shows them.
    const cfr::ParGenLoad parGen = cfr::loadParGen(st.parGenFile);
    TS_LoRa_Map->setParameters(parGen.result.ok(), parGen.values.LoRa_RF_Band, parGen.values.LoRa_DataRate);
    const cfr::RuleFileLoad load = cfr::readRuleFile(st.ruleFile, m_uplink->grid(), m_downlink->grid());
    refreshTables();
    for (cfr::RuleTableView* g : {ACG_LoRa_Uplink, ACG_LoRa_Downlink}) {
        g->setCurrentIndex(g->ruleModel()->index(0, 1));
        g->scrollToTop();
    }
    ACG_LoRa_Uplink->setFocus();
    Do_Copy_Uplink = false;
    Do_Copy_Downlink = false;
    if (MaxPayloadSize == 0)
        MsgBox::warning(this, Txt(cfr::ruletext::NoPayloadSize));
    for (const QString& problem : load.problems)
        MsgBox::warning(this, problem);
}

bool TFLoRa_Set_Access::Controllo_dati()
{
    const std::optional<cfr::CheckFailure> f = cfr::checkRuleTables(m_uplink->grid(), m_downlink->grid(), MaxPayloadSize);
    if (!f)
        return true;
    MsgBox::error(this, f->message);
    return false;
}

void TFLoRa_Set_Access::Btn_OKClick()
{
    if (!Controllo_dati())
        return;
    const QString changed = cfr::changedOnDiskQuestion(m_project.ruleFile, m_loaded);
    if (!changed.isEmpty() && !MsgBox::question(this, changed))
        return;
    QString error;
    if (!cfr::writeRuleFile(m_project.ruleFile, m_uplink->grid(), m_downlink->grid(), &error)) {
        MsgBox::error(this, error);
        return;
    }
    accept();
}

cfr::RuleTableView* TFLoRa_Set_Access::activeTable() const
{
    const_cast<TFLoRa_Set_Access*>(this)->ensureBuilt();
    return PC_LoRa->currentIndex() == 1 ? ACG_LoRa_Downlink : ACG_LoRa_Uplink;
}

void TFLoRa_Set_Access::selectRule(cfr::RuleKind kind, int gridRow)
{
    ensureBuilt();
    cfr::RuleTableView* g = kind == cfr::RuleKind::Uplink ? ACG_LoRa_Uplink : ACG_LoRa_Downlink;
    PC_LoRa->setCurrentWidget(kind == cfr::RuleKind::Uplink ? TS_LoRa_Uplink : TS_LoRa_Downlink);
    const QModelIndex i = g->ruleModel()->index(gridRow - 1, 1);
    g->setCurrentIndex(i);
    g->scrollTo(i, QAbstractItemView::PositionAtCenter);
    g->setFocus();
}

void TFLoRa_Set_Access::PC_LoRaChange()
{
    // The row buttons act on a table page; on the map page there is no row to act on.
    const bool table = PC_LoRa->currentWidget() != TS_LoRa_Map;
    for (QPushButton* b : {Btn_Delete_Row, Btn_Insert_Row, Btn_Copy_Row, Btn_Paste_Row})
        b->setEnabled(table);
}

void TFLoRa_Set_Access::refreshTables()
{
    m_uplink->gridChanged();
    m_downlink->gridChanged();
}

void TFLoRa_Set_Access::Btn_Delete_RowClick()
{
    cfr::RuleTableView* t = activeTable();
    const int row = t->currentGridRow();
    QString question = Txt(cfr::ruletext::DeleteRowQuestion);
    if (question.contains(QLatin1String("%d")))
        question.replace(QLatin1String("%d"), QString::number(row));
    else
        question += QString::number(row);
    if (!MsgBox::question(this, question))
        return;
    cfr::Grid_Delete_Row(t->ruleModel()->grid(), row);
    t->ruleModel()->gridChanged(row);
}

void TFLoRa_Set_Access::Btn_Insert_RowClick()
{
    cfr::RuleTableView* t = activeTable();
    const int row = t->currentGridRow();
    cfr::Grid_Insert_Row(t->ruleModel()->grid(), row, true);
    t->ruleModel()->gridChanged(row);
}

void TFLoRa_Set_Access::Btn_Copy_RowClick()
{
    cfr::RuleTableView* t = activeTable();
    cfr::Grid_Copy_Row(m_rowClipboard, t->ruleModel()->grid(), t->currentGridRow());
    Do_Copy_Uplink = t == ACG_LoRa_Uplink;
    Do_Copy_Downlink = t == ACG_LoRa_Downlink;
}

void TFLoRa_Set_Access::Btn_Paste_RowClick()
{
    cfr::RuleTableView* t = activeTable();
    const int row = t->currentGridRow();
    const bool flag = t == ACG_LoRa_Uplink ? Do_Copy_Uplink : Do_Copy_Downlink;
    const cfr::PasteOutcome out = cfr::Grid_Paste_Row(m_rowClipboard, t->ruleModel()->grid(), row, flag,
                                                      [this](int entry) { return MsgBox::question(this, Txt(entry)); });
    if (out.kind == cfr::PasteOutcome::Refused)
        MsgBox::error(this, Txt(out.entry));
    else if (out.kind == cfr::PasteOutcome::Pasted)
        t->ruleModel()->gridChanged(row, row);
}
