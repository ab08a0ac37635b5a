// Every window as a user meets it, offscreen, in each shipped language and in a pseudo-language
// that this test writes: each entry wrapped in ⟦ ⟧ and made 40 % longer.
//
// - In a shipped language every visible label, button, check box, tab, column header, group
//   title and list choice shows its whole text: the text is no wider than the room the control
//   gives it, is not cut by a window or panel it lies in, and does not run under a neighbouring
//   control. A failure names the window, the control and the text.
// - In the pseudo-language every visible text (and every tool tip and window title) carries
//   the markers: one without them bypasses the table. Names that are not words (band names,
//   data-rate texts, numbers, file and language names, the model's own name) are let through.
//   Texts too wide in the pseudo-language are listed in the output, not failed.
// - A table of faults makes each message of the shared block appear, in the pseudo-language,
//   and checks that the box's text carries the markers, no raw marker, and the main window's
//   title.
//
// The walk looks at whatever controls a window has, so a control added later is checked
// without a change here; a new window or a new state of one is a row of views().
#include "app/MainWindow.h"
#include "app/NewProjectDialog.h"
#include "app/OpenConfDialog.h"
#include "app/Settings.h"
#include "app/Windows.h"
#include "base/ModelConst.h"
#include "base/Preferences.h"
#include "base/Project.h"
#include "options/SoftOptionsWindow.h"
#include "options/VersionCheck.h"
#include "params/LoRaBands.h"
#include "params/ParGenFile.h"
#include "params/ParGenWindow.h"
#include "rules/LoRaSetAccessWindow.h"
#include "tests/common/TestFiles.h"
#include "tests/options/TinyHttpServer.h"
#include "text/TextTable.h"
#include "update/BootWindow.h"
#include "update/UpdateDevice.h"
#include "update/UpdaterRun.h"
#include "widgets/CollapsibleSection.h"
#include "widgets/Dialog.h"
#include "widgets/Links.h"
#include "widgets/MsgBox.h"

#include "ui_MainWindow.h"
#include "ui_SoftOptionsWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QNetworkProxy>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>

#include <functional>
#include <sys/stat.h>

using namespace cfr;

namespace {

const QString LangSource = QStringLiteral(CFR_SOURCE_DIR "/lang");
const QString Pseudo = QStringLiteral("Pseudo");
const QChar Open(0x27E6);  // ⟦
const QChar Close(0x27E7); // ⟧

// ---- The pseudo-language ------------------------------------------------------------------

// Entry text t wrapped in the markers and made 40 % longer; blanks at either end stay outside,
// so that pieces joined to values keep their spaces, and %-markers stay whole.
QString pseudoText(const QString& t)
{
    qsizetype b = 0, e = t.size();
    while (b < e && t[b].isSpace())
        ++b;
    while (e > b && t[e - 1].isSpace())
        --e;
    const QString core = t.mid(b, e - b);
    const QString filler(qsizetype((core.size() * 4 + 9) / 10), QLatin1Char('x'));
    return t.left(b) + Open + core + filler + Close + t.mid(e);
}

// The pseudo-language file: every entry that has an English text.
QByteArray pseudoLanguageFile()
{
    QString out = QStringLiteral("; Pseudo-language of the fitting test\n");
    const QChar pilcrow(0x00B6);
    for (int i = 0; i < TextTableSize; ++i) {
        const QString t = defaultText(i);
        if (t.trimmed().isEmpty())
            continue;
        const QString p = pseudoText(t);
        const bool edges = p.front().isSpace() || p.back().isSpace();
        out += QStringLiteral("STR%1 = %2\n").arg(i, 4, 10, QLatin1Char('0')).arg(edges ? pilcrow + p + pilcrow : p);
    }
    return QByteArray("\xEF\xBB\xBF") + out.toUtf8();
}

// ---- What a control shows and the room it has ---------------------------------------------

struct Findings {
    QStringList tooWide; // window / control: text, needs and has
    QStringList bypass;  // pseudo-language: texts without markers
    QStringList raw;     // a %1, %d ... shown as it is
};

struct Walker {
    QString view;
    QSet<QString> allowed; // names that are not words
    Findings found;

