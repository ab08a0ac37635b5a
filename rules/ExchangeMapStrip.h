#pragma once
// The exchange map's strip: the exchange data drawn from byte 0 at the left to byte 1536 at the
// right, uplink bars in the upper lane and downlink bars in the lower one, each lane split into
// rows where bars overlap. A click on a bar reports its rule; the tool tip names it.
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
    struct Bar {
        RuleSpan span;
        bool warn = false;
        int lane = 0; // row inside its kind's lane
        QRect rect;
    };
    void layoutBars();
    QRect laneRect(RuleKind kind) const;
    int plotLeft() const;
    int plotRight() const;
    int xOf(int byte) const;

    QList<Bar> m_bars;
    int m_lanes[2] = {1, 1}; // rows needed by the uplink and the downlink bars
};

} // namespace cfr
