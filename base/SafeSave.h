#pragma once
#include "base/FileError.h"

#include <QByteArray>
#include <QString>

namespace cfr {

// Writes a whole file or nothing: the data go to a temporary file beside the target, which
// replaces the target only when everything was written. On failure the previous file is
// untouched and *error (when given) names the file and the reason.
//
// folder is the folder the file belongs to: the configuration folder for a configuration's
// files and images, the workspace's settings or data folder for the settings and the update job
// (the program folder when portable), LANGUAGE for a shipped language file. Saving never leaves
// it: a symbolic link in the file's place whose target lies outside the folder or does not
// exist, or a linked folder on the way that leads out of it, is refused naming the link and its
// target (FileError::refusedBeforeWriting), and nothing is written. A link to a file inside the folder stays a link: its target is
// replaced in place.
bool saveFileAtomically(const QString& path, const QByteArray& data, const QString& folder, FileError* error = nullptr);

} // namespace cfr
