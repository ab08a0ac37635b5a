#include "rules/ExchangeMapPage.h"

#include "params/Airtime.h"
#include "rules/RuleTableView.h"
#include "text/TextTable.h"
#include "widgets/Dialog.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QTableWidget>
#include <QToolTip>

#include <algorithm>

namespace cfr {

namespace {

constexpr int LegendHeight = 16;
constexpr int LaneTop = 20;
constexpr int LaneHeight = 34;
constexpr int LaneGap = 4;
constexpr int AxisTop = LaneTop + 2 * LaneHeight + LaneGap + 2;

QColor barColour(RuleKind kind)
{
    return kind == RuleKind::Uplink ? QColor(46, 139, 87) : QColor(65, 105, 225);
}

int kindIndex(RuleKind kind)
{
    return kind == RuleKind::Uplink ? 0 : 1;
}

QString number(double v, int decimals)
{
    return QString::number(v, 'f', decimals);
}

} // namespace

// --- strip -----------------------------------------------------------------------------------

ExchangeMapStrip::ExchangeMapStrip(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

QSize ExchangeMapStrip::sizeHint() const
{
    return QSize(600, AxisTop + 6 + fontMetrics().height());
}

void ExchangeMapStrip::setSpans(const QList<RuleSpan>& uplink, const QList<RuleSpan>& downlink, const QList<int>& warnRows)
{
    m_bars.clear();
    for (const RuleSpan& s : uplink)
        m_bars.append({s, false, 0, {}});
    for (const RuleSpan& s : downlink)
        m_bars.append({s, warnRows.contains(s.gridRow), 0, {}});
    // Each kind's bars go into as few rows as keep overlapping ranges apart.
    for (RuleKind kind : {RuleKind::Uplink, RuleKind::Downlink}) {
        QList<Bar*> bars;
        for (Bar& b : m_bars)
            if (b.span.kind == kind)
                bars.append(&b);
        std::stable_sort(bars.begin(), bars.end(), [](const Bar* a, const Bar* b) { return a->span.start < b->span.start; });
        QList<qint64> laneEnd; // last byte taken in each row
        for (Bar* b : bars) {
            const qint64 last = qint64(b->span.start) + std::max(b->span.length, 1) - 1;
            int lane = 0;
            while (lane < laneEnd.size() && laneEnd[lane] >= b->span.start)
                ++lane;
            if (lane == laneEnd.size())
                laneEnd.append(last);
            else
                laneEnd[lane] = last;
            b->lane = lane;
        }
        m_lanes[kindIndex(kind)] = std::max<int>(1, int(laneEnd.size()));
    }
    layoutBars();
    update();
}

int ExchangeMapStrip::plotLeft() const
{
    const QFontMetrics fm = fontMetrics();
    return std::max(fm.horizontalAdvance(Txt(maptext::Uplink)), fm.horizontalAdvance(Txt(maptext::Downlink))) + 10;
}

int ExchangeMapStrip::plotRight() const
{
    return width() - 1 - fontMetrics().horizontalAdvance(QStringLiteral("1536")) / 2 - 2;
}

int ExchangeMapStrip::xOf(int byte) const
{
    const int left = plotLeft();
    const double scale = double(plotRight() - left) / (MaxStartByte + 1);
    return left + int(byte * scale + 0.5);
}

QRect ExchangeMapStrip::laneRect(RuleKind kind) const
{
    const int top = kind == RuleKind::Uplink ? LaneTop : LaneTop + LaneHeight + LaneGap;
    return QRect(QPoint(plotLeft(), top), QPoint(plotRight(), top + LaneHeight - 1));
}

void ExchangeMapStrip::layoutBars()
{
    for (Bar& b : m_bars) {
        const QRect lane = laneRect(b.span.kind);
        const int lanes = m_lanes[kindIndex(b.span.kind)];
        const int h = std::max(2, (lane.height() - 2) / lanes);
        const int x0 = xOf(b.span.start);
        const qint64 end = std::min<qint64>(qint64(b.span.start) + b.span.length, MaxStartByte + 1);
        const int x1 = std::max(xOf(int(end)), x0 + 2); // even a single byte stays visible
        b.rect = QRect(x0, lane.top() + 1 + b.lane * h, x1 - x0, std::max(1, h - 1));
    }
}

void ExchangeMapStrip::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    layoutBars();
}

QRect ExchangeMapStrip::barRect(RuleKind kind, int gridRow) const
{
    for (const Bar& b : m_bars)
        if (b.span.kind == kind && b.span.gridRow == gridRow)
            return b.rect;
    return QRect();
}

bool ExchangeMapStrip::isWarned(RuleKind kind, int gridRow) const
{
    for (const Bar& b : m_bars)
        if (b.span.kind == kind && b.span.gridRow == gridRow)
            return b.warn;
    return false;
}

std::optional<RuleSpan> ExchangeMapStrip::spanAt(const QPoint& p) const
{
    // An exact hit first; then a thin bar within two pixels.
    for (int slack : {0, 2})
        for (auto it = m_bars.crbegin(); it != m_bars.crend(); ++it)
            if (it->rect.adjusted(-slack, 0, slack, 0).contains(p))
                return it->span;
    return std::nullopt;
}

bool ExchangeMapStrip::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        auto* he = static_cast<QHelpEvent*>(e);
        if (const std::optional<RuleSpan> s = spanAt(he->pos())) {
            const QString kind = Txt(s->kind == RuleKind::Uplink ? maptext::Uplink : maptext::Downlink);
            QToolTip::showText(he->globalPos(),
                               Txt(maptext::BarTip).arg(kind, QString::number(s->rule()), QString::number(s->length),
                                                        QString::number(s->start)),
                               this);
        } else {
            QToolTip::showText(he->globalPos(), Txt(maptext::MapHint), this);
        }
        return true;
    }
    return QWidget::event(e);
}

