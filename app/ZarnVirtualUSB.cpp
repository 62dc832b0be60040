#include "app/ZarnVirtualUSB.h"
#include "app/print/PrintJobHolds.h"
#include "printing/PrintQueueWatch.h"

#include "app/ComputerNameText.h"
#include "app/DataDirectory.h"
#include "app/LocalAddresses.h"
#include "app/ServerOperations.h"
#include "app/WindowHosts.h"
#include "app/tray/TrayIcon.h"
#include "app/LogWindow.h"
#include "core/RotatingLogFile.h"
#include "app/notify/DesktopNotifications.h"
#include "core/ZarnLog.h"
#include "devices/DeviceTableView.h"
#include "devices/PeriodicTicks.h"
#include "devices/TimeSlices.h"
#include "dialogs/AddDevice.h"
#include "core/ActionCode.h"
#include "protocol/ReplyHandler.h"
#include "protocol/UdpTransport.h"
#include "settings/ConfigStore.h"
#include "settings/OwnerOnly.h"
#include "settings/PasswordCodec.h"
#include "core/ProductInfo.h"
#include "usbclient/ChannelOwner.h"
#include "usbclient/ClientBootstrap.h"
#include "usbclient/ClientFileCheck.h"
#include "usbclient/ClientWatch.h"
#include "usbclient/FdControl.h"
#include "usbclient/LoadObject.h"
#include "ui_ZarnVirtualUSB.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QHostInfo>
#include <QLocale>
#include <QNetworkInterface>
#include <QScreen>
#include <QPushButton>
#include <QSpinBox>
#include <QThread>
#include <QTimer>
#include <QTranslator>

#include <cstdlib>

namespace {
// How long closing waits for the servers to confirm that their devices are given back.
constexpr int kCloseReleaseWaitMs = 2000;
// The longest a slice of a poll tick, or of attaching devices, runs before the event loop has its turn.
constexpr qint64 kSliceMs = 8;
}

ZarnVirtualUSB::ZarnVirtualUSB(QWidget *parent, WindowOptions windowOptions)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui::ZarnVirtualUSBClass>())
    , options(std::move(windowOptions))
{
    // Table rows carry record pointers and the language is a queued value: both types
    // must be known before the first row or switch.
    RegisterDeviceMetaTypes();
    qRegisterMetaType<ELanguage>("ELanguage");
    loadObject = std::make_unique<LoadObject>();
    fdControl = std::make_unique<FdControl>(options.transport);
    ui->setupUi(this);
    hostName = QHostInfo::localHostName();
    addDevice = nullptr;
    hosts = std::make_unique<WindowHosts>(*this);
    waitClock.start();
    connect(this, &ZarnVirtualUSB::SigInitData1, loadObject.get(), &LoadObject::SlotLoad1);
    InitData1();
}

ZarnVirtualUSB::~ZarnVirtualUSB()
{
    if (clientWatch)
        clientWatch->Stop();
    delete addDevice;
}

// Start-up failures of the USB client: nothing can work without it.
[[noreturn]] static void FailStartUp(const QString &text)
{
    Notices::Warn(nullptr, ZarnVirtualUSB::tr("Warning"), text);
    std::exit(0);
}

