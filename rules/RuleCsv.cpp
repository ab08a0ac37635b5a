/*
 * Converts both rule tables to and from one CSV text. The writer builds a header line and then one
 * line per counted rule of each table, and saves it through an atomic save. The reader parses the
 * CSV, maps each header name to its position, then fills fresh tables line by line; the first bad
 * line returns through fail with ok left false. tableColumn is the single mapping between CSV
 * field numbers and table columns, and both directions use it, so a change there changes the
 * writer and the reader alike.
 */
#include "rules/RuleCsv.h"

#include "base/Csv.h"
#include "base/ReadFile.h"
#include "base/SafeSave.h"
#include "rules/RuleSheet.h"
#include "rules/RuleTexts.h"
#include "text/Messages.h"
#include "text/TextTable.h"

#include <QDir>
#include <QFileInfo>

namespace cfr {

namespace {

constexpr QChar Comma(u',');

// Column of each CSV field in the uplink table (Direction has none).
enum Field { Direction = 0, Enable, StartByte, NumByte, OnChange, OnCMD, OnTimer, Time, Mnemonic, FieldCount };

QString uplinkWord()
{
    return QStringLiteral("Uplink");
}
QString downlinkWord()
{
    return QStringLiteral("Downlink");
}

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString headerText()
{
    return ruleCsvColumns().join(Comma);
}

// The table column of a CSV field for a rule of the given kind; -1 when the kind has none.
int tableColumn(RuleKind kind, int field)
{
    // Uplink table columns equal the field numbers: NumByte is field 3 and column 3; Direction,
    // field 0, has no column.
    if (kind == RuleKind::Uplink)
        return field >= Enable && field <= Mnemonic ? field : -1;
    // Downlink tables map only these four fields; OnChange, OnCMD, OnTimer and Time give -1.
    switch (field) {
    case Enable:
        return down::Enable;
    case StartByte:
        return down::StartByte;
    case NumByte:
        return down::NumByte;
    case Mnemonic:
        return down::Mnemonic;
    default:
        return -1;
    }
}

} // namespace

QStringList ruleCsvColumns()
{
    return {QStringLiteral("Direction"), QStringLiteral("Enable"),   QStringLiteral("StartByte"),
            QStringLiteral("NumByte"),   QStringLiteral("OnChange"), QStringLiteral("OnCMD"),
            QStringLiteral("OnTimer"),   QStringLiteral("Time"),     QStringLiteral("Mnemonic")};
}

QByteArray ruleCsvBytes(const TextGrid& uplink, const TextGrid& downlink)
{
    QString text = csvLine(ruleCsvColumns(), Comma);
    const std::pair<RuleKind, const TextGrid*> tables[] = {{RuleKind::Uplink, &uplink}, {RuleKind::Downlink, &downlink}};
    for (const auto& [kind, table] : tables) {
        // Only rows 1 to ruleCount are written; rows after the count never reach the file.
        const int n = ruleCount(*table);
        for (int r = 1; r <= n; ++r) {
            QStringList fields{kind == RuleKind::Uplink ? uplinkWord() : downlinkWord()};
            for (int f = Enable; f < FieldCount; ++f) {
                const int c = tableColumn(kind, f);
                // A field without a column is written empty, so every line has the nine fields
                // that parseRuleCsv requires.
                fields << (c < 0 ? QString() : table->at(r, c));
            }
            text += csvLine(fields, Comma);
        }
    }
    return text.toUtf8();
}

bool writeRuleCsv(const QString& path, const TextGrid& uplink, const TextGrid& downlink, QString* error)
{
    FileError why;
    // The temporary file is placed in the target's own folder, passed as its absolute path.
    if (saveFileAtomically(path, ruleCsvBytes(uplink, downlink), QFileInfo(path).absolutePath(), &why))
        return true;
    if (error)
        *error = fileErrorText(why);
    return false;
}

RuleCsvRead parseRuleCsv(const QByteArray& bytes, const QString& path)
{
    RuleCsvRead out;
    const QString file = native(path);
    // Returns a copy of out with the message set; ok stays false, and the tables keep any rows
    // already filled.
    auto fail = [&out](const QString& message) {
        out.error = message;
        return out;
    };
    const CsvTable csv = parseCsv(bytes);
    switch (csv.errorKind) {
    case CsvTable::Error::None:
        break;
    case CsvTable::Error::NotUtf8:
        return fail(Txt(csvtext::NotUtf8).arg(file));
    case CsvTable::Error::Empty:
    case CsvTable::Error::NoHeader:
        // Both cases get one message, which lists the header the reader expects.
        return fail(Txt(csvtext::Empty).arg(file, headerText()));
    case CsvTable::Error::OpenQuote:
        return fail(Txt(csvtext::OpenQuote).arg(file, QString::number(csv.errorLine)));
    case CsvTable::Error::UnclearSeparator:
        return fail(Txt(csvtext::BadHeader).arg(file, QString::number(csv.errorLine), headerText()));
    }

    // Which field of a line feeds which column.
    const QStringList names = ruleCsvColumns();
    // fieldAt[f] is the CSV position holding field f. The header needs exactly nine names, each
    // matching one column name without regard to case or surrounding blanks, with no name twice,
    // so every entry gets set; "enable;Direction;..." gives fieldAt[Enable] = 0 and
    // fieldAt[Direction] = 1.
    QList<int> fieldAt(FieldCount, -1);
    const QStringList& header = csv.header.fields;
    bool headerOk = header.size() == FieldCount;
    for (qsizetype i = 0; i < header.size() && headerOk; ++i) {
        int f = 0;
        while (f < FieldCount && names[f].compare(header[i].trimmed(), Qt::CaseInsensitive) != 0)
            ++f;
        headerOk = f < FieldCount && fieldAt[f] < 0;
        if (headerOk)
            fieldAt[f] = int(i);
    }
    if (!headerOk)
        return fail(Txt(csvtext::BadHeader).arg(file, QString::number(csv.header.line), headerText()));

    out.uplink = makeRuleTable(RuleKind::Uplink);
    out.downlink = makeRuleTable(RuleKind::Downlink);
    for (const CsvRecord& rec : csv.records) {
        const QString line = QString::number(rec.line);
        // The count is checked before field() indexes into the record.
        if (rec.fields.size() != FieldCount)
            return fail(Txt(csvtext::FieldCount)
                            .arg(file, line, QString::number(rec.fields.size()), QString::number(FieldCount)));
        auto field = [&](int f) -> const QString& { return rec.fields[fieldAt[f]]; };
        const QString direction = field(Direction).trimmed();
        RuleKind kind;
        if (direction.compare(uplinkWord(), Qt::CaseInsensitive) == 0)
            kind = RuleKind::Uplink;
        else if (direction.compare(downlinkWord(), Qt::CaseInsensitive) == 0)
            kind = RuleKind::Downlink;
        else
            return fail(Txt(csvtext::BadDirection).arg(file, line, field(Direction)));
        const bool up = kind == RuleKind::Uplink;
        TextGrid& table = up ? out.uplink : out.downlink;
        int& count = up ? out.uplinkRules : out.downlinkRules;
        // The limit is tested before the count is raised, so rule RuleRows + 1 of a direction
        // fails and the earlier ones are kept.
        if (count == RuleRows)
            return fail(Txt(csvtext::TooManyRules)
                            .arg(file, line, up ? uplinkWord() : downlinkWord(), QString::number(RuleRows)));
        // A blank Start Byte would end the table's rules as ruleCount counts them, cutting off the
        // rules after it.
        if (field(StartByte).trimmed().isEmpty())
            return fail(Txt(csvtext::NoStartByte).arg(file, line));
        // Rules start at row 1 because row 0 is the header row.
        const int row = ++count;
        for (int f = Enable; f < FieldCount; ++f) {
            const int c = tableColumn(kind, f);
            const QString& text = field(f);
            if (c < 0) {
                // Blanks in an uplink-only field of a downlink line are accepted; any other text
                // fails.
                if (!text.trimmed().isEmpty())
                    return fail(Txt(csvtext::DownlinkExtra).arg(file, line));
                continue;
            }
            // checkColumn.value() is false past its end, so such columns take the text unchanged.
            if (table.checkColumn.value(c)) {
                const std::optional<bool> checked = readCheckText(text);
                if (!checked)
                    return fail(Txt(csvtext::BadCheck).arg(file, line, names[f], text));
                table.at(row, c) = QString::fromLatin1(*checked ? "Y" : "N");
            } else {
                table.at(row, c) = text;
            }
        }
    }
    out.ok = true;
    return out;
}

RuleCsvRead readRuleCsv(const QString& path)
{
    const FileRead file = readFile(path);
    // A missing file gets its own message naming the path; every other read failure goes through
    // fileErrorText.
    if (file.status == ReadStatus::Missing) {
        RuleCsvRead out;
        out.error = Txt(csvtext::Missing).arg(native(path));
        return out;
    }
    if (!file.ok()) {
        RuleCsvRead out;
        out.error = fileErrorText(file.error);
        return out;
    }
    return parseRuleCsv(file.bytes, path);
}

} // namespace cfr