void ExchangeMapStrip::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        if (const std::optional<RuleSpan> s = spanAt(e->position().toPoint()))
            emit spanClicked(s->kind, s->gridRow);
    QWidget::mousePressEvent(e);
}

void ExchangeMapStrip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QFontMetrics fm = fontMetrics();

    // Legend: a colour box and its caption for each kind of bar.
    int x = plotLeft();
    const std::pair<QColor, int> legend[] = {{barColour(RuleKind::Uplink), maptext::Uplink},
                                             {barColour(RuleKind::Downlink), maptext::Downlink},
                                             {ExchangeMapPage::warningColour(), maptext::Overlap}};
    for (const auto& [colour, entry] : legend) {
        const QRect box(x, (LegendHeight - 10) / 2, 10, 10);
        p.fillRect(box, colour);
        p.setPen(colour.darker(140));
        p.drawRect(box.adjusted(0, 0, -1, -1));
        p.setPen(palette().color(QPalette::WindowText));
        const QString text = Txt(entry);
        p.drawText(QRect(x + 14, 0, fm.horizontalAdvance(text) + 2, LegendHeight), Qt::AlignVCenter | Qt::AlignLeft, text);
        x += 14 + fm.horizontalAdvance(text) + 18;
    }

    // The two lanes, captioned at the left.
    for (RuleKind kind : {RuleKind::Uplink, RuleKind::Downlink}) {
        const QRect lane = laneRect(kind);
        p.fillRect(lane, Qt::white);
        p.setPen(QColor(200, 200, 200));
        p.drawRect(lane.adjusted(0, 0, -1, -1));
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(QRect(0, lane.top(), plotLeft() - 6, lane.height()), Qt::AlignVCenter | Qt::AlignRight,
                   Txt(kind == RuleKind::Uplink ? maptext::Uplink : maptext::Downlink));
    }

    // Bars: warned ones last, so that they stay on top.
    for (bool warnPass : {false, true})
        for (const Bar& b : m_bars) {
            if (b.warn != warnPass)
                continue;
            const QColor c = b.warn ? ExchangeMapPage::warningColour() : barColour(b.span.kind);
            p.fillRect(b.rect, c);
            if (b.rect.width() > 3) {
                p.setPen(c.darker(140));
                p.drawRect(b.rect.adjusted(0, 0, -1, -1));
            }
        }

    // Byte axis: a tick every 128 bytes, a number every 256.
    p.setPen(palette().color(QPalette::WindowText));
    p.drawLine(plotLeft(), AxisTop, plotRight(), AxisTop);
    for (int b = 0; b <= MaxStartByte; b += 128) {
        const int tx = xOf(b);
        const bool major = b % 256 == 0;
        p.drawLine(tx, AxisTop, tx, AxisTop + (major ? 4 : 2));
        if (major) {
            const QString t = QString::number(b);
            const int w = fm.horizontalAdvance(t);
            p.drawText(QRect(tx - w / 2 - 1, AxisTop + 5, w + 2, fm.height()), Qt::AlignCenter, t);
        }
    }
}

// --- page ------------------------------------------------------------------------------------

QColor ExchangeMapPage::warningColour()
{
    return QColor(204, 0, 0);
}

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

    connect(P_Map, &ExchangeMapStrip::spanClicked, this, &ExchangeMapPage::ruleClicked);
    for (RuleTableModel* m : {m_uplink, m_downlink}) {
        connect(m, &QAbstractItemModel::dataChanged, this, &ExchangeMapPage::tablesChanged);
        connect(m, &QAbstractItemModel::modelReset, this, &ExchangeMapPage::tablesChanged);
        connect(m, &QAbstractItemModel::rowsInserted, this, &ExchangeMapPage::tablesChanged);
        connect(m, &QAbstractItemModel::rowsRemoved, this, &ExchangeMapPage::tablesChanged);
    }
    Set_Lang();
}

