/*
 * Turns ReportData into PDF bytes in two passes. First, the section functions, called in a fixed
 * order, lay the whole report out through Flow. Flow turns every text, rule and table into a
 * deferred painting step filed under the page it lands on, opening a new page when the next item
 * would cross the bottom margin. Then renderReport paints each page: first its header, which names
 * the total page count, then that page's steps in order. All geometry is in points, since the
 * writer runs at 72 dots per inch with no margins of its own.
 */
#include "report/ReportPdf.h"

#include "base/ModelConst.h"
#include "params/LoRaBands.h"
#include "report/ExchangeMapPicture.h"
#include "report/ReportTexts.h"
#include "rules/RuleTexts.h"
#include "text/TextTable.h"

#include <QBuffer>
#include <QDir>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

#include <algorithm>
#include <functional>
#include <memory>

namespace cfr::report {

namespace {

// Page geometry in points (the writer works at 72 dots per inch).
constexpr int Resolution = 72;
// A4 at 72 dpi is about 595 by 842 points, so the body is about 511 points wide and ends about 40
// points above the bottom edge. The header sits between HeaderTop and BodyTop.
constexpr qreal MarginLeft = 42;
constexpr qreal MarginRight = 42;
constexpr qreal HeaderTop = 28;
constexpr qreal BodyTop = 72;
constexpr qreal MarginBottom = 40;
// The exchange map is laid out as on screen, this many logical pixels wide, then scaled to the
// body's width; its font is the windows' 8 point at 96 pixels per inch.
constexpr qreal MapLogicalWidth = 700;
// 8 points at 96 pixels per inch is about 10.67 pixels. Used as a point size on the 72 dpi writer,
// that is 10.67 device units, matching the logical pixels of the map layout.
constexpr qreal MapFontPixels = 8.0 * 96 / 72;

const QColor TextColour(0, 0, 0);
const QColor MutedColour(90, 90, 90);
const QColor RuleColour(170, 170, 170);
const QColor HeaderFill(232, 232, 226);
const QColor StripeFill(246, 246, 242);
const QColor PassColour(30, 120, 60);

// The map's own warning colour, so warnings in the text and in the map picture agree.
QColor warningColour()
{
    return ExchangeMapPicture::warningColour();
}

QFont font(qreal points, bool bold = false)
{
    QFont f;
    // The first installed family in the list is used; the style hint covers a system with none of
    // them.
    f.setFamilies({QStringLiteral("Verdana"), QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")});
    // Unshaped text keeps every letter a glyph of its own (no "fi" ligature), so that the
    // PDF's text searches and copies as written.
    f.setStyleHint(QFont::SansSerif, QFont::PreferNoShaping);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QFont monoFont(qreal points)
{
    QFont f;
    f.setFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Courier New")});
    f.setStyleHint(QFont::TypeWriter, QFont::PreferNoShaping);
    f.setFixedPitch(true);
    f.setPointSizeF(points);
    return f;
}

using Op = std::function<void(QPainter&)>;

// A text wrapped to a width: at word boundaries, or anywhere in a word longer than the width
// (a path in a message).
struct Wrapped {
    // Shared, so every copy of the painting step draws the same laid-out text, and the layout
    // lives until the page is painted.
    std::shared_ptr<QTextLayout> layout;
    // The sum of the line heights, which is the space the text takes.
    qreal height = 0;
};

Wrapped wrap(QString text, const QFont& f, qreal width, QPaintDevice* device, Qt::Alignment align = Qt::AlignLeft)
{
    // QTextLayout breaks a line at QChar::LineSeparator, not at a newline, so each newline becomes
    // one to keep a message's own breaks.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    Wrapped w;
    w.layout = std::make_shared<QTextLayout>(text, f, device);
    QTextOption opt;
    opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    opt.setAlignment(align);
    w.layout->setTextOption(opt);
    w.layout->beginLayout();
    // Each line gets the full width and sits right below the previous one; the loop ends when the
    // text runs out.
    for (QTextLine line = w.layout->createLine(); line.isValid(); line = w.layout->createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, w.height));
        w.height += line.height();
    }
    w.layout->endLayout();
    return w;
}

Op drawWrapped(const Wrapped& w, QPointF at, QColor colour)
{
    // Each step sets its own pen, since it runs after whatever step came before it on the page.
    return [w, at, colour](QPainter& p) {
        p.setPen(colour);
        w.layout->draw(&p, at);
    };
}

Op drawLine(QRectF box, const QString& text, const QFont& f, QColor colour, Qt::Alignment align = Qt::AlignLeft)
{
    return [box, text, f, colour, align](QPainter& p) {
        p.setFont(f);
        p.setPen(colour);
        // Always one line, centred vertically in the box; text wider than the box is not wrapped.
        p.drawText(box, int(align | Qt::AlignVCenter) | Qt::TextSingleLine, text);
    };
}

// The pages as lists of drawing steps, filled from the top of the body down.
class Flow {
  public:
    // Starts with one empty page and the position at the body's top.
    Flow(QPaintDevice* device, qreal pageWidth, qreal pageHeight)
        : m_device(device), m_left(MarginLeft), m_width(pageWidth - MarginLeft - MarginRight),
          m_bottom(pageHeight - MarginBottom)
    {
        m_pages.append(QList<Op>());
        m_y = BodyTop;
    }

    QPaintDevice* device() const { return m_device; }
    qreal left() const { return m_left; }
    qreal width() const { return m_width; }
    qreal y() const { return m_y; }
    int pageCount() const { return int(m_pages.size()); }
    const QList<QList<Op>>& pages() const { return m_pages; }

    // Starts a new page unless height fits below the current position; true when it did.
    bool ensure(qreal height)
    {
        // A position still at the body's top never breaks, so an item taller than a page is placed
        // there instead of opening empty page after empty page. Example with a bottom near 802: at
        // y 790, an item of 20 breaks and one of 12 fits.
        if (m_y + height <= m_bottom || m_y <= BodyTop)
            return false;
        m_pages.append(QList<Op>());
        m_y = BodyTop;
        return true;
    }
    // Steps go to the last page, so a caller checks the room with ensure before it reads y and
    // adds its step.
    void add(Op op) { m_pages.last().append(std::move(op)); }
    void advance(qreal h) { m_y += h; }
    qreal lineHeight(const QFont& f) const { return QFontMetricsF(f, m_device).height(); }

    // A paragraph wrapped to the body's width (less indent).
    void paragraph(const QString& text, const QFont& f, QColor colour, qreal indent = 0, qreal after = 3)
    {
        // The whole paragraph moves to the next page when it does not fit; it is never split
        // across pages.
        const Wrapped w = wrap(text, f, m_width - indent, m_device);
        ensure(w.height);
        add(drawWrapped(w, QPointF(m_left + indent, m_y), colour));
        m_y += w.height + after;
    }

    // A section heading, kept on the page of the first keep points of what follows it.
    void heading(const QString& text, qreal keep)
    {
        const QFont f = font(12, true);
        const qreal h = lineHeight(f) + 6;
        // The 8-point gap above is lost when ensure breaks the page, since the position resets to
        // BodyTop.
        m_y += 8;
        ensure(h + keep);
        add(drawLine(QRectF(m_left, m_y, m_width, lineHeight(f)), text, f, TextColour));
        // The rule sits 2 points below the heading text, within the 6 points that h adds.
        const qreal lineY = m_y + lineHeight(f) + 2;
        const qreal x0 = m_left, x1 = m_left + m_width;
        add([lineY, x0, x1](QPainter& p) {
            p.setPen(QPen(RuleColour, 0.6));
            p.drawLine(QPointF(x0, lineY), QPointF(x1, lineY));
        });
        m_y += h;
    }

    // Rows of a label and its value, the labels in a column of their own.
    struct Field {
        QString label;
        QString value;
        QColor colour = TextColour;
        bool mono = false;
    };
    // The width of a label column that holds each of labels.
    qreal labelColumn(const QStringList& labels) const
    {
        const QFontMetricsF fm(font(9, true), m_device);
        qreal w = 0;
        for (const QString& l : labels)
            w = std::max(w, fm.horizontalAdvance(l));
        // The extra 16 points leave room between label and value. The cap keeps the values at
        // least 58% of the body, about 297 of 511 points, so a long label wraps instead.
        return std::min(w + 16, m_width * 0.42);
    }
    void fields(const QList<Field>& rows, qreal labelWidth = 0)
    {
        const QFont labelFont = font(9, true);
        const QFont valueFont = font(9);
        // A width of zero or less asks for a column measured from these rows' own labels. Sections
        // pass a shared width so their columns line up.
        if (labelWidth <= 0) {
            QStringList labels;
            for (const Field& r : rows)
                labels << r.label;
            labelWidth = labelColumn(labels);
        }
        for (const Field& r : rows) {
            // The label wraps 10 points short of its column, leaving a gap before the value.
            const Wrapped l = wrap(r.label, labelFont, labelWidth - 10, m_device);
            const Wrapped v = wrap(r.value, r.mono ? monoFont(8.5) : valueFont, m_width - labelWidth, m_device);
            // The row is as tall as its taller side plus 3 points, and a row is never split across
            // pages.
            const qreal h = std::max(l.height, v.height) + 3;
            ensure(h);
            add(drawWrapped(l, QPointF(m_left, m_y), MutedColour));
            add(drawWrapped(v, QPointF(m_left + labelWidth, m_y), r.colour));
            m_y += h;
        }
    }

    struct Column {
        QString title;
        Qt::Alignment align = Qt::AlignLeft;
        bool stretch = false; // takes the room the others leave
        bool mono = false;
    };
    // A table: a header row, repeated at the top of each page it runs onto, and one line per
    // row. rowColours (when given) colours a row's text.
    void table(const QList<Column>& columns, const QList<QStringList>& rows, const QList<QColor>& rowColours = {})
    {
        const QFont cellFont = font(8);
        const QFont mono = monoFont(7.5);
        const QFont titleFont = font(8, true);
        const QFontMetricsF cellFm(cellFont, m_device);
        const QFontMetricsF monoFm(mono, m_device);
        const QFontMetricsF titleFm(titleFont, m_device);
        constexpr qreal Pad = 4;

        // Widths: what the widest cell or title needs, the stretching column taking the rest.
        const int n = int(columns.size());
        QList<qreal> widths(n, 0);
        for (int c = 0; c < n; ++c) {
            qreal w = 0;
            for (const QString& word : columns[c].title.split(QLatin1Char(' ')))
                w = std::max(w, titleFm.horizontalAdvance(word));
            // Every column is at least as wide as its widest title word. A column without stretch
            // also takes its full title up to 70 points so a short title stays on one line; a
            // stretching column only guarantees its longest word.
            w = std::max(w, std::min(titleFm.horizontalAdvance(columns[c].title), columns[c].stretch ? 0.0 : 70.0));
            const QFontMetricsF& fm = columns[c].mono ? monoFm : cellFm;
            for (const QStringList& r : rows)
                w = std::max(w, fm.horizontalAdvance(r.value(c)));
            // Example: a widest cell of 40 gives 40 + 8 + 2 = 50.
            widths[c] = w + 2 * Pad + 2; // 2: a word exactly as wide as its line still fits
        }
        qreal sum = 0;
        for (qreal w : widths)
            sum += w;
        // The room left goes to the stretching column; a table without one spreads it evenly.
        const auto stretching =
            std::find_if(columns.cbegin(), columns.cend(), [](const Column& c) { return c.stretch; });
        if (stretching != columns.cend()) {
            qreal& w = widths[int(stretching - columns.cbegin())];
            // The stretching column grows or shrinks by the difference but keeps at least 60
            // points. Example: a body of 511 and a natural sum of 431 give it 80 more.
            w = std::max(w + (m_width - sum), 60.0);
        } else if (sum < m_width) {
            // A table without a stretching column spreads the room evenly only when it is narrower
            // than the body; a wider one is handled below.
            for (qreal& w : widths)
                w += (m_width - sum) / n;
        }
        sum = 0;
        for (qreal w : widths)
            sum += w;
        // Scaling every width by body over sum makes the table exactly the body's width. Example:
        // a sum of 600 scales each width by about 0.85.
        if (sum > m_width)
            for (qreal& w : widths)
                w *= m_width / sum;
        // xs holds the column edges: xs[c] is the left and xs[c + 1] the right edge of column c.
        QList<qreal> xs(n + 1, m_left);
        for (int c = 0; c < n; ++c)
            xs[c + 1] = xs[c] + widths[c];

        // The header row, its titles wrapped to their columns.
        QList<Wrapped> titles;
        qreal headerH = 0;
        for (int c = 0; c < n; ++c) {
            // Titles wrap within their column, taking only the horizontal part of the column's
            // alignment.
            titles << wrap(columns[c].title, titleFont, widths[c] - 2 * Pad, m_device,
                           columns[c].align & Qt::AlignHorizontal_Mask);
            headerH = std::max(headerH, titles.last().height);
        }
        // Pad above and below the titles, less 2 points.
        headerH += 2 * Pad - 2;
        const qreal rowH = cellFm.height() + 4;
        const qreal tableRight = xs[n];
        // Captures by reference because it is only called while table runs; the steps it adds
        // capture plain values.
        auto header = [&] {
            const qreal top = m_y;
            const qreal left = m_left;
            add([top, left, tableRight, headerH](QPainter& p) {
                p.fillRect(QRectF(left, top, tableRight - left, headerH), HeaderFill);
            });
            for (int c = 0; c < n; ++c)
                add(drawWrapped(titles[c], QPointF(xs[c] + Pad, top + Pad - 1), TextColour));
            m_y += headerH;
        };

        // The header never ends a page alone: it moves on unless the first row also fits below it.
        ensure(headerH + rowH);
        header();
        for (int r = 0; r < rows.size(); ++r) {
            const QStringList cells = rows[r];
            // A text too wide for its column: the stretching column wraps it (the row grows),
            // the others cut it short.
            QList<QString> shown;
            Wrapped wrapped;
            int wrappedColumn = -1;
            for (int c = 0; c < n; ++c) {
                const QFontMetricsF& fm = columns[c].mono ? monoFm : cellFm;
                // value(c) gives an empty cell for a row with fewer cells than columns.
                const QString t = cells.value(c);
                const qreal room = widths[c] - 2 * Pad;
                if (fm.horizontalAdvance(t) <= room) {
                    shown << t;
                } else if (columns[c].stretch && wrappedColumn < 0) {
                    wrapped = wrap(t, columns[c].mono ? mono : cellFont, room, m_device);
                    wrappedColumn = c;
                    shown << QString();
                } else {
                    shown << fm.elidedText(t, Qt::ElideRight, room);
                }
            }
            // A row with a wrapped cell is as tall as the wrap plus 4 points, never less than a
            // plain row.
            const qreal h = wrappedColumn < 0 ? rowH : std::max(rowH, wrapped.height + 4);
            // A row that moves to a new page gets the header repeated above it.
            if (ensure(h))
                header();
            const qreal top = m_y;
            const QColor colour = rowColours.value(r, TextColour);
            // The second, fourth and every later even row get a light stripe behind them.
            const bool stripe = r % 2 == 1;
            // Captures everything by value, including the shown texts and the shared wrapped
            // layout, since the step runs after table returns.
            add([=, left = m_left](QPainter& p) {
                if (stripe)
                    p.fillRect(QRectF(left, top, tableRight - left, h), StripeFill);
                p.setPen(colour);
                for (int c = 0; c < n; ++c) {
                    p.setFont(columns[c].mono ? mono : cellFont);
                    // Each cell is centred within the first rowH points of the row, so in a row
                    // grown by a wrap the other cells stay at its top.
                    p.drawText(QRectF(xs[c] + Pad, top, widths[c] - 2 * Pad, rowH),
                               int(columns[c].align | Qt::AlignVCenter) | Qt::TextSingleLine, shown[c]);
                }
                if (wrappedColumn >= 0)
                    wrapped.layout->draw(&p, QPointF(xs[wrappedColumn] + Pad, top + 2));
            });
            m_y += h;
        }
        const qreal bottom = m_y;
        add([bottom, left = m_left, tableRight](QPainter& p) {
            p.setPen(QPen(RuleColour, 0.6));
            p.drawLine(QPointF(left, bottom), QPointF(tableRight, bottom));
        });
        m_y += 4;
    }

  private:
    QPaintDevice* m_device;
    qreal m_left;
    qreal m_width;
    qreal m_bottom;
    qreal m_y = 0;
    QList<QList<Op>> m_pages;
};

QString orNotSet(const QString& v)
{
    // A whitespace-only value counts as not set, but a set value is shown untrimmed.
    return v.trimmed().isEmpty() ? Txt(reporttext::NotSet) : v;
}

QString dotted(const QString& a, const QString& b, const QString& c, const QString& d)
{
    // Example: 192, 168, 0 and 10 give 192.168.0.10. Empty parts keep their dots, so an unset
    // address shows three dots.
    return QStringList{a, b, c, d}.join(QLatin1Char('.'));
}

// An empty key shows the not-set text in either mode; otherwise withKeys chooses the full hex or
// maskKey's form.
QString key(const QString& hex, bool withKeys)
{
    if (hex.isEmpty())
        return Txt(reporttext::NotSet);
    return withKeys ? hex : maskKey(hex);
}

void titleBlock(Flow& f, const ReportData& d)
{
    const QFont big = font(18, true);
    // The title is drawn without ensure, since it always opens the first page.
    f.add(drawLine(QRectF(f.left(), f.y(), f.width(), f.lineHeight(big)), Txt(reporttext::Title), big, TextColour));
    f.advance(f.lineHeight(big) + 2);
    f.paragraph(Txt(reporttext::Configuration).arg(d.configurationName), font(12), TextColour, 0, 8);

    // The verdict of the checks, in a box of its colour.
    const bool failed = d.checksFailed();
    // One verdict covers all checks: any failure turns both the box and its text the warning
    // colour.
    const QColor colour = failed ? warningColour() : PassColour;
    const Wrapped w = wrap(Txt(failed ? reporttext::ChecksFailed : reporttext::ChecksPassed), font(10, true),
                           f.width() - 20, f.device());
    // The box is the wrapped text's height plus 6 points above and below, with the text indented
    // 10 points inside it.
    const QRectF box(f.left(), f.y(), f.width(), w.height + 12);
    f.add([box, colour, failed](QPainter& p) {
        p.setPen(QPen(colour, 1.2));
        p.setBrush(failed ? QColor(253, 236, 236) : QColor(236, 246, 238));
        p.drawRect(box);
        // The brush is reset so later steps on the page do not fill their shapes.
        p.setBrush(Qt::NoBrush);
    });
    f.add(drawWrapped(w, QPointF(box.left() + 10, box.top() + 6), colour));
    f.advance(box.height() + 6);
}

// The labels of the LoRaWAN and EtherNet/IP sections share one column.
qreal parameterLabels(const Flow& f)
{
    QStringList labels;
    // These are the text ids of every label the two sections can show, with DevEui added below, so
    // the column has the same width whatever rows a configuration has.
    for (int e : {407, 409, 483, 485, 487, 489, 411, 415, 413, 417, 419, 421, 825, 830, 835, 843, 845})
        labels << Txt(e);
    labels << Txt(reporttext::DevEui);
    return f.labelColumn(labels);
}

void loraSection(Flow& f, const ReportData& d, bool withKeys)
{
    const ParGen& v = d.values;
    f.heading(Txt(406), 120);
    // Adaptive data rate shows Enabled only for the value 1; simplified collapses any whitespace
    // in the data rate.
    QList<Flow::Field> rows = {
        {Txt(407), orNotSet(v.LoRa_RF_Band)},
        {Txt(409), orNotSet(v.LoRa_Network_Type)},
        {Txt(483), Txt(v.LoRa_Adaptive_DataRate == QLatin1String("1") ? reporttext::Enabled : reporttext::Disabled)},
        {Txt(485), orNotSet(v.LoRa_DataRate.simplified())},
        {Txt(487), orNotSet(v.LoRa_Transmission_Type)},
        {Txt(489), orNotSet(v.LoRa_Payload_Size)},
        {Txt(411), orNotSet(v.LoRa_Activation_Method)},
    };
    // The DevEUI row appears only when it is set, and then in the mono font.
    if (!v.LoRa_DevEUI.isEmpty())
        rows.append({Txt(reporttext::DevEui), v.LoRa_DevEUI, TextColour, true});
    // The JoinEUI is mono only when set, so the not-set text keeps the normal font; the address
    // and keys below follow the same rule.
    rows.append({Txt(415), orNotSet(v.LoRa_JoinEUI), TextColour, !v.LoRa_JoinEUI.isEmpty()});
    // The rows of the chosen activation method, as the parameter window shows them.
    if (d.isOtaa()) {
        rows.append({Txt(421), key(v.LoRa_Application_Key, withKeys), TextColour, !v.LoRa_Application_Key.isEmpty()});
    } else {
        rows.append({Txt(413), orNotSet(v.LoRa_Device_Address), TextColour, !v.LoRa_Device_Address.isEmpty()});
        rows.append(
            {Txt(417), key(v.LoRa_Network_Session_Key, withKeys), TextColour, !v.LoRa_Network_Session_Key.isEmpty()});
        rows.append({Txt(419), key(v.LoRa_Application_Session_Key, withKeys), TextColour,
                     !v.LoRa_Application_Session_Key.isEmpty()});
    }
    f.fields(rows, parameterLabels(f));
    // The note under the keys says which mode was used, in the warning colour when the keys are
    // shown in full.
    f.paragraph(Txt(withKeys ? reporttext::KeysInFull : reporttext::KeysMasked), font(8),
                withKeys ? warningColour() : MutedColour, 0, 2);
}

void ethernetSection(Flow& f, const ReportData& d)
{
    const ParGen& v = d.values;
    f.heading(Txt(824), 80);
    // Unless the gateway flag is 1, the gateway row shows Disabled instead of an address.
    const bool gateway = v.EtherNetIP_EN_GAT == QLatin1String("1");
    f.fields(
        {
            {Txt(825), dotted(v.EtherNetIP_IP1, v.EtherNetIP_IP2, v.EtherNetIP_IP3, v.EtherNetIP_IP4)},
            {Txt(830), dotted(v.EtherNetIP_SM1, v.EtherNetIP_SM2, v.EtherNetIP_SM3, v.EtherNetIP_SM4)},
            {Txt(835), gateway ? dotted(v.EtherNetIP_GAT1, v.EtherNetIP_GAT2, v.EtherNetIP_GAT3, v.EtherNetIP_GAT4)
                               : Txt(reporttext::Disabled)},
            {Txt(843), orNotSet(v.EtherNetIP_NB_Input)},
            {Txt(845), orNotSet(v.EtherNetIP_NB_Output)},
        },
        parameterLabels(f));
}

QString mark(const QString& cell)
{
    // Y after trimming becomes a check mark; any other value, blank included, gives an empty cell.
    return cell.trimmed() == QLatin1String("Y") ? QString(QChar(0x2713)) : QString();
}

void ruleTable(Flow& f, RuleKind kind, const TextGrid& t, const RuleListing& l)
{
    const bool upward = kind == RuleKind::Uplink;
    f.ensure(60); // the table's caption stays with its first rows
    f.paragraph(Txt(upward ? ruletext::UplinkPage : ruletext::DownlinkPage), font(10, true), TextColour, 0, 3);
    if (l.enabledRows.isEmpty()) {
        f.paragraph(Txt(reporttext::NoEnabledRule), font(9), MutedColour);
    } else {
        QList<Flow::Column> cols;
        QList<QStringList> rows;
        rows.reserve(l.enabledRows.size());
        const Qt::Alignment right = Qt::AlignRight;
        const Qt::Alignment centre = Qt::AlignHCenter;
        if (upward) {
            const int c0 = ruletext::UplinkCaptions;
            cols = {{Txt(c0 + up::N), right},       {Txt(c0 + up::StartByte), right},
                    {Txt(c0 + up::NumByte), right}, {Txt(c0 + up::OnChange), centre},
                    {Txt(c0 + up::OnCMD), centre},  {Txt(c0 + up::OnTimer), centre},
                    {Txt(c0 + up::Time), right},    {Txt(c0 + up::Mnemonic), Qt::AlignLeft, true}};
            // Table row r is numbered r - 1, matching the rule numbers of the overlap lines, which
            // mapSection turns back into rows by adding 1. The mnemonic is the only cell left
            // untrimmed.
            for (int r : l.enabledRows)
                rows.append({QString::number(r - 1), t.at(r, up::StartByte).trimmed(), t.at(r, up::NumByte).trimmed(),
                             mark(t.at(r, up::OnChange)), mark(t.at(r, up::OnCMD)), mark(t.at(r, up::OnTimer)),
                             t.at(r, up::Time).trimmed(), t.at(r, up::Mnemonic)});
        } else {
            const int c0 = ruletext::DownlinkCaptions;
            cols = {{Txt(c0 + down::N), right},
                    {Txt(c0 + down::StartByte), right},
                    {Txt(c0 + down::NumByte), right},
                    {Txt(c0 + down::Mnemonic), Qt::AlignLeft, true}};
            for (int r : l.enabledRows)
                rows.append({QString::number(r - 1), t.at(r, down::StartByte).trimmed(),
                             t.at(r, down::NumByte).trimmed(), t.at(r, down::Mnemonic)});
        }
        f.table(cols, rows);
    }
    // The count of disabled rules follows the table or the no-rule note.
    if (l.disabled > 0)
        f.paragraph(Txt(reporttext::DisabledRules).arg(QString::number(l.disabled)), font(8), MutedColour);
    f.advance(4);
}

void rulesSection(Flow& f, const ReportData& d)
{
    f.heading(Txt(reporttext::Rules), 70);
    ruleTable(f, RuleKind::Uplink, d.uplink, d.uplinkRules);
    ruleTable(f, RuleKind::Downlink, d.downlink, d.downlinkRules);
}

void mapSection(Flow& f, const ReportData& d)
{
    f.heading(Txt(maptext::PageCaption), 150);
    f.paragraph(Txt(maptext::MapTitle), font(9, true), TextColour, 0, 4);

    QFont mapFont = font(9);
    mapFont.setPointSizeF(MapFontPixels); // logical pixels: one point each at this resolution
    const QFontMetrics fm(mapFont, f.device());
    auto picture = std::make_shared<ExchangeMapPicture>();
    QList<int> warnRows;
    for (const SpanOverlap& o : d.overlaps)
        warnRows << o.ruleA + 1 << o.ruleB + 1;
    picture->setSpans(d.uplinkSpans, d.downlinkSpans, warnRows);
    // Laid out 700 logical pixels wide with fm, then scaled by about 511/700, roughly 0.73, to the
    // body's width.
    picture->layout(int(MapLogicalWidth), fm);
    const qreal scale = f.width() / MapLogicalWidth;
    const qreal h = ExchangeMapPicture::height(fm) * scale;
    // The picture is never split; it moves whole to a new page when it does not fit.
    f.ensure(h);
    const QPointF at(f.left(), f.y());
    f.add([picture, mapFont, scale, at, device = f.device()](QPainter& p) {
        // save and restore keep the translation and scale from reaching the steps after this one.
        p.save();
        p.translate(at);
        p.scale(scale, scale);
        p.setFont(mapFont);
        // The font metrics are taken anew at paint time, from the same font and device as at
        // layout.
        picture->paint(p, QFontMetrics(mapFont, device), TextColour);
        p.restore();
    });
    f.advance(h + 6);

    if (d.overlaps.isEmpty()) {
        f.paragraph(Txt(maptext::NoOverlap), font(9), TextColour);
    } else {
        // Each overlap gets a warning-coloured line of its own.
        for (const SpanOverlap& o : d.overlaps)
            f.paragraph(Txt(maptext::OverlapLine)
                            .arg(QString::number(o.ruleA), QString::number(o.ruleB), QString::number(o.first),
                                 QString::number(o.last)),
                        font(9), warningColour());
    }
}

void airtimeSection(Flow& f, const ReportData& d)
{
    f.heading(Txt(reporttext::Airtime), 110);
    const AirtimeTexts t = airtimeTexts(d.airtime, d.values.LoRa_RF_Band, d.values.LoRa_DataRate);
    f.paragraph(t.title, font(9, true), TextColour, 0, 4);
    // With an unknown estimate only the title is shown, with no table, totals or limits.
    if (!d.airtime.known)
        return;
    // With no rows, the table is left out but the totals still follow.
    if (!t.rows.isEmpty()) {
        QList<Flow::Column> cols;
        for (int c = 0; c < t.columns.size(); ++c)
            cols.append({t.columns[c], c == 0 ? Qt::Alignment(Qt::AlignHCenter) : Qt::Alignment(Qt::AlignRight)});
        f.table(cols, t.rows);
    }
    f.paragraph(t.total, font(9), TextColour);
    // The duty-cycle and daily lines turn the warning colour when their over flags are set.
    f.paragraph(t.duty, font(9), t.dutyOver ? warningColour() : TextColour);
    f.paragraph(t.daily, font(9), t.dailyOver ? warningColour() : TextColour);
}

QString diskText(const ImageFacts& i)
{
    switch (i.disk) {
    case DiskState::Identical:
        return Txt(reporttext::Identical);
    case DiskState::Different:
        return Txt(reporttext::NotIdentical);
    case DiskState::Missing:
        return Txt(reporttext::Missing);
    case DiskState::Unreadable:
        break;
    }
    // Unreadable, and any value outside the enum, end up here.
    return Txt(reporttext::Unreadable);
}

void imagesSection(Flow& f, const ReportData& d)
{
    f.heading(Txt(reporttext::Images), 110);
    f.paragraph(Txt(reporttext::ImagesNote), font(8), MutedColour, 0, 4);
    QList<QStringList> rows;
    QList<QColor> colours;
    for (const ImageFacts* i : {&d.bank1, &d.bank2}) {
        // Example: 305419896 shows as 305419896 (0x12345678), the hex in upper case and padded to
        // eight digits. An image without a checksum shows a dash.
        const QString sum =
            i->checksum ? QStringLiteral("%1 (0x%2)")
                              .arg(QString::number(*i->checksum),
                                   QString::number(*i->checksum, 16).toUpper().rightJustified(8, QLatin1Char('0')))
                        : QStringLiteral("\u2014");
        rows.append({i->fileName, QString::number(i->size), sum, diskText(*i)});
        // Only an identical image keeps the normal text colour; a different, missing or unreadable
        // one is in the warning colour.
        colours << (i->disk == DiskState::Identical ? TextColour : warningColour());
    }
    f.table({{Txt(reporttext::ColImage)},
             {Txt(reporttext::ColSize), Qt::AlignRight},
             {Txt(reporttext::ColChecksum), Qt::AlignRight},
             {Txt(reporttext::ColOnDisk), Qt::AlignLeft, true}},
            rows, colours);
    // The hashes are too wide for the table: a line of their own each.
    f.paragraph(Txt(reporttext::ColSha256), font(9, true), TextColour, 0, 2);
    // Each hash shows as 64 lower-case hex digits in the mono font, labelled with its file name.
    f.fields({{d.bank1.fileName, QString::fromLatin1(d.bank1.sha256.toHex()), TextColour, true},
              {d.bank2.fileName, QString::fromLatin1(d.bank2.sha256.toHex()), TextColour, true}});
    f.advance(2);
    // The matching line needs both images identical on disk.
    const bool match = d.imagesOnDiskMatch();
    f.paragraph(Txt(match ? reporttext::DiskMatches : reporttext::DiskDiffers), font(9, true),
                match ? PassColour : warningColour());
    // Each unreadable image's error text follows, indented 10 points.
    for (const ImageFacts* i : {&d.bank1, &d.bank2})
        if (!i->diskMessage.isEmpty())
            f.paragraph(i->diskMessage, font(8), warningColour(), 10);
}

void checksSection(Flow& f, const ReportData& d)
{
    f.heading(Txt(reporttext::CheckResults), 50);
    // The payload check keeps a single message, so an empty one becomes an empty list, which
    // counts as passed.
    const QList<std::pair<int, QStringList>> groups = {
        {reporttext::ParGenCheck, d.parGenFailures},
        {reporttext::RuleCheck, d.ruleFailures},
        {reporttext::PayloadCheck, d.payloadFailure.isEmpty() ? QStringList() : QStringList{d.payloadFailure}},
    };
    // One label width for the three check names, so their verdicts line up.
    const qreal labels =
        f.labelColumn({Txt(reporttext::ParGenCheck), Txt(reporttext::RuleCheck), Txt(reporttext::PayloadCheck)});
    for (const auto& [title, failures] : groups) {
        const bool passed = failures.isEmpty();
        f.fields({{Txt(title), Txt(passed ? reporttext::Passed : reporttext::Failed),
                   passed ? PassColour : warningColour()}},
                 labels);
        // Each failure's message under its check.
        for (const QString& m : failures)
            f.paragraph(m, font(8.5), warningColour(), 14, 2);
    }
}

// Draws the same band above BodyTop on every page: title and page number, then configuration and
// creation line, then a rule under them.
void pageHeader(QPainter& p, const ReportData& d, const RenderOptions& o, qreal pageWidth, int page, int pages)
{
    const qreal left = MarginLeft;
    const qreal width = pageWidth - MarginLeft - MarginRight;
    const QFont bold = font(8.5, true);
    const QFont plain = font(8);
    const QFontMetricsF bfm(bold, p.device());
    const QFontMetricsF fm(plain, p.device());

    const QString pageText = Txt(reporttext::PageOf).arg(QString::number(page), QString::number(pages));
    const QString created =
        Txt(reporttext::Created).arg(o.created.toString(QStringLiteral("yyyy-MM-dd HH:mm")), o.version);
    const qreal pageW = bfm.horizontalAdvance(pageText) + 2;
    const qreal createdW = fm.horizontalAdvance(created) + 2;
    const QString title = QString::fromLatin1(model::TitleText).trimmed();
    const QString conf = Txt(reporttext::Configuration).arg(d.configurationName);

    const qreal line1 = HeaderTop;
    const qreal line2 = HeaderTop + bfm.height() + 2;
    p.setFont(bold);
    p.setPen(TextColour);
    // The title gets the width left of the page number less a 12-point gap, cut at its end when
    // too long.
    p.drawText(QRectF(left, line1, width - pageW - 12, bfm.height()), Qt::AlignLeft | Qt::AlignVCenter,
               bfm.elidedText(title, Qt::ElideRight, width - pageW - 12));
    p.drawText(QRectF(left + width - pageW, line1, pageW, bfm.height()), Qt::AlignRight | Qt::AlignVCenter, pageText);
    p.setFont(plain);
    p.setPen(MutedColour);
    // The configuration line is cut in the middle, keeping its start and end visible.
    p.drawText(QRectF(left, line2, width - createdW - 12, fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
               fm.elidedText(conf, Qt::ElideMiddle, width - createdW - 12));
    p.drawText(QRectF(left + width - createdW, line2, createdW, fm.height()), Qt::AlignRight | Qt::AlignVCenter,
               created);
    const qreal ruleY = line2 + fm.height() + 5;
    p.setPen(QPen(RuleColour, 0.8));
    p.drawLine(QPointF(left, ruleY), QPointF(left + width, ruleY));
}

} // namespace

Rendered renderReport(const ReportData& d, const RenderOptions& o)
{
    Rendered out;
    // QFont and its metrics need a QGuiApplication, so without one the report returns this error
    // instead of rendering.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        out.error =
            QStringLiteral("The report needs the program's graphical part for its fonts, which was not started");
        return out;
    }
    // The PDF is written straight into out.pdf through the buffer.
    QBuffer buffer(&out.pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        // Zero page margins make width and height the full A4 page, so Flow's margins are the only
        // ones.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(Resolution);
        writer.setTitle(QStringLiteral("%1 - %2").arg(Txt(reporttext::Title), d.configurationName));
        writer.setCreator(QStringLiteral("%1 %2").arg(QString::fromLatin1(model::SoftwareCode), o.version));

        // Everything is laid out first, so that each header can name the number of pages.
        Flow flow(&writer, writer.width(), writer.height());
        titleBlock(flow, d);
        loraSection(flow, d, o.withKeys);
        ethernetSection(flow, d);
        rulesSection(flow, d);
        mapSection(flow, d);
        airtimeSection(flow, d);
        imagesSection(flow, d);
        checksSection(flow, d);

        QPainter p;
        if (!p.begin(&writer)) {
            // On failure the partial bytes are dropped, so the caller gets only the error.
            out.pdf.clear();
            out.error = QStringLiteral("The PDF writer could not start a page");
            return out;
        }
        const int pages = flow.pageCount();
        for (int i = 0; i < pages; ++i) {
            // The writer starts with one page, so only the pages after the first need newPage.
            if (i > 0)
                writer.newPage();
            pageHeader(p, d, o, writer.width(), i + 1, pages);
            for (const Op& op : flow.pages()[i])
                op(p);
        }
        p.end();
        out.pages = pages;
    }
    // The inner block ends the writer before the buffer closes, so the writer has finished writing
    // to the buffer first.
    buffer.close();
    return out;
}

} // namespace cfr::report
