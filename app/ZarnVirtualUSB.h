#pragma once
// The program's main window: owns the device registry, the table, the UDP transport,
// the Add Device dialog, the USB client process and channel, and the timers.

#include "app/ConnectWhenFree.h"
#include "app/ELanguage.h"
#include "app/QtOwnTexts.h"
#include "app/WindowWidthFit.h"
#include "app/notify/ExtendedHolds.h"
#include "app/notify/HoldWatch.h"
#include "app/passwords/PasswordRetry.h"
#include "core/DeviceInfo.h"
#include "core/DeviceRegistry.h"
#include "devices/TimeBarMap.h"
#include "dialogs/notices/Notices.h"
#include "settings/ConfigStore.h"
#include "settings/PasswordReader.h"

#include <QMainWindow>
#include <QElapsedTimer>
#include <QMutex>
#include <QPointer>
#include <QProcess>
#include <QSet>

#include <map>
#include <memory>

namespace Ui {
class ZarnVirtualUSBClass;
}

class AddDevice;
class ClientWatch;
class PrintJobHolds;
class PrintQueueWatch;
struct PrintLook;
class DesktopNotifications;
class TrayIcon;
class DeviceTableView;
class FdControl;
class LoadObject;
class PeriodicTicks;
class TimeSlices;
class PipeTransport;
class QActionGroup;
class QTranslator;
class ReplyHandler;
class ServerOperations;
class UdpTransport;
class WindowHosts;

// Ports and the USB client channel; tests run on loopback with their own.
struct WindowOptions
{
    quint16 serverPort = 7777;
    quint16 clientPort = 7778;
    // Channel to the USB client; null means the platform's default pipe.
    std::shared_ptr<PipeTransport> transport;
};

class ZarnVirtualUSB : public QMainWindow
{
    Q_OBJECT

public:
    explicit ZarnVirtualUSB(QWidget *parent = nullptr, WindowOptions options = {});
    ~ZarnVirtualUSB() override;

    void InitData2();

    // Taking, giving back and freeing servers, for every caller (valid after InitData2).
    ServerOperations &Operations() { return *operations; }

    // What the window shows and holds, for tests only.
    DeviceRegistry &Registry() { return mapInfo; }
    QString CurrentLocalIp() const { return currentLocalIp; }
    ELanguage CurrentLanguage() const { return currentLanguage; }
    AddDevice *AddDeviceDialog() const { return addDevice; }
    DeviceTableView &Table() { return *tableView; }

    void SendUdp(int iAction, const DeviceInfo &info);

