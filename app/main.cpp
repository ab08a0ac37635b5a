#include "app/MainWindow.h"
#include "app/Windows.h"
#include "widgets/Dialog.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("cfr4810"));
    cfr::look::applyApplicationFont();

    TFKalmetrixFirmWare* main = cfr::createWindows(QCoreApplication::applicationDirPath());
    main->show();
    // Start-up benchmark: end as soon as the main window is on screen.
    if (qEnvironmentVariableIsSet("CFR4810_QUIT_WHEN_SHOWN"))
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    const int rc = app.exec();
    cfr::destroyWindows();
    return rc;
}
