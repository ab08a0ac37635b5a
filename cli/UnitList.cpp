#include "cli/UnitList.h"

#include "base/Projects.h"
#include "cli/NetworkServerList.h"
#include "text/TextTable.h"
#include "update/IpText.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace cfr::cli {

namespace {

// A hex value of the unit list: its column, where it goes in ParGen.xml, its size in bytes, the
// text-table entry that names a wrong length, and whether `generate` may fill it.
struct HexColumn {
    const char* column;
    QString ParGen::*member;
    int bytes;
    int lengthEntry;
    const char* label;
    bool generated;
};

const HexColumn HexColumns[] = {
    {"devaddr", &ParGen::LoRa_Device_Address, 4, 500, "Device Address", false},
    {"joineui", &ParGen::LoRa_JoinEUI, 8, 501, "JoinEUI", false},
    {"nwkskey", &ParGen::LoRa_Network_Session_Key, 16, 502, "Network Session Key", true},
    {"appskey", &ParGen::LoRa_Application_Session_Key, 16, 503, "Application Session Key", true},
    {"appkey", &ParGen::LoRa_Application_Key, 16, 504, "Application Key", true},
    {"deveui", &ParGen::LoRa_DevEUI, 8, pargentext::DevEuiLength, "DevEUI", false},
};

const HexColumn* hexColumn(const QString& name)
{
    for (const HexColumn& c : HexColumns) {
        if (name == QLatin1String(c.column))
            return &c;
    }
    return nullptr;
}

using ColumnIndex = QHash<QString, int>; // lower-case column name -> field index

// The header's columns, or the reason the list cannot be used.
QString readHeader(const CsvRecord& header, ColumnIndex& columns)
{
    const QStringList known = unitColumns();
    for (int i = 0; i < header.fields.size(); ++i) {
        const QString name = header.fields[i].trimmed().toLower();
        if (!known.contains(name)) {
            return QStringLiteral("line %1: unknown column \"%2\"; the columns are %3")
                .arg(QString::number(header.line), header.fields[i], known.join(QStringLiteral(", ")));
        }
        if (columns.contains(name))
            return QStringLiteral("line %1: the column \"%2\" appears twice").arg(QString::number(header.line), name);
        columns.insert(name, i);
    }
    if (!columns.contains(QStringLiteral("name")))
        return QStringLiteral("line %1: the header has no \"name\" column").arg(header.line);
    return QString();
}

// The row's values over the template's; the problems found, empty when the unit is good.
QStringList applyRow(const CsvRecord& r, const ColumnIndex& columns, const UnitListContext& context, Unit& u)
{
    QStringList why;
    auto value = [&](const char* column) {
        const int i = columns.value(QLatin1String(column), -1);
        return i < 0 ? QString() : r.fields.value(i).trimmed();
    };

    const QString ip = value("ip");
    if (!ip.isEmpty()) {
        IpFields f;
        // Four fields go into the four boxes, where the data check judges them as the window does.
        if (Split_IP_Text(ip, f) || ip.count(QLatin1Char('.')) >= 3) {
            u.values.EtherNetIP_IP1 = f[0];
            u.values.EtherNetIP_IP2 = f[1];
            u.values.EtherNetIP_IP3 = f[2];
            u.values.EtherNetIP_IP4 = f[3];
        } else {
            why << QStringLiteral("Error EtherNet/IP!! IP Address \"%1\" must be four numbers between 0 and 255 joined by dots").arg(ip);
        }
    }

    // Columns to fill with random keys where the row leaves them empty.
    QSet<QString> generate;
    for (const QString& g : value("generate").toLower().split(QRegularExpression(QStringLiteral("[\\s|]+")), Qt::SkipEmptyParts)) {
        const HexColumn* c = hexColumn(g);
        if (!c || !c->generated)
            why << QStringLiteral("generate: \"%1\" is not a key column (appkey, nwkskey or appskey)").arg(g);
        else
            generate.insert(g);
    }

    static const QRegularExpression hexDigits(QStringLiteral("^[0-9A-F]*$"));
    for (const HexColumn& c : HexColumns) {
        QString text = value(c.column).toUpper();
        if (text.isEmpty() && generate.contains(QLatin1String(c.column)))
            text = context.randomHex(2 * c.bytes);
        if (text.isEmpty())
            continue; // the template's value stays
        if (!hexDigits.match(text).hasMatch()) {
            why << QStringLiteral("Error LoRa!! %1 must hold hexadecimal digits only (0-9, A-F)").arg(QLatin1String(c.label));
            continue;
        }
        if (text.size() != 2 * c.bytes) {
            why << Txt(c.lengthEntry);
            continue;
        }
        u.values.*c.member = text;
    }

    // The parameter window's data check over the values the unit gets.
    for (const CheckFailure& f : parGenFailures(u.values))
        why << f.message;
    return why;
}

// A name as names are compared for duplicates: the same letters make the same name, however
// they are composed (é as one code point or as e and an accent) and in whatever case.
QString nameKey(const QString& name)
{
    return name.normalized(QString::NormalizationForm_C).toCaseFolded();
}

// Whether a spreadsheet opening network-server.csv would take the name for a formula (and a
// program given the folder name for an option).
bool startsLikeAFormula(const QString& name)
{
    static const QString Starts = QStringLiteral("=+-@");
    return !name.isEmpty() && Starts.contains(name.front());
}

} // namespace

