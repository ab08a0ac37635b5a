// Every window of the configurator fits the screen's available area, title bar included, on a
// 1920 x 1080 screen at 150 % scaling (1280 x 720 device-independent pixels; the program sets
// up that screen itself): the parameter window's OK and Cancel are on screen and its sections
// scroll. A window of fixed size offers no maximise button.
#include "app/AboutWindow.h"
#include "app/MainWindow.h"
#include "app/NewProjectDialog.h"
#include "app/OpenConfDialog.h"
#include "app/Windows.h"
#include "base/Preferences.h"
#include "options/SoftOptionsWindow.h"
#include "params/ParGenWindow.h"
#include "rules/LoRaSetAccessWindow.h"
#include "update/BootWindow.h"
#include "text/TextTable.h"
#include "widgets/Dialog.h"
#include "widgets/MsgBox.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

using namespace cfr;

class TestScreenFit : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        MsgBox::setRecording(true);
        preferences().setValues({});
        QVERIFY(m_dir.isValid());
        createWindows(m_dir.path());
        qInfo("screen: %dx%d available, %g device pixels per pixel", QApplication::primaryScreen()->availableGeometry().width(),
              QApplication::primaryScreen()->availableGeometry().height(), QApplication::primaryScreen()->devicePixelRatio());
    }
    void cleanupTestCase() { destroyWindows(); }

    void everyWindowFits_data()
    {
        QTest::addColumn<QString>("window");
        for (const char* w : {"main", "new", "open", "about", "options", "parameters", "update", "rules"})
            QTest::newRow(w) << QString::fromLatin1(w);
    }
    void everyWindowFits()
    {
        QFETCH(QString, window);
        const Windows& all = windows();
        const QHash<QString, QWidget*> byName{
            {QStringLiteral("main"), all.main},          {QStringLiteral("new"), all.newProject},
            {QStringLiteral("open"), all.openConf},      {QStringLiteral("about"), all.about},
            {QStringLiteral("options"), all.options},    {QStringLiteral("parameters"), all.parGen},
            {QStringLiteral("update"), all.boot},        {QStringLiteral("rules"), all.rules}};
        QWidget* w = byName.value(window);
        QVERIFY(w);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QRect avail = w->screen()->availableGeometry();
        QVERIFY2(avail.contains(w->frameGeometry()),
                 qPrintable(QStringLiteral("%1 in %2").arg(QVariant(w->frameGeometry()).toString(), QVariant(avail).toString())));
        if (auto* d = qobject_cast<Dialog*>(w)) // room for a title bar above the client area
            QVERIFY(w->geometry().top() - avail.top() >= d->titleBarRoom());
        if (w->minimumSize() == w->maximumSize())
            QVERIFY2(!(w->windowFlags() & Qt::WindowMaximizeButtonHint), qPrintable(window));
        w->hide();
    }

    // 700 pixels of the parameter window are more than the screen leaves under a title bar: the
    // window is as tall as fits, OK and Cancel on screen, and the sections scroll.
    void parameterWindowButtonsOnScreen()
    {
        TFParGen* w = windows().parGen;
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QRect avail = w->screen()->availableGeometry();
        QVERIFY(w->height() < 700);
        QCOMPARE(w->width(), 460);
        for (QPushButton* b : {w->Btn_OK, w->Btn_Cancel}) {
            const QRect onScreen(b->mapToGlobal(QPoint(0, 0)), b->size());
            QVERIFY2(avail.contains(onScreen), qPrintable(b->objectName()));
        }
        QVERIFY(w->CPG->verticalScrollBar()->maximum() > 0);
        w->hide();
    }
};

int main(int argc, char** argv)
{
    // The offscreen platform with one 1920 x 1080 screen, at 150 %.
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=" CFR_TEST_DATA "/fixtures/screen_1920x1080.json"));
    qputenv("QT_SCALE_FACTOR", "1.5");
    QApplication app(argc, argv);
    TestScreenFit test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_screen_fit.moc"
