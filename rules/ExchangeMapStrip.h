#pragma once
// The exchange map's strip: the exchange map picture (report/ExchangeMapPicture, which the
// commissioning report draws too) on screen. A click on a bar reports its rule; the tool tip
// names it.
#include "report/ExchangeMapPicture.h"
#include "rules/ExchangeMap.h"

#include <QWidget>

#include <optional>

namespace cfr {

class ExchangeMapStrip : public QWidget {
    Q_OBJECT
public:
    explicit ExchangeMapStrip(QWidget* parent = nullptr);

    // The bars to draw; downlink rows in warnRows are drawn in the warning colour.
    void setSpans(const QList<RuleSpan>& uplink, const QList<RuleSpan>& downlink, const QList<int>& warnRows);
    // The bar drawn for a rule, in widget coordinates; empty when the rule has none.
    QRect barRect(RuleKind kind, int gridRow) const;
    // The rule whose bar lies under a point.
    std::optional<RuleSpan> spanAt(const QPoint& p) const;
    // Whether the bar of a rule is drawn in the warning colour.
    bool isWarned(RuleKind kind, int gridRow) const;
    QSize sizeHint() const override;

    // Colour of the bars in conflict (and of the page's figures over a limit).
    static QColor warningColour();

signals:
    void spanClicked(cfr::RuleKind kind, int gridRow);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    ExchangeMapPicture m_picture;
};

} // namespace cfr