    QString where(const QWidget* w) const
    {
        const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
        return view + QStringLiteral(" / ") + name;
    }

    static QString plain(const QString& text, Qt::TextFormat format)
    {
        if (format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text)))
            return QTextDocumentFragment::fromHtml(text).toPlainText();
        return text;
    }

    static int advance(const QFontMetrics& fm, const QString& text)
    {
        int w = 0;
        for (const QString& line : text.split(QLatin1Char('\n')))
            w = std::max(w, fm.horizontalAdvance(line));
        return w;
    }

    bool nonWord(const QString& text) const
    {
        static const QRegularExpression numbers(QStringLiteral("^[\\d\\s.,:;/%()+\\-]*$"));
        const QString t = text.trimmed();
        return t.isEmpty() || numbers.match(t).hasMatch() || allowed.contains(t);
    }

    // Every shown text: it must come from the table (pseudo-language) and never show a marker.
    void text(const QWidget* w, const QString& what, const QString& t)
    {
        static const QRegularExpression marker(QStringLiteral("%(\\d|d\\b|s\\b|n\\b|L\\d)"));
        if (t.isEmpty())
            return;
        if (marker.match(t).hasMatch())
            found.raw << QStringLiteral("%1 %2: \"%3\"").arg(where(w), what, t);
        if (!t.contains(Open) && !nonWord(t))
            found.bypass << QStringLiteral("%1 %2: \"%3\"").arg(where(w), what, t);
    }

    void tooWide(const QWidget* w, const QString& t, int need, int has, const QString& why = QString())
    {
        // Names that are not words read the same in every language: not a translation's width.
        if (nonWord(t))
            return;
        found.tooWide << QStringLiteral("%1: \"%2\" needs %3 px, has %4%5")
                             .arg(where(w), t, QString::number(need), QString::number(has), why);
    }

    // The text's strip (in w's coordinates) lies inside every panel and window above w, and
    // under no neighbouring control.
    void placed(const QWidget* w, const QString& t, const QRect& strip, const QWidget* top)
    {
        if (nonWord(t))
            return;
        for (const QWidget* a = w->parentWidget(); a; a = a->parentWidget()) {
            const QRect inA(w->mapTo(a, strip.topLeft()), strip.size());
            if (inA.left() < 0 || inA.right() >= a->width()) {
                tooWide(w, t, inA.right() + 1, a->width(), QStringLiteral(" (reaches that far in %1)").arg(where(a)));
                return;
            }
            if (a == top)
                break;
        }
        const QWidget* parent = w->parentWidget();
        if (!parent)
            return;
        const QRect inParent(w->mapToParent(strip.topLeft()), strip.size());
        for (const QObject* o : parent->children()) {
            const auto* s = qobject_cast<const QWidget*>(o);
            if (!s || s == w || !s->isVisible() || s->isWindow())
                continue;
            // Plain panels and pages hold controls; they are not controls themselves.
            const QMetaObject* m = s->metaObject();
            if (m == &QWidget::staticMetaObject || m == &QFrame::staticMetaObject)
                continue;
            if (const auto* l = qobject_cast<const QLabel*>(s); l && l->text().isEmpty() && l->pixmap().isNull())
                continue;
            // Line boxes of labels one above the other may touch; a text runs under a control
            // when they share at least half the height of the lower one.
            const QRect both = inParent.intersected(s->geometry());
            if (!both.isEmpty() && both.height() * 2 >= std::min(inParent.height(), s->height())) {
                found.tooWide << QStringLiteral("%1: \"%2\" runs under %3").arg(where(w), t, where(s));
                return;
            }
        }
    }

    static QRect strip(const QRect& room, int need, Qt::Alignment align)
    {
        int left = room.left();
        if (align & Qt::AlignRight)
            left = room.right() + 1 - need;
        else if (align & Qt::AlignHCenter)
            left = room.left() + (room.width() - need) / 2;
        return QRect(left, room.top(), need, room.height());
    }

    void label(QLabel* l, const QWidget* top)
    {
        if (!l->pixmap().isNull() || l->text().isEmpty())
            return;
        const QString t = plain(l->text(), l->textFormat());
        text(l, QStringLiteral("label"), t);
        if (l->wordWrap())
            return;
        const int margin = l->margin() + std::max(0, l->indent());
        const QRect room = l->contentsRect().adjusted(margin, 0, -margin, 0);
        const int need = advance(l->fontMetrics(), t);
        if (need > room.width()) {
            tooWide(l, t, need, room.width());
            return;
        }
        placed(l, t, strip(room, need, QStyle::visualAlignment(l->layoutDirection(), l->alignment())), top);
    }

    void button(QAbstractButton* b, const QWidget* top)
    {
        const QString t = b->text();
        text(b, QStringLiteral("caption"), t);
        if (t.isEmpty())
            return;
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = t;
        opt.icon = b->icon();
        opt.iconSize = b->iconSize();
        const int icon = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
        const int need = advance(b->fontMetrics(), t) + icon;
        const bool check = qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b);
        const QRect room = b->style()->subElementRect(check ? QStyle::SE_CheckBoxContents : QStyle::SE_PushButtonContents, &opt, b);
        if (need > room.width()) {
            tooWide(b, t, need, room.width());
            return;
        }
        if (check)
            placed(b, t, QRect(room.left(), 0, need, b->height()), top);
    }

    void tabs(QTabBar* bar)
    {
        const int space = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
        for (int i = 0; i < bar->count(); ++i) {
            if (!bar->isTabVisible(i))
                continue;
            const QString t = bar->tabText(i);
            text(bar, QStringLiteral("tab"), t);
            const QRect r = bar->tabRect(i);
            const int need = advance(bar->fontMetrics(), t) + space;
            if (need > r.width() + 1)
                tooWide(bar, t, need, r.width(), QStringLiteral(" (tab %1)").arg(i));
            else if (r.right() >= bar->width())
                tooWide(bar, t, r.right() + 1, bar->width(), QStringLiteral(" (tab %1 lies past the tab bar)").arg(i));
            const QString tip = bar->tabToolTip(i);
            text(bar, QStringLiteral("tab tip"), plain(tip, Qt::AutoText));
        }
    }

    void header(QHeaderView* h)
    {
        QAbstractItemModel* m = h->model();
        if (!m)
            return;
        const int margin = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        for (int i = 0; i < h->count(); ++i) {
            if (h->isSectionHidden(i))
                continue;
            const QString t = m->headerData(i, h->orientation(), Qt::DisplayRole).toString();
            text(h, QStringLiteral("column %1").arg(i), t);
            text(h, QStringLiteral("column %1 tip").arg(i), plain(m->headerData(i, h->orientation(), Qt::ToolTipRole).toString(), Qt::AutoText));
            if (h->orientation() != Qt::Horizontal || t.isEmpty())
                continue;
            QFont f = h->font();
            if (const QVariant v = m->headerData(i, h->orientation(), Qt::FontRole); v.isValid())
                f = v.value<QFont>();
            const int need = advance(QFontMetrics(f), t) + margin;
            if (need > h->sectionSize(i))
                tooWide(h, t, need, h->sectionSize(i), QStringLiteral(" (column %1)").arg(i));
        }
    }

    void combo(QComboBox* cb)
    {
        QStyleOptionComboBox opt;
        opt.initFrom(cb);
        opt.editable = cb->isEditable();
        opt.frame = cb->hasFrame();
        const QRect field = cb->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, cb);
        for (int i = 0; i < cb->count(); ++i) {
            const QString t = cb->itemText(i);
            text(cb, QStringLiteral("choice"), t);
            const int need = advance(cb->fontMetrics(), t) + 2;
            if (need > field.width())
                tooWide(cb, t, need, field.width(), QStringLiteral(" (choice %1)").arg(i));
        }
    }

    void groupBox(QGroupBox* g)
    {
        const QString t = g->title();
        text(g, QStringLiteral("title"), t);
        if (t.isEmpty())
            return;
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = t;
        opt.subControls = QStyle::SC_GroupBoxLabel;
        const QRect r = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        const int need = advance(g->fontMetrics(), t);
        if (r.right() >= g->width() || need > r.width())
            tooWide(g, t, need, std::min(r.width(), g->width() - r.left()));
    }

    void section(CollapsibleSection* s)
    {
        // The caption is painted 8 px from the left, up to 30 px before the right edge.
        const QString t = s->caption();
        text(s, QStringLiteral("caption"), t);
        const int need = advance(QFontMetrics(look::pixelFont("Verdana", 15, true)), t);
        if (need > s->width() - 38)
            tooWide(s, t, need, s->width() - 38);
    }

    void walk(QWidget* top)
    {
        text(top, QStringLiteral("title"), top->windowTitle());
        QList<QWidget*> all = top->findChildren<QWidget*>();
        all.prepend(top);
        for (QWidget* w : all) {
            if (!w->isVisible() || (w != top && w->isWindow()))
                continue;
            text(w, QStringLiteral("tip"), plain(w->toolTip(), Qt::AutoText));
            if (auto* l = qobject_cast<QLabel*>(w))
                label(l, top);
            else if (auto* b = qobject_cast<QAbstractButton*>(w))
                button(b, top);
            else if (auto* bar = qobject_cast<QTabBar*>(w))
                tabs(bar);
            else if (auto* h = qobject_cast<QHeaderView*>(w))
                header(h);
            else if (auto* cb = qobject_cast<QComboBox*>(w))
                combo(cb);
            else if (auto* g = qobject_cast<QGroupBox*>(w))
                groupBox(g);
            else if (auto* s = qobject_cast<CollapsibleSection*>(w))
                section(s);
            else if (auto* e = qobject_cast<QLineEdit*>(w))
                text(e, QStringLiteral("placeholder"), e->placeholderText());
            if (auto* list = qobject_cast<QListWidget*>(w)) {
                for (int i = 0; i < list->count(); ++i)
                    text(list, QStringLiteral("item"), list->item(i)->text());
            }
        }
    }
};

