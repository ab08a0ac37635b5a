#pragma once
#include <QByteArray>
#include <QString>

namespace cfr {

// Writes a whole file or nothing: the data go to a temporary file beside the target, which
// replaces the target only when everything was written. On failure the previous file is
// untouched and *error (when given) holds a sentence naming the file and the reason.
bool saveFileAtomically(const QString& path, const QByteArray& data, QString* error = nullptr);

} // namespace cfr
