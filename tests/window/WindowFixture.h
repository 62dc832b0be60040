#pragma once
// A real main window for tests: its own data folder, free UDP ports, speaking from
// 127.0.0.1, with print servers from the real emulator on loopback addresses.

#include "app/ZarnVirtualUSB.h"
#include "tests/tools/EmulatorProcess.h"

#include <QTemporaryDir>

#include <memory>

class QComboBox;
class QPushButton;
class QTableWidget;

class WindowFixture
{
public:
    // Makes the window (constructor and InitData2) and chooses `localIp` in the address box.
    // An existing `dataDir` keeps what an earlier window stored there.
    explicit WindowFixture(const QString &localIp = QStringLiteral("127.0.0.1"), const QString &dataDir = QString());
    ~WindowFixture();

    ZarnVirtualUSB &Window() { return *window; }
    QString DataDir() const { return dataDirPath; }
    QString ConfigPath() const;
    EmulatorPorts Ports() const { return ports; }

    // Starts the emulator with these servers (JSON array elements of its configuration).
    QString StartServers(const QByteArray &serversJson, const QStringList &extraArguments = {});
    EmulatorProcess &Servers() { return emulator; }

    QTableWidget *Table() const;
    QComboBox *AddressBox() const;
    QPushButton *Button(const char *objectName) const;

    // Destroys the window now (its destructor ends the USB client).
    void DestroyWindow();

private:
    QTemporaryDir tempDir;
    QString dataDirPath;
    EmulatorPorts ports;
    EmulatorProcess emulator;
    std::unique_ptr<ZarnVirtualUSB> window;
};

// Servers found by a search and not added: records of the registry that are not saved.
int FoundServerCount(ZarnVirtualUSB &window);

// Closes every modal box that opens in the next `ms` milliseconds and returns their texts.
class ModalBoxCloser
{
public:
    explicit ModalBoxCloser(int periodMs = 50);
    ~ModalBoxCloser();
    QStringList Texts() const { return texts; }

private:
    QStringList texts;
    int timerId = 0;
    class Watcher;
    std::unique_ptr<Watcher> watcher;
};
