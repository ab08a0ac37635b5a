#pragma once
// A readable listing of a device image: every field by name, with the bank1 checksum verified.
#include <QByteArray>
#include <QString>

namespace cfr::image {

struct ImageDump {
    enum Kind { ParameterBlock, LoRaWAN, WrongSize };
    Kind kind = WrongSize;
    QString text;         // one line per field, each ended by "\n"
    bool checksumOk = true; // false only for a parameter block whose checksum does not match
};

// Recognises the image by its size: 2048 bytes bank1, 8192 bytes bank2, anything else WrongSize.
ImageDump dumpImage(const QByteArray& bytes);

} // namespace cfr::image
