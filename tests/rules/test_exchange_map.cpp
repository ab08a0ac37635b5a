// The exchange map's byte ranges, the downlink overlap finder and the airtime estimate of the
// timed uplinks, without windows.
#include "rules/ExchangeMap.h"

#include <QTest>

#include <cmath>

using namespace cfr;

Q_DECLARE_METATYPE(QList<cfr::RuleSpan>)
Q_DECLARE_METATYPE(QList<cfr::SpanOverlap>)

namespace {

// Uplink row cells: Enable, StartByte, NumByte, OnChange, OnCMD, OnTimer, Time.
void setUplink(TextGrid& t, int row, const char* enable, const char* start, const char* num, const char* onTimer = "N",
               const char* time = "")
{
    const char* cells[] = {enable, start, num, "N", "N", onTimer, time};
    for (int c = 0; c < 7; ++c)
        t.at(row, c + 1) = QString::fromLatin1(cells[c]);
}

void setDownlink(TextGrid& t, int row, const char* enable, const char* start, const char* num)
{
    t.at(row, down::Enable) = QString::fromLatin1(enable);
    t.at(row, down::StartByte) = QString::fromLatin1(start);
    t.at(row, down::NumByte) = QString::fromLatin1(num);
}

RuleSpan dspan(int gridRow, int start, int length)
{
    return {RuleKind::Downlink, gridRow, start, length};
}

const QString EU868 = QStringLiteral("EU868");
const QString SF12 = QStringLiteral("0 -\tLoRa: SF12/125kHz 250 [bit/s]");

} // namespace

class TestExchangeMap : public QObject {
    Q_OBJECT
private slots:
    void spansTakeEnabledReadableRules();
    void overlaps_data();
    void overlaps();
    void stackKeepsOverlappingSpansApart_data();
    void stackKeepsOverlappingSpansApart();
    void estimateCountsTimedUplinks();
    void estimateLimits_data();
    void estimateLimits();
};

void TestExchangeMap::spansTakeEnabledReadableRules()
{
    TextGrid t = makeRuleTable(RuleKind::Downlink);
    setDownlink(t, 1, "Y", "0", "10");
    setDownlink(t, 2, "N", "20", "4");      // disabled
    setDownlink(t, 3, " Y ", "1536", "2");  // enabled after trimming; last start byte
    setDownlink(t, 4, "Y", "1537", "1");    // start out of range
    setDownlink(t, 5, "Y", "abc", "1");     // start not a number
    setDownlink(t, 6, "Y", "40", "-1");     // negative count
    setDownlink(t, 7, "y", "50", "1");      // "y" is not enabled
    setDownlink(t, 8, "Y", "60", "0");      // writes nothing, still shown
    setDownlink(t, 9, "Y", " ", "5");       // blank start: the table ends here
    setDownlink(t, 10, "Y", "70", "5");
    const QList<RuleSpan> expected = {dspan(1, 0, 10), dspan(3, 1536, 2), dspan(8, 60, 0)};
    QCOMPARE(ruleSpans(t), expected);

    TextGrid u = makeRuleTable(RuleKind::Uplink);
    setUplink(u, 1, "Y", "5", "3");
    const QList<RuleSpan> up = ruleSpans(u);
    QCOMPARE(up.size(), 1);
    QCOMPARE(up[0].kind, RuleKind::Uplink);
    QCOMPARE(up[0].rule(), 0);
    QCOMPARE(up[0].last(), 7);
}

