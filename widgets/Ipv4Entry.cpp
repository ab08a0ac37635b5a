/*
 * Builds four line edits and three dot labels, and lays them out from the box width, the step and
 * the dot offset. Each layout setter stores its value and calls placeBoxes(), which also runs on
 * resize and font change, so the geometry always follows the current fields. The event filter on
 * each box turns a typed "." into a move of the focus. text() and setText() join and split on
 * dots.
 */
#include "widgets/Ipv4Entry.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace cfr {

Ipv4Entry::Ipv4Entry(QWidget* parent) : QWidget(parent)
{
    // Boxes first, so that the focus chain runs through them in order.
    for (QLineEdit*& b : m_boxes) {
        b = new QLineEdit(this);
        // The filter lets eventFilter() see each key press before the box handles it.
        b->installEventFilter(this);
    }
    for (QLabel*& d : m_dots) {
        d = new QLabel(QStringLiteral("."), this);
        d->setObjectName(QStringLiteral("L_Dot"));
        d->setTextFormat(Qt::PlainText);
    }
    placeBoxes();
}

void Ipv4Entry::setBoxPrefix(const QString& prefix)
{
    m_prefix = prefix;
    // Prefix "E_IP" gives E_IP1 to E_IP4; the boxes have no object name until this is called.
    for (int i = 0; i < 4; ++i)
        m_boxes[i]->setObjectName(prefix + QString::number(i + 1));
}

void Ipv4Entry::setBoxWidth(int w)
{
    m_boxWidth = w;
    placeBoxes();
}

void Ipv4Entry::setBoxStep(int step)
{
    m_boxStep = step;
    placeBoxes();
}

void Ipv4Entry::setDotPos(const QPoint& p)
{
    m_dotPos = p;
    placeBoxes();
}

void Ipv4Entry::setBoldDots(bool bold)
{
    m_boldDots = bold;
    // A font that sets only the weight: family and size still follow the window.
    QFont f;
    f.setBold(true);
    for (QLabel* d : m_dots)
        d->setFont(bold ? f : QFont());
    placeBoxes();
}

Qt::Alignment Ipv4Entry::alignment() const
{
    // The first box stands for all four, since setAlignment() gives every box the same value.
    return m_boxes[0]->alignment();
}

void Ipv4Entry::setAlignment(Qt::Alignment a)
{
    for (QLineEdit* b : m_boxes)
        b->setAlignment(a);
}

QString Ipv4Entry::text() const
{
    return texts().join(QLatin1Char('.'));
}

void Ipv4Entry::setText(const QString& text)
{
    // "10.0.0" fills three boxes and leaves the fourth empty through value(); any parts beyond the
    // fourth are ignored.
    setTexts(text.split(QLatin1Char('.')));
}

QStringList Ipv4Entry::texts() const
{
    return {m_boxes[0]->text(), m_boxes[1]->text(), m_boxes[2]->text(), m_boxes[3]->text()};
}

void Ipv4Entry::setTexts(const QStringList& texts)
{
    for (int i = 0; i < 4; ++i)
        m_boxes[i]->setText(texts.value(i));
}

void Ipv4Entry::resizeEvent(QResizeEvent*)
{
    placeBoxes();
}

void Ipv4Entry::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::FontChange)
        placeBoxes(); // the dots fit their text again
}

void Ipv4Entry::placeBoxes()
{
    for (int i = 0; i < 4; ++i)
        m_boxes[i]->setGeometry(i * m_boxStep, 0, m_boxWidth, height());
    for (int i = 0; i < 3; ++i) {
        m_dots[i]->move(i * m_boxStep + m_dotPos.x(), m_dotPos.y());
        m_dots[i]->adjustSize();
    }
}

bool Ipv4Entry::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->text() != QLatin1String("."))
        return QWidget::eventFilter(watched, event);
    const auto at = std::find(std::begin(m_boxes), std::end(m_boxes), watched);
    if (at == std::end(m_boxes))
        return QWidget::eventFilter(watched, event);
    const int i = int(at - std::begin(m_boxes));
    // A box before the fourth passes the focus to its right-hand neighbour; the fourth passes it
    // to the chained entry's first box, if any.
    QLineEdit* target = i < 3 ? m_boxes[i + 1] : m_next ? m_next->box(0) : nullptr;
    if (target && target->isEnabled() && target->isVisible() && target->focusPolicy() != Qt::NoFocus)
        target->setFocus(Qt::TabFocusReason); // selects the box's text, so typing replaces it
    // The "." is swallowed even when no target can take the focus.
    return true; // the "." never reaches a box
}

} // namespace cfr
