#include "params/Airtime.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace cfr::lora {

std::optional<Modulation> modulationOf(const QString& dataRateText)
{
    static const QRegularExpression lora(QStringLiteral("LoRa:\\s*SF(\\d+)\\s*/\\s*(\\d+)\\s*kHz"));
    static const QRegularExpression fsk(QStringLiteral("FSK:\\s*(\\d+)\\s*kbps"));
    if (const QRegularExpressionMatch m = lora.match(dataRateText); m.hasMatch()) {
        Modulation mod;
        mod.spreadingFactor = m.captured(1).toInt();
        mod.bandwidthHz = m.captured(2).toInt() * 1000;
        if (mod.spreadingFactor < 6 || mod.spreadingFactor > 12 || mod.bandwidthHz <= 0)
            return std::nullopt;
        return mod;
    }
    if (const QRegularExpressionMatch m = fsk.match(dataRateText); m.hasMatch()) {
        Modulation mod;
        mod.fsk = true;
        mod.bitRate = m.captured(1).toInt() * 1000;
        if (mod.bitRate <= 0)
            return std::nullopt;
        return mod;
    }
    return std::nullopt;
}

double timeOnAirMs(const Modulation& m, qint64 phyPayloadBytes)
{
    const qint64 pl = std::max<qint64>(phyPayloadBytes, 0);
    if (m.fsk) {
        if (m.bitRate <= 0)
            return 0;
        const qint64 bytes = 5 + 3 + 1 + pl + 2;
        return double(bytes) * 8 * 1000.0 / m.bitRate;
    }
    const int sf = m.spreadingFactor;
    if (sf < 6 || m.bandwidthHz <= 0)
        return 0;
    const double tSymMs = std::ldexp(1.0, sf) * 1000.0 / m.bandwidthHz;
    const int cr = 1;  // coding rate 4/5
    const int crc = 1; // payload CRC on
    const int h = 0;   // explicit header
    const int de = (sf >= 11 && m.bandwidthHz == 125000) ? 1 : 0;
    const int preamble = 8;
    // Byte counts beyond any radio frame are clamped so that the sums stay in 64 bits.
    const qint64 num = 8 * std::min<qint64>(pl, qint64(1) << 40) - 4 * sf + 28 + 16 * crc - 20 * h;
    const qint64 den = 4 * (sf - 2 * de);
    // Integer ceiling of num / den for a positive den; a numerator of 0 or less adds no block.
    const qint64 blocks = num > 0 ? (num + den - 1) / den : 0;
    const double payloadSymbols = 8 + double(blocks) * (cr + 4);
    return (preamble + 4.25) * tSymMs + payloadSymbols * tSymMs;
}

double dutyCycleLimit(const QString& band)
{
    if (band == QLatin1String("EU868") || band == QLatin1String("IN865"))
        return 0.01;
    return 0;
}

} // namespace cfr::lora
