/*
 * Draws the exchange map, with the uplink and downlink bars in two lanes of fixed height, a legend
 * above and a byte axis below. setSpans assigns the bars to rows using stackSpans. layout, which
 * must follow setSpans and any width change, turns each bar into a rectangle. paint then draws the
 * legend, the lanes, the bars and the axis using those rectangles. Horizontal positions come from
 * xOf, which scales bytes linearly between plotLeft and plotRight, so all parts share one scale.
 */
#include "report/ExchangeMapPicture.h"

#include "rules/RuleTexts.h"
#include "text/TextTable.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace cfr {

namespace {

constexpr int LegendHeight = 16;
constexpr int LaneTop = 20;
constexpr int LaneHeight = 34;
constexpr int LaneGap = 4;
// The axis sits just under the downlink lane, at 20 + 2·34 + 4 + 2 = 94.
constexpr int AxisTop = LaneTop + 2 * LaneHeight + LaneGap + 2;

int kindIndex(RuleKind kind)
{
    // Any kind other than Uplink maps to index 1, the downlink lane.
    return kind == RuleKind::Uplink ? 0 : 1;
}

} // namespace

QColor ExchangeMapPicture::barColour(RuleKind kind)
{
    return kind == RuleKind::Uplink ? QColor(46, 139, 87) : QColor(65, 105, 225);
}

QColor ExchangeMapPicture::warningColour()
{
    return QColor(204, 0, 0);
}

int ExchangeMapPicture::height(const QFontMetrics& fm)
{
    return AxisTop + 6 + fm.height();
}

void ExchangeMapPicture::setSpans(const QList<RuleSpan>& uplink, const QList<RuleSpan>& downlink,
                                  const QList<int>& warnRows)
{
    // The rectangles stay empty until layout runs.
    m_bars.clear();
    // Each kind's bars go into as few rows as keep overlapping ranges apart.
    for (RuleKind kind : {RuleKind::Uplink, RuleKind::Downlink}) {
        const QList<RuleSpan>& spans = kind == RuleKind::Uplink ? uplink : downlink;
        const SpanRows rows = stackSpans(spans);
        for (qsizetype i = 0; i < spans.size(); ++i) {
            // Only downlink bars are warned. A span is warned when its grid row is listed in
            // warnRows.
            const bool warn = kind == RuleKind::Downlink && warnRows.contains(spans[i].gridRow);
            m_bars.append({spans[i], warn, rows.rows[i], {}});
        }
        // Each kind's row count is read by layout only for bars of that kind.
        m_lanes[kindIndex(kind)] = rows.rowCount;
    }
}

int ExchangeMapPicture::plotLeft(const QFontMetrics& fm) const
{
    // The plot starts 10 px to the right of the wider lane caption, so both captions fit to its
    // left.
    return std::max(fm.horizontalAdvance(Txt(maptext::Uplink)), fm.horizontalAdvance(Txt(maptext::Downlink))) + 10;
}

int ExchangeMapPicture::plotRight(const QFontMetrics& fm) const
{
    // Half the width of a four-digit number plus 2 px is kept free, so an axis number centred near
    // the right end stays inside the width.
    return m_width - 1 - fm.horizontalAdvance(QStringLiteral("1536")) / 2 - 2;
}

int ExchangeMapPicture::xOf(int byte, const QFontMetrics& fm) const
{
    const int left = plotLeft(fm);
    // Byte MaxStartByte + 1 maps exactly to plotRight.
    const double scale = double(plotRight(fm) - left) / (MaxStartByte + 1);
    // Adding 0.5 before truncating rounds to the nearest pixel.
    return left + int(byte * scale + 0.5);
}

QRect ExchangeMapPicture::laneRect(RuleKind kind, const QFontMetrics& fm) const
{
    const int top = kind == RuleKind::Uplink ? LaneTop : LaneTop + LaneHeight + LaneGap;
    return QRect(QPoint(plotLeft(fm), top), QPoint(plotRight(fm), top + LaneHeight - 1));
}

