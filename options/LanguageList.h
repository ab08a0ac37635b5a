#pragma once
// The language files offered by the options window, and the paging of its language tab.
#include <QString>
#include <QStringList>

namespace cfr {

// The language files of folder dir ("*.lng", file names with their extension), sorted by
// name without regard to letter case. Only regular files that their owner may write are
// offered: directories, symbolic links, special files and read-only files are skipped.
QStringList Create_Lang_List(const QString& dir);

// A language file name without its last four characters (".lng").
QString languageNameOf(const QString& fileName);

// Paging of the language tab: six places per page.
inline constexpr int LanguagesPerPage = 6;
struct LangPage {
    int pages = 1;  // (count + 5) div 6, at least 1
    int first = 0;  // index in the list of the language in place 1
    int shown = 0;  // languages on this page, 0..6
    bool prevVisible = false;
    bool nextVisible = false;
};
// The layout of page numPage (from 1) for count languages.
LangPage langPage(int count, int numPage);

} // namespace cfr
