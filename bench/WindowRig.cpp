/*
 * Sets up a window with many emulated servers on loopback addresses and drives both sides for a
 * benchmark. The constructor writes the settings and shows the window, and Start then launches the
 * emulator for the same addresses. Control commands reach the emulator over a local socket, while
 * RunUntil and RunFor keep the window's event loop turning. The Count methods read the window's
 * registry, so they tell what the window knows, not what the emulator does.
 */
#include "bench/WindowRig.h"

#include "devices/DeviceTableView.h"
#include "core/ActionCode.h"
#include "protocol/RequestSender.h"
#include "settings/ConfigStore.h"
#include "tools/emulator/EmulatorConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QHostAddress>
#include <QLocalSocket>
#include <QPushButton>
#include <QTableWidget>
#include <QSettings>
#include <QUdpSocket>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

namespace {

constexpr quint32 kFirstServer = 0x7f000101; // 127.0.1.1
constexpr int kAnswerTimeoutMs = 5000;
// Also the resolution of whatever is timed through RunUntil.
constexpr int kCheckPeriodMs = 10;
// The window's current local address: the one the servers see as the holder.
const QString kWindowAddress = QStringLiteral("127.0.0.1");

} // namespace

WindowRig::WindowRig(int count)
{
    clock.start();
    for (int i = 0; i < count; ++i)
        addresses << QHostAddress(kFirstServer + quint32(i)).toString();
    // The process id keeps benchmarks running side by side from reaching each other's emulator.
    controlName = QStringLiteral("zarn-bench-%1").arg(QCoreApplication::applicationPid());
    const QString dataDir = dataRoot.filePath(QStringLiteral("ZarnVirtualUSB"));
    // Must come before the fixture, whose window reads these settings as it starts.
    WriteServersToSettings(dataDir);
    fixture = std::make_unique<WindowFixture>(kWindowAddress, dataDir);
    Window().show();
}

WindowRig::~WindowRig()
{
    // Taken down first, while the rig's other members still exist.
    fixture.reset();
}

// The servers as the Add action stores them after a search, with the host names the
// emulator's servers report (the USB client names their devices after them), without a
// password key: the window then uses the factory password the emulator's servers accept.
// Written in one go; the window reads them at start-up.
void WindowRig::WriteServersToSettings(const QString &dataDir)
{
    QDir().mkpath(QDir(dataDir).absoluteFilePath(QStringLiteral("Resource")));
    QSettings file(ConfigStore::ConfigFilePath(dataDir), QSettings::IniFormat);
    for (const QString &ip : addresses) {
        file.beginGroup(ip);
        file.setValue(QStringLiteral("userName"), QStringLiteral("admin"));
        file.setValue(QStringLiteral("device"), MakeDefaultServer(QHostAddress(ip)).identity.hostName);
        file.setValue(QStringLiteral("ip"), ip);
        file.setValue(QStringLiteral("time"), QStringLiteral("500"));
        file.endGroup();
    }
    file.sync();
}

bool WindowRig::Start()
{
    const QString range = QStringLiteral("%1+%2").arg(addresses.value(0)).arg(addresses.size());
    const QString error = fixture->Servers().Start("{}", fixture->Ports(),
                                                   {QStringLiteral("--range"), range, QStringLiteral("--quiet"),
                                                    QStringLiteral("--control-socket"), controlName});
    if (!error.isEmpty())
        std::printf("emulator did not start: %s\n", qPrintable(error));
    return error.isEmpty();
}

QString WindowRig::WindowAddress() const
{
    return kWindowAddress;
}

int WindowRig::CountInState(int state)
{
    int n = 0;
    // Only saved servers count; other registry entries are passed over.
    for (const auto &entry : Window().Registry())
        n += entry.second.saved && entry.second.state == state ? 1 : 0;
    return n;
}

int WindowRig::CountAttached()
{
    int n = 0;
    for (const auto &entry : Window().Registry())
        n += entry.second.saved && entry.second.attached ? 1 : 0;
    return n;
}

