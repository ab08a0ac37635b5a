// The options window with every other window alive: language pages, the language switch,
// the connection check boxes, the immediate version check and the main window's update timer.
#include "TinyHttpServer.h"
#include "app/MainWindow.h"
#include "app/NewProjectDialog.h"
#include "app/Windows.h"
#include "base/Preferences.h"
#include "options/SoftOptionsWindow.h"
#include "params/ParGenWindow.h"
#include "text/TextTable.h"
#include "widgets/Links.h"
#include "widgets/MsgBox.h"

#include "ui_MainWindow.h"
#include "ui_SoftOptionsWindow.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QNetworkProxy>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace cfr;

namespace {
// init makes this the default server for every test, so a checker not pointed at a TinyHttpServer
// only reaches loopback port 1.
const QString ClosedServer = QStringLiteral("http://127.0.0.1:1");

// The entries give the texts the tests read back: the step label, the new-project button and
// title, the language tab, the general-parameters title, the selected-language label and the
// change question. The literal is split before "Cambiare" because C and a are hex digits and would
// otherwise be read into the \xB6 escape.
const char* const ItalianFile = "STR0001 = Passo 1\n"
                                "STR0015 = Nuova Configurazione\n"
                                "STR0100 = Crea Nuova Configurazione\n"
                                "STR0302 = Lingua\n"
                                "STR0400 = Parametri Generali\n"
                                "STR0304 = \xC2\xB6Lingua selezionata : \xC2\xB6\n"
                                "STR0316 = \xC2\xB6" "Cambiare la lingua da \xC2\xB6\n";
} // namespace

// Each test builds the whole window set with createWindows over a fresh temporary folder that
// holds a LANGUAGE subfolder. init and cleanup reset the shared message-box recording,
// preferences, texts and default server, so a language switched in one test does not leak into the
// next.
class TestOptionsWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void languagePages();
    void emptyLanguageFolder();
    void languageSwitch();
    void okCommits();
    void connectionBoxes_data();
    void connectionBoxes();
    void checkButton_data();
    void checkButton();
    void cancelWhileChecking();
    void updateTimer_data();
    void updateTimer();
    void tickWhileChecking();

private:
    QString langDir() const { return m_tmp->filePath(QStringLiteral("LANGUAGE")); }
    void writeFile(const QString& path, const QByteArray& bytes);
    void writeLanguage(const QString& name, const QByteArray& bytes = "STR0001 = x\n");
    void writeFlag(const QString& name, QColor colour, int size);
    void writeFlags(bool internet, bool check);
    TFSoftOptions* startAndShow();

    std::unique_ptr<QTemporaryDir> m_tmp;
};

void TestOptionsWindow::initTestCase()
{
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
}

void TestOptionsWindow::init()
{
    // Message boxes and opened URLs are recorded instead of shown. The tests then read
    // MsgBox::shown() and lastOpenedUrl() and set answers ahead with setNextAnswer.
    MsgBox::setRecording(true);
    setOpenUrlRecording(true);
    VersionChecker::setDefaultServer(ClosedServer);
    // tickWhileChecking lowers the default timeout to 300 ms, so each test starts again from
    // DefaultTimeoutMs.
    VersionChecker::setDefaultTimeout(VersionChecker::DefaultTimeoutMs);
    preferences().setValues({});
    // The texts are reset to the defaults because a language switch changes them for the rest of
    // the run, as languageSwitch shows after Cancel.
    texts().Fill_Default_Texts();
    m_tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_tmp->isValid());
    QVERIFY(QDir(m_tmp->path()).mkdir(QStringLiteral("LANGUAGE")));
}

void TestOptionsWindow::cleanup()
{
    // The windows are destroyed first, then the preferences are cleared and the temporary folder
    // is deleted.
    destroyWindows();
    preferences().setValues({});
    m_tmp.reset();
}

// QVERIFY inside this void helper only returns from the helper: a failed open is recorded as a
// failure, but the calling test goes on running.
void TestOptionsWindow::writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void TestOptionsWindow::writeLanguage(const QString& name, const QByteArray& bytes)
{
    writeFile(langDir() + QStringLiteral("/") + name + QStringLiteral(".lng"), bytes);
}

