// The rule tables editor with 2 x 256 rules: showing it (file read, tables filled, first paint),
// OK (data check and the file written), and pasting 256 rows of 9 tab-separated cells over the
// uplink table (read, the overwrite question, one undo step, the block selected).
#include "base/Project.h"
#include "rules/LoRaSetAccessWindow.h"
#include "rules/RuleTableView.h"
#include "rules/RuleTables.h"
#include "text/TextTable.h"
#include "widgets/MsgBox.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QPixmap>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Fixture {
    QTemporaryDir dir;
    TFLoRa_Set_Access* window = nullptr;

    Fixture()
    {
        cfr::texts().Fill_Default_Texts();
        cfr::MsgBox::setRecording(true);
        const cfr::Project project = cfr::Project::at(QStringLiteral("Bench"), dir.path());
        QFile par(project.parGenFile);
        par.open(QIODevice::WriteOnly);
        par.write("<Par_Gen><LoRa_Payload_Size>242</LoRa_Payload_Size></Par_Gen>");
        par.close();
        cfr::TextGrid up = cfr::makeRuleTable(cfr::RuleKind::Uplink);
        cfr::TextGrid down = cfr::makeRuleTable(cfr::RuleKind::Downlink);
        for (int r = 1; r <= cfr::RuleRows; ++r) {
            const QStringList upRow = {QStringLiteral("Y"), QString::number(r * 6), QStringLiteral("6"), QStringLiteral("Y"),
                                       QStringLiteral("N"), QStringLiteral("Y"), QStringLiteral("600"),
                                       QStringLiteral("Uplink rule number %1").arg(r)};
            for (int c = 1; c <= 8; ++c)
                up.at(r, c) = upRow[c - 1];
            const QStringList downRow = {QStringLiteral("Y"), QString::number(r * 4), QStringLiteral("4"),
                                         QStringLiteral("Downlink rule number %1").arg(r)};
            for (int c = 1; c <= 4; ++c)
                down.at(r, c) = downRow[c - 1];
        }
        cfr::writeRuleFile(project.ruleFile, up, down);
        window = new TFLoRa_Set_Access;
        window->setProject(project);
    }
    ~Fixture() { delete window; }
};

// Made on first use and destroyed before the application object, which its window needs.
std::unique_ptr<Fixture> g_fixture;
Fixture& fixture()
{
    if (!g_fixture)
        g_fixture = std::make_unique<Fixture>();
    return *g_fixture;
}

void BM_ShowEditor(benchmark::State& s)
{
    TFLoRa_Set_Access* w = fixture().window;
    for (auto _ : s) {
        w->show();
        benchmark::DoNotOptimize(w->grab());
        s.PauseTiming();
        w->hide();
        s.ResumeTiming();
    }
}
BENCHMARK(BM_ShowEditor)->Unit(benchmark::kMillisecond);

void BM_OkWrites(benchmark::State& s)
{
    TFLoRa_Set_Access* w = fixture().window;
    for (auto _ : s) {
        s.PauseTiming();
        w->show();
        s.ResumeTiming();
        w->Btn_OK->click();
        if (w->result() != QDialog::Accepted)
            s.SkipWithError("OK did not save");
    }
}
BENCHMARK(BM_OkWrites)->Unit(benchmark::kMillisecond);

void BM_Paste256Rows(benchmark::State& s)
{
    TFLoRa_Set_Access* w = fixture().window;
    // 256 lines of 9 cells, as a spreadsheet copies them; the ninth cell of each line lies past
    // the last column and is left out.
    QString text;
    for (int r = 0; r < cfr::RuleRows; ++r)
        text += QStringLiteral("Y\t%1\t2\tN\tY\tN\t\tPasted rule %2\textra\r\n").arg(r * 2).arg(r);
    for (auto _ : s) {
        s.PauseTiming();
        w->hide();
        w->show(); // the tables as loaded, an empty history
        QGuiApplication::clipboard()->setText(text);
        w->ACG_LoRa_Uplink->selectCell(1, 1);
        cfr::MsgBox::clearShown();
        s.ResumeTiming();
        w->pasteCells();
        s.PauseTiming();
        if (w->ACG_LoRa_Uplink->ruleModel()->grid().at(256, 8) != QLatin1String("Pasted rule 255"))
            s.SkipWithError("the paste did not arrive");
        s.ResumeTiming();
    }
}
BENCHMARK(BM_Paste256Rows)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_fixture.reset();
    return 0;
}
