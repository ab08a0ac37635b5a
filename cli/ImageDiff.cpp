#include "cli/ImageDiff.h"

#include "cli/Commands.h"

#include <QDir>

namespace cfr::cli {

namespace {

const QString NotListed = QStringLiteral("(not listed)");

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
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
        // The checksum follows from the other fields.
        if (f.name == QLatin1String("checksum"))
            continue;
        const QString other = find(b, f.name, usedB);
        if (other != f.value)
            changes.append({f.name, f.value, other});
    }
    for (int i = 0; i < b.size(); ++i) {
        if (!usedB[i] && b[i].name != QLatin1String("checksum"))
            changes.append({b[i].name, NotListed, b[i].value});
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
    const QList<FieldChange> changes = diffFields(dumps[0].fields, dumps[1].fields);
    for (const FieldChange& c : changes)
        out << QStringLiteral("%1: %2 -> %3\n").arg(c.name, c.before, c.after);
    return changes.isEmpty() ? Ok : CheckFailed;
}

} // namespace cfr::cli
