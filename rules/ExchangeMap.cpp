/*
 * Turns the two rule tables into what the exchange map and the airtime estimate show. ruleSpans
 * reads each enabled rule's byte range, and findOverlaps and stackSpans work only on those spans:
 * the first pairs spans that share bytes, the second gives each span a drawing row.
 * estimateAirtime reads the timed uplinks of the uplink table on its own. airtimeTexts words that
 * result, so the page and the report build their texts through the same function. Nothing here
 * keeps state between calls.
 */
#include "rules/ExchangeMap.h"

#include "params/Airtime.h"
#include "rules/RuleTexts.h"
#include "text/TextTable.h"

#include <algorithm>

namespace cfr {

namespace {

// The Enable value sits in column 1, and only an exact "Y" after trimming counts, so "y" or "Yes"
// leaves a rule disabled.
bool enabled(const TextGrid& t, int row)
{
    return t.at(row, 1).trimmed() == QLatin1String("Y");
}

} // namespace

QList<RuleSpan> ruleSpans(const TextGrid& table)
{
    QList<RuleSpan> spans;
    // The table's kind is read from its width: a grid with up::Count columns is taken as the
    // uplink table, and any other width as the downlink table.
    const RuleKind kind = table.cols == up::Count ? RuleKind::Uplink : RuleKind::Downlink;
    const int n = ruleCount(table);
    // Grid rows run from 1 to ruleCount, so each span's rule() is gridRow - 1, starting at 0.
    for (int r = 1; r <= n; ++r) {
        if (!enabled(table, r))
            continue;
        const int start = ruleInt(table.at(r, up::StartByte));
        const int length = ruleInt(table.at(r, up::NumByte));
        if (start < 0 || start > MaxStartByte || length < 0)
            continue;
        spans.append({kind, r, start, length});
    }
    return spans;
}

QList<SpanOverlap> findOverlaps(const QList<RuleSpan>& spans)
{
    QList<SpanOverlap> out;
    for (qsizetype i = 0; i < spans.size(); ++i) {
        const RuleSpan& a = spans[i];
        // A zero-length span writes nothing, and skipping it here keeps it out of every pair.
        if (a.length <= 0)
            continue;
        for (qsizetype j = i + 1; j < spans.size(); ++j) {
            const RuleSpan& b = spans[j];
            if (b.length <= 0)
                continue;
            // Lengths may reach past int range only through absurd texts; compare in 64 bits.
            const qint64 first = std::max<qint64>(a.start, b.start);
            // The overlap runs from the larger start to the smaller last byte. Bytes 10..13 and
            // 12..16 give 12..13. Bytes 10..11 and 12..14 give first 12 > last 11, so there is no
            // pair.
            const qint64 last = std::min<qint64>(qint64(a.start) + a.length - 1, qint64(b.start) + b.length - 1);
            if (first <= last)
                out.append({a.rule(), b.rule(), int(first), int(last)});
        }
    }
    return out;
}

SpanRows stackSpans(const QList<RuleSpan>& spans)
{
    QList<qsizetype> order(spans.size());
    for (qsizetype i = 0; i < order.size(); ++i)
        order[i] = i;
    // The indices are sorted rather than the spans, so rows[i] still matches spans[i], and the
    // stable sort keeps list order among equal starts.
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return spans[a].start < spans[b].start; });
    SpanRows out;
    out.rows.resize(spans.size());
    QList<qint64> rowEnd; // last byte taken in each row
    for (qsizetype i : order) {
        const RuleSpan& s = spans[i];
        const qint64 last = qint64(s.start) + std::max(s.length, 1) - 1;
        int row = 0;
        // A row is free once its last byte lies before this start. For example, 0..3 goes to row
        // 0; 2..5 finds row 0 taken up to 3 and opens row 1; 4..4 then fits row 0 again, giving
        // two rows.
        while (row < rowEnd.size() && rowEnd[row] >= s.start)
            ++row;
        if (row == rowEnd.size())
            rowEnd.append(last);
        else
            rowEnd[row] = last;
        out.rows[i] = row;
    }
    // An empty span list still reports one row.
    out.rowCount = std::max<int>(1, int(rowEnd.size()));
    return out;
}

