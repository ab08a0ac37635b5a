#include "app/CommandLine.h"
#include "app/MainWindow.h"
#include "app/Settings.h"
#include "app/SingleInstance.h"
#include "app/Windows.h"
#include "base/Version.h"
#include "text/TextTable.h"
#include "widgets/Dialog.h"
#include "widgets/MsgBox.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    // The options are read before any window (or display) is needed: --version, --help and
    // --paths work where there is no display at all.
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const cfr::CommandLine cl = cfr::parseCommandLine(args);
    if (cl.action != cfr::CommandLine::Action::Run) {
        QCoreApplication core(argc, argv);
        const cfr::CommandLineAnswer a =
            cfr::answerCommandLine(cl, cfr::Workspace::atStart(QCoreApplication::applicationDirPath()));
        std::fputs(a.out.toLocal8Bit().constData(), stdout);
        std::fputs(a.err.toLocal8Bit().constData(), stderr);
        return a.status;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("cfr4810"));
    QApplication::setApplicationVersion(cfr::packageVersion());
    QGuiApplication::setDesktopFileName(QStringLiteral("com.tavexo.CFR4810"));
    // The title bar's icon: the 48 pixel picture (the menus take the installed icon files).
    // A larger one would be decoded and scaled on every start for nothing.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/cfr4810-48.png")));
    const QString programDir = QCoreApplication::applicationDirPath();
    // The folder this configurator writes in: the program folder when portable, the user's
    // data folder when installed (never the installed tree).
    const QString ownDir = cfr::Workspace::atStart(programDir).dataDir;
    QDir().mkpath(ownDir);

    // One configurator per program folder: two would each write the settings and the
    // configurations over the other's. A second start brings the first one's window forward.
    cfr::SingleInstance instance(ownDir);
    switch (instance.start()) {
    case cfr::SingleInstance::Start::First:
        break;
    case cfr::SingleInstance::Start::HandedOver:
        std::fputs(qPrintable(QStringLiteral("cfr4810: already running on %1 (%2); its window was brought to the front\n")
                                  .arg(QDir::toNativeSeparators(ownDir), cfr::lockHolderText(instance.lock()))),
                   stderr);
        return 0;
    case cfr::SingleInstance::Start::NoAnswer: {
        // Said in the user's language, read from the settings without touching them: the
        // configurator that holds the folder owns its files.
        const cfr::Workspace ws = cfr::Workspace::atStart(programDir);
        cfr::texts().Load_Language(ws.Language_Dir, cfr::settingsLanguage(ws));
        cfr::MsgBox::error(nullptr, cfr::Txt(cfr::NotAnsweringEntry)
                                        .arg(QDir::toNativeSeparators(ownDir), cfr::lockHolderText(instance.lock())));
        return 1;
    }
    }

    cfr::look::applyApplicationFont();
    TFKalmetrixFirmWare* main = cfr::createWindows(programDir);
    QObject::connect(&instance, &cfr::SingleInstance::raiseRequested, main, &TFKalmetrixFirmWare::bringToFront);
    main->show();
    // Start-up benchmark and install test: end as soon as the main window is on screen. The
    // value "close" closes the window as a user would (the settings are saved: the install
    // test looks for them); any other value quits at once, so that the benchmark measures the
    // start-up alone.
    if (qEnvironmentVariableIsSet("CFR4810_QUIT_WHEN_SHOWN")) {
        if (qEnvironmentVariable("CFR4810_QUIT_WHEN_SHOWN") == QLatin1String("close"))
            QTimer::singleShot(0, main, &QWidget::close);
        else
            QTimer::singleShot(0, &app, &QCoreApplication::quit);
    }
    const int rc = app.exec();
    cfr::destroyWindows();
    return rc;
}
