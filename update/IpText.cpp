/*
 * Parses and normalises dotted IPv4 text. ipFieldValue gives a field's decimal value or 1000.
 * Split_IP_Text cuts at three dots and range-checks each field through it. ipv4Address packs
 * accepted fields into a host-order integer, and dottedDecimal rebuilds canonical text from four
 * fields.
 */
#include "update/IpText.h"

namespace cfr {

int ipFieldValue(const QString& field)
{
    // 1000 lies outside 0..255, so every caller's range check rejects it. Nine digits at most keep
    // value * 10 within int.
    constexpr int NotANumber = 1000;
    if (field.isEmpty() || field.size() > 9)
        return NotANumber;
    int value = 0;
    for (const QChar c : field) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return NotANumber;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

bool Split_IP_Text(const QString& text, IpFields& fields)
{
    QString s = text.trimmed();
    const QChar dot = QLatin1Char('.');
    for (int i = 0; i < 3; ++i) {
        const qsizetype at = s.indexOf(dot);
        if (at < 0)
            return false;
        fields[i] = s.left(at).trimmed();
        s = s.mid(at + 1).trimmed();
    }
    fields[3] = s;
    for (const QString& f : fields) {
        const int v = ipFieldValue(f);
        if (v < 0 || v > 255)
            return false;
    }
    return true;
}

bool ipv4Address(const QString& text, quint32* address)
{
    IpFields f;
    if (!Split_IP_Text(text, f))
        return false;
    quint32 a = 0;
    for (const QString& field : f)
        a = (a << 8) | quint32(ipFieldValue(field));
    if (address)
        *address = a;
    return true;
}

QString dottedDecimal(const QStringList& fields)
{
    if (fields.size() != 4)
        return QString();
    QStringList numbers;
    for (const QString& f : fields) {
        const int v = ipFieldValue(f.trimmed());
        if (v < 0 || v > 255)
            return QString();
        // QString::number drops leading zeros: "007" becomes "7".
        numbers << QString::number(v);
    }
    return numbers.join(QLatin1Char('.'));
}

} // namespace cfr
