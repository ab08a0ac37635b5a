#pragma once
// cfr4810-cli diff: the named fields in which two device images of the same kind differ.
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
// follows from the other fields).
QList<FieldChange> diffFields(const QList<image::DumpField>& first, const QList<image::DumpField>& second);

// Prints one line "name: before -> after" per differing field. Returns 0 when the images are
// equal, 1 when they differ, 2 when a file cannot be read, has no image size, the two are of
// different kinds, or a parameter block's checksum is wrong.
int diff(const QString& firstPath, const QString& secondPath, QTextStream& out, QTextStream& err);

} // namespace cfr::cli
