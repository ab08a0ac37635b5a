// Language files: decoding and the line rules.
#include "text/TextTable.h"

#include <QStringDecoder>

#include <climits>

namespace cfr {

namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString decodeCp1252(QByteArrayView bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        d[i] = (b >= 0x80 && b < 0xA0) ? QChar(Cp1252High[b - 0x80]) : QChar(char16_t(b));
    }
    return out;
}

// Trims characters with codes up to 32 at both ends.
QStringView trimControl(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s[b].unicode() <= 32)
        ++b;
    while (e > b && s[e - 1].unicode() <= 32)
        --e;
    return s.mid(b, e - b);
}

// A whole decimal number with an optional sign, any number of leading zeros; false when it is
// anything else or lies outside the int range.
bool toIndex(QStringView s, int& out)
{
    qsizetype i = 0;
    bool neg = false;
    if (!s.isEmpty() && (s[0] == QLatin1Char('+') || s[0] == QLatin1Char('-'))) {
        neg = s[0] == QLatin1Char('-');
        i = 1;
    }
    if (i >= s.size())
        return false;
    long long v = 0;
    for (; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c - u'0');
        if (v > 1LL + INT_MAX)
            return false;
    }
    if (neg)
        v = -v;
    if (v < INT_MIN || v > INT_MAX)
        return false;
    out = int(v);
    return true;
}

constexpr QChar Pilcrow(0x00B6);

} // namespace

QString decodeLanguageBytes(const QByteArray& bytes, bool* ok)
{
    bool good = true;
    QString s;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        QStringDecoder dec(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        s = dec.decode(QByteArrayView(bytes).sliced(3));
        good = !dec.hasError();
    } else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        const auto enc = bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE;
        QStringDecoder dec(enc, QStringConverter::Flag::Stateless);
        s = dec.decode(QByteArrayView(bytes).sliced(2));
        good = !dec.hasError() && bytes.size() % 2 == 0;
    } else {
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        s = utf8.decode(bytes);
        if (utf8.hasError())
            s = decodeCp1252(bytes);
    }
    if (ok)
        *ok = good;
    if (!good)
        s.clear();
    return s;
}

namespace {

// Calls take(index, text) for each line that sets an entry by the line rules, in file order.
template <class Take> void forEachEntry(const QString& text, int count, Take take)
{
    const QStringView all(text);
    qsizetype pos = 0;
    while (pos <= all.size()) {
        // One line, ended by CR LF, LF or CR.
        qsizetype end = pos;
        while (end < all.size() && all[end] != QLatin1Char('\n') && all[end] != QLatin1Char('\r'))
            ++end;
        const QStringView line = trimControl(all.mid(pos, end - pos));
        if (end < all.size() && all[end] == QLatin1Char('\r') && end + 1 < all.size() && all[end + 1] == QLatin1Char('\n'))
            ++end;
        pos = end + 1;

        if (!line.startsWith(u"STR"))
            continue;
        // p: 1-based position of the first "=", 0 when there is none. The index is taken from
        // the 4th character up to, not including, the character before the "=".
        const qsizetype p = line.indexOf(QLatin1Char('=')) + 1;
        const qsizetype n = p - 5;
        if (n <= 0)
            continue;
        int index = 0;
        if (!toIndex(trimControl(line.mid(3, n)), index))
            continue;
        if (index < 0 || index >= count)
            continue;
        QStringView t = trimControl(line.mid(p));
        if (t.isEmpty())
            continue;
        const qsizetype comment = t.indexOf(u"/#/");
        if (comment >= 0) {
            t = trimControl(t.left(comment));
            if (t.isEmpty())
                continue;
        }
        if (t.startsWith(Pilcrow))
            t = t.mid(1);
        const qsizetype second = t.indexOf(Pilcrow);
        if (second >= 0)
            t = t.left(second);
        take(index, t);
    }
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Appends the markers of text to out, unsorted.
void collectMarkers(QStringView text, QStringList& out)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'%')
            continue;
        qsizetype d = i + 1;
        // %L1 is %1 written for a localised number; both take the same value.
        if (text[d] == u'L' && d + 1 < text.size() && isDigit(text[d + 1]))
            ++d;
        if (isDigit(text[d]) && text[d] != u'0') {
            // QString::arg reads one or two digits: %1 to %99.
            qsizetype e = d + 1;
            if (e < text.size() && isDigit(text[e]))
                ++e;
            out << QStringLiteral("%") + text.mid(d, e - d).toString();
            i = e - 1;
        } else if (text[d] == u'd' || text[d] == u'i' || text[d] == u's' || text[d] == u'n') {
            out << QStringLiteral("%") + text[d];
            i = d;
        }
    }
}

} // namespace

QStringList textMarkers(const QString& text)
{
    QStringList out;
    collectMarkers(text, out);
    out.sort();
    return out;
}

bool markersMatch(int index, QStringView text)
{
    // Most texts carry no marker at all: nothing to compare unless either has a "%".
    const QString builtIn = defaultTexts().value(index);
    if (!text.contains(u'%') && !builtIn.contains(u'%'))
        return true;
    QStringList a, b;
    collectMarkers(builtIn, a);
    collectMarkers(text, b);
    if (a.size() != b.size())
        return false;
    a.sort();
    b.sort();
    return a == b;
}

bool blankOverText(int index, QStringView text)
{
    return text == u" " && !defaultTexts().value(index).trimmed().isEmpty();
}

bool languageTextApplies(int index, QStringView text)
{
    return markersMatch(index, text) && !blankOverText(index, text);
}

QList<LanguageEntry> languageEntries(const QString& text, int count)
{
    QList<LanguageEntry> out;
    forEachEntry(text, count, [&](int index, QStringView t) { out.append({index, t.toString()}); });
    return out;
}

void TextTable::applyLines(const QString& text)
{
    // A text whose markers differ from its entry's would drop a value or show a raw marker:
    // its line is skipped, and the entry keeps the text it had.
    forEachEntry(text, m_count, [this](int index, QStringView t) {
        if (languageTextApplies(index, t))
            m_texts[index] = t.toString();
    });
}

} // namespace cfr
