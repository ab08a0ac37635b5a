#include "app/MainWindow.h"
#include "app/Windows.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("cfr4810"));
    // Verdana where installed, else Tahoma, else the platform's sans-serif; 8 point.
    QFont font = QApplication::font();
    const QStringList families = QFontDatabase::families();
    for (const char* name : {"Verdana", "Tahoma"}) {
        if (families.contains(QString::fromLatin1(name))) {
            font.setFamily(QString::fromLatin1(name));
            break;
        }
    }
    font.setPointSize(8);
    QApplication::setFont(font);

    TFKalmetrixFirmWare* main = cfr::createWindows(QCoreApplication::applicationDirPath());
    main->show();
    const int rc = app.exec();
    cfr::destroyWindows();
    return rc;
}