void TestExchangeMap::overlaps_data()
{
    QTest::addColumn<QList<RuleSpan>>("spans");
    QTest::addColumn<QList<SpanOverlap>>("expected");
    // Rule numbers are grid row - 1.
    QTest::newRow("adjacent ranges") << QList<RuleSpan>{dspan(1, 0, 10), dspan(2, 10, 10)} << QList<SpanOverlap>{};
    QTest::newRow("one shared byte") << QList<RuleSpan>{dspan(1, 0, 10), dspan(2, 9, 4)} << QList<SpanOverlap>{{0, 1, 9, 9}};
    QTest::newRow("contained") << QList<RuleSpan>{dspan(1, 0, 100), dspan(4, 20, 4)} << QList<SpanOverlap>{{0, 3, 20, 23}};
    QTest::newRow("later rule first in the data")
        << QList<RuleSpan>{dspan(1, 30, 10), dspan(2, 25, 10)} << QList<SpanOverlap>{{0, 1, 30, 34}};
    QTest::newRow("identical") << QList<RuleSpan>{dspan(2, 7, 3), dspan(3, 7, 3)} << QList<SpanOverlap>{{1, 2, 7, 9}};
    QTest::newRow("zero length inside another")
        << QList<RuleSpan>{dspan(1, 0, 10), dspan(2, 5, 0)} << QList<SpanOverlap>{};
    QTest::newRow("three rules, every pair")
        << QList<RuleSpan>{dspan(1, 0, 10), dspan(2, 5, 10), dspan(3, 8, 1)}
        << QList<SpanOverlap>{{0, 1, 5, 9}, {0, 2, 8, 8}, {1, 2, 8, 8}};
    QTest::newRow("past the last start byte")
        << QList<RuleSpan>{dspan(1, 1536, 20), dspan(2, 1550, 2)} << QList<SpanOverlap>{{0, 1, 1550, 1551}};
    QTest::newRow("huge count stays in range")
        << QList<RuleSpan>{dspan(1, 1000, 2147483647), dspan(2, 0, 1001)} << QList<SpanOverlap>{{0, 1, 1000, 1000}};
}

void TestExchangeMap::overlaps()
{
    QFETCH(QList<RuleSpan>, spans);
    QFETCH(QList<SpanOverlap>, expected);
    QCOMPARE(findOverlaps(spans), expected);
}

void TestExchangeMap::stackKeepsOverlappingSpansApart_data()
{
    QTest::addColumn<QList<RuleSpan>>("spans");
    QTest::addColumn<QList<int>>("rows"); // row of each span, in list order
    QTest::addColumn<int>("rowCount");
    QTest::newRow("none") << QList<RuleSpan>{} << QList<int>{} << 1;
    QTest::newRow("adjacent share a row") << QList<RuleSpan>{dspan(1, 0, 10), dspan(2, 10, 5)} << QList<int>{0, 0} << 1;
    QTest::newRow("one shared byte") << QList<RuleSpan>{dspan(1, 0, 10), dspan(2, 9, 5)} << QList<int>{0, 1} << 2;
    // Placed in start-byte order, not list order: the later rule that starts first takes row 0.
    QTest::newRow("start order")
        << QList<RuleSpan>{dspan(1, 50, 10), dspan(2, 0, 100), dspan(3, 60, 5)} << QList<int>{1, 0, 1} << 2;
    QTest::newRow("equal starts keep list order")
        << QList<RuleSpan>{dspan(1, 7, 3), dspan(2, 7, 3), dspan(3, 7, 3)} << QList<int>{0, 1, 2} << 3;
    // A freed row is reused: the third span fits after the first.
    QTest::newRow("lowest free row")
        << QList<RuleSpan>{dspan(1, 0, 5), dspan(2, 3, 20), dspan(3, 5, 2)} << QList<int>{0, 1, 0} << 2;
    // A span of length 0 still takes its start byte.
    QTest::newRow("zero length takes a byte")
        << QList<RuleSpan>{dspan(1, 4, 0), dspan(2, 4, 2), dspan(3, 5, 0)} << QList<int>{0, 1, 0} << 2;
    QTest::newRow("huge count stays in range")
        << QList<RuleSpan>{dspan(1, 1000, 2147483647), dspan(2, 1536, 1)} << QList<int>{0, 1} << 2;
}

void TestExchangeMap::stackKeepsOverlappingSpansApart()
{
    QFETCH(QList<RuleSpan>, spans);
    QFETCH(QList<int>, rows);
    QFETCH(int, rowCount);
    const SpanRows got = stackSpans(spans);
    QCOMPARE(got.rows, rows);
    QCOMPARE(got.rowCount, rowCount);
}

