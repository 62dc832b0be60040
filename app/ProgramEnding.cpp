#include "app/ProgramEnding.h"

#include "app/EndRequests.h"
#include "app/ZarnVirtualUSB.h"

#include <QApplication>
#include <QSessionManager>

void EndProgramWithWindow(QApplication &app, ZarnVirtualUSB &window)
{
    // A box closed while the window waits hidden in the notification area is no end.
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(&window, &ZarnVirtualUSB::SigEnded, &app, &QCoreApplication::quit);
    // The session ends (logout, shutdown): the window closes for good first, so the printers
    // go back and a window that would only hide does not refuse the close that cancels the logout.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                     [&window](QSessionManager &) { window.EndProgram(); });
    CatchEndRequests([&window] { QMetaObject::invokeMethod(&window, &ZarnVirtualUSB::EndProgram, Qt::QueuedConnection); });
}
