#pragma once
// The rule editor's third page: the exchange data as a strip with one bar per enabled rule,
// the downlink rules that write the same bytes, the rules below a blank Start Byte row that
// saving would drop (listed in the warning colour), and the airtime of the timed uplinks at the
// project's data rate. It only shows: the tables, the rule file and the data check are not
// touched.
#include "rules/ExchangeMap.h"
#include "rules/ExchangeMapStrip.h"
#include "rules/RuleTexts.h" // the page's entries (maptext)

#include <QWidget>

class QLabel;
class QListWidget;
class QTableWidget;

namespace cfr {

class RuleTableModel;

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
