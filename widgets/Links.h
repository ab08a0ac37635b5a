#pragma once
#include <QString>
#include <QUrl>

namespace cfr {
// The maker's pages.
QUrl homePageUrl();      // /HOME/default.asp?frompg=CFR4810
QUrl downloadPageUrl();  // /Home/download/download.asp#GWR4810
// The rich text of a link label: url (fully encoded) and caption, both escaped, so a caption
// from a language file shows as written. The only rich text the windows build.
QString linkHtml(const QUrl& url, const QString& caption);
// Asks the desktop to open url in the default browser. Tests switch opening off and read the
// last url asked for instead.
void openUrl(const QUrl& url);
void setOpenUrlRecording(bool on);
QUrl lastOpenedUrl();
} // namespace cfr
