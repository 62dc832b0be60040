#include "app/DataDirectory.h"
#include "app/SingleInstanceGuard.h"
#include "app/ZarnVirtualUSB.h"
#include "splash/ProductInfo.h"
#include "splash/Splash.h"
#include "zarn_build_config.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QStandardPaths>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Lets a Wayland desktop match the window to its desktop entry and icon.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(ZarnBuild::kAppId));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/ZarnVirtualUSB/Image/logo.jpg")));
    SetDataDirectory(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));

    SingleInstanceGuard guard(ProductTitle());
    if (guard.AnotherInstanceRuns()) {
        // Shown before any translator is installed, so always in English.
        QMessageBox::warning(nullptr, QCoreApplication::translate("QTranslator", "Warning"),
                             QCoreApplication::translate("QTranslator", "Application is alreadly running!"));
        return 0;
    }

    ZarnVirtualUSB window;
    window.setWindowTitle(WindowTitle());
    Splash splash;
    splash.exec();
    window.InitData2();
    window.show();
    return app.exec();
}
