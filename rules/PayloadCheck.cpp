#include "rules/PayloadCheck.h"

#include "base/Xml.h"
#include "rules/RuleTables.h"
#include "rules/RuleTexts.h"
#include "text/TextTable.h"

#include <QDir>
#include <QRegularExpression>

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

} // namespace

bool Check_Config_LoraWAN(const QString& parGenPath, const QString& rulePath, QString* detail)
{
    if (detail)
        detail->clear();
    QString outOfRange;
    const qint64 limit = payloadSize(parGenPath, &outOfRange) - 2;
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
    for (pugi::xml_node row = uplink.first_child(); row; row = row.next_sibling()) {
        if (row.type() != pugi::node_element)
            continue;
        if (std::strcmp(row.attribute("Enable").value(), "Y") != 0)
            continue;
        const qint64 num = ruleInt(QString::fromUtf8(row.attribute("NumByte").value()));
        if (num < 0 || num > limit)
            return false;
    }
    return true;
}

QString payloadCheckMessage(const QString& detail)
{
    const QString entry = Txt(payloadtext::RuleTooLong);
    return detail.isEmpty() ? entry : entry + QLatin1Char('\n') + detail;
}

} // namespace cfr
