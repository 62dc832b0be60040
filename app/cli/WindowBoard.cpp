#include "app/cli/WindowBoard.h"

#include "app/ZarnVirtualUSB.h"
#include "devices/DeviceTableView.h"
#include "devices/TimeBarUpdate.h"

#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

#include <map>

WindowBoard::WindowBoard(ZarnVirtualUSB &mainWindow)
    : window(mainWindow)
{
}

QList<ServerView> WindowBoard::Servers() const
{
    DeviceTableView &table = window.Table();
    std::map<int, ServerView> byRow;
    for (const auto &[address, record] : window.Registry()) {
        const int row = table.RowOfIp(address);
        if (!record.saved || row < 0)
            continue;
        ServerView server;
        server.name = record.device;
        server.address = record.ip;
        server.state = record.state;
        server.attached = record.attached;
        const bool occupied = record.state == OccupiedBySelf || record.state == OccupiedByOther;
        if (occupied) {
            server.holderName = record.occupiedCpuName;
            server.holderAddress = record.occupiedIp;
            server.unlimited = record.state == OccupiedBySelf ? record.selfUnlimited : record.otherUnlimited;
            // The countdown as the row shows it.
            if (!server.unlimited) {
                if (QProgressBar *bar = table.TimeBarAt(row))
                    server.secondsLeft = qMax(0, TimeBarCount(bar));
            }
        }
        byRow.emplace(row, server);
    }
    QList<ServerView> servers;
    for (const auto &[row, server] : byRow)
        servers << server;
    return servers;
}

void WindowBoard::ClickOperate(const QString &address, int seconds)
{
    DeviceTableView &table = window.Table();
    const int row = table.RowOfIp(address);
    if (row < 0)
        return;
    // Setting the box runs the window's own handler, which stores the time as a user's edit does.
    if (seconds >= 0)
        table.SpinBoxAt(row)->setValue(seconds);
    // A disabled button (a request is on its way) ignores the click, as it does the mouse's.
    table.OperateButtonAt(row)->click();
}
