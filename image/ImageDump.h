#pragma once
// A readable listing of a device image: every field by name, with the bank1 checksum verified.
#include <QByteArray>
#include <QList>
#include <QString>

namespace cfr::image {

// One field of a listing: its name and its value as listed (without the type column).
struct DumpField {
    QString name;
    QString value;
    bool operator==(const DumpField&) const = default;
};

struct ImageDump {
    enum Kind { ParameterBlock, LoRaWAN, WrongSize };
    Kind kind = WrongSize;
    QString text;         // one line per field, each ended by "\n"
    // The fields of the listing in its order; rule entries that the listing sums up as one
    // all-zero range ("uplink[3-255]") stand here one by one ("uplink[3]" ... "uplink[255]").
    QList<DumpField> fields;
    bool checksumOk = true; // false only for a parameter block whose checksum does not match
};

// Recognises the image by its size: 2048 bytes bank1, 8192 bytes bank2, anything else WrongSize.
ImageDump dumpImage(const QByteArray& bytes);

} // namespace cfr::image
