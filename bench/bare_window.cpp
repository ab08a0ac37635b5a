// The yardstick for the start-up benchmark: a bare Qt window program, built the same way as
// the configurator, that shows one window and ends as soon as it is on screen.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget w;
    w.resize(694, 396);
    w.show();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