// ---- The configurator under test ----------------------------------------------------------

const QByteArray Rules = "<LoRaWAN_Set_Access><LoRaWAN_Uplink>"
                         "<row Enable=\"Y\" StartByte=\"0\" NumByte=\"10\" OnChange=\"Y\" OnCMD=\"N\" OnTimer=\"Y\" Time=\"60\" Mnemonic=\"temperature\"/>"
                         "<row Enable=\"Y\" StartByte=\"16\" NumByte=\"40\" OnChange=\"N\" OnCMD=\"Y\" OnTimer=\"Y\" Time=\"900\" Mnemonic=\"counters\"/>"
                         "</LoRaWAN_Uplink><LoRaWAN_Downlink>"
                         "<row Enable=\"Y\" StartByte=\"100\" NumByte=\"8\" Mnemonic=\"setpoint\"/>"
                         "<row Enable=\"Y\" StartByte=\"104\" NumByte=\"8\" Mnemonic=\"mode\"/>"
                         "</LoRaWAN_Downlink></LoRaWAN_Set_Access>";

// A program folder: LANGUAGE with the shipped files and the pseudo-language, the configuration
// "Demo" (parameters and rules), and settings that open it (or none).
struct ProgramFolder {
    QTemporaryDir dir;
    QString path() const { return dir.path(); }
    QString languageDir() const { return dir.filePath(QStringLiteral("LANGUAGE")); }
    Project demo() const { return Project::at(QStringLiteral("Demo"), dir.filePath(QStringLiteral("PROJECTS/Demo"))); }

