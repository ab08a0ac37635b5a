#pragma once
// Time on air of one radio frame, for the data rates the LoRaWAN section offers. Used by the
// rule editor's airtime estimate; nothing here is stored or sent to the converter.
#include <QString>
#include <QtGlobal>

#include <optional>

namespace cfr::lora {

// The modulation of a data rate: LoRa with a spreading factor and a bandwidth, or FSK with a
// bit rate.
struct Modulation {
    bool fsk = false;
    int spreadingFactor = 0; // LoRa: 7 to 12
    int bandwidthHz = 0;     // LoRa: 125000, 250000 or 500000
    int bitRate = 0;         // FSK: bits per second
    bool operator==(const Modulation&) const = default;
};

// Reads the modulation from a data-rate text of the band lists ("0 -\tLoRa: SF12/125kHz 250
// [bit/s]", "7 - FSK: 50kbps 50000 [bit/s]"); nothing when the text names neither.
std::optional<Modulation> modulationOf(const QString& dataRateText);

// LoRaWAN framing around the application payload of an uplink: MHDR 1, FHDR 7 (no FOpts),
// FPort 1, MIC 4.
inline constexpr int LoRaWANFrameOverhead = 13;

// Time on air in milliseconds of a frame whose radio payload is phyPayloadBytes long.
// LoRa: coding rate 4/5, 8 preamble symbols, explicit header, payload CRC on, low data rate
// optimisation for SF11 and SF12 at 125 kHz. FSK: 5 preamble bytes, 3 sync-word bytes, 1
// length byte and a 2-byte CRC around the payload.
// Any count of bytes is computed without overflow (the rule tables may hold absurd counts
// while they are being edited).
double timeOnAirMs(const Modulation& m, qint64 phyPayloadBytes);

// The regional duty-cycle limit of a band as a fraction (0.01 for 1 %); 0 when the band has
// none that this estimate applies.
double dutyCycleLimit(const QString& band);

// Daily airtime an installer is advised to keep each device under, in seconds.
inline constexpr double DailyAirtimeBudgetS = 30.0;

} // namespace cfr::lora