// Each flag is a square BMP of one colour named after its language, which lets languagePages tell
// the flags apart by one pixel.
void TestOptionsWindow::writeFlag(const QString& name, QColor colour, int size)
{
    QImage img(size, size, QImage::Format_RGB32);
    img.fill(colour);
    QVERIFY(img.save(langDir() + QStringLiteral("/") + name + QStringLiteral(".bmp"), "BMP"));
}

// Writes Kalmetrix.xml into the folder given to createWindows, with enable_internet and
// enable_update as 0 or 1. connectionBoxes shows these values coming back as the states of the two
// check boxes.
void TestOptionsWindow::writeFlags(bool internet, bool check)
{
    writeFile(m_tmp->filePath(QStringLiteral("Kalmetrix.xml")),
              QStringLiteral("<Conf_Settings><lastinternet><enable_internet>%1</enable_internet>"
                             "<enable_update>%2</enable_update></lastinternet></Conf_Settings>")
                  .arg(QString::number(int(internet)), QString::number(int(check)))
                  .toUtf8());
}

TFSoftOptions* TestOptionsWindow::startAndShow()
{
    createWindows(m_tmp->path());
    TFSoftOptions* w = windows().options;
    w->show();
    return w;
}

void TestOptionsWindow::languagePages()
{
    // The names are written in mixed case and out of order; page 1 must list them sorted without
    // regard to case, leaving G alone on page 2.
    for (const char* n : {"G", "b", "C", "a", "E", "d", "F"})
        writeLanguage(QString::fromLatin1(n));
    writeFlag(QStringLiteral("a"), Qt::red, 48);
    writeFlag(QStringLiteral("DefaultFlag"), Qt::blue, 20);
    TFSoftOptions* w = startAndShow();

    const QStringList page1 = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("C"),
                               QStringLiteral("d"), QStringLiteral("E"), QStringLiteral("F")};
    for (int k = 0; k < 6; ++k) {
        QCOMPARE(w->L_L[k]->text(), page1.at(k));
        QVERIFY(!w->L_L[k]->isHidden());
        QVERIFY(!w->I_L[k]->isHidden());
    }
    // Own flag first, the default flag for the others.
    QCOMPARE(w->I_L[0]->pixmap().toImage().pixelColor(5, 5), QColor(Qt::red));
    QCOMPARE(w->I_L[1]->pixmap().toImage().pixelColor(5, 5), QColor(Qt::blue));
    QCOMPARE(w->ui().L_Page_Lang->text(), QStringLiteral("Page 1 / 2"));
    QVERIFY(w->ui().Btn_Prev->isHidden());
    QVERIFY(!w->ui().Btn_Next->isHidden());

    QTest::mouseClick(w->ui().Btn_Next, Qt::LeftButton);
    QCOMPARE(w->Show_Page, 2);
    QCOMPARE(w->L_L[0]->text(), QStringLiteral("G"));
    for (int k = 1; k < 6; ++k) {
        QVERIFY(w->L_L[k]->isHidden());
        QVERIFY(w->I_L[k]->isHidden());
    }
    QCOMPARE(w->ui().L_Page_Lang->text(), QStringLiteral("Page 2 / 2"));
    QVERIFY(!w->ui().Btn_Prev->isHidden());
    QVERIFY(w->ui().Btn_Next->isHidden());
    // The handler is called directly with the hidden Next button as sender, because a click on a
    // hidden button would not reach it.
    w->Btn_NextClick(w->ui().Btn_Next); // past the last page: stays
    QCOMPARE(w->Show_Page, 2);

    QTest::mouseClick(w->ui().Btn_Prev, Qt::LeftButton);
    QCOMPARE(w->Show_Page, 1);
    QCOMPARE(w->L_L[5]->text(), QStringLiteral("F"));
    w->Btn_NextClick(w->ui().Btn_Prev); // before the first page: stays
    QCOMPARE(w->Show_Page, 1);

    // Without DefaultFlag.bmp a language without its own flag shows no picture.
    QVERIFY(QFile::remove(langDir() + QStringLiteral("/DefaultFlag.bmp")));
    // The page is rebuilt by hand after the default flag is removed. A language with its own flag
    // keeps it; the others lose their picture but keep their name.
    w->Update_Lang_Page(1);
    QVERIFY(!w->I_L[0]->isHidden());
    QVERIFY(w->I_L[1]->isHidden());
    QVERIFY(!w->L_L[1]->isHidden());
}