    explicit ProgramFolder(bool openDemo)
    {
        QDir().mkpath(languageDir());
        for (const QString& f : QDir(LangSource).entryList(QDir::Files))
            QFile::copy(LangSource + QLatin1Char('/') + f, languageDir() + QLatin1Char('/') + f);
        test::writeFile(languageDir() + QStringLiteral("/Pseudo.lng"), pseudoLanguageFile());
        QDir().mkpath(demo().Project_Dir + QStringLiteral("/bin"));
        resetDemo();
        SettingsValues s;
        s.projectName = openDemo ? QStringLiteral("Demo") : QString();
        QVERIFY(Save_Setting(Workspace::of(path()), s));
    }
    void resetDemo() const
    {
        QVERIFY(saveParGen(demo().parGenFile, parGenDefaults()));
        QVERIFY(test::writeFile(demo().ruleFile, Rules));
    }
};

using Prepare = std::function<QWidget*(const ProgramFolder&)>;
struct View {
    const char* name;
    bool demoOpen;     // the main window starts with the configuration open
    bool pending;      // its texts do not come from the table yet (pseudo rows expected to fail)
    Prepare prepare;   // shows the window in the state to look at; returns it
};

void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

template <class D> D* shown(D* d)
{
    d->show();
    settle();
    return d;
}

