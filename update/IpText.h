#pragma once
// The IP text parser: dotted IPv4 text into four field texts.
#include <QString>
#include <QStringList>

#include <array>

namespace cfr {

using IpFields = std::array<QString, 4>;

// Splits text into four fields at its first three dots. Blanks around the text and around
// each field are trimmed; otherwise each field is handed out as written (leading zeros kept,
// the fourth field takes everything after the third dot). A field that is not a decimal
// number counts as 1000. True when there are three dots and all four values lie in 0..255.
// Fields are handed out as they are found, so a rejected text may leave some of them set.
bool Split_IP_Text(const QString& text, IpFields& fields);

// Value of one field as Split_IP_Text counts it: ASCII digits only, else 1000.
int ipFieldValue(const QString& field);

// The IPv4 address (host byte order) of text when Split_IP_Text accepts it.
bool ipv4Address(const QString& text, quint32* address);

// The address that four field texts name, written the one way every user of it reads alike:
// dotted decimal without blanks or leading zeros ("0127", " 0", "0", "01" give "127.0.0.1").
// Each field, trimmed, must be decimal digits with a value 0 to 255 (ipFieldValue); empty when
// a field is not, so that nothing half-read is ever used as an address.
QString dottedDecimal(const QStringList& fields);

} // namespace cfr
