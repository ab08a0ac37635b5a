/*
 * Turns ParGen values into ParGen.xml and back, supplies the defaults and runs the data-check
 * rules. Reading takes each element's raw text with a per-element fallback, then normalises list
 * and check-box values the way the drop-down lists and check boxes show them, and recomputes the
 * payload from band and data rate. loadParGen chooses between parsed values and parGenDefaults by
 * the load status, while buildParGenDocument and saveParGen write the fields in the order
 * ParGen::fields() gives. One rule runner serves both checkParGen, which stops at the first
 * failure, and parGenFailures, which collects them all.
 */
#include "params/ParGenFile.h"

#include "base/ModelConst.h"
#include "params/LoRaBands.h"
#include "text/Messages.h"
#include "text/TextTable.h"

#include <QFileInfo>

namespace cfr {

namespace {

// Latin-1 conversion for the fixed ASCII defaults below.
QString L(const char* s)
{
    return QString::fromLatin1(s);
}

// The value an element takes when the file exists but the element is missing.
ParGen missingElementDefaults()
{
    // Fields not set here, such as the hex keys and addresses, stay empty when their element is
    // missing.
    ParGen v;
    // QStringList::value(0) gives an empty text for an empty list instead of indexing out of
    // range.
    v.LoRa_RF_Band = lora::bandNames().value(0);
    v.LoRa_Network_Type = lora::networkTypes().value(0);
    v.LoRa_Adaptive_DataRate = L("0");
    v.LoRa_DataRate = QString(); // no match: entry 0 of the band's list
    v.LoRa_Transmission_Type = lora::transmissionTypes().value(0);
    v.LoRa_Payload_Size = L("0");
    v.LoRa_Activation_Method = lora::activationMethods().value(0);
    v.EtherNetIP_IP1 = L("192");
    v.EtherNetIP_IP2 = L("168");
    v.EtherNetIP_IP3 = L("0");
    v.EtherNetIP_IP4 = L("5");
    v.EtherNetIP_SM1 = L("255");
    v.EtherNetIP_SM2 = L("255");
    v.EtherNetIP_SM3 = L("255");
    v.EtherNetIP_SM4 = L("0");
    v.EtherNetIP_GAT1 = L("192");
    v.EtherNetIP_GAT2 = L("168");
    v.EtherNetIP_GAT3 = L("0");
    v.EtherNetIP_GAT4 = L("1");
    v.EtherNetIP_EN_GAT = L("0");
    // Both byte counts default to the largest allowed value, so a missing element still passes its
    // range rule in runRules.
    v.EtherNetIP_NB_Input = QString::number(ParGenMaxBytes);
    v.EtherNetIP_NB_Output = QString::number(ParGenMaxBytes);
    return v;
}

// A list value as the drop-down list shows it: the entry equal to text ignoring case, or none.
QString matchList(const QStringList& list, const QString& text)
{
    // Returns the list's own spelling, so "eu868" read from the file becomes "EU868", which the
    // window's exact, case-sensitive selectText then finds.
    const int i = lora::indexIgnoringCase(list, text);
    return i < 0 ? QString() : list[i];
}

// Only the exact text "1" ticks the box; "true", " 1" or an empty text all become "0".
QString checkBox(const QString& text)
{
    return text == QLatin1String("1") ? L("1") : L("0");
}

} // namespace

// Built once on first call. The list order is the element order in the file, and LoRa_DevEUI is
// not in it, so reading and writing handle it apart from the 27.
const QList<ParGen::Field>& ParGen::fields()
{
    static const QList<Field> f = {
        {"LoRa_RF_Band", &ParGen::LoRa_RF_Band},
        {"LoRa_Network_Type", &ParGen::LoRa_Network_Type},
        {"LoRa_Adaptive_DataRate", &ParGen::LoRa_Adaptive_DataRate},
        {"LoRa_DataRate", &ParGen::LoRa_DataRate},
        {"LoRa_Transmission_Type", &ParGen::LoRa_Transmission_Type},
        {"LoRa_Payload_Size", &ParGen::LoRa_Payload_Size},
        {"LoRa_Activation_Method", &ParGen::LoRa_Activation_Method},
        {"LoRa_Device_Address", &ParGen::LoRa_Device_Address},
        {"LoRa_JoinEUI", &ParGen::LoRa_JoinEUI},
        {"LoRa_Network_Session_Key", &ParGen::LoRa_Network_Session_Key},
        {"LoRa_Application_Session_Key", &ParGen::LoRa_Application_Session_Key},
        {"LoRa_Application_Key", &ParGen::LoRa_Application_Key},
        {"EtherNetIP_IP1", &ParGen::EtherNetIP_IP1},
        {"EtherNetIP_IP2", &ParGen::EtherNetIP_IP2},
        {"EtherNetIP_IP3", &ParGen::EtherNetIP_IP3},
        {"EtherNetIP_IP4", &ParGen::EtherNetIP_IP4},
        {"EtherNetIP_SM1", &ParGen::EtherNetIP_SM1},
        {"EtherNetIP_SM2", &ParGen::EtherNetIP_SM2},
        {"EtherNetIP_SM3", &ParGen::EtherNetIP_SM3},
        {"EtherNetIP_SM4", &ParGen::EtherNetIP_SM4},
        {"EtherNetIP_GAT1", &ParGen::EtherNetIP_GAT1},
        {"EtherNetIP_GAT2", &ParGen::EtherNetIP_GAT2},
        {"EtherNetIP_GAT3", &ParGen::EtherNetIP_GAT3},
        {"EtherNetIP_GAT4", &ParGen::EtherNetIP_GAT4},
        {"EtherNetIP_EN_GAT", &ParGen::EtherNetIP_EN_GAT},
        {"EtherNetIP_NB_Input", &ParGen::EtherNetIP_NB_Input},
        {"EtherNetIP_NB_Output", &ParGen::EtherNetIP_NB_Output},
    };
    return f;
}

// Unlike the missing-element defaults, a project without a file starts on data-rate entry 6 of the
// first band instead of entry 0, and its payload is derived from that pair.
ParGen parGenDefaults()
{
    ParGen v = missingElementDefaults();
    // value(6) gives an empty text when the band has fewer than seven entries, and
    // recomputePayload then turns that into a payload of 0.
    v.LoRa_DataRate = lora::dataRateTexts(v.LoRa_RF_Band).value(6);
    recomputePayload(v);
    return v;
}

void recomputePayload(ParGen& v)
{
    // A band and data-rate pair that is not in the table, such as one with an empty data rate,
    // gives "0".
    v.LoRa_Payload_Size = QString::number(lora::Find_Max_PayLoad(v.LoRa_RF_Band, v.LoRa_DataRate));
}

ParGen parGenFromDocument(const pugi::xml_document& doc)
{
    const pugi::xml_node root = xml::root(doc);
    const ParGen fallback = missingElementDefaults();
    ParGen raw;
    // The pointer-to-member in each Field lets one loop read all 27 elements; a missing element
    // takes the same field of the fallback.
    for (const ParGen::Field& f : ParGen::fields())
        raw.*f.member = xml::childText(root, f.element, fallback.*f.member);

    // Apply each value by the kind of input that shows it.
    ParGen v = raw;
    // The band is settled first because the data-rate list that the rate is matched against
    // depends on it.
    v.LoRa_RF_Band = matchList(lora::bandNames(), raw.LoRa_RF_Band);
    v.LoRa_Network_Type = matchList(lora::networkTypes(), raw.LoRa_Network_Type);
    v.LoRa_Adaptive_DataRate = checkBox(raw.LoRa_Adaptive_DataRate);
    // An unmatched band gives an empty name, so rates is empty and the data rate ends up empty as
    // well.
    const QStringList rates = lora::dataRateTexts(v.LoRa_RF_Band);
    v.LoRa_DataRate = matchList(rates, raw.LoRa_DataRate);
    // A data rate that is missing or not in this band's list, for example one from another band,
    // falls back to the band's first entry.
    if (v.LoRa_DataRate.isEmpty())
        v.LoRa_DataRate = rates.value(0);
    v.LoRa_Transmission_Type = matchList(lora::transmissionTypes(), raw.LoRa_Transmission_Type);
    v.LoRa_Activation_Method = matchList(lora::activationMethods(), raw.LoRa_Activation_Method);
    v.EtherNetIP_EN_GAT = checkBox(raw.EtherNetIP_EN_GAT);
    // A missing element gives an empty DevEUI, which the check treats as not given.
    v.LoRa_DevEUI = xml::childText(root, ParGenDevEuiElement, QString());
    // Any payload size stored in the file is discarded; only the table value for band and data
    // rate survives.
    recomputePayload(v);
    return v;
}

// For Unreadable or Malformed files, values stays default-constructed with every field empty, so
// callers test usable() before they use it.
ParGenLoad loadParGen(const QString& path)
{
    ParGenLoad r;
    pugi::xml_document doc;
    r.result = xml::loadFile(path, doc);
    if (r.result.ok())
        r.values = parGenFromDocument(doc);
    else if (r.result.status == xml::LoadStatus::Missing)
        r.values = parGenDefaults();
    return r;
}

void buildParGenDocument(const ParGen& v, pugi::xml_document& doc)
{
    // Clears whatever the document held, so a reused document does not get a second root.
    doc.reset();
    pugi::xml_node root = doc.append_child(ParGenRoot);
    const QByteArray comment = QByteArray("SW_VERSION = ") + model::ConfiguratorVersion;
    doc.append_child(pugi::node_comment).set_value(comment.constData());
    for (const ParGen::Field& f : ParGen::fields())
        xml::addText(root, f.element, v.*f.member);
    if (!v.LoRa_DevEUI.isEmpty())
        xml::addText(root, ParGenDevEuiElement, v.LoRa_DevEUI);
}

bool saveParGen(const QString& path, const ParGen& v, QString* error)
{
    pugi::xml_document doc;
    buildParGenDocument(v, doc);
    // ParGen.xml lies directly in its configuration folder.
    FileError why;
    if (xml::save(doc, path, QFileInfo(path).absolutePath(), &why))
        return true;
    // error may be null when the caller needs only the outcome.
    if (error)
        *error = fileErrorText(why);
    return false;
}

// Worked cases: "42" gives 42, "007" gives 7 and "-3" gives -3, while "", "-", "+5" and " 5" give
// -1. "99999999999" passes the digit scan but overflows toInt, so it gives -1. The text "-1"
// returns the same -1 as a failure, and callers testing n >= 0 treat both alike.
int parGenInt(const QString& text)
{
    // Optional minus sign and decimal digits only, within the signed 32-bit range.
    if (text.isEmpty())
        return -1;
    // i skips one leading minus so the scan below sees digits only.
    qsizetype i = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    if (i == text.size())
        return -1;
    for (qsizetype k = i; k < text.size(); ++k)
        if (text[k] < QLatin1Char('0') || text[k] > QLatin1Char('9'))
            return -1;
    // toInt rejects values beyond the 32-bit range, which the digit scan lets through.
    bool ok = false;
    const int n = text.toInt(&ok, 10);
    return ok ? n : -1;
}

// parGenFromDocument stores the list's own spelling, so a file value in other letter case still
// counts as ABP here; an empty choice does not.
bool isAbp(const ParGen& v)
{
    return v.LoRa_Activation_Method == lora::activationMethods().value(0);
}

// runRules checks the rules in the order returned, so this order decides which failure checkParGen
// reports first.
QList<HexRule> activationHexRules(const ParGen& v)
{
    if (isAbp(v))
        return {{&ParGen::LoRa_Device_Address, 8, 500},
                {&ParGen::LoRa_Network_Session_Key, 32, 502},
                {&ParGen::LoRa_Application_Session_Key, 32, 503}};
    return {{&ParGen::LoRa_JoinEUI, 16, 501}, {&ParGen::LoRa_Application_Key, 32, 504}};
}

bool isHexOfLength(const QString& text, int digits)
{
    // Length is counted in UTF-16 units, so the text must have exactly digits characters: "0a1F"
    // passes for 4, while "0a1" and "0a1F " do not.
    if (text.size() != digits)
        return false;
    for (const QChar c : text)
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f')))
            return false;
    return true;
}

namespace {

// Runs the rules in order; stops at the first failure when firstOnly.
QList<CheckFailure> runRules(const ParGen& v, bool firstOnly)
{
    QList<CheckFailure> out;
    // fail records the failure and returns firstOnly. Each "condition && fail(...)" therefore
    // returns early only in first-only mode, and otherwise goes on to the next rule.
    auto fail = [&](int entry, const QString& message) {
        out.append({entry, message});
        return firstOnly;
    };
    // Text made only of blanks counts as empty for the list rules.
    auto empty = [](const QString& s) { return s.trimmed().isEmpty(); };
    // Non-numbers give -1 from parGenInt and so fail, as does anything above hi: with hi 255,
    // "256" fails and "0" passes.
    auto inRange = [](const QString& s, int hi) {
        const int n = parGenInt(s);
        return n >= 0 && n <= hi;
    };

    // LoRaWAN
    if (empty(v.LoRa_RF_Band) && fail(493, Txt(493)))
        return out;
    if (empty(v.LoRa_Network_Type) && fail(494, Txt(494)))
        return out;
    if (empty(v.LoRa_DataRate) && fail(495, Txt(495)))
        return out;
    if (empty(v.LoRa_Transmission_Type) && fail(496, Txt(496)))
        return out;
    // Taken from the table, not from the payload field, so the payload text is measured against
    // the current pair; an unknown pair gives 0, and then every payload fails rule 497.
    const int maxPayload = lora::Find_Max_PayLoad(v.LoRa_RF_Band, v.LoRa_DataRate);
    const int payload = parGenInt(v.LoRa_Payload_Size);
    // With a table maximum of 51, "51" passes and "52" or "0" fails; the message then has its "%d"
    // replaced by 51.
    if ((payload < 1 || payload > maxPayload)
        && fail(497, QString(Txt(497)).replace(QLatin1String("%d"), QString::number(maxPayload))))
        return out;
    if (empty(v.LoRa_Activation_Method) && fail(499, Txt(499)))
        return out;

    // EtherNet/IP
    const QString ip[4] = {v.EtherNetIP_IP1, v.EtherNetIP_IP2, v.EtherNetIP_IP3, v.EtherNetIP_IP4};
    // Octet k of the IP address fails with entry 850 + k, so the first octet maps to 850 and the
    // fourth to 853; masks and gateway use 854 and 858 in the same way.
    for (int k = 0; k < 4; ++k)
        if (!inRange(ip[k], 255) && fail(850 + k, Txt(850 + k)))
            return out;
    const QString sm[4] = {v.EtherNetIP_SM1, v.EtherNetIP_SM2, v.EtherNetIP_SM3, v.EtherNetIP_SM4};
    for (int k = 0; k < 4; ++k)
        if (!inRange(sm[k], 255) && fail(854 + k, Txt(854 + k)))
            return out;
    // Gateway octets are checked only while the gateway box is ticked, so blank octets pass while
    // it is off.
    if (v.EtherNetIP_EN_GAT == QLatin1String("1")) {
        const QString gat[4] = {v.EtherNetIP_GAT1, v.EtherNetIP_GAT2, v.EtherNetIP_GAT3, v.EtherNetIP_GAT4};
        for (int k = 0; k < 4; ++k)
            if (!inRange(gat[k], 255) && fail(858 + k, Txt(858 + k)))
                return out;
    }
    // The limit is appended to the message text, not substituted into it.
    const QString maxBytes = QString::number(ParGenMaxBytes);
    if (!inRange(v.EtherNetIP_NB_Input, ParGenMaxBytes) && fail(863, Txt(863) + maxBytes))
        return out;
    if (!inRange(v.EtherNetIP_NB_Output, ParGenMaxBytes) && fail(864, Txt(864) + maxBytes))
        return out;

    // The keys and addresses the activation method uses, each exactly as many hex digits as it
    // has bytes: a short or padded value is compiled into an image that can never join.
    for (const HexRule& r : activationHexRules(v))
        if (!isHexOfLength(v.*r.member, r.digits) && fail(r.entry, Txt(r.entry)))
            return out;
    // The DevEUI is optional, but one that is given must be whole.
    if (!v.LoRa_DevEUI.isEmpty() && !isHexOfLength(v.LoRa_DevEUI, ParGenDevEuiDigits)
        && fail(pargentext::DevEuiLength, Txt(pargentext::DevEuiLength)))
        return out;
    return out;
}

} // namespace

// Runs in first-only mode, so the list holds at most one failure; the optional is empty exactly
// when no rule failed.
std::optional<CheckFailure> checkParGen(const ParGen& v)
{
    const QList<CheckFailure> f = runRules(v, true);
    if (f.isEmpty())
        return std::nullopt;
    return f.first();
}

// Runs every rule, so the result can hold several failures, one per failing rule.
QList<CheckFailure> parGenFailures(const ParGen& v)
{
    return runRules(v, false);
}

} // namespace cfr