QWidget* optionsPage(int page, const QByteArray& versionAnswer = QByteArray())
{
    TFSoftOptions* o = windows().options;
    shown(o);
    Ui::TFSoftOptions& u = o->ui();
    u.PC_Options->setCurrentIndex(page);
    if (!versionAnswer.isEmpty()) {
        // The version check answered by a server on 127.0.0.1.
        TinyHttpServer server;
        server.body = versionAnswer;
        for (QCheckBox* cb : {u.CB_En_Con, u.CB_Update})
            if (!cb->isChecked())
                QTest::mouseClick(cb, Qt::LeftButton);
        o->HTTP1->setServer(server.base());
        QSignalSpy spy(o->HTTP1, &VersionChecker::finished);
        QTest::mouseClick(u.Btn_Check_Update, Qt::LeftButton);
        if (!spy.wait(20000))
            qWarning("the version check did not answer");
    }
    settle();
    return o;
}

QWidget* parameters(const ProgramFolder& f, int activation)
{
    TFParGen* p = windows().parGen;
    p->setProject(f.demo());
    p->FormShow();
    shown(p);
    auto* method = p->findChild<QComboBox*>(QStringLiteral("CB_LoRa_Activation_Method"));
    method->setCurrentIndex(activation);
    p->Move_GroupBoxs();
    settle();
    return p;
}

QWidget* rulePage(const ProgramFolder& f, int page)
{
    TFLoRa_Set_Access* r = windows().rules;
    r->setProject(f.demo());
    shown(r);
    r->PC_LoRa->setCurrentIndex(page);
    settle();
    return r;
}

// The updater's progress window as the update step shows it, with a real child process that
// runs a second and ends with exit code 3: looked at while it runs (running) or after it ended
// (ended; the window waits for the user then).
void progress(bool ended, const std::function<void(QWidget*)>& look)
{
    static QTemporaryDir bin;
    const QString program = bin.filePath(QStringLiteral("Ethernet_Update"));
    test::writeFile(program, "#!/bin/sh\nsleep 1\nexit 3\n", QFile::ExeOwner);
    DialogLauncher launcher(windows().main);
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    bool looked = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* d = launcher.dialog();
        if (!d || !d->isVisible())
            return;
        const bool over = clock.elapsed() > 1600;
        if (!looked && over == ended && clock.elapsed() > 300) {
            looked = true;
            settle();
            look(d);
        }
        if (over)
            static_cast<QDialog*>(d)->accept();
    });
    poll.start(100);
    launcher.Start_Program(program, QString(), false);
}

