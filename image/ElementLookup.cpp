/*
 * Reads single values from a parsed project file and turns their text into the numbers, byte
 * fields and one-byte codes that the image builders store. elementText gives the raw text of one
 * element, and trimControl, upperAscii, toInt32 and hexPairs normalise or convert it. bandCode and
 * dataRateCode combine these steps. No function keeps any state, so they can be called in any
 * order.
 */
#include "image/ElementLookup.h"

#include <array>
#include <string_view>
#include <type_traits>

namespace cfr::image {

std::optional<QString> elementText(pugi::xml_node root, const char* name)
{
    if (!root)
        return std::nullopt;
    const pugi::xml_node el = root.child(name);
    if (!el)
        return std::nullopt;
    QByteArray text;
    // Text and CDATA pieces are joined in order, so <a>1<![CDATA[2]]>3</a> gives "123". Comments
    // and processing instructions are skipped, but any child element makes the whole lookup fail.
    for (pugi::xml_node c = el.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
            text += c.value();
        else if (c.type() == pugi::node_element)
            return std::nullopt;
    }
    return QString::fromUtf8(text);
}

QString trimControl(QStringView s)
{
    qsizetype b = 0, e = s.size();
    // Tabs, line ends and NUL count as blanks here, while a non-breaking space (code 160) stays.
    while (b < e && s[b].unicode() <= 32)
        ++b;
    while (e > b && s[e - 1].unicode() <= 32)
        --e;
    return s.mid(b, e - b).toString();
}

QString upperAscii(QStringView s)
{
    QString out = s.toString();
    for (QChar& c : out) {
        if (c.unicode() >= u'a' && c.unicode() <= u'z')
            c = QChar(char16_t(c.unicode() - u'a' + u'A'));
    }
    return out;
}

namespace {
// Works on UTF-16 text and on UTF-8 bytes alike: only ASCII digits, signs and codes up to 32
// matter, and no byte of a multi-byte UTF-8 character falls among them.
template <class View> std::optional<std::int32_t> parseInt32(View s)
{
    using Size = decltype(s.size());
    Size i = 0, e = s.size();
    // Each unit is read through the unsigned form of its type, so a UTF-8 byte above 127 becomes
    // 128 to 255 and never matches a blank, sign or digit.
    auto code = [&](Size k) { return std::uint32_t(static_cast<std::make_unsigned_t<std::decay_t<decltype(s[k])>>>(s[k])); };
    while (i < e && code(i) <= 32)
        ++i;
    while (e > i && code(e - 1) <= 32)
        --e;
    bool neg = false;
    if (i < e && (code(i) == '+' || code(i) == '-')) {
        neg = code(i) == '-';
        ++i;
    }
    if (i >= e)
        return std::nullopt;
    std::int64_t v = 0;
    for (; i < e; ++i) {
        const std::uint32_t c = code(i);
        if (c < '0' || c > '9')
            return std::nullopt;
        v = v * 10 + (c - '0');
        // Stops once the magnitude passes INT32_MAX + 1, so a long digit string cannot overflow v.
        // The "-2147483648" case still passes, and "2147483648" without a sign is refused below.
        if (v > std::int64_t(INT32_MAX) + 1)
            return std::nullopt;
    }
    if (neg)
        v = -v;
    if (v > INT32_MAX || v < INT32_MIN)
        return std::nullopt;
    return std::int32_t(v);
}
} // namespace

std::optional<std::int32_t> toInt32(QStringView s)
{
    return parseInt32(std::u16string_view(s.utf16(), std::size_t(s.size())));
}

std::optional<std::int32_t> toInt32(std::string_view utf8)
{
    return parseInt32(utf8);
}

std::uint32_t intOr(const std::optional<QString>& text, std::int32_t fallback)
{
    std::optional<std::int32_t> v;
    if (text)
        v = toInt32(*text);
    // A negative value or fallback wraps on the cast, so -1 becomes 0xFFFFFFFF.
    return std::uint32_t(v.value_or(fallback));
}

namespace {
int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}
} // namespace

QByteArray hexPairs(QStringView text, int n)
{
    // Longer text is cut to its first 2n characters, which keeps the padding count from going
    // negative. For example, with n = 2, "ABC" is padded to "0ABC" and gives the bytes 0x0A and
    // 0xBC.
    const QStringView t = text.left(2 * n);
    QString padded(2 * n - t.size(), QLatin1Char('0'));
    padded += t;
    QByteArray out(n, '\0');
    for (int k = 0; k < n; ++k) {
        const int hi = hexDigit(padded[2 * k]);
        const int lo = hexDigit(padded[2 * k + 1]);
        if (hi >= 0 && lo >= 0)
            out[k] = char(hi * 16 + lo);
    }
    return out;
}

std::uint8_t bandCode(QStringView text)
{
    struct Band {
        const char* text;
        std::uint8_t code;
    };
    static constexpr std::array<Band, 7> bands{{{"AS923", 0}, {"AU915", 1}, {"EU868", 5}, {"KR920", 6},
                                                 {"IN865", 7}, {"US915", 8}, {"US915-HYBRID", 9}}};
    const QString t = upperAscii(trimControl(text));
    for (const Band& b : bands) {
        if (t == QLatin1String(b.text))
            return b.code;
    }
    return 0;
}

std::uint8_t dataRateCode(QStringView text)
{
    const qsizetype dash = text.indexOf(QLatin1Char('-'));
    if (dash < 0)
        return 0;
    // Only the part before the dash is parsed, so "5-SF7" gives 5. "-1-x" has an empty first part
    // and gives 0. The cast keeps the low eight bits, so "300-x" gives 44.
    return std::uint8_t(toInt32(text.left(dash)).value_or(0));
}

} // namespace cfr::image