void TestOptionsWindow::emptyLanguageFolder()
{
    writeLanguage(QStringLiteral("Italiano"), ItalianFile);
    writeFlag(QStringLiteral("DefaultFlag"), Qt::blue, 48);
    TFSoftOptions* w = startAndShow();
    QCOMPARE(w->L_L[0]->text(), QStringLiteral("Italiano"));
    w->reject();

    // The folder empties while the program runs: the next showing offers nothing.
    QVERIFY(QFile::remove(langDir() + QStringLiteral("/Italiano.lng")));
    w->show();
    QVERIFY(!w->L_L[0]->isHidden());
    QCOMPARE(w->L_L[0]->text(), QString());
    QVERIFY(w->I_L[0]->isHidden());
    for (int k = 1; k < 6; ++k)
        QVERIFY(w->L_L[k]->isHidden());
    QCOMPARE(w->ui().L_Page_Lang->text(), QStringLiteral("Page 1 / 1"));
    QVERIFY(w->ui().Btn_Prev->isHidden());
    QVERIFY(w->ui().Btn_Next->isHidden());

    QTest::mouseClick(w->L_L[0], Qt::LeftButton);
    w->LangClick(w->I_L[0]);
    QVERIFY(MsgBox::shown().isEmpty());
    QCOMPARE(w->Language_In_Use, QStringLiteral("English"));
    QCOMPARE(windows().main->ui().L_Step_1->text(), QStringLiteral("Step 1"));
}

void TestOptionsWindow::languageSwitch()
{
    writeLanguage(QStringLiteral("Italiano"), ItalianFile);
    writeFlag(QStringLiteral("DefaultFlag"), Qt::blue, 48);
    TFSoftOptions* w = startAndShow();
    TFKalmetrixFirmWare* main = windows().main;
    QCOMPARE(w->ui().L_Sel_Lang->text(), QStringLiteral("Selected Language : English"));

    // No: nothing changes.
    MsgBox::setNextAnswer(QMessageBox::No);
    // Clicking either the name or the flag of a language asks the question; the No answer leaves
    // both the window and the main window in English.
    QTest::mouseClick(w->L_L[0], Qt::LeftButton);
    QCOMPARE(MsgBox::shown().size(), 1);
    QCOMPARE(MsgBox::shown().first().kind, MsgBox::Kind::Question);
    QCOMPARE(MsgBox::shown().first().text,
             QStringLiteral("Do you want to change the Language from English to Italiano?"));
    QCOMPARE(w->Language_In_Use, QStringLiteral("English"));
    QCOMPARE(main->ui().L_Step_1->text(), QStringLiteral("Step 1"));

    // Yes: every window's texts switch at once; the name is not committed yet.
    MsgBox::setNextAnswer(QMessageBox::Yes);
    QTest::mouseClick(w->I_L[0], Qt::LeftButton);
    QCOMPARE(MsgBox::shown().size(), 2);
    QCOMPARE(main->ui().L_Step_1->text(), QStringLiteral("Passo 1"));
    QCOMPARE(main->ui().Btn_New->text(), QStringLiteral("Nuova Configurazione"));
    QCOMPARE(windows().newProject->windowTitle(), QStringLiteral("Crea Nuova Configurazione"));
    // A window whose controls were not built yet takes the switched texts when it is built.
    QVERIFY(!windows().parGen->isBuilt());
    windows().parGen->ensureBuilt();
    QCOMPARE(windows().parGen->windowTitle(), QStringLiteral("Parametri Generali"));
    QCOMPARE(w->ui().PC_Options->tabText(0), QStringLiteral("Lingua"));
    QCOMPARE(w->ui().L_Sel_Lang->text(), QStringLiteral("Lingua selezionata : Italiano"));
    QCOMPARE(w->ui().L_Page_Lang->text(), QStringLiteral("Page 1 / 1"));
    QCOMPARE(w->Language_In_Use, QStringLiteral("Italiano"));
    // The preferences keep English until OK, while Language_In_Use already names the new language.
    QCOMPARE(prefs().Language_Name, QStringLiteral("English"));

    // The next question is asked in the new language, from the language now in use.
    MsgBox::setNextAnswer(QMessageBox::No);
    QTest::mouseClick(w->L_L[0], Qt::LeftButton);
    // The question now starts from the Italian text of STR0316 and names Italiano as the language
    // in use.
    QCOMPARE(MsgBox::shown().last().text, QStringLiteral("Cambiare la lingua da Italiano to Italiano?"));

    // Cancel keeps the old name; the texts stay switched for this run.
    QTest::mouseClick(w->Btn_Cancel, Qt::LeftButton);
    QCOMPARE(w->result(), int(QDialog::Rejected));
    QCOMPARE(prefs().Language_Name, QStringLiteral("English"));
    QCOMPARE(Txt(1), QStringLiteral("Passo 1"));

    // Showing again starts from the committed language.
    w->show();
    // Showing the window again resets Language_In_Use from the committed preferences.
    QCOMPARE(w->Language_In_Use, QStringLiteral("English"));
}

