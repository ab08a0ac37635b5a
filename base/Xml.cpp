/*
 * Wraps pugixml for the configurator's files. loadFile reads through readFile and hands the bytes
 * to loadBytes. On a parse failure loadBytes fills a FileError with the parser's description and a
 * line and column worked out from its byte offset. Lookups return the fallback for any missing
 * node, and save writes the raw UTF-8 from toBytes through saveFileAtomically. Any failed load
 * leaves doc empty.
 */
#include "base/Xml.h"

#include "base/ReadFile.h"
#include "base/SafeSave.h"

#include <QDir>

#include <sstream>

namespace cfr::xml {

namespace {

// pugixml reports a byte offset; users want a line and a column.
void lineColumn(const QByteArray& bytes, ptrdiff_t offset, int& line, int& column)
{
    line = 1;
    column = 1;
    const auto end = std::min<qsizetype>(offset, bytes.size());
    for (qsizetype i = 0; i < end; ++i) {
        if (bytes[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
}

} // namespace

LoadResult loadBytes(const QByteArray& bytes, const QString& name, pugi::xml_document& doc)
{
    LoadResult r;
    const pugi::xml_parse_result pr = doc.load_buffer(bytes.constData(), size_t(bytes.size()));
    if (pr) {
        r.status = LoadStatus::Ok;
        return r;
    }
    r.status = LoadStatus::Malformed;
    r.error.kind = FileError::Kind::Malformed;
    r.error.path = QDir::toNativeSeparators(name);
    r.error.reason = QString::fromUtf8(pr.description());
    lineColumn(bytes, pr.offset, r.error.line, r.error.column);
    // Cleared so a caller never sees a half-built tree from the failed parse.
    doc.reset();
    return r;
}

LoadResult loadFile(const QString& path, pugi::xml_document& doc)
{
    // Reset first, so a missing or refused file also leaves doc empty.
    doc.reset();
    LoadResult r;
    const FileRead file = readFile(path);
    if (!file.ok()) {
        r.status = file.status == ReadStatus::Missing ? LoadStatus::Missing : LoadStatus::Unreadable;
        r.error = file.error;
        return r;
    }
    return loadBytes(file.bytes, path, doc);
}

pugi::xml_node root(const pugi::xml_document& doc)
{
    return doc.first_child();
}

QString childText(pugi::xml_node parent, const char* name, const QString& fallback)
{
    if (!parent)
        return fallback;
    const pugi::xml_node n = parent.child(name);
    if (!n)
        return fallback;
    // A present but empty element gives an empty string, not the fallback.
    return QString::fromUtf8(n.text().get());
}

QString pathText(pugi::xml_node from, std::initializer_list<const char*> path, const QString& fallback)
{
    pugi::xml_node n = from;
    for (const char* step : path) {
        // Stops at the first missing step; the check after the loop covers a missing last step.
        if (!n)
            return fallback;
        n = n.child(step);
    }
    if (!n)
        return fallback;
    return QString::fromUtf8(n.text().get());
}

pugi::xml_node addText(pugi::xml_node parent, const char* name, const QString& text)
{
    pugi::xml_node n = parent.append_child(name);
    const QByteArray utf8 = text.toUtf8();
    n.text().set(utf8.constData());
    return n;
}

QByteArray toBytes(const pugi::xml_document& doc)
{
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    const std::string s = out.str();
    return QByteArray(s.data(), qsizetype(s.size()));
}

bool save(const pugi::xml_document& doc, const QString& path, const QString& folder, FileError* error)
{
    return saveFileAtomically(path, toBytes(doc), folder, error);
}

} // namespace cfr::xml
