#pragma once
// The rule editor's third page: the exchange data as a strip with one bar per enabled rule,
// the downlink rules that write the same bytes, and the airtime of the timed uplinks at the
// project's data rate. It only shows: the tables, the rule file and the data check are not
// touched.
#include "rules/ExchangeMap.h"

#include <QWidget>

#include <optional>

class QLabel;
class QListWidget;
class QTableWidget;

namespace cfr {

class RuleTableModel;

// Text entries of the page (the rule editor's block).
namespace maptext {
enum : int {
    PageCaption = 1260,  // "Exchange Map"
    MapTitle,            // strip caption
    Uplink,              // legend and lane captions
    Downlink,
    Overlap,
    OverlapLine,         // %1, %2 rule numbers; %3, %4 first and last shared byte
    NoOverlap,
    AirtimeTitle,        // %1 band, %2 data rate
    ColRule,             // estimate table columns (Num. Byte and Time (s) come from the
    ColAirtime,          // uplink table's headers)
    ColPerHour,
    ColAirtimePerHour,
    Total,               // %1 seconds per hour, %2 seconds per day
    Duty,                // %1 used, %2 allowed (percent), %3 band
    NoDuty,              // %1 band
    Daily,               // %1 seconds per day, %2 budget
    OverLimit,           // appended to a figure over its limit
    NoDataRate,
    NoTimedUplink,
    MapHint,
    BarTip,              // %1 kind, %2 rule number, %3 bytes, %4 first byte
};
static_assert(BarTip == 1280, "the page's entries are 1260 to 1280 of the rule editor's block");
}

// The strip: byte 0 at the left, byte 1536 at the right; uplink bars in the upper lane,
// downlink bars in the lower one, each lane split into rows where bars overlap. A click on a
// bar reports its rule.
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

class ExchangeMapPage : public QWidget {
    Q_OBJECT
public:
    ExchangeMapPage(RuleTableModel* uplink, RuleTableModel* downlink, QWidget* parent = nullptr);

    // The band and data rate of the project's parameter file; readable false when there is no
    // usable file (the estimate then says it cannot be made).
    void setParameters(bool readable, const QString& band, const QString& dataRate);
    void Set_Lang();
    // Recomputes the map and the estimate from the tables now.
    void refresh();

    const QList<SpanOverlap>& overlaps() const { return m_overlaps; }
    const AirtimeEstimate& estimate() const { return m_estimate; }

    // Text colour and bar colour of whatever is over a limit or in conflict.
    static QColor warningColour();

    QLabel* L_Map_Title = nullptr;
    ExchangeMapStrip* P_Map = nullptr;
    QListWidget* LB_Map_Overlaps = nullptr;
    QLabel* L_Airtime_Title = nullptr;
    QTableWidget* ACG_Airtime = nullptr;
    QLabel* L_Airtime_Total = nullptr;
    QLabel* L_Airtime_Duty = nullptr;
    QLabel* L_Airtime_Daily = nullptr;

signals:
    // A bar was clicked: the editor selects that rule's row on its page.
    void ruleClicked(cfr::RuleKind kind, int gridRow);

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void tablesChanged();
    void showOverlaps();
    void showEstimate();
    void setWarning(QLabel* l, bool warn);
    void place();

    RuleTableModel* m_uplink;
    RuleTableModel* m_downlink;
    bool m_dirty = true;
    bool m_readable = false;
    QString m_band;
    QString m_dataRate;
    QList<SpanOverlap> m_overlaps;
    AirtimeEstimate m_estimate;
};

} // namespace cfr
