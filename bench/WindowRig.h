#pragma once
// The real main window (shown) with `count` added servers on loopback
// addresses from 127.0.1.1 on, answered by the real emulator. The window keeps its
// settings in a private data folder, so the user's own program is not touched.

#include "bench/StallProbe.h"
#include "tests/window/WindowFixture.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class WindowRig
{
public:
    explicit WindowRig(int count);
    ~WindowRig();

    // Starts the emulator; false (with the reason printed) when it did not start.
    bool Start();

    ZarnVirtualUSB &Window() { return fixture->Window(); }
    WindowFixture &Fixture() { return *fixture; }
    StallProbe &Probe() { return probe; }
    const QStringList &Addresses() const { return addresses; }
    // The window's local address, which the servers see as this computer.
    QString WindowAddress() const;

    // Added servers whose record is in `state`.
    int CountInState(int state);
    // Added servers whose device is attached through the USB client.
    int CountAttached();
    // Runs the event loop until `done` holds or `timeoutMs` passed; whether it holds.
    bool RunUntil(const std::function<bool()> &done, int timeoutMs);
    void RunFor(int ms);

    // Sends each command on the emulator's control socket from another thread while
    // this one keeps serving the window; the number of commands not answered "OK".
    int ControlAll(const QStringList &commands);
    // One command's answer line (empty when none came).
    QString Control(const QString &command);
    // "behaviour <ip> <name>" for every server.
    int SetBehaviourOfAll(const QString &behaviour);

    // Every server's device taken for `seconds` by the computer speaking from `holderIp`, as
    // that computer's window would: another one (a loopback address nobody listens on), or
    // this window's own address (as if it had taken them before it started).
    void HoldAllFrom(const QString &holderIp, int seconds);
    // Connect clicked on every row, as the user would.
    void ClickEveryOperateButton();

    // Milliseconds since the rig started.
    double NowMs() const { return double(clock.nsecsElapsed()) / 1e6; }

private:
    void WriteServersToSettings(const QString &dataDir);
    // Each command's answer line, in order; fewer when the emulator stopped answering.
    QStringList Answers(const QStringList &commands);

    QTemporaryDir dataRoot;
    QStringList addresses;
    QString controlName;
    std::unique_ptr<WindowFixture> fixture;
    StallProbe probe;
    QElapsedTimer clock;
};
