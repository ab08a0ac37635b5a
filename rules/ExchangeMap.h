#pragma once
// What the rule editor's exchange map and airtime estimate show, computed from the two rule
// tables without a window: each enabled rule's byte range in the exchange data, the downlink
// rules that write the same bytes, and the airtime of the timed uplinks. Nothing here changes
// the tables, the rule file or its check.
#include "rules/RuleTables.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace cfr {

// The byte range of one enabled rule: bytes start .. start + length - 1 of the exchange data.
struct RuleSpan {
    RuleKind kind = RuleKind::Uplink;
    int gridRow = 0; // table row; the rule number shown in column 0 is gridRow - 1
    int start = 0;
    int length = 0;
    int rule() const { return gridRow - 1; }
    int last() const { return start + length - 1; }
    bool operator==(const RuleSpan&) const = default;
};

// The spans of a table's enabled rules (Enable "Y" after trimming), in row order, among the
// rules up to the first blank Start Byte. A rule whose Start Byte is not an integer in 0 to
// 1536, or whose Num. Byte is not an integer of 0 or more, has no span.
QList<RuleSpan> ruleSpans(const TextGrid& table);

// Two downlink rules that write the same bytes: rule numbers as shown (ruleA < ruleB in table
// order) and the shared bytes first .. last.
struct SpanOverlap {
    int ruleA = 0;
    int ruleB = 0;
    int first = 0;
    int last = 0;
    bool operator==(const SpanOverlap&) const = default;
};

// Every pair of spans that share at least one byte, ordered by the first rule, then the second.
// Spans of length 0 write nothing and overlap nothing.
QList<SpanOverlap> findOverlaps(const QList<RuleSpan>& spans);

// Rows that keep overlapping spans apart when they are drawn side by side: taken in start-byte
// order (ties in list order), each span goes into the lowest row whose spans all end before it
// starts; a span of length 0 takes its start byte. rows[i] is the row of spans[i]; rowCount is
// the number of rows used, at least 1.
struct SpanRows {
    QList<int> rows;
    int rowCount = 1;
};
SpanRows stackSpans(const QList<RuleSpan>& spans);

// Airtime of one enabled uplink rule with On Timer.
struct TimedUplink {
    int gridRow = 0;
    int bytes = 0;          // Num. Byte
    int seconds = 0;        // Time (s)
    double airtimeMs = 0;   // one uplink: bytes + LoRaWAN framing
    double perHour = 0;     // uplinks per hour
    double airtimePerHourS = 0;
    int rule() const { return gridRow - 1; }
};

struct AirtimeEstimate {
    bool known = false;       // the data rate names a modulation
    QList<TimedUplink> uplinks;
    double perHourS = 0;      // all timed uplinks together
    double perDayS = 0;
    double dutyLimit = 0;     // fraction; 0 when the band has none
    double dutyUsed = 0;      // fraction of each hour on air
    bool overDutyCycle() const { return dutyLimit > 0 && dutyUsed > dutyLimit; }
    bool overDailyBudget() const;
};

// The estimate for the enabled uplink rules with On Timer "Y" (after trimming) whose Num. Byte
// is an integer of 0 or more and whose Time lies in 30 to 86400, at the band and data rate
// given as the parameter file stores them.
AirtimeEstimate estimateAirtime(const TextGrid& uplink, const QString& band, const QString& dataRate);

// The estimate in words, as the exchange map page and the commissioning report show it: the
// title, the table (six columns, one row per timed uplink) and the three verdict lines, each
// with whether it is over its limit. Without a known data rate only the title is set.
struct AirtimeTexts {
    QString title;
    QStringList columns;
    QList<QStringList> rows;
    QString total; // all timed uplinks together, or that none sends on a timer
    QString duty;
    bool dutyOver = false;
    QString daily;
    bool dailyOver = false;
};
AirtimeTexts airtimeTexts(const AirtimeEstimate& e, const QString& band, const QString& dataRate);

} // namespace cfr
