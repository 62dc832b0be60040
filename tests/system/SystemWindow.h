#pragma once
// The real main window as the program builds it, on this computer's real network:
// default ports 7777/7778, the data folder of the program's own rules (below HOME),
// our USB client on its default channel, speaking from the given address, and its
// command socket in the runtime folder.

#include "app/ZarnVirtualUSB.h"

#include <QString>

#include <memory>

class CommandServer;
class QPushButton;
class WindowBoard;
class QTableWidget;

class SystemWindow
{
public:
    explicit SystemWindow(const QString &localIp);
    ~SystemWindow();

    ZarnVirtualUSB &Window() { return *window; }
    QTableWidget *Table() const;
    QPushButton *Button(const char *objectName) const;
    QStringList AddressBoxItems() const;

    // The row's widgets and texts for the server at `ip`; null / empty when it has no row.
    QPushButton *OperateButton(const QString &ip) const;
    // The text the row shows in its time column: the state label or the countdown bar.
    QString StateText(const QString &ip) const;
    int BarValue(const QString &ip) const;
    // The record's state, or -1 when the registry has none.
    int State(const QString &ip);
    bool Attached(const QString &ip);
    void SetOccupancySeconds(const QString &ip, int seconds);
    // A real mouse click on the row's operate button.
    void ClickOperate(const QString &ip);

    // Destroys the window now: its client process ends with it.
    void Destroy();

    // Writes an added server into the settings file the next window reads (no password key:
    // the factory password is used).
    static void StoreServer(const QString &ip, const QString &displayName, int seconds);

private:
    std::unique_ptr<ZarnVirtualUSB> window;
    std::unique_ptr<WindowBoard> board;
    std::unique_ptr<CommandServer> commands;
};
