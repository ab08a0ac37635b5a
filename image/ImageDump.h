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
    // The value only sums up bytes of reserved areas ("all zero", "3 bytes not zero"); the
    // bytes themselves are in ImageDump::reserved.
    bool summary = false;
    bool operator==(const DumpField&) const = default;
};

// Offsets first to last, both included.
struct ByteRange {
    int first = 0;
    int last = 0;
    bool operator==(const ByteRange&) const = default;
};

struct ImageDump {
    enum Kind { ParameterBlock, LoRaWAN, WrongSize };
    Kind kind = WrongSize;
    QString text;         // one line per field, each ended by "\n"
    // The fields of the listing in its order; rule entries that the listing sums up as one
    // all-zero range ("uplink[3-255]") stand here one by one ("uplink[3]" ... "uplink[255]").
    QList<DumpField> fields;
    bool checksumOk = true; // false only for a parameter block whose checksum does not match
    // The areas that no field lists value by value (the listing sums them up), in offset
    // order; with the fields they account for every byte of the image.
    QList<ByteRange> reserved;
    QByteArray bytes; // the image listed
};

// Recognises the image by its size: 2048 bytes bank1, 8192 bytes bank2, anything else WrongSize.
ImageDump dumpImage(const QByteArray& bytes);

} // namespace cfr::image
