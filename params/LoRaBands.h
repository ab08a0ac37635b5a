#pragma once
// The LoRaWAN radio bands the converter offers, each with its list of data-rate texts and the
// largest application payload for each entry. These tables are the one place that holds them:
// the parameter window builds its lists from them, the payload limit is looked up here, and the
// image code reads the band codes.
//
// The data-rate texts are stored in ParGen.xml exactly as listed (TAB characters and double
// blanks included); they read the same in every language.
#include <QList>
#include <QString>
#include <QStringList>

namespace cfr::lora {

struct DataRate {
    const char* text; // list text, e.g. "0\t- LoRa: SF12/125kHz 250 [bit/s]"
    int maxPayload;   // largest payload in bytes for this band and entry
};

struct Band {
    const char* name;              // list text, e.g. "AS923"
    int code;                      // band code in the LoRaWAN image
    QList<DataRate> dataRates;     // in list order
};

// Every band, in list order: AS923, AU915, EU868, KR920, IN865, US915, US915-Hybrid.
const QList<Band>& bands();
// Band names in list order.
QStringList bandNames();
// The band whose name equals text exactly; nullptr when there is none.
const Band* findBand(const QString& text);
// Data-rate texts of a band (exact name); empty for an unknown band.
QStringList dataRateTexts(const QString& band);

// Maximum payload for a band text and a data-rate text, both compared exactly (case and every
// blank count); 0 when the pair is not in the table.
int Find_Max_PayLoad(const QString& band, const QString& dataRate);

// The other fixed lists of the LoRaWAN section, in list order.
QStringList networkTypes();        // "Private", "Public"
QStringList transmissionTypes();   // "Unconfirmed", "Confirmed"
QStringList activationMethods();   // ABP first, then OTAA

// Index of the entry of list equal to text ignoring letter case; -1 when none matches.
int indexIgnoringCase(const QStringList& list, const QString& text);

} // namespace cfr::lora
