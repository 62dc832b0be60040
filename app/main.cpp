#include "app/DataDirectory.h"
#include "app/ProgramEnding.h"
#include "app/RasterOnlyDisplay.h"
#include "app/SingleInstanceGuard.h"
#include "app/ZarnVirtualUSB.h"
#include "app/cli/CommandArguments.h"
#include "app/cli/CommandClient.h"
#include "app/cli/CommandServer.h"
#include "app/cli/CommandSocket.h"
#include "app/cli/RunCommandLine.h"
#include "app/cli/WindowBoard.h"
#include "core/RotatingLogFile.h"
#include "core/ZarnLog.h"
#include "core/ProductInfo.h"
#include "dialogs/notices/Notices.h"
#include "splash/Splash.h"
#include "zarn_build_config.h"

#include <QApplication>
#include <QIcon>
#include <QStandardPaths>

int main(int argc, char *argv[])
{
    // An argument of the program's own makes this a command for the running window, without a
    // display; Qt's own options are left to the window's application object.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (CommandArguments(arguments).size() > 1)
        return RunCommandLine(argc, argv);

    UseRasterOnlyDisplay();
    QApplication app(argc, argv);
    // Lets a Wayland desktop match the window to its desktop entry and icon.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(ZarnBuild::kAppId));
    zarnlog::applyTraceSetting();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/ZarnVirtualUSB/Image/logo.jpg")));
    SetDataDirectory(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));

    // Started hidden (at login): no splash, no window until the user opens it.
    const bool background = StartsInBackground(arguments);
    SingleInstanceGuard guard(ProductTitle());
    if (guard.AnotherInstanceRuns()) {
        // A start at login that finds the program running leaves it alone, and says nothing.
        if (background)
            return 0;
        // The running window comes forward, from the notification area too; this copy
        // still says it is not needed and ends.
        CommandRequest show;
        show.kind = CommandKind::Show;
        SendCommand(CommandSocketPath(), show);
        // Shown before any translator is installed, so always in English.
        Notices::Warn(nullptr, QCoreApplication::translate("QTranslator", "Warning"),
                      QCoreApplication::translate("QTranslator", "Application is alreadly running!"));
        return 0;
    }

    // Only the instance that runs writes the log file.
    RotatingLogFile logFile(RotatingLogFile::PathIn(DataDirectory()));
    WriteMessagesTo(&logFile);

    ZarnVirtualUSB window;
    window.setWindowTitle(WindowTitle());
    Splash splash;
    if (!background)
        splash.exec();
    window.InitData2();
    WindowBoard board(window.Operations(), [&window] { window.BringForward(); });
    CommandServer commands(board, CommandSocketPath());
    commands.Listen();
    EndProgramWithWindow(app, window);
    if (!background)
        window.show();
    const int status = app.exec();
    WriteMessagesTo(nullptr);
    return status;
}
