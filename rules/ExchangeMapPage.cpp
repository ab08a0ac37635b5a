/*
 * Shows the rule editor's exchange map page and keeps it in step with the two rule models. Every
 * change signal from either model, and each new set of parameters, goes through tablesChanged,
 * which only marks the page dirty unless it is visible. refresh then recomputes the spans,
 * overlaps and airtime estimate with the ExchangeMap functions and hands them to the strip, the
 * overlap list, and the airtime table and labels. The last overlaps and estimate are kept in
 * members for overlaps() and estimate(). Layout is done by hand in place, which runs on resize and
 * on show.
 */
#include "rules/ExchangeMapPage.h"

#include "rules/ExchangeMapStrip.h"
#include "rules/RuleTableView.h"
#include "rules/RuleTexts.h"
#include "text/TextTable.h"
#include "widgets/Dialog.h"

#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QTableWidget>

#include <algorithm>

namespace cfr {

QColor ExchangeMapPage::warningColour()
{
    return ExchangeMapStrip::warningColour();
}

// The page keeps plain pointers to both models and reads their grids afresh on each refresh.
ExchangeMapPage::ExchangeMapPage(RuleTableModel* uplink, RuleTableModel* downlink, QWidget* parent)
    : QWidget(parent), m_uplink(uplink), m_downlink(downlink)
{
    L_Map_Title = look::label(this, "L_Map_Title", 8, 6);
    L_Map_Title->setFont(look::boldFont());
    P_Map = new ExchangeMapStrip(this);
    P_Map->setObjectName(QStringLiteral("P_Map"));
    LB_Map_Overlaps = new QListWidget(this);
    LB_Map_Overlaps->setObjectName(QStringLiteral("LB_Map_Overlaps"));
    LB_Map_Overlaps->setSelectionMode(QAbstractItemView::NoSelection);
    LB_Map_Overlaps->setFocusPolicy(Qt::NoFocus);

    L_Airtime_Title = look::label(this, "L_Airtime_Title", 8, 0);
    L_Airtime_Title->setFont(look::boldFont());
    // Six columns, matching the six column texts that airtimeTexts gives.
    ACG_Airtime = new QTableWidget(0, 6, this);
    ACG_Airtime->setObjectName(QStringLiteral("ACG_Airtime"));
    ACG_Airtime->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ACG_Airtime->setSelectionMode(QAbstractItemView::NoSelection);
    ACG_Airtime->setFocusPolicy(Qt::NoFocus);
    ACG_Airtime->verticalHeader()->hide();
    ACG_Airtime->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ACG_Airtime->verticalHeader()->setDefaultSectionSize(20);
    ACG_Airtime->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    L_Airtime_Total = look::label(this, "L_Airtime_Total", 8, 0);
    L_Airtime_Duty = look::label(this, "L_Airtime_Duty", 8, 0);
    L_Airtime_Daily = look::label(this, "L_Airtime_Daily", 8, 0);

    // A clicked bar is forwarded as ruleClicked with its kind and grid row unchanged.
    connect(P_Map, &ExchangeMapStrip::spanClicked, this, &ExchangeMapPage::ruleClicked);
    for (RuleTableModel* m : {m_uplink, m_downlink}) {
        // Edits, resets, inserted rows and removed rows all mark the page for a rebuild.
        connect(m, &QAbstractItemModel::dataChanged, this, &ExchangeMapPage::tablesChanged);
        connect(m, &QAbstractItemModel::modelReset, this, &ExchangeMapPage::tablesChanged);
        connect(m, &QAbstractItemModel::rowsInserted, this, &ExchangeMapPage::tablesChanged);
        connect(m, &QAbstractItemModel::rowsRemoved, this, &ExchangeMapPage::tablesChanged);
    }
    // Set_Lang runs last because it uses every widget created above and marks the page dirty.
    Set_Lang();
}

void ExchangeMapPage::place()
{
    const int w = width() - 16;
    const int h = height();
    const int lineH = fontMetrics().height() + 4;
    // From top to bottom: the strip at its hinted height, the overlap list three text lines tall,
    // the airtime title, and then the table, which takes whatever space is left above the three
    // verdict lines.
    P_Map->setGeometry(8, 26, w, P_Map->sizeHint().height());
    const int listTop = P_Map->geometry().bottom() + 6;
    LB_Map_Overlaps->setGeometry(8, listTop, w, 3 * (fontMetrics().height() + 2) + 6);
    L_Airtime_Title->move(8, LB_Map_Overlaps->geometry().bottom() + 10);
    const int tableTop = L_Airtime_Title->y() + lineH + 2;
    const int bottomLines = h - 6 - 3 * lineH;
    // The table is never less than 40 pixels high, however short the page is.
    ACG_Airtime->setGeometry(8, tableTop, w, std::max(40, bottomLines - 6 - tableTop));
    L_Airtime_Total->move(8, bottomLines);
    L_Airtime_Duty->move(8, bottomLines + lineH);
    L_Airtime_Daily->move(8, bottomLines + 2 * lineH);
}

void ExchangeMapPage::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    place();
}

void ExchangeMapPage::Set_Lang()
{
    L_Map_Title->setText(Txt(maptext::MapTitle));
    look::fit(L_Map_Title);
    P_Map->setToolTip(QString()); // the strip answers tool-tip events itself
    // Only the column labels are wanted here, and a default estimate gives them without a
    // parameter file.
    ACG_Airtime->setHorizontalHeaderLabels(airtimeTexts(AirtimeEstimate{}, QString(), QString()).columns);
    P_Map->update();
    // The map, list and estimate texts are rebuilt in the new language: now if the page is
    // visible, otherwise at the next show.
    m_dirty = true;
    if (isVisible())
        refresh();
}

