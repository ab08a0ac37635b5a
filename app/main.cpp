#include "app/MainWindow.h"
#include "app/SingleInstance.h"
#include "app/Windows.h"
#include "widgets/Dialog.h"
#include "widgets/MsgBox.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("cfr4810"));
    const QString programDir = QCoreApplication::applicationDirPath();

    // One configurator per program folder: two would each write the settings and the
    // configurations over the other's. A second start brings the first one's window forward.
    cfr::SingleInstance instance(programDir);
    switch (instance.start()) {
    case cfr::SingleInstance::Start::First:
        break;
    case cfr::SingleInstance::Start::HandedOver:
        std::fputs(qPrintable(QStringLiteral("cfr4810: already running on %1 (%2); its window was brought to the front\n")
                                  .arg(QDir::toNativeSeparators(programDir), instance.holder())),
                   stderr);
        return 0;
    case cfr::SingleInstance::Start::NoAnswer:
        cfr::MsgBox::error(nullptr, QStringLiteral("The configurator is already running on the program folder %1 (%2) but does not "
                                                   "answer. Close it, or end that process, and start again.")
                                        .arg(QDir::toNativeSeparators(programDir), instance.holder()));
        return 1;
    }

    cfr::look::applyApplicationFont();
    TFKalmetrixFirmWare* main = cfr::createWindows(programDir);
    QObject::connect(&instance, &cfr::SingleInstance::raiseRequested, main, &TFKalmetrixFirmWare::bringToFront);
    main->show();
    // Start-up benchmark: end as soon as the main window is on screen.
    if (qEnvironmentVariableIsSet("CFR4810_QUIT_WHEN_SHOWN"))
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    const int rc = app.exec();
    cfr::destroyWindows();
    return rc;
}
