#include "tests/window/WindowFixture.h"

#include "app/DataDirectory.h"
#include "settings/ConfigStore.h"

#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

WindowFixture::WindowFixture(const QString &localIp, const QString &dataDir)
{
    dataDirPath = dataDir.isEmpty() ? tempDir.filePath(QStringLiteral("ZarnVirtualUSB")) : dataDir;
    SetDataDirectory(dataDirPath);

    // The servers bind addresses all over 127/8, and the window binds the wildcard address:
    // each port must be free on every address.
    const QList<QHostAddress> everyAddress{QHostAddress(QHostAddress::AnyIPv4)};
    ports.server = FreeUdpPort(everyAddress);
    ports.client = FreeUdpPort(everyAddress);
    ports.hub = 7575; // our USB client reaches hubs on their fixed port

    WindowOptions options;
    options.serverPort = ports.server;
    options.clientPort = ports.client;
    window = std::make_unique<ZarnVirtualUSB>(nullptr, options);
    window->InitData2();
    if (!localIp.isEmpty()) {
        QComboBox *box = AddressBox();
        if (box->findText(localIp) < 0)
            box->addItem(localIp);
        box->setCurrentText(localIp);
    }
}

WindowFixture::~WindowFixture()
{
    DestroyWindow();
    emulator.Quit();
}

QString WindowFixture::ConfigPath() const
{
    return ConfigStore::ConfigFilePath(dataDirPath);
}

QString WindowFixture::StartServers(const QByteArray &serversJson, const QStringList &extraArguments)
{
    return emulator.Start("{\"Servers\": " + serversJson + "}", ports, extraArguments);
}

QTableWidget *WindowFixture::Table() const
{
    return window->findChild<QTableWidget *>(QStringLiteral("tbwDevice"));
}

QComboBox *WindowFixture::AddressBox() const
{
    return window->findChild<QComboBox *>(QStringLiteral("cbbIp"));
}

QPushButton *WindowFixture::Button(const char *objectName) const
{
    return window->findChild<QPushButton *>(QLatin1String(objectName));
}

void WindowFixture::DestroyWindow()
{
    window.reset();
}

class ModalBoxCloser::Watcher : public QObject
{
public:
    explicit Watcher(QStringList &closedTexts) : texts(closedTexts) {}

protected:
    void timerEvent(QTimerEvent *) override
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (box && box->isVisible()) {
                texts << box->text();
                box->done(QMessageBox::Ok);
            }
        }
    }

private:
    QStringList &texts;
};

ModalBoxCloser::ModalBoxCloser(int periodMs)
    : watcher(std::make_unique<Watcher>(texts))
{
    timerId = watcher->startTimer(periodMs);
}

ModalBoxCloser::~ModalBoxCloser()
{
    watcher->killTimer(timerId);
}

int FoundServerCount(ZarnVirtualUSB &window)
{
    int found = 0;
    for (const auto &entry : window.Registry())
        found += entry.second.saved ? 0 : 1;
    return found;
}
