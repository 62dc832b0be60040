#pragma once
// The real main window for protocol tests: one data folder for the whole test program
// (the USB client is extracted only once), shown, with its USB client ready on the
// default channel, and the widgets of a server's row found by its address.

#include "tests/window/WindowFixture.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QTimer>

#include <functional>

class QLabel;
class QMessageBox;
class QProgressBar;
class QPushButton;
class QSpinBox;

class ProtocolWindow : public WindowFixture
{
public:
    // `storedServers` is written to the settings file before the window starts; empty
    // leaves no stored server from an earlier test.
    explicit ProtocolWindow(const QString &localIp = QStringLiteral("127.0.0.1"),
                            const QByteArray &storedServers = QByteArray());

    // Enters a server as the Add action does: a saved record, its row and a login.
    DeviceInfo &AddServer(const QString &strIp, const QString &strDevice = QString());

    DeviceInfo *Record(const QString &strIp);
    int Row(const QString &strIp);
    QPushButton *OperateButton(const QString &strIp);
    QProgressBar *Bar(const QString &strIp);
    QLabel *StateLabel(const QString &strIp);
    QLabel *SpareLabel(const QString &strIp);
    QSpinBox *SpinBox(const QString &strIp);

    // A real click in the middle of the row's operate button.
    void ClickOperate(const QString &strIp);
    // Waits, running the event loop, until the record is in `state`.
    bool WaitForState(const QString &strIp, int state, int timeoutMs = 6000);

    // One field ("hub", "holder", "device", ...) of the emulator's state line for a server.
    QString ServerField(const QString &strIp, const QString &key);
    // The users the emulator's hub reports for a server's device, sampled every 20 ms (each
    // change once), until `done` holds or timeoutMs have passed.
    QStringList HubUsersUntil(const QString &strIp, const std::function<bool()> &done, int timeoutMs);

    // The USB client this window started (a child of this process), or 0.
    qint64 ClientPid() const;
    // Kills it the way a crash would: its channel files stay, with no reader.
    bool KillClient();

    // A message box left open longer than this is closed, so a test fails instead of
    // hanging in it; its text is kept in ClosedBoxTexts().
    void SetBoxPatience(int ms) { boxPatienceMs = ms; }
    QStringList ClosedBoxTexts() const { return closedBoxTexts; }

private:
    void CloseOverdueBoxes();

    QTimer boxWatch;
    int boxPatienceMs = 3000;
    QHash<QWidget *, QElapsedTimer> openBoxes;
    QStringList closedBoxTexts;
};

// The visible message boxes, top-level, whose text is `text`.
QList<QMessageBox *> VisibleBoxes(const QString &text);
// Closes every visible message box.
void CloseAllBoxes();
