#pragma once
// The window's notification-area icon: whether this computer holds a printer and which, a
// Connect or Disconnect for each listed server, the way back to the window, and Quit.

#include "app/notify/HoldWatch.h"

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

class QMenu;
class QSystemTrayIcon;
class ServerOperations;

class TrayIcon : public QObject
{
    Q_OBJECT

public:
    struct Actions
    {
        std::function<void()> open; // the icon clicked, or Open picked
        std::function<void()> quit;
    };

    // Null where the desktop has no notification area. Owned by `parent`.
    static TrayIcon *Create(ServerOperations &operations, Actions actions, QObject *parent);
    ~TrayIcon() override;

    // The icon shows in the notification area: closing the window may hide it there.
    bool IsShown() const;
    // Brings the icon, its tooltip and its menu up to date with this computer's holds and
    // the servers' rows; a menu the user has open is left as it is until it closes.
    void Show(const std::vector<HoldWatch::Hold> &holds);

private:
    TrayIcon(ServerOperations &operations, Actions actions, QObject *parent);
    void FillMenu(const QStringList &heldLines);

    ServerOperations &operations;
    const Actions actions;
    std::unique_ptr<QMenu> menu;
    QSystemTrayIcon *icon = nullptr;
};