void TestOptionsWindow::okCommits()
{
    // Through the main window's options button: OK commits, and the main window arms the
    // update timer once the dialog has returned.
    writeLanguage(QStringLiteral("Italiano"), ItalianFile);
    createWindows(m_tmp->path());
    TFKalmetrixFirmWare* main = windows().main;
    TFSoftOptions* w = windows().options;
    QVERIFY(!main->Timer_Update->isActive());

    bool ran = false;
    // Btn_Click runs the options dialog and returns only after it closes, so this queued call runs
    // inside the dialog's own loop. ran proves that it did, since QVERIFY inside the lambda only
    // leaves the lambda.
    QTimer::singleShot(0, w, [&] {
        QVERIFY(w->isVisible());
        QTest::mouseClick(w->L_L[0], Qt::LeftButton); // Yes
        w->ui().PC_Options->setCurrentWidget(w->ui().TS_Con_Options);
        QTest::mouseClick(w->ui().CB_En_Con, Qt::LeftButton);
        QTest::mouseClick(w->ui().CB_Update, Qt::LeftButton);
        w->ui().PC_Options->setCurrentWidget(w->ui().TS_Soft_Settings);
        QTest::mouseClick(w->ui().CB_Soft_Set_Jump_Table, Qt::LeftButton);
        QCOMPARE(prefs().internet, false); // nothing committed before OK
        QVERIFY(!main->Timer_Update->isActive());
        ran = true;
        QTest::mouseClick(w->Btn_OK, Qt::LeftButton);
    });
    main->Btn_Click(main->ui().Btn_Opz);
    QVERIFY(ran);
    QCOMPARE(w->result(), int(QDialog::Accepted));
    const PreferenceValues& st = prefs();
    QCOMPARE(st.Language_Name, QStringLiteral("Italiano"));
    QVERIFY(st.internet);
    QVERIFY(st.checkUpdate);
    QVERIFY(st.jumpField);
    QVERIFY(!st.autoSize);
    QVERIFY(main->Timer_Update->isActive());
    // The first check after arming is one minute away; updateTimer shows that later checks come
    // every two hours.
    QCOMPARE(main->Timer_Update->interval(), 60000);

    // A later OK with the timer running leaves the next check where it was (a precise timer, so
    // that its remaining time is exact: a timer this long is rounded to seconds otherwise).
    main->Timer_Update->setTimerType(Qt::PreciseTimer);
    main->Timer_Update->start();
    const int remaining = main->Timer_Update->remainingTime();
    // The wait lets the untouched timer's remaining time fall below the value read just after
    // start(), which the final comparison relies on.
    QTest::qWait(30);
    QTimer::singleShot(0, w, [&] { QTest::mouseClick(w->Btn_OK, Qt::LeftButton); });
    main->Btn_Click(main->ui().Btn_Opz);
    QCOMPARE(w->result(), int(QDialog::Accepted));
    QVERIFY(main->Timer_Update->isActive());
    QVERIFY2(main->Timer_Update->remainingTime() < remaining,
             qPrintable(QStringLiteral("%1 ms left, %2 before")
                                .arg(QString::number(main->Timer_Update->remainingTime()), QString::number(remaining))));
}

