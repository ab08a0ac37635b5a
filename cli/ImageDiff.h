#pragma once
// cfr4810-cli diff: every difference between two device images of the same kind, by field name
// or, inside reserved areas, by offset range.
#include "image/ImageDump.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTextStream>

namespace cfr::cli {

struct FieldChange {
    QString name;
    QString before; // "(not listed)" when only the second image lists the field
    QString after;  // "(not listed)" when only the first image lists it
};

// The fields of two images' listings that differ, in listing order, the checksum left out (it
// follows from the other fields) and so are the summaries of reserved areas.
QList<FieldChange> diffFields(const QList<image::DumpField>& first, const QList<image::DumpField>& second);

// Every difference between two listed images of one kind: the fields that differ, then each
// run of differing bytes inside a reserved area, named by its offsets ("reserved[0x0060-0x0062]",
// "reserved[0x0405]") with the bytes in hex (the first 16 and the count for a longer run).
// For images whose checksums are right: empty exactly when they are byte for byte the same.
QList<FieldChange> diffImages(const image::ImageDump& first, const image::ImageDump& second);

// Prints one line "name: before -> after" per difference (diffImages). Returns 0 when the
// images are equal, 1 when they differ, 2 when a file cannot be read, has no image size, the
// two are of different kinds, or a parameter block's checksum is wrong.
int diff(const QString& firstPath, const QString& secondPath, QTextStream& out, QTextStream& err);

} // namespace cfr::cli
