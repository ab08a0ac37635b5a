/*
 * Reads, writes and checks the two rule tables, each held as a TextGrid. readRuleFile resets both
 * grids, then fills each one from the element children of its table element, one attribute per
 * column in the order given by ruleAttributes, and collects problems as message texts.
 * ruleFileBytes and writeRuleFile write back only the rows before the first row with an empty
 * StartByte, as counted by ruleCount. lostRules finds used rows after that gap, which saving would
 * drop. checkTable checks the numbers of enabled rules against their limits, collecting either
 * every failure or only the first.
 */
#include "rules/RuleTables.h"

#include "base/ModelConst.h"
#include "base/ReadFile.h"
#include "base/SafeSave.h"
#include "rules/RuleTexts.h"
#include "text/Messages.h"
#include "text/TextTable.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

#include <cstring>

namespace cfr {

namespace {

// Attribute names for grid columns 1 onward; their count fixes how many columns are read and
// written.
const char* const UplinkAttributes[] = {"Enable", "StartByte", "NumByte", "OnChange", "OnCMD", "OnTimer", "Time", "Mnemonic"};
const char* const DownlinkAttributes[] = {"Enable", "StartByte", "NumByte", "Mnemonic"};

const char* tableElement(RuleKind kind)
{
    return kind == RuleKind::Uplink ? "LoRaWAN_Uplink" : "LoRaWAN_Downlink";
}

RuleKind kindOf(const TextGrid& table)
{
    // Decided by column count alone: any width other than up::Count counts as downlink.
    return table.cols == up::Count ? RuleKind::Uplink : RuleKind::Downlink;
}

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// An attribute's value, or nothing when its bytes are not valid UTF-8.
std::optional<QString> decode(const char* value)
{
    // Stateless, so each value is decoded on its own; invalid UTF-8 gives nothing, and fillTable
    // then uses the column's fallback.
    QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = dec(QByteArrayView(value, qsizetype(std::strlen(value))));
    if (dec.hasError())
        return std::nullopt;
    return s;
}

// Comments and text nodes are skipped, and element names are not checked. Every element counts
// toward the total, but only the first RuleRows fill rows 1 onward: RuleRows + 4 elements store
// RuleRows rules and report RuleRows + 4. A missing attribute empties its cell. Column 0 keeps the
// number set by the reset.
void fillTable(pugi::xml_node tableNode, RuleKind kind, TextGrid& table, const QString& path, QStringList& problems)
{
    const QList<const char*> attrs = ruleAttributes(kind);
    int row = 1;
    int total = 0;
    for (pugi::xml_node n = tableNode.first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element)
            continue;
        ++total;
        if (row > RuleRows)
            continue;
        for (int c = 1; c <= attrs.size(); ++c) {
            const pugi::xml_attribute a = n.attribute(attrs[c - 1]);
            if (!a) {
                table.at(row, c).clear();
                continue;
            }
            const std::optional<QString> v = decode(a.value());
            table.at(row, c) = v ? *v : ruleFallback(kind, c);
        }
        ++row;
    }
    if (total > RuleRows)
        problems << Txt(ruletext::TooManyRows)
                        .arg(native(path), QString::fromLatin1(tableElement(kind)), QString::number(total),
                             QString::number(RuleRows));
}

// Writes rows 1 to ruleCount, with every attribute even when empty, in an element named row.
void addRows(pugi::xml_node parent, const TextGrid& table)
{
    const QList<const char*> attrs = ruleAttributes(kindOf(table));
    const int n = ruleCount(table);
    for (int r = 1; r <= n; ++r) {
        pugi::xml_node row = parent.append_child("row");
        for (int c = 1; c <= attrs.size(); ++c) {
            const QByteArray v = table.at(r, c).toUtf8();
            row.append_attribute(attrs[c - 1]).set_value(v.constData());
        }
    }
}

// Only enabled rules up to ruleCount are checked. A row reports at most one range failure, and its
// timer is checked only after start and length pass. With firstOnly, the check stops at the next
// row once out holds a failure, including one already present on entry.
void checkTable(const TextGrid& table, int maxPayloadSize, bool firstOnly, QList<CheckFailure>& out)
{
    const bool uplink = kindOf(table) == RuleKind::Uplink;
    const qint64 limit = qint64(maxPayloadSize) - 2; // no overflow for any payload size read
    auto fail = [&](int row, int entry, const QString& tail = QString()) {
        // The entry number is both the failure's identity and the key of its message text.
        out.append({entry, Txt(ruletext::ErrorRow) + QString::number(row) + Txt(entry) + tail});
    };
    const int n = ruleCount(table);
    for (int r = 1; r <= n; ++r) {
        if (firstOnly && !out.isEmpty())
            return;
        if (table.at(r, 1).trimmed() != QLatin1String("Y"))
            continue;
        const int start = ruleInt(table.at(r, 2));
        if (start < 0 || start > MaxStartByte) {
            fail(r, uplink ? ruletext::UplinkStartByteRange : ruletext::DownlinkStartByteRange);
            continue;
        }
        const qint64 num = ruleInt(table.at(r, 3));
        if (num < 0 || num > limit) {
            // A payload size of 51 gives a limit of 49, so a NumByte of 50 fails, with 49 added to
            // the message; a payload size of 0 makes every length above -2 fail.
            fail(r, uplink ? ruletext::UplinkNumByteRange : ruletext::DownlinkNumByteRange, QString::number(limit));
            continue;
        }
        if (uplink && table.at(r, up::OnTimer).trimmed() == QLatin1String("Y")) {
            const int t = ruleInt(table.at(r, up::Time));
            if (t < MinTimerSeconds || t > MaxTimerSeconds)
                fail(r, ruletext::UplinkTimeRange);
        }
    }
}

} // namespace

