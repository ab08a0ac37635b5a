#pragma once
// XML helpers shared by every reader and writer of the configurator's files.
//
// The configurator's XML files have their root element as the document's first node and no XML
// declaration. A reader takes the first node as the root and looks each value up on its own:
// a missing element gives that one value its fallback.
#include "base/FileError.h"

#include <QString>
#include <pugixml.hpp>

namespace cfr::xml {

enum class LoadStatus { Ok, Missing, Unreadable, Malformed };

struct LoadResult {
    LoadStatus status = LoadStatus::Missing;
    // For every status but Ok: the file and why; for Malformed the parser's words, line and
    // column.
    FileError error;
    bool ok() const { return status == LoadStatus::Ok; }
};

// Loads a file into doc through readFile (a regular file of at most MaxTextFileBytes). A file
// that does not exist gives Missing (no message); one that readFile refuses gives Unreadable.
LoadResult loadFile(const QString& path, pugi::xml_document& doc);
// Parses bytes already read; name is the file named by the error.
LoadResult loadBytes(const QByteArray& bytes, const QString& name, pugi::xml_document& doc);

// The document's first node, taken as the root whatever its name.
pugi::xml_node root(const pugi::xml_document& doc);

// Text of parent's first child element called name; fallback when there is none.
QString childText(pugi::xml_node parent, const char* name, const QString& fallback = QString());
// Text of root/path[0]/path[1]/...; fallback when any step is missing.
QString pathText(pugi::xml_node from, std::initializer_list<const char*> path, const QString& fallback = QString());

// Appends <name>text</name> under parent and returns it.
pugi::xml_node addText(pugi::xml_node parent, const char* name, const QString& text);

// The document as the configurator writes it: UTF-8, no declaration, no indentation.
QByteArray toBytes(const pugi::xml_document& doc);

// Writes doc whole or not at all, never out of folder (see saveFileAtomically).
bool save(const pugi::xml_document& doc, const QString& path, const QString& folder, FileError* error = nullptr);

} // namespace cfr::xml
