/*
 * Builds the maker's page urls from model constants, escapes them into link markup, and opens them
 * through the desktop, or while recording only remembers them for lastOpenedUrl.
 */
#include "widgets/Links.h"

#include "base/ModelConst.h"

#include <QDesktopServices>

namespace cfr {

namespace {
bool g_recording = false;
QUrl g_last;
} // namespace

QUrl homePageUrl()
{
    return QUrl(QString::fromLatin1(model::MakerHost) + QString::fromLatin1(model::HomePagePath)
                + QStringLiteral("?frompg=") + QString::fromLatin1(model::SoftwareCode));
}

QUrl downloadPageUrl()
{
    return QUrl(QString::fromLatin1(model::MakerHost) + QString::fromLatin1(model::DownloadPagePath)
                + QStringLiteral("#") + QString::fromLatin1(model::HardwareOrderCode));
}

QString linkHtml(const QUrl& url, const QString& caption)
{
    return QStringLiteral("<a href=\"%1\">%2</a>")
        .arg(url.toString(QUrl::FullyEncoded).toHtmlEscaped(), caption.toHtmlEscaped());
}

void openUrl(const QUrl& url)
{
    // Stored whether or not recording is on, so lastOpenedUrl always gives the latest request.
    g_last = url;
    if (!g_recording)
        QDesktopServices::openUrl(url);
}

void setOpenUrlRecording(bool on)
{
    g_recording = on;
    // Either switch also forgets the last url.
    g_last = QUrl();
}

QUrl lastOpenedUrl()
{
    return g_last;
}

} // namespace cfr
