#include "rules/PayloadCheck.h"

#include "base/Xml.h"
#include "rules/RuleTables.h"
#include "rules/RuleTexts.h"
#include "text/TextTable.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>
#include <cstring>

namespace cfr {

namespace {

// Largest payload size the image's one-byte field holds.
constexpr qint64 MaxImagePayloadSize = 255;

// LoRa_Payload_Size as the payload check reads it: the number (0 when the file cannot be
// read, the element is missing or its text is not an integer), or, when the text is an
// integer the image cannot hold (whatever its length), the text itself as *outOfRange.
qint64 payloadSize(const QString& parGenPath, QString* outOfRange)
{
    pugi::xml_document doc;
    if (!xml::loadFile(parGenPath, doc).ok())
        return 0;
    const QString text = xml::childText(xml::root(doc), "LoRa_Payload_Size").trimmed();
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
    if (!integer.match(text).hasMatch())
        return 0;
    bool ok = false;
    const qint64 v = text.toLongLong(&ok, 10);
    if (ok && v >= 0 && v <= MaxImagePayloadSize)
        return v;
    *outOfRange = text;
    return 0;
}

// The enabled uplink rules of the document that do not fit limit bytes (payload size - 2).
QList<UplinkRuleOver> rulesOver(pugi::xml_node uplink, qint64 limit, bool firstOnly)
{
    QList<UplinkRuleOver> out;
    int n = 0;
    for (pugi::xml_node row = uplink.first_child(); row; row = row.next_sibling()) {
        if (row.type() != pugi::node_element)
            continue;
        const int rule = n++;
        if (std::strcmp(row.attribute("Enable").value(), "Y") != 0)
            continue;
        const QString text = QString::fromUtf8(row.attribute("NumByte").value());
        const qint64 num = ruleInt(text);
        if (num < 0 || num > limit) {
            out.append({rule, text});
            if (firstOnly)
                break;
        }
    }
    return out;
}

} // namespace

QList<UplinkRuleOver> uplinkRulesOver(const QString& rulePath, qint64 payloadSize)
{
    pugi::xml_document doc;
    if (!xml::loadFile(rulePath, doc).ok())
        return {};
    const pugi::xml_node uplink = xml::root(doc).child("LoRaWAN_Uplink");
    return uplink ? rulesOver(uplink, payloadSize - 2, false) : QList<UplinkRuleOver>{};
}

bool Check_Config_LoraWAN(const QString& parGenPath, const QString& rulePath, QString* detail)
{
    if (detail)
        detail->clear();
    QString outOfRange;
    const qint64 size = payloadSize(parGenPath, &outOfRange);
    const qint64 limit = size - 2;
    if (!outOfRange.isEmpty()) {
        if (detail) {
            const QString shown = outOfRange.size() > 40
                                      ? Txt(payloadtext::CutValue).arg(outOfRange.left(40), QString::number(outOfRange.size()))
                                      : outOfRange;
            *detail = Txt(payloadtext::SizeOutsideImage)
                          .arg(QDir::toNativeSeparators(parGenPath), shown, QString::number(MaxImagePayloadSize));
        }
        return false;
    }
    pugi::xml_document doc;
    const xml::LoadResult lr = xml::loadFile(rulePath, doc);
    if (lr.status == xml::LoadStatus::Missing)
        return true;
    // A rule file that cannot be read, or has no uplink table, cannot be shown to fit.
    if (!lr.ok())
        return false;
    const pugi::xml_node uplink = xml::root(doc).child("LoRaWAN_Uplink");
    if (!uplink)
        return false;
    const QList<UplinkRuleOver> over = rulesOver(uplink, limit, true);
    if (over.isEmpty())
        return true;
    if (detail) {
        const QString shown = over[0].numByte.size() > 40 ? over[0].numByte.left(40) + QStringLiteral("...") : over[0].numByte;
        *detail = Txt(payloadtext::RuleDoesNotFit)
                      .arg(QString::number(over[0].rule), shown, QString::number(std::max<qint64>(limit, 0)), QString::number(size));
    }
    return false;
}

QString payloadCheckMessage(const QString& detail)
{
    const QString entry = Txt(payloadtext::RuleTooLong);
    return detail.isEmpty() ? entry : entry + QLatin1Char('\n') + detail;
}

} // namespace cfr