QList<View> views()
{
    return {
        {"main window", true, false, [](const ProgramFolder&) { return shown(windows().main); }},
        {"main window, update link", true, false,
         [](const ProgramFolder&) {
             shown(windows().main)->showUpdateLink(true);
             settle();
             return static_cast<QWidget*>(windows().main);
         }},
        {"main window, no configuration", false, false, [](const ProgramFolder&) { return shown(windows().main); }},
        {"new configuration", true, false, [](const ProgramFolder&) { return static_cast<QWidget*>(shown(windows().newProject)); }},
        {"open configuration", true, false, [](const ProgramFolder&) { return static_cast<QWidget*>(shown(windows().openConf)); }},
        {"options, language", true, false, [](const ProgramFolder&) { return optionsPage(0); }},
        {"options, connection, no update", true, false, [](const ProgramFolder&) { return optionsPage(1, "VER. 1.000"); }},
        {"options, connection, newer version", true, false, [](const ProgramFolder&) { return optionsPage(1, "VER. 9.999"); }},
        {"options, software settings", true, false, [](const ProgramFolder&) { return optionsPage(2); }},
        {"parameters, ABP", true, false, [](const ProgramFolder& f) { return parameters(f, 0); }},
        {"parameters, OTAA", true, false, [](const ProgramFolder& f) { return parameters(f, 1); }},
        {"rules, uplink", true, false, [](const ProgramFolder& f) { return rulePage(f, 0); }},
        {"rules, downlink", true, false, [](const ProgramFolder& f) { return rulePage(f, 1); }},
        {"rules, exchange map", true, false, [](const ProgramFolder& f) { return rulePage(f, 2); }},
        {"update", true, false,
         [](const ProgramFolder& f) {
             TFBoot* b = windows().boot;
             b->Form_Type = 1;
             b->setProject(f.demo());
             return static_cast<QWidget*>(shown(b));
         }},
        // The progress window exists only while the update step runs; progressView() looks
        // at it then (prepare gives nothing to walk afterwards).
        {"updater progress, running", true, false, nullptr},
        {"updater progress, ended", true, false, nullptr},
    };
}

QStringList shippedLanguages()
{
    QStringList names;
    for (const QString& f : QDir(LangSource).entryList({QStringLiteral("*.lng")}, QDir::Files, QDir::Name))
        names << f.chopped(4);
    return names;
}

void hideAll()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            w->hide();
    settle();
}

} // namespace

class TestFitting : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramFolder> m_open, m_none;
    const ProgramFolder* m_current = nullptr;

    // The windows of folder f (made anew when the row needs the other folder).
    void useFolder(const ProgramFolder& f)
    {
        if (m_current == &f)
            return;
        destroyWindows();
        createWindows(f.path());
        m_current = &f;
    }
    void useLanguage(const QString& language)
    {
        texts().Load_Language(m_current->languageDir(), language);
        Change_Language();
    }
    QSet<QString> nonWords() const
    {
        QSet<QString> s;
        for (const QString& band : lora::bandNames()) {
            s << band;
            for (const QString& rate : lora::dataRateTexts(band))
                s << rate;
        }
        for (const QStringList& list : {lora::networkTypes(), lora::transmissionTypes(), lora::activationMethods()})
            for (const QString& t : list)
                s << t;
        for (const char* c : {model::SoftwareCode, model::SoftwareDescription, model::MakerWebText, model::TitleText})
            s << QString::fromLatin1(c).trimmed();
        for (const QString& l : shippedLanguages())
            s << l;
        s << Pseudo << QStringLiteral("Demo") << QStringLiteral("Ethernet_Update");
        return s;
    }

private slots:
    void initTestCase()
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        VersionChecker::setDefaultServer(QStringLiteral("http://127.0.0.1:1"));
        setOpenUrlRecording(true);
        look::applyApplicationFont();
        MsgBox::setRecording(true);
        preferences().setValues({});
        m_open = std::make_unique<ProgramFolder>(true);
        m_none = std::make_unique<ProgramFolder>(false);
    }
    void cleanupTestCase()
    {
        destroyWindows();
        texts().Fill_Default_Texts();
    }
    void cleanup() { hideAll(); }

    void everyTextFits_data();
    void everyTextFits();
    void faultMessagesComeFromTheTable_data();
    void faultMessagesComeFromTheTable();
};

