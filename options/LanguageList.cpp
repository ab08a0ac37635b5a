#include "options/LanguageList.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace cfr {

QStringList Create_Lang_List(const QString& dir)
{
    QStringList list;
    const QDir d(dir);
    // Every entry, whatever its kind, so that the checks below decide; the extension must be
    // ".lng" exactly, as the language loader opens <name>.lng.
    const QFileInfoList entries = d.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo& fi : entries) {
        const QString name = fi.fileName();
        if (!name.endsWith(QLatin1String(".lng"), Qt::CaseSensitive))
            continue;
        if (fi.isSymLink() || !fi.isFile())
            continue;
        if (!(fi.permissions() & QFileDevice::WriteOwner))
            continue;
        list.append(name);
    }
    std::sort(list.begin(), list.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return list;
}

QString languageNameOf(const QString& fileName)
{
    return fileName.left(std::max<qsizetype>(0, fileName.size() - 4));
}

LangPage langPage(int count, int numPage)
{
    LangPage p;
    // An empty folder still shows one (empty) page.
    p.pages = std::max(1, (count + LanguagesPerPage - 1) / LanguagesPerPage);
    p.first = LanguagesPerPage * (numPage - 1);
    p.shown = std::clamp(count - p.first, 0, LanguagesPerPage);
    p.prevVisible = numPage != 1;
    p.nextVisible = numPage < p.pages;
    return p;
}

} // namespace cfr
