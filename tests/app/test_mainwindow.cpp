// The main window, the new and open dialogs, driven as a user drives them (offscreen).
#include "app/MainWindow.h"
#include "app/NewProjectDialog.h"
#include "app/OpenConfDialog.h"
#include "app/Windows.h"
#include "base/Projects.h"
#include "base/Preferences.h"
#include "tests/common/TestFiles.h"
#include "text/TextTable.h"
#include "widgets/Links.h"
#include "widgets/MsgBox.h"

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
void whenModalOpens(bool accept)
{
    QTimer::singleShot(0, qApp, [accept] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            accept ? d->accept() : d->reject();
    });
}
} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
    QTemporaryDir* m_dir = nullptr;
    TFKalmetrixFirmWare* m_main = nullptr;

    void start()
    {
        m_main = createWindows(m_dir->path());
    }

private slots:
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
    }

    void startsWithEveryControlAndNoConfiguration()
    {
        start();
        QCOMPARE(m_main->windowTitle(), QStringLiteral("Tavexo - Configurator CFR4810 EtherNet/IP Slave / LoRaWAN "));
        QCOMPARE(m_main->size(), QSize(694, 396));
        QCOMPARE(m_main->L_SW_Code->text(), QStringLiteral("CFR4810"));
        QCOMPARE(m_main->Btn_CreateBin->geometry(), QRect(80, 244, 170, 36));
        QCOMPARE(m_main->Shape1->geometry(), QRect(10, 295, 674, 1));
        QCOMPARE(m_main->L_Tavexo->y(), m_main->L_Step_4->y());
        QCOMPARE(m_main->L_Name_Conf->text(), Txt(9));
        QCOMPARE(m_main->L_Name_Conf_L2->text(), Txt(10));
        QCOMPARE(m_main->Btn_CreateBin->text(), Txt(17));
        QVERIFY(!m_main->Timer_Update->isActive());
        const Windows& w = windows();
        QVERIFY(w.newProject && w.openConf && w.about && w.options && w.parGen && w.boot && w.rules);
    }

    void projectStepsNeedAConfiguration()
    {
        start();
        m_main->show();
        for (QPushButton* b : {m_main->Btn_Prm_Gen, m_main->Btn_LoRaWAN_Access, m_main->Btn_CreateBin}) {
            MsgBox::clearShown();
            QTest::mouseClick(b, Qt::LeftButton);
            QCOMPARE(MsgBox::shown().size(), 1);
            QCOMPARE(MsgBox::shown()[0].kind, MsgBox::Kind::Error);
            QCOMPARE(MsgBox::shown()[0].text, Txt(18));
            QVERIFY(!QApplication::activeModalWidget());
        }
        QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("PROJECTS/bin"))));
    }

    void enterInNameFieldCreatesTheConfiguration()
    {
        start();
        TFNew_Project* dlg = windows().newProject;
        dlg->show();
        QCOMPARE(dlg->E_New_Proj->text(), QString());
        QTest::keyClicks(dlg->E_New_Proj, QStringLiteral("Plant 7"));
        QTest::keyClick(dlg->E_New_Proj, Qt::Key_Return);
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QVERIFY(QFileInfo(m_dir->filePath(QStringLiteral("PROJECTS/Plant 7/bin"))).isDir());
        QCOMPARE(dlg->created().Project_Name, QStringLiteral("Plant 7"));

        // The same name again: the dialog stays open with entry 106.
        dlg->show();
        QTest::keyClicks(dlg->E_New_Proj, QStringLiteral("Plant 7"));
        QTest::keyClick(dlg->E_New_Proj, Qt::Key_Enter);
        QVERIFY(dlg->isVisible());
        QCOMPARE(MsgBox::shown().last().text, Txt(106));
        dlg->reject();
    }

    void newConfigurationThroughTheMainWindow()
    {
        start();
        QTimer::singleShot(0, qApp, [] {
            auto* d = windows().newProject;
            QTest::keyClicks(d->E_New_Proj, QStringLiteral("Site"));
            QTest::mouseClick(d->Btn_OK, Qt::LeftButton);
        });
        QTest::mouseClick(m_main->Btn_New, Qt::LeftButton);
        QCOMPARE(m_main->L_Name_Conf->text(), Txt(11));
        QCOMPARE(m_main->L_Name_Conf_L2->text(), QStringLiteral("Site"));
    }

    void openDialogSelectsTheOpenConfiguration()
    {
        for (const char* n : {"beta", "Alpha", "gamma"})
            QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("PROJECTS/") + QString::fromLatin1(n))));
        writeFile(m_dir->filePath(QStringLiteral("Kalmetrix.xml")),
                  "<Conf_Settings><lastproj><projectname>gamma</projectname></lastproj></Conf_Settings>");
        start();
        QCOMPARE(m_main->L_Name_Conf_L2->text(), QStringLiteral("gamma"));
        TFOpenConf* dlg = windows().openConf;
        dlg->setOpenProject(m_main->project()); // as the main window hands it over
        dlg->show();
        QCOMPARE(dlg->ListBox1->count(), 3);
        QCOMPARE(dlg->ListBox1->item(0)->text(), QStringLiteral("Alpha"));
        QCOMPARE(dlg->ListBox1->currentItem()->text(), QStringLiteral("gamma"));
        QCOMPARE(dlg->Name_Conf, QStringLiteral("gamma"));
        QTest::mouseClick(dlg->ListBox1->viewport(), Qt::LeftButton, {},
                          dlg->ListBox1->visualItemRect(dlg->ListBox1->item(1)).center());
        QCOMPARE(dlg->Name_Conf, QStringLiteral("beta"));
        dlg->hide();

        // Cancel changes nothing.
        whenModalOpens(false);
        m_main->Open_Project();
        QCOMPARE(m_main->project().Project_Name, QStringLiteral("gamma"));

        // The open configuration's folder was deleted: the first one is offered.
        QVERIFY(QDir(m_dir->filePath(QStringLiteral("PROJECTS/gamma"))).removeRecursively());
        whenModalOpens(true);
        m_main->Open_Project();
        QCOMPARE(m_main->project().Project_Name, QStringLiteral("Alpha"));
        QCOMPARE(m_main->L_Name_Conf->text(), Txt(11));
        QCOMPARE(m_main->L_Name_Conf_L2->text(), QStringLiteral("Alpha"));
    }

    void openWithNoConfigurationsClosesNone()
    {
        start();
        whenModalOpens(true);
        m_main->Open_Project();
        QVERIFY(!m_main->project().isOpen());
        QCOMPARE(m_main->L_Name_Conf->text(), Txt(9));
        QCOMPARE(m_main->L_Name_Conf_L2->text(), Txt(10));
    }

    void languageFileSetsTheConfigurationBox()
    {
        QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("LANGUAGE"))));
        QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("PROJECTS/Linea"))));
        writeFile(m_dir->filePath(QStringLiteral("LANGUAGE/Italiano.lng")),
                  "[Main]\r\nSTR0009 = Nessuna configurazione aperta\r\nSTR0010 = Usa il passo 1\r\n"
                  "STR0011 = \xC2\xB6" "Configurazione aperta : \xC2\xB6\r\n");
        writeFile(m_dir->filePath(QStringLiteral("Kalmetrix.xml")),
                  "<Conf_Settings><lastlang><language>Italiano</language></lastlang></Conf_Settings>");
        start();
        QCOMPARE(m_main->L_Name_Conf->text(), QStringLiteral("Nessuna configurazione aperta"));
        QCOMPARE(m_main->L_Name_Conf_L2->text(), QStringLiteral("Usa il passo 1"));

        whenModalOpens(true); // the only configuration is offered
        m_main->Open_Project();
        QCOMPARE(m_main->project().Project_Name, QStringLiteral("Linea"));
        m_main->Set_Lang();
        QCOMPARE(m_main->L_Name_Conf->text(), QStringLiteral("Configurazione aperta : "));
        QCOMPARE(m_main->L_Name_Conf_L2->text(), QStringLiteral("Linea"));
        // Labels never cut their text.
        QVERIFY(m_main->L_Name_Conf->width() >= m_main->L_Name_Conf->sizeHint().width());
    }

    void closingSavesTheSettings()
    {
        start();
        PreferenceValues p = prefs();
        p.Last_IP_Address = QStringLiteral("10.20.30.40");
        preferences().setValues(p);
        m_main->show();
        m_main->close();
        QFile f(m_dir->filePath(QStringLiteral("Kalmetrix.xml")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().contains("<ipaddress>10.20.30.40</ipaddress>"));
    }

    void malformedSettingsWarnOnceAndStartAnyway()
    {
        writeFile(m_dir->filePath(QStringLiteral("Kalmetrix.xml")), "<Conf_Settings><lastlang>");
        start();
        m_main->show();
        QTRY_COMPARE(MsgBox::shown().size(), 1);
        QCOMPARE(MsgBox::shown()[0].kind, MsgBox::Kind::Warning);
        QVERIFY(MsgBox::shown()[0].text.contains(QStringLiteral("Kalmetrix.xml")));
        QCOMPARE(m_main->L_Begin->text(), Txt(0));
    }

    void homePageLink()
    {
        start();
        QTest::mouseClick(m_main->L_Tavexo, Qt::LeftButton);
        QCOMPARE(lastOpenedUrl().toString(), QStringLiteral("http://www.tavexo.com/HOME/default.asp?frompg=CFR4810"));
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
