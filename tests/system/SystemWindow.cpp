/*
 * Builds the real main window together with its command server and gives tests access by server
 * address. Row queries first turn the address into a row number through the window's device table,
 * while State and Attached read the registry record instead. The settings file is the link between
 * StoreServer and a window: both use the same data folder, so servers must be stored before the
 * window that should read them is constructed.
 */
#include "tests/system/SystemWindow.h"

#include "app/DataDirectory.h"
#include "app/cli/CommandServer.h"
#include "app/cli/CommandSocket.h"
#include "app/cli/WindowBoard.h"
#include "devices/DeviceTableView.h"
#include "devices/TimeBarUpdate.h"
#include "settings/ConfigStore.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableWidget>
#include <QtTest>

static QString ProgramDataDirectory()
{
    // The path depends on the application and organisation names, so these must not change between
    // StoreServer and the constructor.
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

SystemWindow::SystemWindow(const QString &localIp)
{
    RegisterDeviceMetaTypes();
    qRegisterMetaType<ELanguage>("ELanguage");
    SetDataDirectory(ProgramDataDirectory());
    window = std::make_unique<ZarnVirtualUSB>();
    window->InitData2();
    // The user's choice of address: only one the box offers.
    auto *box = window->findChild<QComboBox *>(QStringLiteral("cbbIp"));
    if (box->findText(localIp) >= 0)
        box->setCurrentText(localIp);
    // Each object uses the one before it: the board takes the window's operations and the server
    // takes the board.
    board = std::make_unique<WindowBoard>(window->Operations());
    commands = std::make_unique<CommandServer>(*board, CommandSocketPath());
    commands->Listen();
    window->show();
}

// Defined here because unique_ptr needs the complete types of WindowBoard and CommandServer, which
// the header only declares. Members go in reverse order of declaration: server, board, window.
SystemWindow::~SystemWindow() = default;

QTableWidget *SystemWindow::Table() const
{
    return window->findChild<QTableWidget *>(QStringLiteral("tbwDevice"));
}

QPushButton *SystemWindow::Button(const char *objectName) const
{
    return window->findChild<QPushButton *>(QLatin1String(objectName));
}

QStringList SystemWindow::AddressBoxItems() const
{
    auto *box = window->findChild<QComboBox *>(QStringLiteral("cbbIp"));
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

QPushButton *SystemWindow::OperateButton(const QString &ip) const
{
    // Looked up afresh on each call, so no row number is kept that a table change could make
    // stale.
    const int row = window->Table().RowOfIp(ip);
    return row < 0 ? nullptr : window->Table().OperateButtonAt(row);
}

QString SystemWindow::StateText(const QString &ip) const
{
    const int row = window->Table().RowOfIp(ip);
    if (row < 0)
        return QString();
    // The bar wins over the label when both would show. Naming QProgressBar in the call to text()
    // bypasses a subclass's override.
    QProgressBar *bar = window->Table().TimeBarAt(row);
    // The whole text, also where a narrow row draws it cut (its tooltip then shows it).
    if (bar && bar->isVisibleTo(window.get()))
        return bar->QProgressBar::text();
    QLabel *label = window->Table().StateLabelAt(row);
    // isVisibleTo ignores whether the window itself is on screen, so a hidden window still gives
    // its row's text.
    return label && label->isVisibleTo(window.get()) ? label->text() : QString();
}

int SystemWindow::BarValue(const QString &ip) const
{
    const int row = window->Table().RowOfIp(ip);
    // -1 means there is no row.
    return row < 0 ? -1 : TimeBarCount(window->Table().TimeBarAt(row));
}

int SystemWindow::State(const QString &ip)
{
    const DeviceInfo *record = window->Registry().find(ip);
    return record ? record->state : -1;
}

bool SystemWindow::Attached(const QString &ip)
{
    const DeviceInfo *record = window->Registry().find(ip);
    // False covers both a missing record and a device that is not attached; State() tells them
    // apart with -1.
    return record && record->attached;
}

void SystemWindow::SetOccupancySeconds(const QString &ip, int seconds)
{
    const int row = window->Table().RowOfIp(ip);
    // The spin box limits the value to its own range, so the stored number can differ from
    // seconds. An unknown address changes nothing.
    if (row >= 0)
        window->Table().SpinBoxAt(row)->setValue(seconds);
}

void SystemWindow::ClickOperate(const QString &ip)
{
    // Without a row nothing is clicked and nothing reported; a test that needs the click should
    // check OperateButton() first.
    if (QPushButton *button = OperateButton(ip))
        QTest::mouseClick(button, Qt::LeftButton);
}

void SystemWindow::Destroy()
{
    // Users go before what they use, the same order as in the destructor. Afterwards the window
    // pointer is null, so the accessors must not be called; calling Destroy() again does nothing.
    commands.reset();
    board.reset();
    window.reset();
}

void SystemWindow::StoreServer(const QString &ip, const QString &displayName, int seconds)
{
    const QString path = ConfigStore::ConfigFilePath(ProgramDataDirectory());
    // QSettings needs a place to write, and the folder may not exist before the program's first
    // run.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSettings settings(path, QSettings::IniFormat);
    // The address names the group, so storing the same server again overwrites these keys.
    settings.beginGroup(ip);
    settings.setValue(QStringLiteral("userName"), QStringLiteral("admin"));
    settings.setValue(QStringLiteral("device"), displayName);
    settings.setValue(QStringLiteral("ip"), ip);
    // Stored as text: 90 becomes "90".
    settings.setValue(QStringLiteral("time"), QString::number(seconds));
    settings.endGroup();
    // Writes the file out now, so a window created next finds the entry.
    settings.sync();
}