void ZarnVirtualUSB::InitData1()
{
    ui->actionChinese->setCheckable(true);
    ui->actionEnglish->setCheckable(true);
    languageGroup = new QActionGroup(this);
    languageGroup->addAction(ui->actionChinese);
    languageGroup->addAction(ui->actionEnglish);
    connect(languageGroup, &QActionGroup::triggered, this, &ZarnVirtualUSB::SlotLanguageGroupTriggered);
    connect(ui->actionShowLog, &QAction::triggered, this, &ZarnVirtualUSB::SlotShowLog);
    connect(ui->actionWarnTime, &QAction::triggered, this, &ZarnVirtualUSB::SlotWarnTimeTriggered);
    connect(ui->actionCloseToTray, &QAction::toggled, this, &ZarnVirtualUSB::SlotCloseToTrayToggled);
    connect(ui->actionPrintLinger, &QAction::triggered, this, &ZarnVirtualUSB::ChoosePrintLinger);
    ConnectStartAtLogin();

    const bool is64Bit = Is64BitSystem();
    ZINFO() << (is64Bit ? "Starting on a 64-bit system" : "Starting on a 32-bit system");

    // The standard folders above the data folder may be missing on a new account;
    // they are made too, so a fresh home does not stop the program.
    const QString dataDir = DataDirectory();
    if (!MakeDirectoryPath(dataDir))
        FailStartUp(tr("Failed to create path."));
    const QString clientDir = QDir(dataDir).absoluteFilePath(QStringLiteral("Resource"));
    if (!MakeDirectoryLevel(clientDir))
        FailStartUp(tr("Failed to create path."));
    // Folders of the user's that an earlier version left open to the group (made under a
    // umask of 002) are closed first. A file someone else put there is still refused below:
    // it is theirs, or open to them.
    RestrictToOwner(dataDir);
    RestrictToOwner(clientDir);
    const QString clientPath = QDir(clientDir).absoluteFilePath(ClientFileName(is64Bit));
    if (!QFile::exists(clientPath)) {
        ExtractClient(ClientResourcePath(is64Bit), clientPath);
        QThread::sleep(2);
    }
    ZINFO() << "USB client file:" << QDir::toNativeSeparators(clientPath);
    if (!QFile::exists(clientPath))
        FailStartUp(tr("Program file is missing, please download again."));
    const QString refusal = ClientFileCheck::Refusal(clientPath, dataDir);
    if (!refusal.isEmpty())
        FailStartUp(refusal);

    clientWatch = std::make_unique<ClientWatch>(clientProcess, clientPath, dataDir,
                                                [this] { return fdControl->ChannelOpens(); });
    // A client that ended holds no device any more: the countdown attaches again what this
    // computer holds once the client serves again.
    connect(clientWatch.get(), &ClientWatch::Lost, this, [this] {
        for (auto &entry : mapInfo)
            entry.second.attached = false;
    });
    clientWatch->Start();
    Q_EMIT SigInitData1();
    ZINFO() << "USB client started";
}

void ZarnVirtualUSB::InitData2()
{
    ZINFO() << "Setting up the window";
    addDevice = new AddDevice(&mapInfo, nullptr);
    connect(this, &ZarnVirtualUSB::SigUpdateDeviceList, addDevice, &AddDevice::SlotUpdateDeviceList);
    addDevice->hide();
    addDevice->SetAnchor(this);

    ui->lbComputerName->setText(ComputerNameText(tr("Computer Name:"), hostName));
    FillAddressBox();

    transport = new UdpTransport(options.serverPort, options.clientPort,
                                 [this](const QByteArray &payload, const QHostAddress &sender) {
                                     replyHandler->HandleDatagram(payload, sender);
                                 },
                                 this);
    transport->Rebind(currentLocalIp);
    connect(transport, &UdpTransport::RepliesWaiting, this, &ZarnVirtualUSB::SlotMessageReceive, Qt::DirectConnection);

    tableView = std::make_unique<DeviceTableView>(ui->tbwDevice, mapTimeBar, [this](QSpinBox *spinBox, QPushButton *button) {
        connect(spinBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &ZarnVirtualUSB::SlotSpinBoxValueChanged);
        connect(button, &QPushButton::clicked, this, &ZarnVirtualUSB::SlotBtnOperateClicked);
    });
    tableView->Configure();
    tableView->SetColumnsResizedCallback([this] { FitWidthToTable(); });
    operations = std::make_unique<ServerOperations>(mapInfo, mapMutex, *tableView, connectWhenFree, *hosts);
    tableView->SetWaitChosenCallback(
        [this](const QString &strIp, bool bWanted) { operations->SetConnectWhenFree(strIp, bWanted); });
    StartPrintWatch();
    replyHandler = std::make_unique<ReplyHandler>(mapInfo, mapMutex, *hosts);
    ticks = std::make_unique<PeriodicTicks>(mapInfo, mapMutex, mapTimeBar, *hosts);
    pollSlices = std::make_unique<TimeSlices>(
        kSliceMs, [this](const std::function<void()> &slice) { transport->Poll(slice); });
    attachSlices = std::make_unique<TimeSlices>(kSliceMs);
    redrawSlices = std::make_unique<TimeSlices>(kSliceMs);

    connect(ui->cbbIp, &QComboBox::currentTextChanged, this, &ZarnVirtualUSB::SlotCbbIpCurrentTextChange);
    connect(ui->btnAdd, &QPushButton::clicked, this, &ZarnVirtualUSB::SlotBtnAddClicked);
    connect(ui->btnDel, &QPushButton::clicked, this, &ZarnVirtualUSB::SlotBtnDelClicked);
    connect(ui->tbwDevice, &QTableWidget::doubleClicked, this, &ZarnVirtualUSB::SlotTbwDeviceDoubleClicked);

    InitConfigSetting();
    ReadConfigSetting();

    pollTimerId = startTimer(2000, Qt::CoarseTimer);
    countdownTimerId = startTimer(1000, Qt::CoarseTimer);
    watchdogTimerId = startTimer(3000, Qt::CoarseTimer);
    TellWhatOthersHold();
    ZINFO() << "Window ready:" << ui->tbwDevice->rowCount() << "server(s) added";
}

