// Time on air of the data rates the LoRaWAN section offers, checked against published figures.
#include "params/Airtime.h"
#include "params/LoRaBands.h"

#include <QTest>

using namespace cfr::lora;

class TestAirtime : public QObject {
    Q_OBJECT
private slots:
    void timeOnAir_data();
    void timeOnAir();
    void modulation_data();
    void modulation();
    void everyOfferedDataRateHasAModulation();
    void dutyCycleLimits();
};

void TestAirtime::timeOnAir_data()
{
    QTest::addColumn<QString>("dataRate");
    QTest::addColumn<int>("phyPayload");
    QTest::addColumn<double>("expectedMs");
    QTest::addColumn<double>("tolerance"); // the rounding of the published figure

    // rfwireless-world.com, "LoRaWAN Airtime calculator", example 1: SF7, BW 125 kHz, CR 4/5,
    // 8 preamble symbols, 10 bytes, explicit header, no low data rate optimisation: 41.216 ms.
    QTest::newRow("SF7/125, 10 B (rfwireless-world)")
        << QStringLiteral("5 -\tLoRa: SF7/125kHz 5470 [bit/s]") << 10 << 41.216 << 0.0005;
    // Same page, example 2: SF11, BW 125 kHz, 10 bytes, low data rate optimisation on: 577.536 ms.
    QTest::newRow("SF11/125, 10 B, LDRO (rfwireless-world)")
        << QStringLiteral("1 -\tLoRa: SF11/125kHz 440 [bit/s]") << 10 << 577.536 << 0.0005;
    // Spreadsheet "Formulas taken from AN1200.13" (docs.google.com/spreadsheets/d/1voGAtQAjC1q...):
    // 13 bytes, SF9, explicit header, no LDRO, 4/5, 8 symbols, 125 kHz: Tpacket 164.864 ms.
    QTest::newRow("SF9/125, 13 B (AN1200.13 sheet)")
        << QStringLiteral("3 -\tLoRa: SF9/125kHz 1760 [bit/s]") << 13 << 164.864 << 0.0005;
    // embedwise.pages.dev "LoRa Time on Air Calculator", reference table for a 12-byte payload,
    // CR 4/5, explicit header, CRC, 8 preamble symbols, LDRO for SF11/SF12 at 125 kHz only:
    // SF12/125 1.155 s, SF8/125 82.4 ms, SF7/250 20.6 ms, SF12/500 247.8 ms.
    QTest::newRow("SF12/125, 12 B, LDRO (embedwise)")
        << QStringLiteral("0 -\tLoRa: SF12/125kHz 250 [bit/s]") << 12 << 1155.0 << 0.5;
    QTest::newRow("SF8/125, 12 B (embedwise)") << QStringLiteral("2  -\tLoRa: SF8/125kHz 3125 [bit/s]") << 12 << 82.4 << 0.05;
    QTest::newRow("SF7/250, 12 B (embedwise)") << QStringLiteral("6\t- LoRa: SF7/250kHz 11000 [bit/s]") << 12 << 20.6 << 0.05;
    QTest::newRow("SF12/500, 12 B, no LDRO (embedwise)")
        << QStringLiteral("8  - LoRa: SF12/500kHz 980 [bit/s]") << 12 << 247.8 << 0.05;
    // d-central.tech "LoRa Airtime & Duty-Cycle Calculator" reference check: SF11, 250 kHz, 4/5,
    // 16 bytes, 23 payload symbols, 354.304 ms, but with 16 preamble symbols; with our 8 the
    // preamble is 8 symbols (8 x 8.192 ms) shorter: 354.304 - 65.536 = 288.768 ms.
    QTest::newRow("SF11/250-shaped, 16 B (d-central, 8 fewer preamble symbols)")
        << QStringLiteral("LoRa: SF11/250kHz") << 16 << 288.768 << 0.0005;
    // Worked by hand from the formula: an empty frame at SF12/125 has a negative numerator, so
    // only the 8 base payload symbols: (12.25 + 8) x 32.768 ms = 663.552 ms.
    QTest::newRow("SF12/125, 0 B (by hand)") << QStringLiteral("0 -\tLoRa: SF12/125kHz 250 [bit/s]") << 0 << 663.552 << 0.0005;
    // FSK 50 kbit/s by hand: (5 + 3 + 1 + 23 + 2) bytes x 8 bits / 50000 bit/s = 5.44 ms.
    QTest::newRow("FSK 50 kbit/s, 23 B (by hand)") << QStringLiteral("7 - FSK: 50kbps 50000 [bit/s]") << 23 << 5.44 << 0.0005;
}