QStringList unitColumns()
{
    QStringList names{QStringLiteral("name"), QStringLiteral("ip"), QStringLiteral("generate")};
    for (const HexColumn& c : HexColumns)
        names << QLatin1String(c.column);
    return names;
}

UnitList planUnits(const CsvTable& list, const UnitListContext& context)
{
    UnitList out;
    if (!list.ok) {
        out.error = list.error;
        return out;
    }
    ColumnIndex columns;
    out.error = readHeader(list.header, columns);
    if (!out.error.isEmpty())
        return out;

    const qsizetype width = list.header.fields.size();
    QHash<QString, int> seen;    // nameKey -> line, so that no two units can share a folder anywhere
    QHash<QString, int> devEuis; // DevEUI (upper case) -> line of the first row that gave it
    for (const CsvRecord& r : list.records) {
        UnitRow row;
        row.line = r.line;
        if (r.fields.size() > width) {
            row.refusals << QStringLiteral("the row has %1 fields; the header has %2").arg(QString::number(r.fields.size()), QString::number(width));
            out.rows << row;
            continue;
        }
        Unit& u = row.unit;
        u.name = r.fields.value(columns.value(QStringLiteral("name")));
        u.values = context.templateValues;
        u.values.LoRa_DevEUI.clear(); // the template's converter's, not this unit's

        // The name as the new-configuration dialog takes it.
        if (u.name.isEmpty() || !isPlainFolderName(u.name)) {
            row.refusals << Txt(newProjectMessage(u.name.isEmpty() ? NewProjectResult::EmptyName : NewProjectResult::Refused));
            out.rows << row;
            continue;
        }
        const QString key = nameKey(u.name);
        if (key == networkServerFileName())
            row.refusals << QStringLiteral("%1 (the name of the network server list)").arg(Txt(newProjectMessage(NewProjectResult::Refused)));
        else if (startsLikeAFormula(u.name))
            row.refusals << QStringLiteral("%1 (a name beginning with \"%2\" is a formula in a spreadsheet and an option on a command line)")
                                .arg(Txt(newProjectMessage(NewProjectResult::Refused)), u.name.left(1));
        else if (seen.contains(key))
            row.refusals << QStringLiteral("the name is already used on line %1").arg(seen.value(key));
        else if (!context.force && context.taken && context.taken(u.name))
            row.refusals << QStringLiteral("%1: %2 (--force replaces it)")
                                .arg(Txt(newProjectMessage(NewProjectResult::AlreadyExists)), QDir::toNativeSeparators(QDir(context.outDir).filePath(u.name)));
        if (!seen.contains(key))
            seen.insert(key, r.line);
        if (row.refusals.isEmpty())
            row.refusals = applyRow(r, columns, context, u);
        // One DevEUI, one converter: the network server would take a second row for the first.
        const QString& devEui = u.values.LoRa_DevEUI;
        if (!devEui.isEmpty()) {
            if (devEuis.contains(devEui))
                row.refusals << QStringLiteral("the DevEUI %1 is already used on line %2").arg(devEui, QString::number(devEuis.value(devEui)));
            else
                devEuis.insert(devEui, r.line);
        }
        out.rows << row;
    }
    return out;
}

} // namespace cfr::cli
