// Loading a full language file: the built-in texts, then a file that sets all 5800 entries.
#include "text/TextTable.h"

#include <QFile>
#include <QString>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// One line per entry, as a translator's file looks: section remarks, pilcrows around texts
// with outer blanks, a comment now and then, and letters outside ASCII.
QString fullLanguageText()
{
    QString text;
    // Room for about 80 characters per entry, so the appends do not keep reallocating.
    text.reserve(5800 * 80);
    for (int i = 0; i < cfr::TextTableSize; ++i) {
        // A section line comes before every hundredth entry, so entries 200 to 299 fall under
        // [Block 2].
        if (i % 100 == 0)
            text += QStringLiteral("[Block %1]\r\n").arg(i / 100);
        // Keys are zero-padded to four digits, so entry 7 is STR0007.
        QString line = QStringLiteral("STR%1 = ").arg(i, 4, 10, QLatin1Char('0'));
        // Every seventh entry is framed by pilcrows; the check after the loop expects entry 7 back
        // without them but with the blanks just inside them.
        if (i % 7 == 0)
            line += QStringLiteral("\u00B6 Voce tradotta n\u00B0 %1 con pi\u00F9 parole \u00B6").arg(i);
        else
            line += QStringLiteral("Voce tradotta n\u00B0 %1 con pi\u00F9 parole e un testo lungo").arg(i);
        // Every thirteenth entry carries a trailing /#/ remark; neither checked entry has one,
        // since 7 and 5799 leave remainders 7 and 1 when divided by 13.
        if (i % 13 == 0)
            line += QStringLiteral(" /#/ nota del traduttore");
        text += line + QStringLiteral("\r\n");
    }
    return text;
}

void loadLanguage(benchmark::State& state, QStringConverter::Encoding encoding, const char* bom)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Italiano.lng"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write the language file");
            return;
        }
        // Latin1 encodes this text just as Windows-1252 would, since the degree sign, ù and
        // pilcrow used here have the same byte in both.
        QStringEncoder enc(encoding);
        f.write(bom);
        f.write(enc.encode(fullLanguageText()));
        // Measured before the file closes; the count includes the byte-order mark.
        state.counters["file_bytes"] = double(f.size());
    }

    cfr::TextTable table;
    for (auto _ : state) {
        // Refilled each iteration so every load starts from the built-in texts rather than from
        // the previous load.
        table.Fill_Default_Texts();
        if (!table.Read_Lng_File(path)) {
            state.SkipWithError("the language file was not read");
            return;
        }
        benchmark::DoNotOptimize(table.at(5799));
    }
    // Every entry must have come from the file.
    if (table.at(5799) != QStringLiteral("Voce tradotta n\u00B0 5799 con pi\u00F9 parole e un testo lungo")
        || table.at(7) != QStringLiteral(" Voce tradotta n\u00B0 7 con pi\u00F9 parole "))
        state.SkipWithError("unexpected table content after the load");
}

void BM_LoadLanguage_Utf8(benchmark::State& state)
{
    loadLanguage(state, QStringConverter::Utf8, "");
}
void BM_LoadLanguage_Windows1252(benchmark::State& state)
{
    loadLanguage(state, QStringConverter::Latin1, "");
}
void BM_LoadLanguage_Utf16Bom(benchmark::State& state)
{
    loadLanguage(state, QStringConverter::Utf16LE, "\xFF\xFE");
}

} // namespace

BENCHMARK(BM_LoadLanguage_Utf8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLanguage_Windows1252)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLanguage_Utf16Bom)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