void TestFitting::everyTextFits_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("view");
    const QList<View> all = views();
    for (const QString& language : shippedLanguages() + QStringList{Pseudo}) {
        for (int v = 0; v < all.size(); ++v)
            QTest::addRow("%s: %s", qPrintable(language), all[v].name) << language << v;
    }
}

void TestFitting::everyTextFits()
{
    QFETCH(QString, language);
    QFETCH(int, view);
    const View v = views().at(view);
    const bool pseudo = language == Pseudo;
    const ProgramFolder& folder = v.demoOpen ? *m_open : *m_none;
    folder.resetDemo();
    useFolder(folder);
    useLanguage(language);
    MsgBox::clearShown();

    Walker walker;
    walker.view = QString::fromLatin1(v.name);
    walker.allowed = nonWords();
    // CFR_FITTING_SHOTS=FOLDER keeps a picture of every view there, to look at.
    const QString shots = qEnvironmentVariable("CFR_FITTING_SHOTS");
    auto look = [&](QWidget* top) {
        walker.walk(top);
        if (!shots.isEmpty())
            top->grab().save(QStringLiteral("%1/%2 - %3.png").arg(shots, language, walker.view));
    };
    if (v.prepare) {
        look(v.prepare(folder));
    } else {
        bool looked = false;
        progress(walker.view.endsWith(QLatin1String("ended")), [&](QWidget* d) {
            look(d);
            looked = true;
        });
        if (!looked)
            QSKIP("the progress window was not shown in that state");
    }
    // Messages a window shows on opening (none expected with the demo configuration) are
    // texts too.
    for (const MsgBox::Shown& s : MsgBox::shown())
        walker.found.tooWide << QStringLiteral("%1: unexpected message \"%2\"").arg(walker.view, s.text);

    const Findings& f = walker.found;
    QVERIFY2(f.raw.isEmpty(), qPrintable(f.raw.join(QLatin1Char('\n'))));
    if (pseudo) {
        for (const QString& w : f.tooWide)
            qInfo("pseudo-language, too wide: %s", qPrintable(w));
        if (v.pending)
            QEXPECT_FAIL("", "this window still writes texts of its own", Continue);
        QVERIFY2(f.bypass.isEmpty(), qPrintable(QStringLiteral("texts that bypass the table:\n") + f.bypass.join(QLatin1Char('\n'))));
    } else {
        QVERIFY2(f.tooWide.isEmpty(), qPrintable(QStringLiteral("texts that do not fit:\n") + f.tooWide.join(QLatin1Char('\n'))));
    }
}

// ---- Faults: each message, in the pseudo-language -----------------------------------------

void TestFitting::faultMessagesComeFromTheTable_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("pending"); // its message does not come from the table yet
    QTest::newRow("ParGen.xml not well-formed") << QStringLiteral("pargen malformed") << false;
    QTest::newRow("ParGen.xml a named pipe") << QStringLiteral("pargen fifo") << false;
    QTest::newRow("ParGen.xml changed on disk") << QStringLiteral("pargen changed") << false;
    QTest::newRow("settings cannot be written") << QStringLiteral("settings unwritable") << false;
    QTest::newRow("settings not well-formed at start") << QStringLiteral("settings malformed") << false;
    QTest::newRow("rule file with too many rows") << QStringLiteral("rules too many") << false;
    QTest::newRow("rule file without its tables") << QStringLiteral("rules no tables") << false;
    QTest::newRow("images cannot be written") << QStringLiteral("bin is a file") << false;
    QTest::newRow("updater cannot be started") << QStringLiteral("updater missing") << false;
}