void TestOptionsWindow::connectionBoxes_data()
{
    QTest::addColumn<bool>("internet");
    QTest::addColumn<bool>("check");
    QTest::addColumn<bool>("updateEnabled");
    QTest::addColumn<bool>("buttonEnabled");
    // The update box is enabled only while internet is on, and the check button only when both
    // boxes are on.
    QTest::newRow("both off") << false << false << false << false;
    QTest::newRow("check without internet") << false << true << false << false;
    QTest::newRow("internet only") << true << false << true << false;
    QTest::newRow("both on") << true << true << true << true;
}

void TestOptionsWindow::connectionBoxes()
{
    QFETCH(bool, internet);
    QFETCH(bool, check);
    writeFlags(internet, check);
    TFSoftOptions* w = startAndShow();
    w->ui().PC_Options->setCurrentWidget(w->ui().TS_Con_Options);
    QCOMPARE(w->ui().CB_En_Con->isChecked(), internet);
    QCOMPARE(w->ui().CB_Update->isChecked(), check);
    QTEST(w->ui().CB_Update->isEnabled(), "updateEnabled");
    QTEST(w->ui().Btn_Check_Update->isEnabled(), "buttonEnabled");
    QVERIFY(w->ui().LL_Check_Update->isHidden());

    // The user turns the internet connection over: the update box follows it, the button
    // follows both; OK keeps the update box's state even while it is disabled.
    QTest::mouseClick(w->ui().CB_En_Con, Qt::LeftButton);
    QCOMPARE(w->ui().CB_Update->isEnabled(), !internet);
    QCOMPARE(w->ui().Btn_Check_Update->isEnabled(), !internet && check);
    QTest::mouseClick(w->Btn_OK, Qt::LeftButton);
    QCOMPARE(prefs().internet, !internet);
    QCOMPARE(prefs().checkUpdate, check);
}

void TestOptionsWindow::checkButton_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("newer");
    QTest::newRow("newer") << QByteArray("VER. 1.001") << true;
    QTest::newRow("same") << QByteArray("VER. 1.000") << false;
}

void TestOptionsWindow::checkButton()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, newer);
    TinyHttpServer server;
    server.body = answer;
    writeFlags(true, true);
    TFSoftOptions* w = startAndShow();
    w->ui().PC_Options->setCurrentWidget(w->ui().TS_Con_Options);
    // HTTP1 is pointed at the local server only after the windows exist, so the click below talks
    // to this server rather than the closed default.
    w->HTTP1->setServer(server.base());
    QSignalSpy spy(w->HTTP1, &VersionChecker::finished);

    QTest::mouseClick(w->ui().Btn_Check_Update, Qt::LeftButton);
    QVERIFY(w->HTTP1->isRunning());
    QVERIFY(!w->ui().Btn_Check_Update->isEnabled());
    QVERIFY(spy.wait(20000));
    QCOMPARE(server.requests.size(), 1);
    QVERIFY(w->ui().Btn_Check_Update->isEnabled());
    QVERIFY(!w->ui().LL_Check_Update->isHidden());

    const QLabel* l = w->ui().LL_Check_Update;
    if (newer) {
        // A newer version gives rich text holding Txt(314) and a link to the download page.
        // Activating the link goes through the recorded URL opener, so lastOpenedUrl can be
        // compared.
        QVERIFY(l->text().contains(Txt(314)));
        const QString href = downloadPageUrl().toString(QUrl::FullyEncoded);
        QVERIFY(l->text().contains(QStringLiteral("href=\"%1\"").arg(href)));
        emit w->ui().LL_Check_Update->linkActivated(href);
        QCOMPARE(lastOpenedUrl(), downloadPageUrl());
    } else {
        // The same version gives Txt(315) as plain text, so no link markup can appear.
        QCOMPARE(l->text(), Txt(315));
        QCOMPARE(l->textFormat(), Qt::PlainText);
    }
}

