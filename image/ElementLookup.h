#pragma once
// How the image builders read a value of a project file, and the text conversions they share.
// Every value is looked up on its own: a failed lookup or conversion gives that one field its
// fallback and touches nothing else.
#include <QByteArray>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <string_view>
#include <pugixml.hpp>

namespace cfr::image {

// Text of the root's first child element called `name` (case-sensitive). Empty when the
// element has no content; nothing when there is no root, no such child, or the child holds
// elements instead of plain text.
std::optional<QString> elementText(pugi::xml_node root, const char* name);

// Removes leading and trailing blanks and control characters (codes up to 32).
QString trimControl(QStringView s);
// Maps a to z onto A to Z and changes no other character.
QString upperAscii(QStringView s);

// A signed 32-bit decimal number, optional sign, blanks around it allowed. Nothing for empty
// text, other characters, or a number outside the 32-bit range.
std::optional<std::int32_t> toInt32(QStringView s);
// The same for UTF-8 text as stored in a parsed document.
std::optional<std::int32_t> toInt32(std::string_view utf8);
// The integer value of an optional text, or fallback; callers keep the low-order bits.
std::uint32_t intOr(const std::optional<QString>& text, std::int32_t fallback);

// Hex-pair conversion for a field of n bytes: the text is padded on the left with "0" to 2n
// characters, cut into pairs from the left, and each pair read as a hexadecimal byte (a pair
// that is not two hexadecimal digits gives 0). The text must not be longer than 2n.
QByteArray hexPairs(QStringView text, int n);

// Band code of an LoRa_RF_Band text (trimmed, upper-cased): AS923 0, AU915 1, EU868 5,
// KR920 6, IN865 7, US915 8, US915-HYBRID 9, anything else 0.
std::uint8_t bandCode(QStringView text);
// The data-rate number in front of the first "-" of a data-rate text; 0 when there is none.
std::uint8_t dataRateCode(QStringView text);

} // namespace cfr::image
