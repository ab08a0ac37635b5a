#pragma once
// The commands of cfr4810-cli. Each writes its product to out and its errors to err and
// returns the exit status: 0 all went well, 1 a check failed, 2 unusable input.
#include "image/ImageDump.h"

#include <QString>
#include <QTextStream>

namespace cfr::cli {

enum Exit { Ok = 0, CheckFailed = 1, UnusableInput = 2 };

int compile(const QString& projectDir, QTextStream& out, QTextStream& err);
int check(const QString& projectDir, QTextStream& out, QTextStream& err);
int dump(const QString& imagePath, QTextStream& out, QTextStream& err);
// Reads an image and lists it; false (the reason on err) when the file cannot be read or has
// neither image size.
bool readImage(const QString& imagePath, image::ImageDump& d, QTextStream& err);
// The text table (built-in English, overlaid by languageFile when given) as a language file.
// Writes raw bytes (UTF-8 with a byte-order mark) through outBytes.
int texts(const QString& languageFile, QByteArray& outBytes, QTextStream& err);
// Each entry of languageFile whose text carries other markers than its built-in text (so the
// configurator keeps the built-in text): index, built-in text and the file's text. 0 when
// there is none, 1 when there is one, 2 when the file cannot be read or decoded.
int textsCheck(const QString& languageFile, QTextStream& out, QTextStream& err);
// A translator's to-do list: one "STR<index> = <English text>" line (as texts writes it) for
// every entry with an English text that languageFile does not set (a line the marker check
// refuses sets nothing). Raw UTF-8 bytes without a byte-order mark, ready to be appended to
// the file. 0, or 2 when the file cannot be read or decoded.
int textsMissing(const QString& languageFile, QByteArray& outBytes, QTextStream& err);

// Line of a language file that sets entry index to text, pilcrows added where the text needs
// them to read back unchanged. *exact is false when no line can carry the text unchanged (it
// holds a line break, a pilcrow or the comment marker).
QString languageLine(int index, const QString& text, bool* exact);

} // namespace cfr::cli
