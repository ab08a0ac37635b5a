// The main window, the new and open dialogs, driven as a user drives them (offscreen).
#include "app/AboutWindow.h"
#include "app/CommandLine.h"
#include "app/MainWindow.h"
#include "app/NewProjectDialog.h"
#include "app/OpenConfDialog.h"
#include "app/Windows.h"
#include "base/Projects.h"
#include "base/Preferences.h"
#include "options/SoftOptionsWindow.h"
#include "report/ReportTexts.h"
#include "tests/common/TestFiles.h"
#include "text/TextTable.h"
#include "widgets/Links.h"
#include "widgets/MsgBox.h"

#include "ui_MainWindow.h"
#include "ui_NewProjectDialog.h"
#include "ui_OpenConfDialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace cfr;

using cfr::test::readFile;
using cfr::test::writeFile;

namespace {
// Answers the next modal dialog that opens with accept() or reject().
// The windows of the shell and the options window by their class names.
QWidget* windowNamed(const QString& name)
{
    // windowNamed looks up a window by its class name among those that createWindows made. An
    // unknown name gives nullptr, so the caller's QVERIFY fails instead of crashing.
    const Windows& w = windows();
    // These pairs fix which Windows member each class name means, the options window included.
    const QList<QPair<const char*, QWidget*>> all = {{"TFKalmetrixFirmWare", w.main}, {"TFNew_Project", w.newProject},
        {"TFOpenConf", w.openConf}, {"TFAbout", w.about}, {"TFSoftOptions", w.options}};
    for (const auto& [n, win] : all)
        if (name == QLatin1String(n))
            return win;
    return nullptr;
}

// whenModalOpens uses singleShot(0) to post the answer to the event loop. It runs only once the
// next call has entered its dialog's own loop, when the dialog is the active modal widget.
void whenModalOpens(bool accept)
{
    QTimer::singleShot(0, qApp, [accept] {
        // If no modal dialog is active when the timer fires, the answer does nothing.
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            accept ? d->accept() : d->reject();
    });
}
} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
    QTemporaryDir* m_dir = nullptr;
    // start sets this pointer, and cleanup resets it, so no slot sees the window of the slot
    // before it.
    TFKalmetrixFirmWare* m_main = nullptr;

    void start()
    {
        // The temporary folder becomes the program folder, so the settings file and PROJECTS are
        // read and written there.
        m_main = createWindows(m_dir->path());
    }