    // Ends the program as closing the window does, even where closing only hides it.
    void EndProgram();
    // Shows the window in front, from the notification area or for a second start.
    void BringForward();

Q_SIGNALS:
    void SigUpdateDeviceList();
    void SigInitData1();
    // The window closed for good, having given back what this computer held: the program ends.
    void SigEnded();

private Q_SLOTS:
    void SlotCbbIpCurrentTextChange(const QString &strIp);
    void SlotBtnAddClicked();
    void SlotBtnDelClicked();
    void SlotMessageReceive();
    void SlotBtnOperateClicked();
    void SlotTbwDeviceDoubleClicked(const QModelIndex &index);
    void SlotLanguageGroupTriggered(QAction *pAction);
    void SlotSpinBoxValueChanged(int iValue);
    void SlotShowLog();
    void SlotWarnTimeTriggered();
    void SlotCloseToTrayToggled(bool bChecked);

protected:
    void timerEvent(QTimerEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    friend class WindowHosts;

    void InitData1();
    void SwitchLanguage(ELanguage lang);
    void InitConfigSetting();
    void ReadConfigSetting();
    void ReadConfigSettingToMapInfo(const QString &strAddr);
    void WriteMapInfoToConfigSetting(DeviceInfo *pDeviceInfo);
    void WriteLanguageSetting();
    void FillAddressBox();
    void SearchCountdownStep();
    void PollTick();
    void ShowDisconnectedBy(const QString &strIp, const QString &strCpuName, const QString &strByIp);
    // Asks the secret store for the passwords the stored servers wait for, when due.
    void ReadStoredPasswords();
    void TakeStoredPasswords(const std::vector<PasswordReader::Answer> &answers);
    void TellAboutPasswords(PasswordRetry::Tell tell);
    void WarnLater(const QString &strText);
    // This computer holds the record's device at its server or in the USB client.
    static bool HeldHere(const DeviceInfo &info) { return info.state == OccupiedBySelf || info.attached; }
    // Asks the server to take the device back and the USB client to drop it.
    void Release(DeviceInfo &info);
    void DeleteRow(int row, const QString &ip);
    // The one way out: every ending of the program comes through here, once.
    void GiveBackEverything();
    void ReleaseAllHeld();
    void TellPasswordsCannotBeSaved();
    void FitWidthToTable();
    // Set Info for the server of a table row.
    void EditServerAt(int row);
    void ShowTimeInRow(int row, int seconds);
    // Tells the user about this computer's holds: ending soon, ended, taken.
    void TellAboutHolds();
    void Tell(const HoldWatch::Event &event);
    DesktopNotifications &Notifications();
    // The hold is taken again for the same time the moment it ends.
    void ExtendHold(const QString &strIp);
    // The one flag that keeps a hold past its end: set while the user's extension or a print
    // job of the server's queue wants it, and never while the window closes.
    void KeepAtEndAsOwnersWant(DeviceInfo &record);
    // After each reply to a hold kept at its end: an extension taken again is over, one
    // that went to another computer is told.
    void FollowKeptHold(const QString &strIp);
    // The notification-area icon, where the desktop has a notification area.
    void CreateTrayIcon();
    // Another user's window (or another program) holding the reply port or the USB client's
    // channel leaves this one without answers or attachments: the user is told at start.
    void TellWhatOthersHold();
    // Print queues: each poll tick looks at the linked ones; a look's answer takes or gives
    // back their servers and refreshes the dialog's choice of queues.
    void StartPrintWatch();
    void LookAtPrintQueues();
    void TakePrintLook(const PrintLook &look);
    void OfferPrintQueues();
    void ShowPrintingRows();
    // Settings: how long a printer taken for printing stays after the last job, and
    // whether the program starts (hidden) at login.
    void ChoosePrintLinger();
    void ConnectStartAtLogin();
    void SetStartAtLogin(bool bOn);
    void TellSettingsProblem(const QString &strFile, const ConfigStore::Condition &condition);

    std::unique_ptr<Ui::ZarnVirtualUSBClass> ui;
    // Both UDP sockets and the reading of the replies; a child of the window.
    UdpTransport *transport = nullptr;
    DeviceRegistry mapInfo;
    AddDevice *addDevice = nullptr;
    QMutex mapMutex;
    TimeBarMap mapTimeBar;
    QProcess clientProcess;
    // Restarts the client when it ends; attaching waits while it does not serve.
    std::unique_ptr<ClientWatch> clientWatch;
    std::unique_ptr<LoadObject> loadObject;
    std::unique_ptr<FdControl> fdControl;
    int searchTimerId = 0;
    int pollTimerId = 0;
    int countdownTimerId = 0;
    int watchdogTimerId = 0;
    std::unique_ptr<ConfigStore> settings;
    int searchCountdown = 0;

    const WindowOptions options;
    QString hostName;
    QString currentLocalIp;
    ELanguage currentLanguage = English;
    int configReadCounter = 0;
    QActionGroup *languageGroup = nullptr;
    std::unique_ptr<QTranslator> translator;
    QtOwnTexts qtOwnTexts;
    std::unique_ptr<DeviceTableView> tableView;
    std::unique_ptr<WindowHosts> hosts;
    std::unique_ptr<ReplyHandler> replyHandler;
    std::unique_ptr<PeriodicTicks> ticks;
    std::unique_ptr<TimeSlices> pollSlices;
    std::unique_ptr<TimeSlices> attachSlices;
    std::unique_ptr<TimeSlices> redrawSlices;
    // At most one "Device disconnected by" box per server is open at a time.
    Notices notices;
    WindowWidthFit widthFit;
    // When the stored passwords are read from the secret store, beside the window, and
    // what the user is told about them.
    PasswordRetry passwordRetry;
    std::unique_ptr<PasswordReader> passwordReader;
    // Steady time for the rows' waits for answers.
    QElapsedTimer waitClock;
    // Set while the window closes: the USB client is told to drop everything at the end.
    bool closing = false;
    HoldWatch holdWatch;
    ExtendedHolds extendedHolds;
    std::unique_ptr<DesktopNotifications> notifications;
    // Servers to request as soon as they are free.
    ConnectWhenFree connectWhenFree;
    std::unique_ptr<ServerOperations> operations;
    // A child of the window, where the desktop has a notification area.
    TrayIcon *tray = nullptr;
    std::unique_ptr<PrintQueueWatch> printQueues;
    std::unique_ptr<PrintJobHolds> printHolds;
    bool closeToTray = false;
    // Set by EndProgram: the close that follows ends the program, whatever Close to tray says.
    bool ending = false;
};