void ExchangeMapPicture::layout(int width, const QFontMetrics& fm)
{
    m_width = width;
    for (Bar& b : m_bars) {
        const QRect lane = laneRect(b.span.kind, fm);
        const int lanes = m_lanes[kindIndex(b.span.kind)];
        // The 32 inner pixels are split among the rows. For example, 3 rows give h = 10, and each
        // bar is 9 px tall with a 1 px gap.
        const int h = std::max(2, (lane.height() - 2) / lanes);
        const int x0 = xOf(b.span.start, fm);
        // The end is computed in 64 bits so that start + length cannot overflow, then clipped to
        // the plot's right edge.
        const qint64 end = std::min<qint64>(qint64(b.span.start) + b.span.length, MaxStartByte + 1);
        const int x1 = std::max(xOf(int(end), fm), x0 + 2); // even a single byte stays visible
        b.rect = QRect(x0, lane.top() + 1 + b.lane * h, x1 - x0, std::max(1, h - 1));
    }
}

void ExchangeMapPicture::paint(QPainter& p, const QFontMetrics& fm, const QColor& textColour) const
{
    // Legend: a colour box and its caption for each kind of bar.
    int x = plotLeft(fm);
    const std::pair<QColor, int> legend[] = {{barColour(RuleKind::Uplink), maptext::Uplink},
                                             {barColour(RuleKind::Downlink), maptext::Downlink},
                                             {warningColour(), maptext::Overlap}};
    for (const auto& [colour, entry] : legend) {
        // The 10 px box is centred in the 16 px legend band, with its top at 3.
        const QRect box(x, (LegendHeight - 10) / 2, 10, 10);
        p.fillRect(box, colour);
        p.setPen(colour.darker(140));
        p.drawRect(box.adjusted(0, 0, -1, -1));
        p.setPen(textColour);
        const QString text = Txt(entry);
        p.drawText(QRect(x + 14, 0, fm.horizontalAdvance(text) + 2, LegendHeight), Qt::AlignVCenter | Qt::AlignLeft,
                   text);
        // The next legend entry starts after the box, its 4 px spacing, the caption and an 18 px
        // gap.
        x += 14 + fm.horizontalAdvance(text) + 18;
    }

    // The two lanes, captioned at the left.
    for (RuleKind kind : {RuleKind::Uplink, RuleKind::Downlink}) {
        const QRect lane = laneRect(kind, fm);
        p.fillRect(lane, Qt::white);
        p.setPen(QColor(200, 200, 200));
        p.drawRect(lane.adjusted(0, 0, -1, -1));
        p.setPen(textColour);
        p.drawText(QRect(0, lane.top(), plotLeft(fm) - 6, lane.height()), Qt::AlignVCenter | Qt::AlignRight,
                   Txt(kind == RuleKind::Uplink ? maptext::Uplink : maptext::Downlink));
    }

    // Bars: warned ones last, so that they stay on top.
    for (bool warnPass : {false, true})
        for (const Bar& b : m_bars) {
            if (b.warn != warnPass)
                continue;
            const QColor c = b.warn ? warningColour() : barColour(b.span.kind);
            p.fillRect(b.rect, c);
            // Bars 3 px or narrower get no outline, so they stay a solid colour.
            if (b.rect.width() > 3) {
                p.setPen(c.darker(140));
                p.drawRect(b.rect.adjusted(0, 0, -1, -1));
            }
        }

    // Byte axis: a tick every 128 bytes, a number every 256.
    p.setPen(textColour);
    p.drawLine(plotLeft(fm), AxisTop, plotRight(fm), AxisTop);
    for (int b = 0; b <= MaxStartByte; b += 128) {
        const int tx = xOf(b, fm);
        const bool major = b % 256 == 0;
        // Ticks at multiples of 256 are 4 px long and labelled; the ones between are 2 px long.
        p.drawLine(tx, AxisTop, tx, AxisTop + (major ? 4 : 2));
        if (major) {
            const QString t = QString::number(b);
            const int w = fm.horizontalAdvance(t);
            p.drawText(QRect(tx - w / 2 - 1, AxisTop + 5, w + 2, fm.height()), Qt::AlignCenter, t);
        }
    }
}

} // namespace cfr