void TestOptionsWindow::cancelWhileChecking()
{
    TinyHttpServer server;
    server.silent = true;
    writeFlags(true, true);
    TFSoftOptions* w = startAndShow();
    w->HTTP1->setServer(server.base());
    QSignalSpy spy(w->HTTP1, &VersionChecker::finished);
    QTest::mouseClick(w->ui().Btn_Check_Update, Qt::LeftButton);
    QVERIFY(w->HTTP1->isRunning());

    // The silent server keeps the request open until Cancel aborts it. Afterwards the checker is
    // idle, finished() was never emitted, and the next showing starts with the button enabled and
    // the result label hidden.
    QTest::mouseClick(w->Btn_Cancel, Qt::LeftButton);
    QVERIFY(!w->HTTP1->isRunning());
    w->show();
    QVERIFY(w->ui().Btn_Check_Update->isEnabled());
    QVERIFY(w->ui().LL_Check_Update->isHidden());
    QCOMPARE(spy.size(), 0);
}

void TestOptionsWindow::updateTimer_data()
{
    QTest::addColumn<bool>("internet");
    QTest::addColumn<bool>("check");
    // The timer is armed only when both settings are on; the other rows check that it stays off.
    QTest::newRow("both on") << true << true;
    QTest::newRow("internet only") << true << false;
    QTest::newRow("check only") << false << true;
}

void TestOptionsWindow::updateTimer()
{
    QFETCH(bool, internet);
    QFETCH(bool, check);
    const bool armed = internet && check;
    TinyHttpServer server;
    server.body = "VER. 1.001";
    VersionChecker::setDefaultServer(server.base());
    writeFlags(internet, check);
    createWindows(m_tmp->path());
    TFKalmetrixFirmWare* main = windows().main;
    QTimer* t = main->Timer_Update;
    QCOMPARE(t->isActive(), armed);
    QCOMPARE(t->interval(), 60000);
    QVERIFY(main->ui().LL_Update->isHidden());

    // A tick: the timer is off while the request runs, then runs every two hours.
    main->Timer_UpdateTimer();
    QVERIFY(!t->isActive());
    auto* http = main->findChild<VersionChecker*>(QStringLiteral("HTTP1"));
    QVERIFY(http);
    QVERIFY(http->isRunning());
    QSignalSpy spy(http, &VersionChecker::finished);
    QVERIFY(spy.wait(20000));
    QVERIFY(!main->ui().LL_Update->isHidden());
    QVERIFY(main->ui().LL_Update->text().contains(Txt(19)));
    QCOMPARE(t->interval(), 7200000);
    QCOMPARE(t->isActive(), armed);

    // A later check that finds nothing newer hides the link again.
    server.body = "VER. 1.000";
    main->Timer_UpdateTimer();
    QVERIFY(spy.wait(20000));
    QVERIFY(main->ui().LL_Update->isHidden());
    QCOMPARE(t->isActive(), armed);
    QCOMPARE(server.requests.size(), 2);
}

void TestOptionsWindow::tickWhileChecking()
{
    TinyHttpServer server;
    server.silent = true;
    VersionChecker::setDefaultServer(server.base());
    // The silent server never answers, so the request can only end by the 300 ms timeout.
    VersionChecker::setDefaultTimeout(300);
    writeFlags(true, true);
    createWindows(m_tmp->path());
    TFKalmetrixFirmWare* main = windows().main;
    main->Timer_UpdateTimer();
    auto* http = main->findChild<VersionChecker*>(QStringLiteral("HTTP1"));
    QVERIFY(http && http->isRunning());

    // The options window re-arms the timer while the request runs; its tick starts nothing new.
    main->armUpdateTimer();
    // Re-arming while the request runs and then ticking again must start no second request and
    // leave the timer stopped. After the timeout's single finished(), the timer runs again at the
    // two-hour interval.
    main->Timer_UpdateTimer();
    QVERIFY(!main->Timer_Update->isActive());
    QSignalSpy spy(http, &VersionChecker::finished);
    QVERIFY(spy.wait(20000));
    QCOMPARE(spy.size(), 1);
    QCOMPARE(server.requests.size(), 1);
    QVERIFY(main->Timer_Update->isActive());
    QCOMPARE(main->Timer_Update->interval(), 7200000);
}

QTEST_MAIN(TestOptionsWindow)
#include "test_options_window.moc"
