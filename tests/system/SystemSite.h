#pragma once
// What a system test program learns from the namespace run that started it
// (tests/system/run-system-test.sh), and the two outside parts it talks to:
// the emulator's control socket and our USB client's command channel.

#include <QString>
#include <QStringList>

#include <functional>

struct SystemSite
{
    QString localIp;        // this computer's address (ZARN_LOCAL_IP)
    QString emulatorSocket; // the emulator's control socket (ZARN_EMULATOR_CONTROL)
    QString emulatorLog;    // the emulator's datagram log (ZARN_EMULATOR_LOG)
    QString syncDir;        // a folder every computer of the run sees (ZARN_SYNC_DIR)
    QStringList servers;    // the emulator's server addresses (ZARN_SERVERS, blank-separated)

    // Empty fields stay empty; Missing() names them.
    static SystemSite FromEnvironment();
    QStringList Missing() const;
};

// One emulator control command and its one-line answer; empty when none came within 3 s.
QString EmulatorCommand(const QString &socketPath, const QString &command);

// The value of `key` in a "STATE <ip> key=value ..." answer ("cpu" is last and may hold spaces).
QString StateField(const QString &stateLine, const QString &key);

// One command to our USB client on its default channel and its reply; empty when none came.
QString UsbClientCommand(const QString &command);

// Lines of the emulator log that hold every one of `parts`; -1 when it cannot be read.
int CountLogLines(const QString &logPath, const QStringList &parts);

// Creates the marker file `name` in the sync folder / waits up to `timeoutMs` for it.
void Signal(const SystemSite &site, const QString &name);
bool WaitForSignal(const SystemSite &site, const QString &name, int timeoutMs);
