/*
 * Puts an ExchangeMapPicture on screen and makes it respond to the mouse. The picture holds the
 * spans, lays out the bars for a given width and paints them. The strip passes it the spans and
 * its width, and turns mouse positions back into spans for tool tips and clicks. Both setSpans and
 * resizeEvent lay the bars out again at the current width.
 */
#include "rules/ExchangeMapStrip.h"

#include "rules/RuleTexts.h"
#include "text/TextTable.h"
#include "widgets/Dialog.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace cfr {

QColor ExchangeMapStrip::warningColour()
{
    return ExchangeMapPicture::warningColour();
}

ExchangeMapStrip::ExchangeMapStrip(QWidget* parent) : QWidget(parent)
{
    // Marked as not opaque, so Qt does not assume the paint event covers every pixel.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

QSize ExchangeMapStrip::sizeHint() const
{
    // The width is only a preference; the height follows the font, as the picture computes it.
    return QSize(600, ExchangeMapPicture::height(fontMetrics()));
}

void ExchangeMapStrip::setSpans(const QList<RuleSpan>& uplink, const QList<RuleSpan>& downlink, const QList<int>& warnRows)
{
    m_picture.setSpans(uplink, downlink, warnRows);
    // The layout uses the current width, so spans set before the strip is sized are laid out again
    // on the next resize.
    m_picture.layout(width(), fontMetrics());
    update();
}

void ExchangeMapStrip::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    m_picture.layout(width(), fontMetrics());
}

QRect ExchangeMapStrip::barRect(RuleKind kind, int gridRow) const
{
    // A rule without a bar yields an empty QRect, just as isWarned below answers false.
    for (const ExchangeMapPicture::Bar& b : m_picture.bars())
        if (b.span.kind == kind && b.span.gridRow == gridRow)
            return b.rect;
    return QRect();
}

bool ExchangeMapStrip::isWarned(RuleKind kind, int gridRow) const
{
    for (const ExchangeMapPicture::Bar& b : m_picture.bars())
        if (b.span.kind == kind && b.span.gridRow == gridRow)
            return b.warn;
    return false;
}

std::optional<RuleSpan> ExchangeMapStrip::spanAt(const QPoint& p) const
{
    // An exact hit first; then a thin bar within two pixels.
    const QList<ExchangeMapPicture::Bar>& bars = m_picture.bars();
    // Bars are searched from last to first, so where bars share pixels the later one in the list
    // wins; the slack widens the test horizontally only.
    for (int slack : {0, 2})
        for (auto it = bars.crbegin(); it != bars.crend(); ++it)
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
                               look::plainTip(Txt(maptext::BarTip).arg(kind, QString::number(s->rule()),
                                                                       QString::number(s->length),
                                                                       QString::number(s->start))),
                               this);
        } else {
            QToolTip::showText(he->globalPos(), look::plainTip(Txt(maptext::MapHint)), this);
        }
        // Returning true keeps the default tool-tip handling from running.
        return true;
    }
    return QWidget::event(e);
}

void ExchangeMapStrip::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        if (const std::optional<RuleSpan> s = spanAt(e->position().toPoint()))
            emit spanClicked(s->kind, s->gridRow);
    // The press still goes on to the base class after the signal.
    QWidget::mousePressEvent(e);
}

void ExchangeMapStrip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The picture draws in the palette's window-text colour.
    m_picture.paint(p, fontMetrics(), palette().color(QPalette::WindowText));
}

} // namespace cfr
