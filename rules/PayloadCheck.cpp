#include "rules/PayloadCheck.h"

#include "base/Xml.h"
#include "rules/RuleTables.h"

#include <cstring>

namespace cfr {

bool Check_Config_LoraWAN(const QString& parGenPath, const QString& rulePath)
{
    const int limit = readPayloadSize(parGenPath) - 2;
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
        const int num = ruleInt(QString::fromUtf8(row.attribute("NumByte").value()));
        if (num < 0 || num > limit)
            return false;
    }
    return true;
}

} // namespace cfr
