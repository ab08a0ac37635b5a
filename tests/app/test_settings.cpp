#include "app/Settings.h"
#include <QTest>
class TestSettings : public QObject { Q_OBJECT private slots: void placeholder() { QVERIFY(true); } };
QTEST_MAIN(TestSettings)
#include "test_settings.moc"
