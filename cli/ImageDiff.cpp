#include "cli/ImageDiff.h"

#include "cli/Commands.h"

#include <QDir>

#include <algorithm>

namespace cfr::cli {

namespace {

const QString NotListed = QStringLiteral("(not listed)");

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString offsetText(int offset)
{
    return QStringLiteral("0x") + QString::number(offset, 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

// The bytes of a run in hex: all of them up to 16, else the first 16 and how many there are.
QString runBytes(const QByteArray& bytes, int first, int last)
{
    constexpr int Shown = 16;
    const int count = last - first + 1;
    const QString hex = QString::fromLatin1(bytes.mid(first, std::min(count, Shown)).toHex().toUpper());
    return count <= Shown ? hex : QStringLiteral("%1... (%2 bytes)").arg(hex, QString::number(count));
}

} // namespace

QList<FieldChange> diffFields(const QList<image::DumpField>& a, const QList<image::DumpField>& b)
{
    auto find = [](const QList<image::DumpField>& list, const QString& name, QList<bool>& used) -> QString {
        for (int i = 0; i < list.size(); ++i) {
            if (!used[i] && list[i].name == name) {
                used[i] = true;
                return list[i].value;
            }
        }
        return NotListed;
    };
    QList<bool> usedB(b.size(), false);
    QList<FieldChange> changes;
    for (const image::DumpField& f : a) {
        // The checksum follows from the other fields; reserved areas are compared byte by byte.
        if (f.name == QLatin1String("checksum") || f.summary)
            continue;
        const QString other = find(b, f.name, usedB);
        if (other != f.value)
            changes.append({f.name, f.value, other});
    }
    for (int i = 0; i < b.size(); ++i) {
        if (!usedB[i] && b[i].name != QLatin1String("checksum") && !b[i].summary)
            changes.append({b[i].name, NotListed, b[i].value});
    }
    return changes;
}

QList<FieldChange> diffImages(const image::ImageDump& a, const image::ImageDump& b)
{
    QList<FieldChange> changes = diffFields(a.fields, b.fields);
    const int size = int(std::min(a.bytes.size(), b.bytes.size()));
    for (const image::ByteRange& r : a.reserved) {
        for (int i = r.first; i <= r.last && i < size; ++i) {
            if (a.bytes[i] == b.bytes[i])
                continue;
            const int first = i;
            while (i + 1 <= r.last && i + 1 < size && a.bytes[i + 1] != b.bytes[i + 1])
                ++i;
            const QString name = first == i ? QStringLiteral("reserved[%1]").arg(offsetText(first))
                                            : QStringLiteral("reserved[%1-%2]").arg(offsetText(first), offsetText(i));
            changes.append({name, runBytes(a.bytes, first, i), runBytes(b.bytes, first, i)});
        }
    }
    return changes;
}

int diff(const QString& firstPath, const QString& secondPath, QTextStream& out, QTextStream& err)
{
    image::ImageDump dumps[2];
    const QString paths[2] = {firstPath, secondPath};
    for (int i = 0; i < 2; ++i) {
        if (!readImage(paths[i], dumps[i], err))
            return UnusableInput;
        if (!dumps[i].checksumOk) {
            err << QStringLiteral("cfr4810-cli: the checksum of %1 is wrong\n").arg(native(paths[i]));
            return UnusableInput;
        }
    }
    if (dumps[0].kind != dumps[1].kind) {
        err << QStringLiteral("cfr4810-cli: %1 and %2 are different kinds of image (a bank1 and a bank2 image)\n").arg(native(firstPath), native(secondPath));
        return UnusableInput;
    }
    const QList<FieldChange> changes = diffImages(dumps[0], dumps[1]);
    for (const FieldChange& c : changes)
        out << QStringLiteral("%1: %2 -> %3\n").arg(c.name, c.before, c.after);
    return changes.isEmpty() ? Ok : CheckFailed;
}

} // namespace cfr::cli