bool AirtimeEstimate::overDailyBudget() const
{
    return perDayS > lora::DailyAirtimeBudgetS;
}

AirtimeEstimate estimateAirtime(const TextGrid& uplink, const QString& band, const QString& dataRate)
{
    AirtimeEstimate e;
    const std::optional<lora::Modulation> mod = lora::modulationOf(dataRate);
    // The duty limit is filled in even when the data rate names no modulation, but then no uplink
    // is counted.
    e.known = mod.has_value();
    e.dutyLimit = lora::dutyCycleLimit(band);
    if (!mod)
        return e;
    const int n = ruleCount(uplink);
    for (int r = 1; r <= n; ++r) {
        if (!enabled(uplink, r) || uplink.at(r, up::OnTimer).trimmed() != QLatin1String("Y"))
            continue;
        const int bytes = ruleInt(uplink.at(r, up::NumByte));
        const int seconds = ruleInt(uplink.at(r, up::Time));
        // Rules outside the Time bounds are left out rather than clamped, and the lower bound
        // keeps 3600 / seconds away from a zero divisor.
        if (bytes < 0 || seconds < MinTimerSeconds || seconds > MaxTimerSeconds)
            continue;
        TimedUplink u;
        u.gridRow = r;
        u.bytes = bytes;
        u.seconds = seconds;
        // Each uplink's airtime covers its payload plus the fixed LoRaWAN frame overhead, summed
        // in qint64.
        u.airtimeMs = lora::timeOnAirMs(*mod, qint64(bytes) + lora::LoRaWANFrameOverhead);
        u.perHour = 3600.0 / seconds;
        // For example, an uplink every 600 s sends 6 times an hour; at 100 ms each that is 0.6 s
        // per hour, 14.4 s per day, and a duty used of 0.6 / 3600, about 0.017 %.
        u.airtimePerHourS = u.airtimeMs / 1000.0 * u.perHour;
        e.perHourS += u.airtimePerHourS;
        e.uplinks.append(u);
    }
    e.perDayS = e.perHourS * 24;
    e.dutyUsed = e.perHourS / 3600.0;
    return e;
}

AirtimeTexts airtimeTexts(const AirtimeEstimate& e, const QString& band, const QString& dataRate)
{
    const auto number = [](double v, int decimals) { return QString::number(v, 'f', decimals); };
    AirtimeTexts t;
    // The columns are filled before the known check, so a default estimate still yields the header
    // labels.
    t.columns = {Txt(maptext::ColRule),    Txt(ruletext::UplinkNumByte), Txt(ruletext::UplinkTime),
                 Txt(maptext::ColAirtime), Txt(maptext::ColPerHour),     Txt(maptext::ColAirtimePerHour)};
    if (!e.known) {
        t.title = Txt(maptext::NoDataRate);
        return t;
    }
    t.title = Txt(maptext::AirtimeTitle).arg(band, dataRate.simplified());
    for (const TimedUplink& u : e.uplinks)
        t.rows.append({QString::number(u.rule()), QString::number(u.bytes), QString::number(u.seconds),
                       number(u.airtimeMs, 1), number(u.perHour, 2), number(u.airtimePerHourS, 2)});
    t.total = e.uplinks.isEmpty() ? Txt(maptext::NoTimedUplink)
                                  : Txt(maptext::Total).arg(number(e.perHourS, 2), number(e.perDayS, 1));
    // A band without a duty limit gets its own line instead of a comparison.
    if (e.dutyLimit > 0) {
        t.dutyOver = e.overDutyCycle();
        // Duty used is shown as a percentage with three decimals and the limit with none, so a
        // limit of 0.01 reads 1.
        t.duty = Txt(maptext::Duty).arg(number(e.dutyUsed * 100, 3), number(e.dutyLimit * 100, 0), band);
        if (t.dutyOver)
            t.duty += Txt(maptext::OverLimit);
    } else {
        t.duty = Txt(maptext::NoDuty).arg(band);
    }
    t.dailyOver = e.overDailyBudget();
    t.daily = Txt(maptext::Daily).arg(number(e.perDayS, 1), number(lora::DailyAirtimeBudgetS, 0));
    if (t.dailyOver)
        t.daily += Txt(maptext::OverLimit);
    return t;
}

} // namespace cfr
