/*
 * Keeps the tray icon in step with the holds and lets the user act on servers from its menu. Show
 * sets picture and tooltip from TrayContentFor, then FillMenu builds the menu anew from the
 * current server list. Menu entries call the same ServerOperations on a click, and the Actions
 * callbacks lead back to the window or quit.
 */
#include "app/tray/TrayIcon.h"

#include "app/ServerOperations.h"
#include "app/tray/TrayContent.h"
#include "core/ServerLabel.h"

#include <QCoreApplication>
#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>

TrayIcon *TrayIcon::Create(ServerOperations &operations, Actions actions, QObject *parent)
{
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return nullptr;
    return new TrayIcon(operations, std::move(actions), parent);
}

TrayIcon::TrayIcon(ServerOperations &serverOperations, Actions trayActions, QObject *parent)
    : QObject(parent)
    , operations(serverOperations)
    , actions(std::move(trayActions))
    , menu(std::make_unique<QMenu>())
{
    icon = new QSystemTrayIcon(QIcon(QStringLiteral(":/ZarnVirtualUSB/Image/Online.png")), this);
    // The tray icon does not take ownership of the menu, so the unique_ptr keeps it alive, while
    // the icon itself is a child of this object.
    icon->setContextMenu(menu.get());
    connect(icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            actions.open();
    });
    // Fills the menu and sets the tooltip for "no holds" before the icon appears.
    Show({});
    icon->show();
}

// Defined here because the header only declares QMenu, and unique_ptr needs the full type to
// delete it.
TrayIcon::~TrayIcon() = default;

bool TrayIcon::IsShown() const
{
    return icon->isVisible();
}

void TrayIcon::Show(const std::vector<HoldWatch::Hold> &holds)
{
    const TrayContent content = TrayContentFor(holds);
    icon->setIcon(QIcon(content.holding ? QStringLiteral(":/ZarnVirtualUSB/Image/Buzy.png")
                                        : QStringLiteral(":/ZarnVirtualUSB/Image/Online.png")));
    icon->setToolTip(content.toolTip);
    // Rebuilding an open menu would remove the entries under the user's pointer.
    if (!menu->isVisible())
        FillMenu(content.heldLines);
}

void TrayIcon::FillMenu(const QStringList &heldLines)
{
    // Read under the registry's lock, which a box further up the stack may hold: the menu
    // then waits for the next tick.
    const auto servers = operations.Servers();
    if (!servers)
        return;
    // Clearing deletes the old actions and their connections with them, so clicks are not handled
    // twice.
    menu->clear();
    for (const QString &line : heldLines)
        menu->addAction(line)->setEnabled(false);
    if (!heldLines.isEmpty())
        menu->addSeparator();
    for (const ServerStatus &server : *servers) {
        const QString label = ServerLabel(server.name, server.address);
        // Copied into the click handlers, since the server list is gone by the time an entry is
        // picked.
        const QString address = server.address;
        if (server.state == OccupiedBySelf) {
            connect(menu->addAction(QCoreApplication::translate("ZarnVirtualUSB", "Disconnect %1").arg(label)), &QAction::triggered, this,
                    [this, address] { operations.GiveBack(address); });
        } else {
            QAction *take = menu->addAction(QCoreApplication::translate("ZarnVirtualUSB", "Connect %1").arg(label));
            // Only a free printer can be taken; the others say why in the window's row.
            take->setEnabled(server.state == Free && server.awaiting == ServerStatus::Awaiting::Nothing);
            connect(take, &QAction::triggered, this, [this, address] { operations.Take(address); });
        }
    }
    if (!servers->empty())
        menu->addSeparator();
    connect(menu->addAction(QCoreApplication::translate("ZarnVirtualUSB", "Open ZarnVirtualUSB")), &QAction::triggered, this, [this] { actions.open(); });
    connect(menu->addAction(QCoreApplication::translate("ZarnVirtualUSB", "Quit")), &QAction::triggered, this, [this] { actions.quit(); });
}