void TestFitting::faultMessagesComeFromTheTable()
{
    QFETCH(QString, fault);
    QFETCH(bool, pending);
    const ProgramFolder& f = *m_open;
    f.resetDemo();
    useFolder(f);
    useLanguage(Pseudo);
    MsgBox::clearShown();
    const Project demo = f.demo();
    std::unique_ptr<ProgramFolder> broken; // for the settings read at start

    if (fault == QLatin1String("pargen malformed") || fault == QLatin1String("pargen fifo")) {
        QFile::remove(demo.parGenFile);
        if (fault == QLatin1String("pargen fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(demo.parGenFile).constData(), 0600), 0);
        else
            QVERIFY(test::writeFile(demo.parGenFile, "<Par_Gen>\n<LoRa_RF_Band>EU868</Par_Gen>"));
        windows().parGen->setProject(demo);
        QVERIFY(!windows().parGen->FormShow());
        QFile::remove(demo.parGenFile);
    } else if (fault == QLatin1String("pargen changed")) {
        TFParGen* p = windows().parGen;
        p->setProject(demo);
        QVERIFY(p->FormShow());
        shown(p);
        QVERIFY(test::writeFile(demo.parGenFile, "<Par_Gen/>"));
        MsgBox::setNextAnswer(QMessageBox::No);
        p->Btn_OKClick();
    } else if (fault == QLatin1String("settings unwritable")) {
        const QString settings = settingsPath(windows().main->workspace());
        QVERIFY(QFile::remove(settings));
        QVERIFY(QDir().mkdir(settings));
        QVERIFY(!windows().main->saveSettings());
        QVERIFY(QDir().rmdir(settings));
    } else if (fault == QLatin1String("settings malformed")) {
        // A start on a folder whose settings cannot be read: the language is then English,
        // which this folder's English.lng makes the pseudo-language.
        broken = std::make_unique<ProgramFolder>(true);
        QVERIFY(test::writeFile(broken->languageDir() + QStringLiteral("/English.lng"), pseudoLanguageFile()));
        QVERIFY(test::writeFile(settingsPath(Workspace::of(broken->path())), "<Conf_Settings><lastproj>"));
        useFolder(*broken);
        shown(windows().main);
        settle();
    } else if (fault == QLatin1String("rules too many") || fault == QLatin1String("rules no tables")) {
        QByteArray xml = "<LoRaWAN_Set_Access/>";
        if (fault == QLatin1String("rules too many")) {
            xml = "<LoRaWAN_Set_Access><LoRaWAN_Uplink>";
            for (int k = 0; k < 257; ++k)
                xml += "<row Enable=\"N\" StartByte=\"1\" NumByte=\"1\"/>";
            xml += "</LoRaWAN_Uplink><LoRaWAN_Downlink/></LoRaWAN_Set_Access>";
        }
        QVERIFY(test::writeFile(demo.ruleFile, xml));
        windows().rules->setProject(demo);
        shown(windows().rules);
    } else if (fault == QLatin1String("bin is a file")) {
        QVERIFY(QDir(demo.Project_Dir + QStringLiteral("/bin")).removeRecursively());
        QVERIFY(test::writeFile(demo.Project_Dir + QStringLiteral("/bin"), "not a folder"));
        Update_Device(windows().main, demo, windows().boot);
        QFile::remove(demo.Project_Dir + QStringLiteral("/bin"));
        QDir().mkpath(demo.Project_Dir + QStringLiteral("/bin"));
    } else if (fault == QLatin1String("updater missing")) {
        DialogLauncher launcher(windows().main);
        launcher.waitForUserAtEnd = false;
        launcher.Start_Program(f.path() + QStringLiteral("/no such updater"), QString(), false);
    }

    if (broken)
        useFolder(*m_open); // the broken folder's windows go before the folder does
    QVERIFY2(!MsgBox::shown().isEmpty(), "no message was shown");
    for (const MsgBox::Shown& s : MsgBox::shown()) {
        QCOMPARE(s.title, QString::fromLatin1(model::TitleText).trimmed());
        QVERIFY2(!s.text.contains(QRegularExpression(QStringLiteral("%(\\d|d\\b|s\\b|n\\b)"))), qPrintable(s.text));
        if (pending)
            QEXPECT_FAIL("", "this message is still written outside the table", Continue);
        QVERIFY2(s.text.contains(Open) && s.text.contains(Close), qPrintable(s.text));
    }
}

QTEST_MAIN(TestFitting)
#include "test_fitting.moc"
