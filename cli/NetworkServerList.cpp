#include "cli/NetworkServerList.h"

#include "params/LoRaBands.h"

#include <QSet>

namespace cfr::cli {

namespace {

constexpr QChar Separator(u';');
constexpr int NameColumn = 2;

bool isOtaa(const ParGen& v)
{
    return v.LoRa_Activation_Method == lora::activationMethods().value(1);
}

} // namespace

QString networkServerFileName()
{
    return QStringLiteral("network-server.csv");
}

QStringList networkServerColumns()
{
    return {QStringLiteral("dev_eui"), QStringLiteral("join_eui"), QStringLiteral("name"), QStringLiteral("app_key"),
            QStringLiteral("dev_addr"), QStringLiteral("app_s_key"), QStringLiteral("f_nwk_s_int_key")};
}

QStringList networkServerRecord(const Unit& u)
{
    const ParGen& v = u.values;
    const bool otaa = isOtaa(v);
    return {v.LoRa_DevEUI,
            v.LoRa_JoinEUI,
            u.name,
            otaa ? v.LoRa_Application_Key : QString(),
            otaa ? QString() : v.LoRa_Device_Address,
            otaa ? QString() : v.LoRa_Application_Session_Key,
            otaa ? QString() : v.LoRa_Network_Session_Key};
}

std::optional<QList<QStringList>> readNetworkServerList(const QByteArray& bytes)
{
    const CsvTable t = parseCsv(bytes);
    QStringList header = t.header.fields;
    for (QString& h : header)
        h = h.trimmed().toLower();
    if (!t.ok || t.separator != Separator || header != networkServerColumns())
        return std::nullopt;
    QList<QStringList> records;
    for (const CsvRecord& r : t.records)
        records << r.fields;
    return records;
}

QByteArray networkServerListBytes(const QList<QStringList>& earlier, const QList<Unit>& units, int* records)
{
    QSet<QString> rewritten;
    for (const Unit& u : units)
        rewritten.insert(u.name);
    QString text = csvLine(networkServerColumns(), Separator);
    int count = 0;
    for (const QStringList& r : earlier) {
        if (!rewritten.contains(r.value(NameColumn))) {
            text += csvLine(r, Separator);
            ++count;
        }
    }
    for (const Unit& u : units) {
        text += csvLine(networkServerRecord(u), Separator);
        ++count;
    }
    if (records)
        *records = count;
    return text.toUtf8();
}

} // namespace cfr::cli