private slots:
    // init runs before every slot: preferences are emptied, message boxes and opened URLs are
    // recorded instead of shown, and a new program folder is made.
    void init()
    {
        preferences().setValues({});
        // In recording mode MsgBox::shown lists each message, so no modal box stops a slot.
        MsgBox::setRecording(true);
        setOpenUrlRecording(true);
        m_dir = new QTemporaryDir;
    }
    void cleanup()
    {
        // The windows go first, then the folder they were made in. closingSavesTheSettings shows
        // that a window may write into that folder when it closes.
        destroyWindows();
        m_main = nullptr;
        delete m_dir;
    }

    void startsWithEveryControlAndNoConfiguration()
    {
        start();
        QCOMPARE(m_main->windowTitle(), QStringLiteral("Tavexo - Configurator CFR4810 EtherNet/IP Slave / LoRaWAN "));
        QCOMPARE(m_main->size(), QSize(694, 396));
        QCOMPARE(m_main->ui().L_SW_Code->text(), QStringLiteral("CFR4810"));
        QCOMPARE(m_main->ui().Btn_CreateBin->geometry(), QRect(80, 244, 170, 36));
        QCOMPARE(m_main->ui().Shape1->geometry(), QRect(10, 295, 674, 1));
        QCOMPARE(m_main->ui().L_Tavexo->y(), m_main->ui().L_Step_4->y());
        QCOMPARE(m_main->ui().L_Name_Conf->text(), Txt(9));
        QCOMPARE(m_main->ui().L_Name_Conf_L2->text(), Txt(10));
        QCOMPARE(m_main->ui().Btn_CreateBin->text(), Txt(17));
        // The update timer is not running at start.
        QVERIFY(!m_main->Timer_Update->isActive());
        const Windows& w = windows();
        // Every window exists right after createWindows, before any of them is shown.
        QVERIFY(w.newProject && w.openConf && w.about && w.options && w.parGen && w.boot && w.rules);
    }

    // Every control of the fixed layouts keeps its place (relative to its parent: a dialog's
    // bottom panel, an options tab). Labels grow with their text, so a row with an empty size
    // checks the top left only.
    void fixedPlaces_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("place");
        struct Row {
            const char* window;
            const char* control;
            QRect place;
        };
        // A rectangle with zero size checks only the top left. Such a label's width follows its
        // text, so the slot checks instead that the text is never cut.
        const Row rows[] = {
            {"TFKalmetrixFirmWare", "L_SW_Code", {16, 8, 0, 0}},
            {"TFKalmetrixFirmWare", "L_SW_Desc", {16, 42, 0, 0}},
            {"TFKalmetrixFirmWare", "L_Begin", {16, 84, 0, 0}},
            {"TFKalmetrixFirmWare", "Shape2", {80, 70, 348, 36}},
            {"TFKalmetrixFirmWare", "L_Name_Conf", {87, 75, 0, 0}},
            {"TFKalmetrixFirmWare", "L_Name_Conf_L2", {87, 88, 0, 0}},
            {"TFKalmetrixFirmWare", "Btn_Info", {516, 8, 50, 50}},
            {"TFKalmetrixFirmWare", "Btn_Opz", {574, 8, 50, 50}},
            {"TFKalmetrixFirmWare", "Btn_Close", {632, 8, 50, 50}},
            {"TFKalmetrixFirmWare", "LL_Update", {208, 19, 294, 17}},
            {"TFKalmetrixFirmWare", "L_Step_1", {16, 128, 0, 0}},
            {"TFKalmetrixFirmWare", "L_Step_2", {16, 172, 0, 0}},
            {"TFKalmetrixFirmWare", "L_Step_3", {16, 216, 0, 0}},
            {"TFKalmetrixFirmWare", "L_Step_4", {16, 260, 0, 0}},
            {"TFKalmetrixFirmWare", "Btn_New", {80, 112, 170, 36}},
            {"TFKalmetrixFirmWare", "Btn_Open", {258, 112, 170, 36}},
            {"TFKalmetrixFirmWare", "Btn_Prm_Gen", {80, 156, 170, 36}},
            {"TFKalmetrixFirmWare", "Btn_LoRaWAN_Access", {80, 200, 170, 36}},
            {"TFKalmetrixFirmWare", "Btn_Report", {258, 244, 170, 36}},
            {"TFKalmetrixFirmWare", "L_Tavexo", {565, 260, 0, 0}},
            {"TFNew_Project", "P_Header", {0, 0, 331, 69}},
            {"TFNew_Project", "L_SW_Code", {16, 8, 0, 0}},
            {"TFNew_Project", "L_SW_Desc", {16, 42, 0, 0}},
            {"TFNew_Project", "Label1", {16, 70, 0, 0}},
            {"TFNew_Project", "E_New_Proj", {16, 94, 297, 22}},
            {"TFNew_Project", "P_Bottom", {0, 122, 331, 40}},
            {"TFNew_Project", "Btn_OK", {85, 6, 110, 28}},
            {"TFNew_Project", "Btn_Cancel", {203, 6, 110, 28}},
            {"TFOpenConf", "P_Header", {0, 0, 377, 69}},
            {"TFOpenConf", "Label1", {16, 70, 0, 0}},
            {"TFOpenConf", "ListBox1", {16, 94, 345, 211}},
            {"TFOpenConf", "P_Bottom", {0, 311, 377, 40}},
            {"TFOpenConf", "Btn_OK", {133, 6, 110, 28}},
            {"TFOpenConf", "Btn_Cancel", {251, 6, 110, 28}},
            {"TFAbout", "Image1", {32, 24, 81, 81}},
            {"TFAbout", "L_Product", {128, 24, 0, 0}},
            {"TFAbout", "L_Desc", {128, 39, 0, 0}},
            {"TFAbout", "L_Code_Caption", {128, 62, 0, 0}},
            {"TFAbout", "L_Code", {240, 62, 0, 0}},
            {"TFAbout", "L_Version_Caption", {128, 77, 0, 0}},
            {"TFAbout", "L_Version", {240, 77, 0, 0}},
            {"TFAbout", "L_DocCode_Caption", {128, 93, 0, 0}},
            {"TFAbout", "L_DocCode", {240, 93, 0, 0}},
            {"TFAbout", "L_Link", {316, 131, 0, 0}},
            {"TFAbout", "Btn_OK", {32, 115, 81, 22}},
            {"TFSoftOptions", "P_Header", {0, 0, 509, 69}},
            {"TFSoftOptions", "PC_Options", {0, 69, 509, 264}},
            {"TFSoftOptions", "L_Sel_Lang", {12, 11, 0, 0}},
            {"TFSoftOptions", "I_L1", {24, 40, 48, 48}},
            {"TFSoftOptions", "L_L1", {80, 56, 0, 0}},
            {"TFSoftOptions", "I_L2", {26, 94, 48, 48}},
            {"TFSoftOptions", "L_L2", {80, 110, 0, 0}},
            {"TFSoftOptions", "I_L3", {24, 148, 48, 48}},
            {"TFSoftOptions", "L_L3", {80, 164, 0, 0}},
            {"TFSoftOptions", "I_L4", {254, 40, 48, 48}},
            {"TFSoftOptions", "L_L4", {310, 56, 0, 0}},
            {"TFSoftOptions", "I_L5", {254, 94, 48, 48}},
            {"TFSoftOptions", "L_L5", {310, 110, 0, 0}},
            {"TFSoftOptions", "I_L6", {254, 148, 48, 48}},
            {"TFSoftOptions", "L_L6", {310, 164, 0, 0}},
            {"TFSoftOptions", "Btn_Prev", {12, 204, 110, 28}},
            {"TFSoftOptions", "L_Page_Lang", {220, 212, 0, 0}},
            {"TFSoftOptions", "Btn_Next", {379, 205, 110, 28}},
            {"TFSoftOptions", "CB_En_Con", {12, 16, 0, 0}},
            {"TFSoftOptions", "CB_Update", {36, 47, 0, 0}},
            {"TFSoftOptions", "Btn_Check_Update", {36, 78, 204, 28}},
            {"TFSoftOptions", "LL_Check_Update", {40, 120, 0, 0}},
            {"TFSoftOptions", "CB_Soft_Set_Jump_Table", {12, 16, 0, 0}},
            {"TFSoftOptions", "CB_DoubleClick_Auto_Size", {12, 39, 0, 0}},
            {"TFSoftOptions", "P_Bottom", {0, 333, 509, 40}},
            {"TFSoftOptions", "Btn_OK", {16, 6, 110, 28}},
            {"TFSoftOptions", "Btn_Cancel", {134, 6, 110, 28}},
        };
        // Each row is named "window control", so a failure names the control.
        for (const Row& r : rows)
            QTest::addRow("%s %s", r.window, r.control)
                << QString::fromLatin1(r.window) << QString::fromLatin1(r.control) << r.place;
    }

    void fixedPlaces()
    {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(QRect, place);
        start();
        QWidget* win = windowNamed(window);
        QVERIFY(win);
        // Showing the window builds a dialog's controls.
        win->show(); // builds a dialog's controls
        // Several windows share control names, L_SW_Code among them. The first match whose
        // top-level window is win is taken, which skips a control of a separate window below it.
        const QList<QWidget*> found = win->findChildren<QWidget*>(control);
        QWidget* c = nullptr;
        for (QWidget* f : found)
            if (f->window() == win && !c)
                c = f;
        QVERIFY2(c, qPrintable(control));
        // QRect::isEmpty is true for the zero-size rows.
        if (place.isEmpty()) {
            QCOMPARE(c->pos(), place.topLeft());
            // A label with its text never cuts it.
            if (auto* l = qobject_cast<QLabel*>(c); l && !l->text().isEmpty())
                QVERIFY(l->width() >= l->sizeHint().width());
        } else {
            QCOMPARE(c->geometry(), place);
        }
    }

    // Client areas: fixed, except the open dialog, which starts at its size and can shrink to
    // 300 by 250.
    void windowSizes_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QSize>("maximum");
        // QWIDGETSIZE_MAX in both directions is the maximum of a widget with no upper limit.
        const QSize any(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        QTest::newRow("main") << "TFKalmetrixFirmWare" << QSize(694, 396) << QSize(694, 396) << QSize(694, 396);
        QTest::newRow("new") << "TFNew_Project" << QSize(331, 162) << QSize(331, 162) << QSize(331, 162);
        // The open dialog is the only one that can be resized.
        QTest::newRow("open") << "TFOpenConf" << QSize(377, 351) << QSize(300, 250) << any;
        QTest::newRow("options") << "TFSoftOptions" << QSize(509, 373) << QSize(509, 373) << QSize(509, 373);
    }

    void windowSizes()
    {
        QFETCH(QString, window);
        start();
        QWidget* win = windowNamed(window);
        QVERIFY(win);
        win->show();
        // QTEST compares with the value in the named data column.
        QTEST(win->size(), "size");
        QTEST(win->minimumSize(), "minimum");
        QTEST(win->maximumSize(), "maximum");
        // The object name equals the class name that windowNamed and the place table use.
        QCOMPARE(win->objectName(), window);
    }

    // The about window keeps its fixed area (425 by 148, the controls in their places) and
    // shows below it the layout in force and its folders, one selectable plain-text line each;
    // a long folder name widens the window instead of being cut.
    void aboutShowsTheLayoutAndFolders_data()
    {
        QTest::addColumn<QString>("sub"); // the program folder below the temporary one
        QTest::newRow("short folder") << "p";
        // 150 characters is over the 100 at which the slot demands that the window widen.
        QTest::newRow("long folder") << QString(150, QLatin1Char('f'));
        // Plain-text labels show markup and & as they are, and %1 must not be replaced.
        QTest::newRow("markup in the name") << "<b>bold</b> & %1";
    }

    void aboutShowsTheLayoutAndFolders()
    {
        QFETCH(QString, sub);
        const QString program = m_dir->filePath(sub);
        QVERIFY(QDir().mkpath(program));
        // The windows are made on the subfolder, so its name shows up in the folder lines.
        m_main = createWindows(program);
        TFAbout* about = windows().about;
        about->show();
        const QSize size = about->size();
        // Minimum and maximum both equal the size, so the window stays fixed once it has grown for
        // its lines.
        QCOMPARE(about->minimumSize(), size);
        QCOMPARE(about->maximumSize(), size);
        QVERIFY(size.width() >= 425 && size.height() > 148);
        if (sub.size() > 100)
            QVERIFY(about->width() > 425);

        // Label pathLineN, counting from 1, must show want[N - 1].
        const QStringList want = workspaceLines(m_main->workspace());
        QVERIFY(want.size() >= 6);
        QVERIFY2(want[0].contains(QStringLiteral("portable layout")), qPrintable(want[0]));
        // lastBottom starts at 148, the fixed area's height, so the first line must lie below it.
        int lastBottom = 148;
        for (int i = 0; i < want.size(); ++i) {
            auto* l = about->findChild<QLabel*>(QStringLiteral("pathLine%1").arg(i + 1));
            QVERIFY2(l, qPrintable(want[i]));
            QCOMPARE(l->text(), want[i]);
            QCOMPARE(l->textFormat(), Qt::PlainText);
            QVERIFY(l->textInteractionFlags() & Qt::TextSelectableByMouse);
            QVERIFY(l->isVisible());
            // Below the fixed area, under the line before it, whole and inside the window.
            QVERIFY(l->y() >= lastBottom);
            QVERIFY(l->width() >= l->sizeHint().width());
            QVERIFY2(about->rect().contains(l->geometry()), qPrintable(want[i]));
            // Each line's bottom becomes the floor for the next line.
            lastBottom = l->geometry().bottom();
        }
        // No label exists beyond the last line.
        QVERIFY(about->findChild<QLabel*>(QStringLiteral("pathLine%1").arg(want.size() + 1)) == nullptr);
        // In the portable layout the second line names the settings file, which lies in the
        // program folder.
        QVERIFY(about->findChild<QLabel*>(QStringLiteral("pathLine2"))->text().contains(program));
    }

    void openDialogFollowsItsSize()
    {
        start();
        TFOpenConf* dlg = windows().openConf;
        // The dialog is shown before the resize so that its layout code runs.
        dlg->show();
        dlg->resize(500, 400);
        // QTRY_COMPARE waits until the resize event has been delivered.
        QTRY_COMPARE(dlg->size(), QSize(500, 400));
        // The list follows the size. Its width is 500 - 2 * 16 = 468, and its height is 400 - 94 -
        // 40 - 6 = 260, which leaves 6 pixels above the bottom panel.
        QCOMPARE(dlg->ui().ListBox1->geometry(), QRect(16, 94, 468, 260));
        // Positions are relative to the bottom panel. Cancel sits 16 from the right edge at 500 -
        // 16 - 110 = 374, and OK sits 8 to its left at 374 - 8 - 110 = 256.
        QCOMPARE(dlg->Btn_Cancel->pos(), QPoint(500 - 16 - 110, 6));
        QCOMPARE(dlg->Btn_OK->pos(), QPoint(500 - 16 - 110 - 8 - 110, 6));
        // The bottom panel keeps its height of 40 and sits at 400 - 40 = 360.
        QCOMPARE(dlg->P_Bottom->geometry(), QRect(0, 360, 500, 40));
        QCOMPARE(dlg->P_Header->width(), 500);
    }

    // The report button is offered once a configuration is open; it writes the report where
    // the user chooses (the configuration folder offered) and offers to open it.
    void reportStep_data()
    {
        QTest::addColumn<QString>("chosen");  // the answer to the save dialog: a name in the
                                              // configuration folder, "" (cancelled), or a path
        QTest::addColumn<bool>("open");       // the answer to the question to open it
        QTest::addColumn<bool>("written");
        QTest::newRow("offered name, opened") << "Plant 7_report.pdf" << true << true;
        QTest::newRow("offered name, not opened") << "Plant 7_report.pdf" << false << true;
        QTest::newRow("cancelled") << "" << true << false;
        // A path in a folder that does not exist cannot be written, so the row expects an error.
        QTest::newRow("folder that does not exist") << "no folder/r.pdf" << true << false;
    }

    void reportStep()
    {
        QFETCH(QString, chosen);
        QFETCH(bool, open);
        QFETCH(bool, written);
        start();
        m_main->show();
        // The report button is disabled before any configuration is open.
        QVERIFY(!m_main->ui().Btn_Report->isEnabled());
        QCOMPARE(m_main->ui().Btn_Report->text(), Txt(reportsteptext::Button));

        // A new configuration, made through the main window.
        QTimer::singleShot(0, qApp, [] {
            // This lambda runs once the new-configuration dialog's loop is running. It types the
            // name and clicks OK.
            auto* d = windows().newProject;
            QTest::keyClicks(d->ui().E_New_Proj, QStringLiteral("Plant 7"));
            QTest::mouseClick(d->Btn_OK, Qt::LeftButton);
        });
        QTest::mouseClick(m_main->ui().Btn_New, Qt::LeftButton);
        QVERIFY(m_main->project().isOpen());
        QVERIFY(m_main->ui().Btn_Report->isEnabled());

        const QString folder = m_main->project().Project_Dir;
        QString offered, title, filter;
        // chooseReportFile takes the place of the save dialog. It records the title, suggestion
        // and filter, and returns the chosen path, or an empty string for a cancel.
        m_main->chooseReportFile = [&](QWidget*, const QString& t, const QString& suggested, const QString& f) {
            title = t;
            offered = suggested;
            filter = f;
            // chosen is relative to the configuration folder. "no folder/r.pdf" gives a path under
            // a subfolder that does not exist.
            return chosen.isEmpty() ? QString() : QDir(folder).filePath(chosen);
        };
        MsgBox::clearShown();
        // This is the answer to the question whether to open the report.
        MsgBox::setNextAnswer(open ? QMessageBox::Yes : QMessageBox::No);
        setOpenUrlRecording(true);
        // The last URL from before the click shows that nothing was opened on No or on an error.
        const QUrl before = lastOpenedUrl();
        QTest::mouseClick(m_main->ui().Btn_Report, Qt::LeftButton);

        QCOMPARE(title, Txt(reportsteptext::SaveTitle));
        QCOMPARE(filter, Txt(reporttext::PdfFilter));
        // The suggestion is the configuration name plus "_report.pdf", in the configuration's
        // folder.
        QCOMPARE(offered, QDir(folder).filePath(QStringLiteral("Plant 7_report.pdf")));
        const QString path = QDir(folder).filePath(chosen);
        // A report counts as written only when the file begins with "%PDF-".
        QCOMPARE(!chosen.isEmpty() && readFile(path).startsWith("%PDF-"), written);
        if (chosen.isEmpty()) {
            QVERIFY(MsgBox::shown().isEmpty());
            // A cancel shows no message and writes no PDF.
            QCOMPARE(QDir(folder).entryList({QStringLiteral("*.pdf")}), QStringList());
        } else if (written) {
            QCOMPARE(MsgBox::shown().size(), 1);
            QCOMPARE(MsgBox::shown()[0].kind, MsgBox::Kind::Question);
            // The question shows the path in native separators.
            QCOMPARE(MsgBox::shown()[0].text, Txt(reportsteptext::OpenQuestion).arg(QDir::toNativeSeparators(path)));
            // Yes opens the report's file URL. No leaves the last URL as it was.
            QCOMPARE(lastOpenedUrl(), open ? QUrl::fromLocalFile(path) : before);
        } else {
            QCOMPARE(MsgBox::shown().size(), 1);
            QCOMPARE(MsgBox::shown()[0].kind, MsgBox::Kind::Error);
            // The error text must begin with the part of NotWritten before its first % marker, and
            // must name the file.
            QVERIFY2(MsgBox::shown()[0].text.startsWith(Txt(reportsteptext::NotWritten).section(QLatin1Char('%'), 0, 0)),
                     qPrintable(MsgBox::shown()[0].text));
            QVERIFY(MsgBox::shown()[0].text.contains(QStringLiteral("r.pdf")));
            QCOMPARE(lastOpenedUrl(), before);
        }
    }

    void projectStepsNeedAConfiguration()
    {
        start();
        m_main->show();
        // Without a configuration, each of these three buttons shows text entry 18 as an error and
        // opens no dialog.
        for (QPushButton* b : {m_main->ui().Btn_Prm_Gen, m_main->ui().Btn_LoRaWAN_Access, m_main->ui().Btn_CreateBin}) {
            MsgBox::clearShown();
            QTest::mouseClick(b, Qt::LeftButton);
            QCOMPARE(MsgBox::shown().size(), 1);
            QCOMPARE(MsgBox::shown()[0].kind, MsgBox::Kind::Error);
            QCOMPARE(MsgBox::shown()[0].text, Txt(18));
            QVERIFY(!QApplication::activeModalWidget());
        }
        // The build step made no bin folder under PROJECTS.
        QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("PROJECTS/bin"))));
    }

    void enterInNameFieldCreatesTheConfiguration()
    {
        start();
        TFNew_Project* dlg = windows().newProject;
        dlg->show();
        QCOMPARE(dlg->ui().E_New_Proj->text(), QString());
        QTest::keyClicks(dlg->ui().E_New_Proj, QStringLiteral("Plant 7"));
        // Return accepts the dialog and makes the configuration's folder with a bin subfolder.
        QTest::keyClick(dlg->ui().E_New_Proj, Qt::Key_Return);
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QVERIFY(QFileInfo(m_dir->filePath(QStringLiteral("PROJECTS/Plant 7/bin"))).isDir());
        QCOMPARE(dlg->created().Project_Name, QStringLiteral("Plant 7"));

        // The same name again: the dialog stays open with entry 106.
        dlg->show();
        QTest::keyClicks(dlg->ui().E_New_Proj, QStringLiteral("Plant 7"));
        // The keypad Enter key submits as well. A name already in use keeps the dialog open and
        // shows text entry 106.
        QTest::keyClick(dlg->ui().E_New_Proj, Qt::Key_Enter);
        QVERIFY(dlg->isVisible());
        QCOMPARE(MsgBox::shown().last().text, Txt(106));
        // The dialog is still open, so it is rejected here.
        dlg->reject();
    }

    void newConfigurationThroughTheMainWindow()
    {
        start();
        QTimer::singleShot(0, qApp, [] {
            auto* d = windows().newProject;
            QTest::keyClicks(d->ui().E_New_Proj, QStringLiteral("Site"));
            QTest::mouseClick(d->Btn_OK, Qt::LeftButton);
        });
        QTest::mouseClick(m_main->ui().Btn_New, Qt::LeftButton);
        // With a configuration open, the first label shows text entry 11 and the second shows the
        // configuration's name.
        QCOMPARE(m_main->ui().L_Name_Conf->text(), Txt(11));
        QCOMPARE(m_main->ui().L_Name_Conf_L2->text(), QStringLiteral("Site"));
    }

    void openDialogSelectsTheOpenConfiguration()
    {
        // Three folders are made, and the dialog's list must start with Alpha.
        for (const char* n : {"beta", "Alpha", "gamma"})
            QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("PROJECTS/") + QString::fromLatin1(n))));
        // The settings file names gamma as the last configuration, so start opens it.
        writeFile(m_dir->filePath(QStringLiteral("Kalmetrix.xml")),
                  "<Conf_Settings><lastproj><projectname>gamma</projectname></lastproj></Conf_Settings>");
        start();
        QCOMPARE(m_main->ui().L_Name_Conf_L2->text(), QStringLiteral("gamma"));
        TFOpenConf* dlg = windows().openConf;
        // Handing over the open configuration lets the dialog preselect it.
        dlg->setOpenProject(m_main->project()); // as the main window hands it over
        dlg->show();
        QCOMPARE(dlg->ui().ListBox1->count(), 3);
        QCOMPARE(dlg->ui().ListBox1->item(0)->text(), QStringLiteral("Alpha"));
        QCOMPARE(dlg->ui().ListBox1->currentItem()->text(), QStringLiteral("gamma"));
        QCOMPARE(dlg->Name_Conf, QStringLiteral("gamma"));
        // A click on item 1, beta, makes Name_Conf follow the selection.
        QTest::mouseClick(dlg->ui().ListBox1->viewport(), Qt::LeftButton, {},
                          dlg->ui().ListBox1->visualItemRect(dlg->ui().ListBox1->item(1)).center());
        QCOMPARE(dlg->Name_Conf, QStringLiteral("beta"));
        dlg->hide();

        // Cancel changes nothing.
        whenModalOpens(false);
        // A cancel leaves gamma open.
        m_main->Open_Project();
        QCOMPARE(m_main->project().Project_Name, QStringLiteral("gamma"));

        // The open configuration's folder was deleted: the first one is offered.
        QVERIFY(QDir(m_dir->filePath(QStringLiteral("PROJECTS/gamma"))).removeRecursively());
        // gamma's folder is gone, so accepting opens the first item, Alpha.
        whenModalOpens(true);
        m_main->Open_Project();
        QCOMPARE(m_main->project().Project_Name, QStringLiteral("Alpha"));
        QCOMPARE(m_main->ui().L_Name_Conf->text(), Txt(11));
        QCOMPARE(m_main->ui().L_Name_Conf_L2->text(), QStringLiteral("Alpha"));
    }

    // Two configurations that differ in letter case only: the open one is preselected, not
    // its namesake; a double click opens the configuration clicked.
    void openDialogExactCaseAndDoubleClick()
    {
        for (const char* n : {"plant", "Plant", "other"})
            QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("PROJECTS/") + QString::fromLatin1(n))));
        writeFile(m_dir->filePath(QStringLiteral("Kalmetrix.xml")),
                  "<Conf_Settings><lastproj><projectname>Plant</projectname></lastproj></Conf_Settings>");
        start();
        // The settings file's exact case decides which of the two is opened.
        QCOMPARE(m_main->project().Project_Name, QStringLiteral("Plant"));
        TFOpenConf* dlg = windows().openConf;
        dlg->setOpenProject(m_main->project());
        dlg->show();
        QCOMPARE(dlg->ui().ListBox1->currentItem()->text(), QStringLiteral("Plant"));
        dlg->hide();

        // As with whenModalOpens, this lambda runs inside Open_Project's dialog loop.
        QTimer::singleShot(0, qApp, [dlg] {
            QListWidget* list = dlg->ui().ListBox1;
            // A case-sensitive exact match finds "plant" and not "Plant".
            const QList<QListWidgetItem*> items = list->findItems(QStringLiteral("plant"), Qt::MatchExactly | Qt::MatchCaseSensitive);
            QCOMPARE(items.size(), 1);
            // As the window system reports a double click: a click, then the second press as a
            // double click.
            const QPoint at = list->visualItemRect(items[0]).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        });
        // Should the double click not open it, the dialog is cancelled and the test fails below.
        QTimer::singleShot(5000, dlg, [dlg] {
            if (dlg->isVisible())
                dlg->reject();
        });
        m_main->Open_Project();
        // A double click has closed the dialog and opened the item it hit.
        QVERIFY(!dlg->isVisible());
        QCOMPARE(m_main->project().Project_Name, QStringLiteral("plant"));
    }

    void openWithNoConfigurationsClosesNone()
    {
        start();
        whenModalOpens(true);
        // Accepting the empty list opens nothing, and the labels keep text entries 9 and 10.
        m_main->Open_Project();
        QVERIFY(!m_main->project().isOpen());
        QCOMPARE(m_main->ui().L_Name_Conf->text(), Txt(9));
        QCOMPARE(m_main->ui().L_Name_Conf_L2->text(), Txt(10));
    }

    void languageFileSetsTheConfigurationBox()
    {
        QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("LANGUAGE"))));
        QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("PROJECTS/Linea"))));
        // The language file uses CRLF line ends and a [Main] section. STR0011 has extra characters
        // at both ends that the label does not show, as the text expected after Set_Lang makes
        // clear.
        writeFile(m_dir->filePath(QStringLiteral("LANGUAGE/Italiano.lng")),
                  "[Main]\r\nSTR0009 = Nessuna configurazione aperta\r\nSTR0010 = Usa il passo 1\r\n"
                  "STR0011 = \xC2\xB6" "Configurazione aperta : \xC2\xB6\r\n");
        // The settings file picks the language by its file name without the extension.
        writeFile(m_dir->filePath(QStringLiteral("Kalmetrix.xml")),
                  "<Conf_Settings><lastlang><language>Italiano</language></lastlang></Conf_Settings>");
        start();
        // At start, the labels take entries 9 and 10 from the language file.
        QCOMPARE(m_main->ui().L_Name_Conf->text(), QStringLiteral("Nessuna configurazione aperta"));
        QCOMPARE(m_main->ui().L_Name_Conf_L2->text(), QStringLiteral("Usa il passo 1"));

        whenModalOpens(true); // the only configuration is offered
        m_main->Open_Project();
        QCOMPARE(m_main->project().Project_Name, QStringLiteral("Linea"));
        // Set_Lang applies the texts again. With a configuration open, the first label uses entry
        // 11 and the second the configuration's name.
        m_main->Set_Lang();
        QCOMPARE(m_main->ui().L_Name_Conf->text(), QStringLiteral("Configurazione aperta : "));
        QCOMPARE(m_main->ui().L_Name_Conf_L2->text(), QStringLiteral("Linea"));
        // Labels never cut their text.
        QVERIFY(m_main->ui().L_Name_Conf->width() >= m_main->ui().L_Name_Conf->sizeHint().width());
    }

    void closingSavesTheSettings()
    {
        start();
        PreferenceValues p = prefs();
        p.Last_IP_Address = QStringLiteral("10.20.30.40");
        // A changed preference is written to the settings file when the main window closes.
        preferences().setValues(p);
        m_main->show();
        m_main->close();
        QFile f(m_dir->filePath(QStringLiteral("Kalmetrix.xml")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The settings file in the program folder holds the address in an ipaddress element.
        QVERIFY(f.readAll().contains("<ipaddress>10.20.30.40</ipaddress>"));
    }

    void malformedSettingsWarnOnceAndStartAnyway()
    {
        // The settings file has unclosed elements, so it is not well-formed.
        writeFile(m_dir->filePath(QStringLiteral("Kalmetrix.xml")), "<Conf_Settings><lastlang>");
        start();
        m_main->show();
        // The warning arrives through the event loop after show, so QTRY waits for it. It comes
        // exactly once.
        QTRY_COMPARE(MsgBox::shown().size(), 1);
        QCOMPARE(MsgBox::shown()[0].kind, MsgBox::Kind::Warning);
        QVERIFY(MsgBox::shown()[0].text.contains(QStringLiteral("Kalmetrix.xml")));
        // The default texts are still in force, so L_Begin shows entry 0.
        QCOMPARE(m_main->ui().L_Begin->text(), Txt(0));
    }

    // A second start on the program folder asks for the window: out of the task bar, to the
    // front and active, or the dialog open over it when there is one.
    void secondStartBringsTheWindowForward()
    {
        start();
        m_main->showMinimized();
        QVERIFY(m_main->isMinimized());
        // bringToFront restores the window from minimized, and QTRY waits until it is active.
        m_main->bringToFront();
        QVERIFY(!m_main->isMinimized());
        QVERIFY(m_main->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), m_main);

        TFOpenConf* dialog = windows().openConf;
        // open() shows the dialog without blocking, unlike exec.
        dialog->open();
        // Once the main window is minimized again, bringToFront must activate the open dialog, not
        // the main window.
        QApplication::setActiveWindow(m_main);
        m_main->showMinimized();
        m_main->bringToFront();
        QVERIFY(!m_main->isMinimized());
        QTRY_COMPARE(QApplication::activeWindow(), dialog);
        // The dialog is rejected so that cleanup finds it closed.
        dialog->reject();
    }

    void homePageLink()
    {
        start();
        // The link is recorded rather than opened, because init turned URL recording on.
        QTest::mouseClick(m_main->ui().L_Tavexo, Qt::LeftButton);
        QCOMPARE(lastOpenedUrl().toString(), QStringLiteral("http://www.tavexo.com/HOME/default.asp?frompg=CFR4810"));
    }
};

// QTEST_MAIN builds the QApplication that the windows need and runs each slot between init and
// cleanup.
QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