void ZarnVirtualUSB::TellWhatOthersHold()
{
    if (transport->PortTaken())
        WarnLater(tr("UDP port %1, where the servers answer, is taken by another program (perhaps ZarnVirtualUSB "
                     "of another user of this computer): this window gets no answers and shows every server "
                     "Offline until that program ends.")
                      .arg(options.clientPort));
    const std::string channel = options.transport ? std::string() : DefaultChannelOfAnotherUser();
    if (!channel.empty())
        WarnLater(tr("The USB client's channel %1 belongs to another user of this computer (perhaps their "
                     "ZarnVirtualUSB runs): no printer can be attached here for you until it ends.")
                      .arg(QString::fromStdString(channel)));
}

void ZarnVirtualUSB::FillAddressBox()
{
    const QStringList addresses = UsableLocalAddresses(QNetworkInterface::allAddresses());
    for (const QString &address : addresses) {
        ui->cbbIp->addItem(address);
        currentLocalIp = address;
    }
    if (ui->cbbIp->count() > 0)
        ui->cbbIp->setCurrentText(currentLocalIp);
}

void ZarnVirtualUSB::SendUdp(int iAction, const DeviceInfo &info)
{
    transport->Send(iAction, info, currentLocalIp);
}

void ZarnVirtualUSB::PollTick()
{
    ReadStoredPasswords();
    LookAtPrintQueues();
    pollSlices->Start([this](const TimeSlices::OutOfTime &outOfTime) { return ticks->PollTick(outOfTime); },
                      [this](const TimeSlices::OutOfTime &outOfTime) { return ticks->ContinuePoll(outOfTime); });
}

void ZarnVirtualUSB::SlotMessageReceive()
{
    transport->ReadReplies();
}

void ZarnVirtualUSB::timerEvent(QTimerEvent *event)
{
    const int id = event->timerId();
    if (id == searchTimerId)
        SearchCountdownStep();
    else if (id == pollTimerId)
        PollTick();
    else if (id == countdownTimerId) {
        attachSlices->Start(
            [this](const TimeSlices::OutOfTime &outOfTime) { return ticks->CountdownTick(outOfTime); },
            [this](const TimeSlices::OutOfTime &outOfTime) { return ticks->AttachPending(outOfTime); });
        tableView->EndExpiredWaits(waitClock.elapsed());
        TellAboutHolds();
    }
    else if (id == watchdogTimerId)
        transport->WatchdogTick();
}

void ZarnVirtualUSB::SlotCbbIpCurrentTextChange(const QString &strIp)
{
    ZINFO() << "Current ip change:" << strIp;
    transport->Rebind(strIp);
    currentLocalIp = strIp;
}

void ZarnVirtualUSB::SlotBtnOperateClicked()
{
    const int row = tableView->RowOfOperateButton(sender());
    const DeviceInfo *record = row < 0 ? nullptr : tableView->RecordAt(row);
    if (!record) {
        ZTRACE() << "!!error";
        return;
    }
    operations->Operate(record->ip);
}

void ZarnVirtualUSB::ShowDisconnectedBy(const QString &strIp, const QString &strCpuName, const QString &strByIp)
{
    if (closing)
        return;
    if (notices.IsOpen(Notices::Kind::DisconnectedBy, strIp))
        return;
    // A desktop notification, or without a notification service the box (parented, so it
    // opens centred over the window).
    const DeviceInfo *record = mapInfo.find(strIp);
    Tell(holdWatch.ForcedOff(strIp, record ? record->device : QString(),
                             tr("Device disconnected by %1:%2").arg(strCpuName, strByIp)));
}

void ZarnVirtualUSB::Release(DeviceInfo &info)
{
    SendUdp(Disconnect, info);
    if (info.attached)
        fdControl->DisConnectVhui(info);
    info.attached = false;
}

void ZarnVirtualUSB::EndProgram()
{
    ending = true;
    close();
}

void ZarnVirtualUSB::closeEvent(QCloseEvent *event)
{
    // With the option on, closing only hides the window; the icon's Quit ends the program.
    if (closeToTray && tray && tray->IsShown() && !ending) {
        hide();
        event->ignore();
        return;
    }
    GiveBackEverything();
    QMainWindow::closeEvent(event);
    Q_EMIT SigEnded();
}

void ZarnVirtualUSB::GiveBackEverything()
{
    connectWhenFree.CancelAll();
    if (closing)
        return;
    closing = true;
    fdControl->LogFailuresOnly();
    ReleaseAllHeld();
    if (clientWatch->IsServing())
        fdControl->DisConnectAllVhui();
}

