// Names, paths and language texts that look like markup are shown as written in every window:
// labels and message boxes as plain text, tool tips escaped, and the only rich text, the link
// labels, built with the caption escaped. A name such as <img src=&#47;dev&#47;zero> is a valid
// folder name; shown as rich text it would make the window read the file it names.
#include "app/AboutWindow.h"
#include "app/MainWindow.h"
#include "app/NewProjectDialog.h"
#include "app/OpenConfDialog.h"
#include "app/Settings.h"
#include "app/Windows.h"
#include "base/Preferences.h"
#include "base/Projects.h"
#include "options/SoftOptionsWindow.h"
#include "params/ParGenWindow.h"
#include "rules/LoRaSetAccessWindow.h"
#include "rules/RuleTableView.h"
#include "rules/RuleTables.h"
#include "tests/common/TestFiles.h"
#include "text/TextTable.h"
#include "update/BootWindow.h"
#include "update/UpdaterRun.h"
#include "widgets/Dialog.h"
#include "widgets/Links.h"
#include "widgets/MsgBox.h"

#include "ui_MainWindow.h"
#include "ui_OpenConfDialog.h"
#include "ui_SoftOptionsWindow.h"

#include <QDir>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace cfr;
using cfr::test::writeFile;

namespace {

QString S(const char* s)
{
    return QString::fromUtf8(s);
}

// Watches a FIFO for a reader: a reader blocks in open() until a writer comes, so the watch
// opens it for writing (non-blocking) every few milliseconds. When that succeeds somebody
// opened the FIFO; the watch notes it and closes at once, which lets the reader go on with an
// empty file instead of hanging the test.
class FifoWatch {
public:
    explicit FifoWatch(const QString& path) : m_path(QFile::encodeName(path))
    {
        m_thread = std::thread([this] {
            while (!m_stop) {
                const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    m_opened = true;
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    ~FifoWatch()
    {
        m_stop = true;
        m_thread.join();
    }
    bool opened() const { return m_opened; }

private:
    QByteArray m_path;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_opened{false};
    std::thread m_thread;
};

// The labels that show rich text: links whose HTML the windows build (linkHtml).
bool isLinkLabel(const QLabel* l)
{
    static const QStringList names = {S("LL_Update"), S("LL_Check_Update"), S("L_Link")};
    return names.contains(l->objectName());
}

// The text a user sees for text shown in format f (Qt decides AutoText by Qt::mightBeRichText,
// as it does for every tool tip).
QString seen(const QString& text, Qt::TextFormat f = Qt::AutoText)
{
    if (f == Qt::PlainText || (f == Qt::AutoText && !Qt::mightBeRichText(text)))
        return text;
    QTextDocument doc;
    doc.setHtml(text);
    return doc.toPlainText();
}

QString where(const QWidget* w)
{
    return w->window()->objectName() + S("/") + w->objectName() + S(" (") + S(w->metaObject()->className()) + S(")");
}

// Every label of win (its dialogs included) shows plain text, but for the link labels, whose
// rich text holds no image. Every tool tip is seen without an image; with name set, a tool tip
// that is seen must show name as written (the language test: every text is the name).
void checkWindow(const QWidget* win, const QString& toolTipName = QString())
{
    for (const QLabel* l : win->findChildren<QLabel*>()) {
        if (isLinkLabel(l) && l->textFormat() != Qt::PlainText) {
            QCOMPARE(l->textFormat(), Qt::RichText);
            QVERIFY2(!seen(l->text(), Qt::RichText).contains(QChar::ObjectReplacementCharacter), qPrintable(where(l)));
        } else {
            QVERIFY2(l->textFormat() == Qt::PlainText, qPrintable(where(l) + S(": ") + l->text()));
        }
    }
    QList<const QWidget*> all{win};
    for (const QWidget* w : win->findChildren<QWidget*>())
        all.append(w);
    for (const QWidget* w : all) {
        const QString tip = w->toolTip();
        if (tip.isEmpty())
            continue;
        QVERIFY2(!seen(tip).contains(QChar::ObjectReplacementCharacter), qPrintable(where(w)));
        if (!toolTipName.isEmpty())
            QVERIFY2(seen(tip).contains(toolTipName), qPrintable(where(w) + S(": ") + seen(tip)));
    }
}

// The last message box shown: its text contains text and it was built for plain text.
void checkLastBox(const QString& text)
{
    QVERIFY(!MsgBox::shown().isEmpty());
    const MsgBox::Shown& box = MsgBox::shown().last();
    QVERIFY2(box.text.contains(text), qPrintable(box.text));
    QCOMPARE(box.format, Qt::PlainText);
}

} // namespace

// A check in a helper ends the test at its first failure.
#define CHECK(call)                                                                                \
    do {                                                                                           \
        call;                                                                                      \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)

class TestPlainText : public QObject {
    Q_OBJECT
    QTemporaryDir m_fifoDir;
    QString m_fifo;
    std::unique_ptr<FifoWatch> m_watch;
    QTemporaryDir* m_dir = nullptr;
    Workspace m_ws;
    TFKalmetrixFirmWare* m_main = nullptr;

    // The program folder with the configuration name open as the last one (and, when given,
    // the language language in force), then every window.
    Project start(const QString& name, const QString& language = QString())
    {
        m_ws = setupFolders(m_dir->path());
        Project p;
        if (createProject(m_ws, name, &p) != NewProjectResult::Created)
            QTest::qFail("the configuration could not be made", __FILE__, __LINE__);
        SettingsValues v;
        if (!language.isEmpty())
            v.prefs.Language_Name = language;
        v.projectName = name;
        if (!Save_Setting(m_ws, v))
            QTest::qFail("the settings could not be written", __FILE__, __LINE__);
        m_main = createWindows(m_dir->path());
        return p;
    }

private slots:
    void initTestCase()
    {
#if !defined(__SANITIZE_ADDRESS__) // the sanitizer's shadow memory counts as data
        // A window that took the /dev/zero name for rich text would read until the machine
        // runs out of memory; with a limit it fails at once.
        const rlimit limit{rlim_t(1) << 30, rlim_t(1) << 30};
        QCOMPARE(::setrlimit(RLIMIT_DATA, &limit), 0);
#endif
        m_fifo = m_fifoDir.filePath(S("fifo"));
        QCOMPARE(::mkfifo(QFile::encodeName(m_fifo).constData(), 0600), 0);
        m_watch = std::make_unique<FifoWatch>(m_fifo);
    }
    void cleanupTestCase() { m_watch.reset(); }

    void init()
    {
        preferences().setValues({});
        MsgBox::setRecording(true);
        setOpenUrlRecording(true);
        m_dir = new QTemporaryDir;
    }
    void cleanup()
    {
        destroyWindows();
        m_main = nullptr;
        delete m_dir;
        texts().Fill_Default_Texts();
        QVERIFY2(!m_watch->opened(), "a window opened the FIFO named in a text");
    }

    // Names that are valid folder names and mean something else as HTML. The FIFO row first:
    // a window that takes a name for rich text opens the FIFO, and the watch says so; the
    // /dev/zero row would read until memory runs out.
    void names_data()
    {
        QTest::addColumn<QString>("name");
        QString fifo = m_fifo;
        fifo.replace(QLatin1Char('/'), S("&#47;"));
        QTest::newRow("img FIFO") << S("<img src=") + fifo + S(">");
        QTest::newRow("img /dev/zero") << S("<img src=&#47;dev&#47;zero>");
        QTest::newRow("bold") << S("<b>x");
        QTest::newRow("entity lt") << S("a&lt;b");
        QTest::newRow("entity amp") << S("&amp;");
    }

    // Started with the name as the last configuration, the main window shows it as written.
    void mainWindowShowsTheName_data() { names_data(); }
    void mainWindowShowsTheName()
    {
        QFETCH(QString, name);
        QVERIFY(!name.contains(QLatin1Char('/')));
        start(name);
        QCOMPARE(m_main->project().Project_Name, name);
        QLabel* l = m_main->ui().L_Name_Conf_L2;
        QCOMPARE(l->text(), name);
        QCOMPARE(l->textFormat(), Qt::PlainText);
        QCOMPARE(m_main->ui().L_Name_Conf->textFormat(), Qt::PlainText);
        m_main->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_main));
        CHECK(checkWindow(m_main));
    }

    // With the configuration open, each window and message box that shows the name, its
    // path or a file's text shows it as written.
    void everyWindowShowsTheName_data() { names_data(); }
    void everyWindowShowsTheName()
    {
        QFETCH(QString, name);
        // The name is also a language: its file in LANGUAGE, in force from the settings.
        QVERIFY(QDir().mkpath(m_dir->filePath(S("LANGUAGE"))));
        writeFile(m_dir->filePath(S("LANGUAGE/") + name + S(".lng")), "[Main]\r\nSTR0000 = Begin\r\n");
        const Project p = start(name, name);
        const Windows& w = windows();

        // Open dialog: the list entry is the name.
        w.openConf->setOpenProject(m_main->project());
        w.openConf->show();
        QCOMPARE(w.openConf->ui().ListBox1->currentItem()->text(), name);
        QCOMPARE(w.openConf->Name_Conf, name);
        CHECK(checkWindow(w.openConf));
        w.openConf->hide();

        // New dialog: nothing of the name, but its labels too.
        w.newProject->show();
        CHECK(checkWindow(w.newProject));
        w.newProject->hide();

        // Options window: the language in force and in place 1, and the question naming it.
        w.options->show();
        Ui::TFSoftOptions& o = w.options->ui();
        QCOMPARE(o.L_L1->text(), name);
        QCOMPARE(o.L_Sel_Lang->text(), Txt(304) + name);
        CHECK(checkWindow(w.options));
        MsgBox::setNextAnswer(QMessageBox::No);
        QTest::mouseClick(o.L_L1, Qt::LeftButton);
        CHECK(checkLastBox(name));
        w.options->reject();

        // Parameter window: a file that cannot be read is named in a plain box.
        writeFile(p.parGenFile, "<ParGen><LoRa_RF_Band>");
        w.parGen->setProject(p);
        QCOMPARE(w.parGen->exec(), int(QDialog::Rejected));
        CHECK(checkLastBox(name + S("/ParGen.xml")));
        w.parGen->show();
        CHECK(checkWindow(w.parGen));
        w.parGen->hide();

        // Rule editor: the mnemonic, file text, is a cell as written; the problem with the
        // file names it in a plain box.
        TextGrid up = makeRuleTable(RuleKind::Uplink);
        TextGrid down = makeRuleTable(RuleKind::Downlink);
        up.at(1, up::StartByte) = S("0");
        up.at(1, up::NumByte) = S("2");
        up.at(1, up::Mnemonic) = name;
        QByteArray rules = ruleFileBytes(up, down);
        const qsizetype cut = rules.indexOf("<LoRaWAN_Downlink");
        QVERIFY(cut > 0);
        rules = rules.left(cut) + "</LoRaWAN_Set_Access>\n"; // the downlink table is missing
        writeFile(p.ruleFile, rules);
        MsgBox::clearShown();
        w.rules->setProject(p);
        w.rules->show();
        QCOMPARE(w.rules->ACG_LoRa_Uplink->model()->index(0, up::Mnemonic).data().toString(), name);
        QVERIFY(w.rules->ACG_LoRa_Uplink->model()->index(0, up::Mnemonic).data(Qt::ToolTipRole).isNull());
        CHECK(checkLastBox(name + S("/LoRaWAN_SetAccess.xml")));
        CHECK(checkWindow(w.rules));
        w.rules->hide();

        // Update window and the updater's progress window: paths with the name.
        w.boot->show();
        CHECK(checkWindow(w.boot));
        w.boot->hide();
        RunDialog run;
        const QString program = p.Project_Dir + S("/updater");
        run.setRunning(program);
        // The whole line, or, too long for the screen, shortened with the whole line as its tip.
        const QString running = S("Running ") + program;
        QVERIFY(run.L_Program->text() == running || run.L_Program->toolTip() == look::plainTip(running));
        ProgramOutcome out;
        out.status = ProgramOutcome::Status::NotStarted;
        out.error = S("cannot start ") + program;
        run.setEnded(out, 1000);
        QCOMPARE(run.L_Verdict->text(), out.error);
        run.show();
        CHECK(checkWindow(&run));

        // About window: its link is the only rich text, the rest plain.
        w.about->show();
        CHECK(checkWindow(w.about));
        w.about->hide();

        m_main->show();
        CHECK(checkWindow(m_main));
    }

    // A language file is a file's text as well: with every plain entry set to the name, each
    // label, tool tip, table header hint, strip hint, link and box shows it as written.
    void languageTextsShowAsWritten_data() { names_data(); }
    void languageTextsShowAsWritten()
    {
        QFETCH(QString, name);
        QVERIFY(QDir().mkpath(m_dir->filePath(S("LANGUAGE"))));
        QByteArray lng = "[Texts]\r\n";
        // Entries that are filled with values keep their markers; the others become the name.
        for (int i = 0; i < TextTableSize; ++i)
            if (!defaultText(i).contains(QLatin1Char('%')) && !defaultText(i).trimmed().isEmpty())
                lng += QStringLiteral("STR%1 = %2\r\n").arg(QString::number(i), name).toUtf8();
        writeFile(m_dir->filePath(S("LANGUAGE/Hostile.lng")), lng);
        const Project p = start(S("Site"), S("Hostile"));
        QCOMPARE(Txt(0), name);
        const Windows& w = windows();

        QCOMPARE(m_main->ui().L_Begin->text(), name);
        QCOMPARE(m_main->ui().L_Name_Conf->text(), name);
        QCOMPARE(seen(m_main->ui().Btn_New->toolTip()), name);
        m_main->showUpdateLink(true);
        QCOMPARE(seen(m_main->ui().LL_Update->text(), m_main->ui().LL_Update->textFormat()), name);
        m_main->show();
        CHECK(checkWindow(m_main, name));

        for (QWidget* win : QList<QWidget*>{w.newProject, w.openConf, w.options, w.boot, w.about}) {
            win->show();
            CHECK(checkWindow(win, name));
            win->hide();
        }
        // A box with a language text: OK with no name typed.
        w.newProject->show();
        QTest::mouseClick(w.newProject->Btn_OK, Qt::LeftButton);
        CHECK(checkLastBox(name));
        QCOMPARE(MsgBox::shown().last().text, name);
        w.newProject->hide();

        w.parGen->setProject(p);
        w.parGen->show();
        CHECK(checkWindow(w.parGen, name));
        w.parGen->hide();

        w.rules->setProject(p);
        w.rules->show();
        CHECK(checkWindow(w.rules, name));
        for (int c = 1; c < up::Count; ++c)
            QCOMPARE(seen(w.rules->ACG_LoRa_Uplink->model()->headerData(c, Qt::Horizontal, Qt::ToolTipRole).toString()),
                     name);
        checkLastBox(name); // no payload size: the warning is a language text
        // The exchange map's strip answers tool-tip events with its own text.
        w.rules->PC_LoRa->setCurrentIndex(2);
        QWidget* strip = w.rules->findChild<QWidget*>(S("P_Map"));
        QVERIFY(strip);
        QHelpEvent help(QEvent::ToolTip, QPoint(1, 1), strip->mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(strip, &help);
        QCOMPARE(seen(QToolTip::text()), name);
        QToolTip::hideText();
        w.rules->hide();
    }
};

QTEST_MAIN(TestPlainText)
#include "test_plain_text.moc"