// cells holds rowCount × colCount texts; no column starts as a check column.
TextGrid::TextGrid(int rowCount, int colCount)
    : rows(rowCount), cols(colCount), cells(rowCount * colCount), checkColumn(colCount, false)
{
}

QList<const char*> ruleAttributes(RuleKind kind)
{
    if (kind == RuleKind::Uplink)
        return QList<const char*>(std::begin(UplinkAttributes), std::end(UplinkAttributes));
    return QList<const char*>(std::begin(DownlinkAttributes), std::end(DownlinkAttributes));
}

QString ruleFallback(RuleKind kind, int column)
{
    // Fallbacks used for undecodable values: "Y" for Enable, "N" for the uplink trigger flags,
    // empty otherwise.
    if (column == 1)
        return QStringLiteral("Y");
    if (kind == RuleKind::Uplink && (column == up::OnChange || column == up::OnCMD || column == up::OnTimer))
        return QStringLiteral("N");
    return QString();
}

TextGrid makeRuleTable(RuleKind kind)
{
    // RuleRows rule rows plus header row 0; Enable is a check column, and so are the three trigger
    // flags on uplink.
    TextGrid t(RuleRows + 1, kind == RuleKind::Uplink ? int(up::Count) : int(down::Count));
    t.checkColumn[1] = true;
    if (kind == RuleKind::Uplink)
        t.checkColumn[up::OnChange] = t.checkColumn[up::OnCMD] = t.checkColumn[up::OnTimer] = true;
    resetRuleTable(t);
    return t;
}

void resetRuleTable(TextGrid& table)
{
    // Row 0 (captions) is left untouched. Row r gets rule number r - 1, so row 1 shows "0"; it is
    // enabled and all other cells are cleared.
    for (int r = 1; r < table.rows; ++r) {
        table.at(r, 0) = QString::number(r - 1);
        table.at(r, 1) = QStringLiteral("Y");
        for (int c = 2; c < table.cols; ++c)
            table.at(r, c).clear();
    }
}

int ruleCount(const TextGrid& table)
{
    int r = 1;
    // Counts consecutive rows from row 1 with a non-blank StartByte: rows 1 to 3 filled, row 4
    // blank and row 5 filled give 3.
    while (r < table.rows && !table.at(r, 2).trimmed().isEmpty())
        ++r;
    return r - 1;
}

bool rowInUse(const TextGrid& table, int row)
{
    if (row < 1 || row >= table.rows)
        return false;
    for (int c = 1; c < table.cols; ++c) {
        // Check columns always hold a value, so only text columns show that a row is in use.
        if (!table.checkColumn.value(c) && !table.at(row, c).trimmed().isEmpty())
            return true;
    }
    return false;
}

std::optional<LostRules> lostRules(const TextGrid& table)
{
    const int blank = ruleCount(table) + 1;
    int last = 0;
    // blank itself is excluded, so a row with only a Mnemonic at the gap is not lost. With
    // ruleCount 3 (blank 4) and rows 6 and 9 in use, last is 9 and the search below finds first 6,
    // giving {4, 6, 9}.
    for (int r = table.rows - 1; r > blank && !last; --r) {
        if (rowInUse(table, r))
            last = r;
    }
    if (!last)
        return std::nullopt;
    int first = blank + 1;
    while (!rowInUse(table, first))
        ++first;
    return LostRules{blank, first, last};
}

QString lostRulesMessage(RuleKind kind, const LostRules& lost)
{
    const QString page = Txt(kind == RuleKind::Uplink ? ruletext::UplinkPage : ruletext::DownlinkPage);
    // Grid rows become rule numbers by subtracting 1: {4, 6, 9} reports the gap at rule 3 and lost
    // rules 5 to 8.
    const QString text = lost.firstRow == lost.lastRow
                             ? Txt(ruletext::LostRule).arg(QString::number(lost.blankRow - 1), QString::number(lost.firstRow - 1))
                             : Txt(ruletext::LostRules)
                                   .arg(QString::number(lost.blankRow - 1), QString::number(lost.firstRow - 1),
                                        QString::number(lost.lastRow - 1));
    return page + QStringLiteral(": ") + text;
}