// Other users must not see a device held by a computer that has left: every server whose
// device is held here is asked to take it back, and their answers are awaited for a short
// while. The USB client's drop-all follows, so the answers detach nothing one by one.
void ZarnVirtualUSB::ReleaseAllHeld()
{
    for (int id : {searchTimerId, pollTimerId, countdownTimerId, watchdogTimerId}) {
        if (id)
            killTimer(id);
    }
    searchTimerId = pollTimerId = countdownTimerId = watchdogTimerId = 0;

    std::vector<QString> held;
    {
        QMutexLocker lock(&mapMutex);
        for (auto &entry : mapInfo) {
            if (entry.second.saved && HeldHere(entry.second)) {
                SendUdp(Disconnect, entry.second);
                held.push_back(entry.first);
            }
        }
    }
    const auto stillHeld = [this, &held] {
        QMutexLocker lock(&mapMutex);
        for (const QString &ip : held) {
            const DeviceInfo *info = mapInfo.find(ip);
            if (info && info->state == OccupiedBySelf)
                return true;
        }
        return false;
    };
    if (held.empty())
        return;
    // The answers come through the event loop; no timer of the window runs any more.
    const QDeadlineTimer deadline(kCloseReleaseWaitMs);
    QEventLoop wait;
    QTimer check;
    connect(&check, &QTimer::timeout, &wait, [&] {
        if (!stillHeld() || deadline.hasExpired())
            wait.quit();
    });
    check.start(20);
    wait.exec(QEventLoop::ExcludeUserInputEvents);
    ZINFO() << QStringLiteral("Closing: %1 server(s) asked to take their device back, %2 answered in time")
                   .arg(held.size()).arg(stillHeld() ? QStringLiteral("not all") : QStringLiteral("all"));
}

void ZarnVirtualUSB::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        ui->lbComputerName->setText(ComputerNameText(tr("Computer Name:"), hostName));
        if (tableView) {
            // Every row in the new language: those in view at once, the others in slices,
            // so that the window keeps answering.
            tableView->BeginRedrawingAll();
            const TimeSlices::Step redraw = [this](const TimeSlices::OutOfTime &outOfTime) {
                return tableView->RedrawSomeRows(outOfTime);
            };
            redrawSlices->Start(redraw, redraw);
        }
        update();
        setWindowTitle(WindowTitle());
    }
    QMainWindow::changeEvent(event);
}

void ZarnVirtualUSB::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The table has its real width only now; the sizing that follows fits the window to it.
    if (tableView)
        tableView->ScheduleResizeColumns();
}

void ZarnVirtualUSB::FitWidthToTable()
{
    if (!isVisible() || isMaximized() || isFullScreen())
        return;
    const int frame = frameGeometry().width() - width();
    const int screenRoom = screen()->availableGeometry().width() - frame;
    const int next = widthFit.NextWidth(tableView->RequiredWidth(), ui->tbwDevice->width(), width(), screenRoom);
    if (next != width())
        resize(next, height());
}

// The log in a window of the program's own, one for the run, brought forward when asked again.
void ZarnVirtualUSB::SlotShowLog()
{
    auto *logWindow = findChild<LogWindow *>(QString(), Qt::FindDirectChildrenOnly);
    if (!logWindow)
        logWindow = new LogWindow(RotatingLogFile::PathIn(DataDirectory()), ProgramLogFile(), this);
    logWindow->show();
    logWindow->raise();
    logWindow->activateWindow();
}

void ZarnVirtualUSB::SlotLanguageGroupTriggered(QAction *pAction)
{
    if (pAction == ui->actionEnglish)
        SwitchLanguage(English);
    else if (pAction == ui->actionChinese)
        SwitchLanguage(Chinese);
}

void ZarnVirtualUSB::SwitchLanguage(ELanguage lang)
{
    currentLanguage = lang;
    WriteLanguageSetting();
    auto next = std::make_unique<QTranslator>();
    const bool loaded = next->load(lang == Chinese ? QStringLiteral(":/ZarnVirtualUSB/zarnvirtualusb_zh.qm")
                                                   : QStringLiteral(":/ZarnVirtualUSB/zarnvirtualusb_en.qm"));
    ZTRACE() << "ret = " << (loaded ? "true" : "false");
    // The previous language's translator goes, so switching back and forth does not pile them up.
    if (translator)
        QCoreApplication::removeTranslator(translator.get());
    QCoreApplication::installTranslator(next.get());
    translator = std::move(next);
    qtOwnTexts.Use(lang == Chinese);
}
