/*
 * Draws a section whose header toggles its body. A left click in the header flips m_collapsed.
 * applyHeight then sets the section to HeaderHeight or m_fullHeight, shows or hides m_body, and
 * emits heightChanged only when the height actually changed. In resizeEvent the body gets the
 * expanded size rather than the current one, so collapsing hides it instead of shrinking it. Mouse
 * tracking lets the chevron turn red under the pointer with no button held.
 */
#include "widgets/CollapsibleSection.h"

#include "widgets/Dialog.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace cfr {

namespace {
QColor headerGradient() { return QColor(231, 216, 216); }
} // namespace

CollapsibleSection::CollapsibleSection(QWidget* parent) : QWidget(parent), m_body(new QWidget(this))
{
    setMouseTracking(true);
    m_body->setObjectName(QStringLiteral("body"));
    m_body->move(0, HeaderHeight);
}

void CollapsibleSection::setCaption(const QString& caption)
{
    m_caption = caption;
    update();
}

void CollapsibleSection::setFullHeight(int h)
{
    m_fullHeight = h;
    applyHeight();
}

void CollapsibleSection::setCollapsed(bool collapsed)
{
    // An unchanged state returns early, so no signal is emitted.
    if (m_collapsed == collapsed)
        return;
    m_collapsed = collapsed;
    applyHeight();
}

void CollapsibleSection::applyHeight()
{
    const int h = m_collapsed ? HeaderHeight : m_fullHeight;
    m_body->setVisible(!m_collapsed);
    if (h != height()) {
        resize(width(), h);
        emit heightChanged();
    }
}

void CollapsibleSection::resizeEvent(QResizeEvent*)
{
    // The body height comes from m_fullHeight, not height(), so collapsing does not shrink it; it
    // is clamped at 0 when the full height is below the header.
    m_body->resize(width(), std::max(0, m_fullHeight - HeaderHeight));
}

void CollapsibleSection::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect header(0, 0, width(), HeaderHeight);
    QLinearGradient g(header.topLeft(), header.bottomLeft());
    g.setColorAt(0, Qt::white);
    g.setColorAt(1, headerGradient());
    p.fillRect(header, g);
    p.setPen(headerGradient().darker(115));
    p.drawLine(header.bottomLeft(), header.bottomRight());

    p.setFont(look::pixelFont("Verdana", 15, true));
    p.setPen(look::grey());
    p.drawText(header.adjusted(8, 0, -30, 0), Qt::AlignVCenter | Qt::AlignLeft, m_caption);

    // Chevron at the right: pointing up while expanded (click to collapse), down while collapsed.
    QPen pen(m_hover ? QColor(Qt::red) : look::grey(), 2);
    p.setPen(pen);
    p.setRenderHint(QPainter::Antialiasing);
    const int cx = width() - 16, cy = HeaderHeight / 2;
    // d flips the vertical offsets. With cy 12, a collapsed section draws points at y 10, 15, 10
    // (a V pointing down); an expanded one at 14, 9, 14.
    const int d = m_collapsed ? 1 : -1;
    p.drawPolyline(QPolygon({QPoint(cx - 5, cy - 2 * d), QPoint(cx, cy + 3 * d), QPoint(cx + 5, cy - 2 * d)}));
}

void CollapsibleSection::mousePressEvent(QMouseEvent* e)
{
    // Only clicks above HeaderHeight toggle; clicks on the body area pass on unchanged.
    if (e->button() == Qt::LeftButton && e->position().y() < HeaderHeight)
        setCollapsed(!m_collapsed);
    QWidget::mousePressEvent(e);
}

void CollapsibleSection::mouseMoveEvent(QMouseEvent* e)
{
    // The hover zone is the header's rightmost 30 px, the strip that drawText leaves free for the
    // chevron.
    const bool hover = e->position().y() < HeaderHeight && e->position().x() >= width() - 30;
    // Repaints only when the hover state changes, not on every move.
    if (hover != m_hover) {
        m_hover = hover;
        update();
    }
    QWidget::mouseMoveEvent(e);
}

void CollapsibleSection::leaveEvent(QEvent* e)
{
    // The pointer leaving the widget never reaches mouseMoveEvent, so the highlight is cleared
    // here.
    if (m_hover) {
        m_hover = false;
        update();
    }
    QWidget::leaveEvent(e);
}

} // namespace cfr