QList<CheckFailure> lostRuleFailures(const TextGrid& uplink, const TextGrid& downlink)
{
    QList<CheckFailure> out;
    for (const TextGrid* t : {&uplink, &downlink}) {
        if (const std::optional<LostRules> lost = lostRules(*t)) {
            const RuleKind kind = kindOf(*t);
            // A single lost rule and a range of lost rules use different entries, each doubling as
            // the message key.
            out.append({lost->firstRow == lost->lastRow ? int(ruletext::LostRule) : int(ruletext::LostRules),
                        lostRulesMessage(kind, *lost)});
        }
    }
    return out;
}

int ruleInt(const QString& text, int fallback)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return fallback;
    // Only digits after one optional leading sign are accepted: "+7" gives 7, while "-", "1.5",
    // "12a" and values that overflow int give the fallback.
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar ch = t.at(i);
        const bool sign = i == 0 && (ch == u'-' || ch == u'+') && t.size() > 1;
        if (!sign && !(ch >= u'0' && ch <= u'9'))
            return fallback;
    }
    bool ok = false;
    const int v = t.toInt(&ok, 10);
    return ok ? v : fallback;
}

int readPayloadSize(const QString& parGenPath)
{
    pugi::xml_document doc;
    // An unreadable file, or a missing or non-numeric element, gives 0.
    if (!xml::loadFile(parGenPath, doc).ok())
        return 0;
    return ruleInt(xml::childText(xml::root(doc), "LoRa_Payload_Size"), 0);
}

RuleFileLoad readRuleFile(const QString& path, TextGrid& uplink, TextGrid& downlink)
{
    // The grids are reset first, so every early return leaves default tables.
    resetRuleTable(uplink);
    resetRuleTable(downlink);
    RuleFileLoad res;
    pugi::xml_document doc;
    const FileRead file = readFile(path);
    if (file.status == ReadStatus::Missing) {
        // A missing file is reported by status alone, with no problem text.
        res.status = xml::LoadStatus::Missing;
        return res;
    }
    if (!file.ok()) {
        res.status = xml::LoadStatus::Unreadable;
        res.problems << fileErrorText(file.error);
        return res;
    }
    const xml::LoadResult lr = xml::loadBytes(file.bytes, path, doc);
    res.status = lr.status;
    if (lr.status == xml::LoadStatus::Malformed) {
        res.problems << fileErrorText(lr.error);
        // Keep what the parser read before the error.
        doc.load_buffer(file.bytes.constData(), size_t(file.bytes.size()));
    }
    const pugi::xml_node root = xml::root(doc);
    for (RuleKind kind : {RuleKind::Uplink, RuleKind::Downlink}) {
        const pugi::xml_node t = root.child(tableElement(kind));
        if (t)
            fillTable(t, kind, kind == RuleKind::Uplink ? uplink : downlink, path, res.problems);
        else if (lr.ok())
            res.problems << Txt(ruletext::TableMissing).arg(native(path), QString::fromLatin1(tableElement(kind)));
    }
    return res;
}

QByteArray ruleFileBytes(const TextGrid& uplink, const TextGrid& downlink)
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("LoRaWAN_Set_Access");
    addRows(root.append_child("LoRaWAN_Uplink"), uplink);
    addRows(root.append_child("LoRaWAN_Downlink"), downlink);
    // The version comment follows the root element at document level.
    const QByteArray version = QByteArrayLiteral("SW_VERSION = ") + model::ConfiguratorVersion;
    doc.append_child(pugi::node_comment).set_value(version.constData());
    return xml::toBytes(doc);
}

bool writeRuleFile(const QString& path, const TextGrid& uplink, const TextGrid& downlink, QString* error)
{
    // The rule file lies directly in its configuration folder.
    FileError why;
    // The file's own folder is passed as the third argument; error is filled only on failure and
    // only when given.
    if (saveFileAtomically(path, ruleFileBytes(uplink, downlink), QFileInfo(path).absolutePath(), &why))
        return true;
    if (error)
        *error = fileErrorText(why);
    return false;
}

std::optional<CheckFailure> checkRuleTables(const TextGrid& uplink, const TextGrid& downlink, int maxPayloadSize)
{
    QList<CheckFailure> out;
    // Downlink is checked only when uplink has no failure, so the result is the first failure,
    // uplink first.
    checkTable(uplink, maxPayloadSize, true, out);
    if (out.isEmpty())
        checkTable(downlink, maxPayloadSize, true, out);
    if (out.isEmpty())
        return std::nullopt;
    return out.first();
}

QList<CheckFailure> ruleFailures(const TextGrid& uplink, const TextGrid& downlink, int maxPayloadSize)
{
    QList<CheckFailure> out;
    // All failures, uplink ones before downlink ones.
    checkTable(uplink, maxPayloadSize, false, out);
    checkTable(downlink, maxPayloadSize, false, out);
    return out;
}

} // namespace cfr