void ExchangeMapPage::place()
{
    const int w = width() - 16;
    const int h = height();
    const int lineH = fontMetrics().height() + 4;
    P_Map->setGeometry(8, 26, w, P_Map->sizeHint().height());
    const int listTop = P_Map->geometry().bottom() + 6;
    LB_Map_Overlaps->setGeometry(8, listTop, w, 3 * (fontMetrics().height() + 2) + 6);
    L_Airtime_Title->move(8, LB_Map_Overlaps->geometry().bottom() + 10);
    const int tableTop = L_Airtime_Title->y() + lineH + 2;
    const int bottomLines = h - 6 - 3 * lineH;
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
    const QStringList headers = {Txt(maptext::ColRule),    Txt(1219) /* Num. Byte */, Txt(1223) /* Time (s) */,
                                 Txt(maptext::ColAirtime), Txt(maptext::ColPerHour),  Txt(maptext::ColAirtimePerHour)};
    ACG_Airtime->setHorizontalHeaderLabels(headers);
    P_Map->update();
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
    place();
    if (m_dirty)
        refresh();
}

void ExchangeMapPage::refresh()
{
    m_dirty = false;
    const QList<RuleSpan> up = ruleSpans(m_uplink->grid());
    const QList<RuleSpan> down = ruleSpans(m_downlink->grid());
    m_overlaps = findOverlaps(down);
    QList<int> warnRows;
    for (const SpanOverlap& o : m_overlaps)
        warnRows << o.ruleA + 1 << o.ruleB + 1;
    P_Map->setSpans(up, down, warnRows);
    showOverlaps();
    m_estimate = m_readable ? estimateAirtime(m_uplink->grid(), m_band, m_dataRate) : AirtimeEstimate{};
    showEstimate();
}

void ExchangeMapPage::showOverlaps()
{
    LB_Map_Overlaps->clear();
    if (m_overlaps.isEmpty()) {
        LB_Map_Overlaps->addItem(Txt(maptext::NoOverlap));
        return;
    }
    for (const SpanOverlap& o : m_overlaps) {
        auto* item = new QListWidgetItem(Txt(maptext::OverlapLine)
                                             .arg(QString::number(o.ruleA), QString::number(o.ruleB),
                                                  QString::number(o.first), QString::number(o.last)));
        item->setForeground(warningColour());
        LB_Map_Overlaps->addItem(item);
    }
}

void ExchangeMapPage::setWarning(QLabel* l, bool warn)
{
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, warn ? warningColour() : palette().color(QPalette::WindowText));
    l->setPalette(pal);
    l->setProperty("cfrWarning", warn);
    look::fit(l);
}

void ExchangeMapPage::showEstimate()
{
    const AirtimeEstimate& e = m_estimate;
    ACG_Airtime->setRowCount(0);
    if (!e.known) {
        L_Airtime_Title->setText(Txt(maptext::NoDataRate));
        look::fit(L_Airtime_Title);
        for (QLabel* l : {L_Airtime_Total, L_Airtime_Duty, L_Airtime_Daily}) {
            l->clear();
            setWarning(l, false);
        }
        return;
    }
    L_Airtime_Title->setText(Txt(maptext::AirtimeTitle).arg(m_band, m_dataRate.simplified()));
    look::fit(L_Airtime_Title);

    ACG_Airtime->setRowCount(int(e.uplinks.size()));
    for (int i = 0; i < e.uplinks.size(); ++i) {
        const TimedUplink& u = e.uplinks[i];
        const QString cells[] = {QString::number(u.rule()),   QString::number(u.bytes),
                                 QString::number(u.seconds),  number(u.airtimeMs, 1),
                                 number(u.perHour, 2),        number(u.airtimePerHourS, 2)};
        for (int c = 0; c < 6; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(c == 0 ? Qt::Alignment(Qt::AlignCenter) : (Qt::AlignRight | Qt::AlignVCenter));
            ACG_Airtime->setItem(i, c, item);
        }
    }

    if (e.uplinks.isEmpty()) {
        L_Airtime_Total->setText(Txt(maptext::NoTimedUplink));
    } else {
        L_Airtime_Total->setText(Txt(maptext::Total).arg(number(e.perHourS, 2), number(e.perDayS, 1)));
    }
    setWarning(L_Airtime_Total, false);

    if (e.dutyLimit > 0) {
        QString t = Txt(maptext::Duty).arg(number(e.dutyUsed * 100, 3), number(e.dutyLimit * 100, 0), m_band);
        if (e.overDutyCycle())
            t += Txt(maptext::OverLimit);
        L_Airtime_Duty->setText(t);
        setWarning(L_Airtime_Duty, e.overDutyCycle());
    } else {
        L_Airtime_Duty->setText(Txt(maptext::NoDuty).arg(m_band));
        setWarning(L_Airtime_Duty, false);
    }

    QString daily = Txt(maptext::Daily).arg(number(e.perDayS, 1), number(lora::DailyAirtimeBudgetS, 0));
    if (e.overDailyBudget())
        daily += Txt(maptext::OverLimit);
    L_Airtime_Daily->setText(daily);
    setWarning(L_Airtime_Daily, e.overDailyBudget());
}

} // namespace cfr