bool WindowRig::RunUntil(const std::function<bool()> &done, int timeoutMs)
{
    // A condition that already holds returns without entering the event loop.
    if (done())
        return true;
    QElapsedTimer wait;
    wait.start();
    QEventLoop loop;
    QTimer check;
    bool held = false;
    // A nested loop sleeps between checks, so the wait itself costs no CPU.
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        // Checked before the time limit, so a condition met on the last check still counts as
        // success. The limit is looked at only when the timer fires, so a stall in the window can
        // stretch the wait.
        held = done();
        if (held || wait.elapsed() >= timeoutMs)
            loop.quit();
    });
    check.start(kCheckPeriodMs);
    loop.exec();
    return held;
}

void WindowRig::RunFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The socket is used with blocking calls on a worker thread, while this thread stays in RunUntil,
// so the window goes on working as it would in use.
QStringList WindowRig::Answers(const QStringList &commands)
{
    std::atomic<bool> finished{false};
    QStringList answers;
    const QString name = controlName;
    std::thread worker([&] {
        QLocalSocket socket;
        socket.connectToServer(name);
        if (socket.waitForConnected(kAnswerTimeoutMs)) {
            for (const QString &command : commands) {
                socket.write(command.toUtf8() + '\n');
                socket.flush();
                // Ends with a full line, or when 5 seconds pass without new data; the command then
                // adds whatever has arrived, if anything.
                while (!socket.canReadLine() && socket.waitForReadyRead(kAnswerTimeoutMs)) {
                }
                answers << QString::fromUtf8(socket.readLine()).trimmed();
            }
            socket.disconnectFromServer();
        }
        // Set outside the connection check, so a failed connection ends the wait too and leaves
        // the list empty.
        finished = true;
    });
    // The worker's waits are bounded, so this ends.
    RunUntil([&] { return finished.load(); }, 24 * 3600 * 1000);
    // Joined before `answers` is read, and before the locals the worker refers to go out of scope.
    worker.join();
    return answers;
}

int WindowRig::ControlAll(const QStringList &commands)
{
    const QStringList answers = Answers(commands);
    const auto answeredOk = std::count_if(answers.begin(), answers.end(),
                                          [](const QString &answer) { return answer.startsWith(QLatin1String("OK")); });
    // The number of commands that did not succeed, missing answers included: three commands with
    // one OK and one other answer give 2, and no connection gives 3.
    return commands.size() - int(answeredOk);
}

QString WindowRig::Control(const QString &command)
{
    // Empty when the emulator could not be reached.
    return Answers({command}).value(0);
}

int WindowRig::SetBehaviourOfAll(const QString &behaviour)
{
    QStringList commands;
    for (const QString &ip : addresses)
        commands << QStringLiteral("behaviour %1 %2").arg(ip, behaviour);
    return ControlAll(commands);
}

void WindowRig::HoldAllFrom(const QString &holderIp, int seconds)
{
    QUdpSocket socket;
    RequestSender sender(&socket, fixture->Ports().server);
    for (const QString &ip : addresses) {
        DeviceInfo server;
        server.ip = ip;
        server.time = QString::number(seconds);
        // The login goes ahead of the request for each server, both in the name of holderIp, so
        // the device is asked for by a computer other than the window's when that address differs.
        sender.SendUdp(Login, server, holderIp);
        sender.SendUdp(Request, server, holderIp);
        // Keep the window served while a thousand requests leave.
        QCoreApplication::processEvents();
    }
}

void WindowRig::ClickEveryOperateButton()
{
    // The row count is read again each time round, because the events handled after a click may
    // change the table.
    for (int row = 0; row < fixture->Table()->rowCount(); ++row) {
        if (QPushButton *button = Window().Table().OperateButtonAt(row))
            button->click();
        // Lets the window handle each click before the next, instead of facing them all in one
        // block.
        QCoreApplication::processEvents();
    }
}
