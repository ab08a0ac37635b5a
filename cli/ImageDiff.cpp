#include "cli/ImageDiff.h"

#include "cli/Commands.h"

#include <QDir>
#include <QRegularExpression>

namespace cfr::cli {

namespace {

const QString NotListed = QStringLiteral("(not listed)");

struct Field {
    QString name;
    QString value;
};

// The named fields of a listing: "0xOFFSET  name  [type]  value" lines; a range of rule
// entries "name[a-b]" stands for each entry a to b. Other lines (the title, notes) are kept
// under the name "note".
QList<Field> fieldsOf(const QString& listing)
{
    static const QRegularExpression fieldLine(QStringLiteral("^0x[0-9A-F]+\\s+(\\S+)\\s+(?:u(?:8|16|32)(?:\\[\\d+\\])?\\s+)?(.*)$"));
    static const QRegularExpression range(QStringLiteral("^(\\w+)\\[(\\d+)-(\\d+)\\]$"));
    QList<Field> out;
    const QStringList lines = listing.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (int i = 1; i < lines.size(); ++i) { // line 0: the kind of image and its size
        const QRegularExpressionMatch m = fieldLine.match(lines[i]);
        if (!m.hasMatch()) {
            out.append({QStringLiteral("note"), lines[i]});
            continue;
        }
        const QString name = m.captured(1);
        const QString value = m.captured(2).trimmed();
        if (name == QLatin1String("checksum"))
            continue;
        const QRegularExpressionMatch r = range.match(name);
        if (r.hasMatch()) {
            for (int k = r.captured(2).toInt(); k <= r.captured(3).toInt(); ++k)
                out.append({QStringLiteral("%1[%2]").arg(r.captured(1)).arg(k), value});
        } else {
            out.append({name, value});
        }
    }
    return out;
}

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

QList<FieldChange> diffListings(const QString& first, const QString& second)
{
    const QList<Field> a = fieldsOf(first);
    const QList<Field> b = fieldsOf(second);
    auto find = [](const QList<Field>& list, const QString& name, QList<bool>& used) -> QString {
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
    for (const Field& f : a) {
        const QString other = find(b, f.name, usedB);
        if (other != f.value)
            changes.append({f.name, f.value, other});
    }
    for (int i = 0; i < b.size(); ++i) {
        if (!usedB[i])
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
    const QList<FieldChange> changes = diffListings(dumps[0].text, dumps[1].text);
    for (const FieldChange& c : changes)
        out << QStringLiteral("%1: %2 -> %3\n").arg(c.name, c.before, c.after);
    return changes.isEmpty() ? Ok : CheckFailed;
}

} // namespace cfr::cli