void ExchangeMapPage::setParameters(bool readable, const QString& band, const QString& dataRate)
{
    m_readable = readable;
    m_band = band;
    m_dataRate = dataRate;
    tablesChanged();
}

void ExchangeMapPage::tablesChanged()
{
    // The page is rebuilt while it is seen; a hidden page waits until it is shown.
    m_dirty = true;
    if (isVisible())
        refresh();
}

void ExchangeMapPage::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // place sizes the strip before refresh, so setSpans lays the bars out at the strip's current
    // width.
    place();
    if (m_dirty)
        refresh();
}

void ExchangeMapPage::refresh()
{
    // The flag is cleared first, so a direct call to refresh also ends a pending rebuild.
    m_dirty = false;
    const QList<RuleSpan> up = ruleSpans(m_uplink->grid());
    const QList<RuleSpan> down = ruleSpans(m_downlink->grid());
    // Only the downlink spans are checked against each other.
    m_overlaps = findOverlaps(down);
    QList<int> warnRows;
    for (const SpanOverlap& o : m_overlaps)
        warnRows << o.ruleA + 1 << o.ruleB + 1;
    P_Map->setSpans(up, down, warnRows);
    showOverlaps();
    // Without a readable parameter file, a default estimate with known false is shown, so the
    // title says the estimate cannot be made.
    m_estimate = m_readable ? estimateAirtime(m_uplink->grid(), m_band, m_dataRate) : AirtimeEstimate{};
    showEstimate();
}

void ExchangeMapPage::showOverlaps()
{
    LB_Map_Overlaps->clear();
    auto warn = [this](const QString& text) {
        auto* item = new QListWidgetItem(text);
        item->setForeground(warningColour());
        LB_Map_Overlaps->addItem(item);
    };
    // Rules below a blank Start Byte row are not on the map: the rule file would not keep them.
    for (RuleTableModel* m : {m_uplink, m_downlink}) {
        // lostRules gives nothing for a table with no rules below a blank row; otherwise it gives
        // grid rows, each shown less one.
        const std::optional<LostRules> lost = lostRules(m->grid());
        if (!lost)
            continue;
        const QString table = Txt(m->kind() == RuleKind::Uplink ? maptext::Uplink : maptext::Downlink);
        const QString blank = QString::number(lost->blankRow - 1);
        // A single lost rule gets the singular line, and a run of lost rules gets its first and
        // last rule.
        if (lost->firstRow == lost->lastRow)
            warn(Txt(maptext::LostRuleLine).arg(table, QString::number(lost->firstRow - 1), blank));
        else
            warn(Txt(maptext::LostRulesLine)
                     .arg(table, QString::number(lost->firstRow - 1), QString::number(lost->lastRow - 1), blank));
    }
    // The lost-rule warnings stay even when there is no overlap, and the neutral line is added
    // after them.
    if (m_overlaps.isEmpty()) {
        LB_Map_Overlaps->addItem(Txt(maptext::NoOverlap));
        return;
    }
    for (const SpanOverlap& o : m_overlaps)
        warn(Txt(maptext::OverlapLine)
                 .arg(QString::number(o.ruleA), QString::number(o.ruleB), QString::number(o.first), QString::number(o.last)));
}

void ExchangeMapPage::setWarning(QLabel* l, bool warn)
{
    QPalette pal = l->palette();
    // When not warning, the label takes back the page's own text colour, so a warning set earlier
    // is undone.
    pal.setColor(QPalette::WindowText, warn ? warningColour() : palette().color(QPalette::WindowText));
    l->setPalette(pal);
    l->setProperty("cfrWarning", warn);
    look::fit(l);
}

void ExchangeMapPage::showEstimate()
{
    // The same wording as the commissioning report: one function words the estimate.
    const AirtimeTexts t = airtimeTexts(m_estimate, m_band, m_dataRate);
    // Setting the row count to zero first drops every item of the previous estimate.
    ACG_Airtime->setRowCount(0);
    L_Airtime_Title->setText(t.title);
    look::fit(L_Airtime_Title);
    // Without a known data rate only the title carries text, and the verdict lines are emptied and
    // lose any warning colour.
    if (!m_estimate.known) {
        for (QLabel* l : {L_Airtime_Total, L_Airtime_Duty, L_Airtime_Daily}) {
            l->clear();
            setWarning(l, false);
        }
        return;
    }

    ACG_Airtime->setRowCount(int(t.rows.size()));
    for (int i = 0; i < t.rows.size(); ++i) {
        for (int c = 0; c < t.rows[i].size(); ++c) {
            auto* item = new QTableWidgetItem(t.rows[i][c]);
            // The rule number is centred and the other numbers are right-aligned.
            item->setTextAlignment(c == 0 ? Qt::Alignment(Qt::AlignCenter) : (Qt::AlignRight | Qt::AlignVCenter));
            ACG_Airtime->setItem(i, c, item);
        }
    }

    L_Airtime_Total->setText(t.total);
    // The total line has no limit of its own, so it is never shown as a warning.
    setWarning(L_Airtime_Total, false);
    L_Airtime_Duty->setText(t.duty);
    setWarning(L_Airtime_Duty, t.dutyOver);
    L_Airtime_Daily->setText(t.daily);
    setWarning(L_Airtime_Daily, t.dailyOver);
}

} // namespace cfr