void TestExchangeMap::estimateCountsTimedUplinks()
{
    TextGrid u = makeRuleTable(RuleKind::Uplink);
    setUplink(u, 1, "Y", "0", "10", "Y", "30");
    setUplink(u, 2, "N", "0", "10", "Y", "30");     // disabled
    setUplink(u, 3, "Y", "0", "10", "N", "30");     // not on a timer
    setUplink(u, 4, "Y", "0", "10", "Y", "29");     // time out of range
    setUplink(u, 5, "Y", "0", "x", "Y", "60");      // count not a number
    setUplink(u, 6, "Y", "100", "0", " Y ", "3600"); // an empty uplink still goes on air
    setUplink(u, 7, "Y", "0", "2147483647", "Y", "86400"); // absurd count while editing
    const AirtimeEstimate e = estimateAirtime(u, EU868, SF12);
    QVERIFY(e.known);
    QCOMPARE(e.uplinks.size(), 3);
    // The absurd count gives a huge but finite figure: (2147483660 bytes x 8 bits) / (4 x 10)
    // blocks of 5 symbols, well over a year on air.
    QVERIFY(std::isfinite(e.uplinks[2].airtimeMs));
    QVERIFY(e.uplinks[2].airtimeMs > 365.0 * 24 * 3600 * 1000);
    u.at(7, up::Enable) = QStringLiteral("N");
    const AirtimeEstimate reasonable = estimateAirtime(u, EU868, SF12);
    QCOMPARE(reasonable.uplinks.size(), 2);
    QCOMPARE(reasonable.uplinks[0].rule(), 0);
    QCOMPARE(reasonable.uplinks[1].rule(), 5);
    // 10 + 13 bytes at SF12/125 with LDRO: 33 payload symbols + 12.25 preamble = 1482.752 ms.
    QCOMPARE(reasonable.uplinks[0].airtimeMs, 1482.752);
    QCOMPARE(reasonable.uplinks[0].perHour, 120.0);
    // 13 bytes: 8 + ceil((104 - 48 + 44) / 40) x 5 = 23 symbols; (12.25 + 23) x 32.768 ms.
    QCOMPARE(reasonable.uplinks[1].airtimeMs, 1155.072);
    QCOMPARE(reasonable.uplinks[1].perHour, 1.0);
    const double perHour = 1.482752 * 120 + 1.155072;
    QVERIFY(qFuzzyCompare(reasonable.perHourS, perHour));
    QVERIFY(qFuzzyCompare(reasonable.perDayS, perHour * 24));
    QVERIFY(qFuzzyCompare(reasonable.dutyUsed, perHour / 3600));

    const AirtimeEstimate unknown = estimateAirtime(u, EU868, QStringLiteral("no such rate"));
    QVERIFY(!unknown.known);
    QVERIFY(unknown.uplinks.isEmpty());
    QVERIFY(!unknown.overDutyCycle() && !unknown.overDailyBudget());
}

void TestExchangeMap::estimateLimits_data()
{
    QTest::addColumn<QString>("band");
    QTest::addColumn<QString>("dataRate");
    QTest::addColumn<QString>("time");
    QTest::addColumn<bool>("overDuty");
    QTest::addColumn<bool>("overDaily");
    // 10 bytes each time.
    QTest::newRow("EU868 SF12 every 30 s") << EU868 << SF12 << QStringLiteral("30") << true << true;
    // SF7/125, 23 bytes: 61.696 ms, 60 per hour: 3.7 s per hour (0.1 %), 88.8 s per day.
    QTest::newRow("EU868 SF7 every 60 s")
        << EU868 << QStringLiteral("5 -\tLoRa: SF7/125kHz 5470 [bit/s]") << QStringLiteral("60") << false << true;
    // 1.483 s twelve times a day: 17.8 s.
    QTest::newRow("EU868 SF12 every 2 h") << EU868 << SF12 << QStringLiteral("7200") << false << false;
    // No duty-cycle limit applies in US915; the daily budget still does.
    QTest::newRow("US915 SF10 every 30 s")
        << QStringLiteral("US915") << QStringLiteral("0  -\tLoRa: SF10/125kHz 980 [bit/s]") << QStringLiteral("30") << false << true;
    QTest::newRow("IN865 SF12 every 30 s")
        << QStringLiteral("IN865") << QStringLiteral("0 - LoRa: SF12/125kHz 250 [bit/s]") << QStringLiteral("30") << true << true;
}

void TestExchangeMap::estimateLimits()
{
    QFETCH(QString, band);
    QFETCH(QString, dataRate);
    QFETCH(QString, time);
    QFETCH(bool, overDuty);
    QFETCH(bool, overDaily);
    TextGrid u = makeRuleTable(RuleKind::Uplink);
    setUplink(u, 1, "Y", "0", "10", "Y", time.toLatin1().constData());
    const AirtimeEstimate e = estimateAirtime(u, band, dataRate);
    QCOMPARE(e.uplinks.size(), 1);
    QCOMPARE(e.overDutyCycle(), overDuty);
    QCOMPARE(e.overDailyBudget(), overDaily);
}

QTEST_MAIN(TestExchangeMap)
#include "test_exchange_map.moc"