void TestAirtime::timeOnAir()
{
    QFETCH(QString, dataRate);
    QFETCH(int, phyPayload);
    QFETCH(double, expectedMs);
    QFETCH(double, tolerance);
    const std::optional<Modulation> m = modulationOf(dataRate);
    QVERIFY(m);
    const double got = timeOnAirMs(*m, phyPayload);
    QVERIFY2(std::abs(got - expectedMs) <= tolerance, qPrintable(QString::number(got, 'f', 4)));
}

void TestAirtime::modulation_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("fsk");
    QTest::addColumn<int>("sf");
    QTest::addColumn<int>("bandwidth");
    QTest::addColumn<int>("bitRate");
    QTest::newRow("AS923 TAB form") << QStringLiteral("0\t- LoRa: SF12/125kHz 250 [bit/s]") << true << false << 12 << 125000 << 0;
    QTest::newRow("AU915 two-digit number") << QStringLiteral("13 - LoRa: SF7/500kHz 21900 [bit/s]") << true << false << 7 << 500000 << 0;
    QTest::newRow("IN865 FSK with TAB") << QStringLiteral("7 -\tFSK: 50kbps 50000 [bit/s]") << true << true << 0 << 0 << 50000;
    QTest::newRow("empty") << QString() << false << false << 0 << 0 << 0;
    QTest::newRow("no modulation") << QStringLiteral("6 - 11000 [bit/s]") << false << false << 0 << 0 << 0;
    QTest::newRow("spreading factor out of range") << QStringLiteral("LoRa: SF13/125kHz") << false << false << 0 << 0 << 0;
}

void TestAirtime::modulation()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    const std::optional<Modulation> m = modulationOf(text);
    QCOMPARE(m.has_value(), valid);
    if (!valid)
        return;
    QFETCH(bool, fsk);
    QFETCH(int, sf);
    QFETCH(int, bandwidth);
    QFETCH(int, bitRate);
    QCOMPARE(m->fsk, fsk);
    QCOMPARE(m->spreadingFactor, sf);
    QCOMPARE(m->bandwidthHz, bandwidth);
    QCOMPARE(m->bitRate, bitRate);
}

void TestAirtime::everyOfferedDataRateHasAModulation()
{
    for (const Band& b : bands())
        for (const DataRate& d : b.dataRates) {
            const QString text = QString::fromLatin1(d.text);
            const std::optional<Modulation> m = modulationOf(text);
            QVERIFY2(m, qPrintable(QString::fromLatin1(b.name) + QStringLiteral(": ") + text));
            QCOMPARE(m->fsk, text.contains(QStringLiteral("FSK")));
            QVERIFY(timeOnAirMs(*m, 13) > 0);
        }
}

void TestAirtime::dutyCycleLimits()
{
    QCOMPARE(dutyCycleLimit(QStringLiteral("EU868")), 0.01);
    QCOMPARE(dutyCycleLimit(QStringLiteral("IN865")), 0.01);
    for (const char* band : {"AS923", "AU915", "KR920", "US915", "US915-Hybrid", "eu868", ""})
        QCOMPARE(dutyCycleLimit(QString::fromLatin1(band)), 0.0);
}

QTEST_MAIN(TestAirtime)
#include "test_airtime.moc"
