/*
 * Starts the real window on a data folder shared by the fixtures of one test program, then lets
 * tests add servers, find their records and row widgets by address, and read the emulator's own
 * view through its control line. The settings file is written first, because the base class
 * receives the finished folder. Construction ends once the window is exposed and the client's FIFO
 * has a reader, or with a warning when either takes too long. Waits poll while running the event
 * loop, which the window and the message box timer depend on.
 */
#include "tests/window/protocol/ProtocolWindow.h"

#include "devices/DeviceTableView.h"
#include "core/ActionCode.h"
#include "settings/ConfigStore.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

const char kClientRequestFifo[] = "/tmp/vhclient";

// One data folder per test program, its settings file as the test wants it.
QString PrepareDataDir(const QByteArray &storedServers)
{
    // Static, so each fixture of the program gets the same folder, and it is removed only when the
    // program ends.
    static QTemporaryDir shared;
    const QString dataDir = shared.filePath(QStringLiteral("ZarnVirtualUSB"));
    const QString configPath = ConfigStore::ConfigFilePath(dataDir);
    QDir().mkpath(QFileInfo(configPath).absolutePath());
    // Removed even when nothing is stored afterwards; otherwise servers saved by an earlier test
    // would reappear in this window.
    QFile::remove(configPath);
    if (!storedServers.isEmpty()) {
        QFile file(configPath);
        if (file.open(QIODevice::WriteOnly))
            file.write(storedServers);
    }
    return dataDir;
}

// The client serves the channel once its request FIFO has a reader.
bool WaitForClientChannel(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        // Opening a FIFO for writing without blocking fails while no process has it open for
        // reading, so success proves a reader. Nothing is written, and a missing FIFO just counts
        // as not ready yet.
        const int fd = ::open(kClientRequestFifo, O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
            ::close(fd);
            return true;
        }
        QTest::qWait(20);
    }
    return false;
}

QWidget *CellChild(QTableWidget *table, int row, int column, int index)
{
    // A negative row means the address has no row; it ends as a null widget here, as does a cell
    // without a widget.
    QWidget *cell = row >= 0 ? table->cellWidget(row, column) : nullptr;
    if (!cell)
        return nullptr;
    // Only direct children count, so widgets nested deeper do not shift the index.
    const QList<QWidget *> children = cell->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    return index < children.size() ? children[index] : nullptr;
}

} // namespace

ProtocolWindow::ProtocolWindow(const QString &localIp, const QByteArray &storedServers)
    : WindowFixture(localIp, PrepareDataDir(storedServers))
{
    Window().show();
    // The timer also fires inside the nested event loop of a modal box, which is what lets it
    // close a box that blocks the test.
    QObject::connect(&boxWatch, &QTimer::timeout, [this] { CloseOverdueBoxes(); });
    boxWatch.start(50);
    if (!QTest::qWaitForWindowExposed(&Window()))
        qWarning("window not exposed");
    if (!WaitForClientChannel(5000))
        qWarning("USB client channel not ready");
}

DeviceInfo &ProtocolWindow::AddServer(const QString &strIp, const QString &strDevice)
{
    // The returned reference points into the registry, so a test that changes it changes the
    // window's own record.
    DeviceInfo &record = Window().Registry().getOrInsert(strIp);
    record.ip = strIp;
    record.device = strDevice;
    record.saved = true;
    Window().Table().AddDeviceToTable(&record);
    Window().SendUdp(Login, record);
    return record;
}

DeviceInfo *ProtocolWindow::Record(const QString &strIp)
{
    return Window().Registry().find(strIp);
}

int ProtocolWindow::Row(const QString &strIp)
{
    return Window().Table().RowOfIp(strIp);
}

QPushButton *ProtocolWindow::OperateButton(const QString &strIp)
{
    return Window().Table().OperateButtonAt(Row(strIp));
}

QProgressBar *ProtocolWindow::Bar(const QString &strIp)
{
    return Window().Table().TimeBarAt(Row(strIp));
}

QLabel *ProtocolWindow::StateLabel(const QString &strIp)
{
    return Window().Table().StateLabelAt(Row(strIp));
}

QLabel *ProtocolWindow::SpareLabel(const QString &strIp)
{
    // The third direct child in the cell of column 3; null when it is absent or not a label.
    return qobject_cast<QLabel *>(CellChild(Table(), Row(strIp), 3, 2));
}

QSpinBox *ProtocolWindow::SpinBox(const QString &strIp)
{
    return Window().Table().SpinBoxAt(Row(strIp));
}

void ProtocolWindow::ClickOperate(const QString &strIp)
{
    QPushButton *button = OperateButton(strIp);
    // Goes through the widget's mouse handling, so a disabled button ignores it just as it would
    // ignore a user.
    if (button)
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
}

bool ProtocolWindow::WaitForState(const QString &strIp, int state, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        const DeviceInfo *record = Record(strIp);
        if (record && record->state == state)
            return true;
        QTest::qWait(10);
    }
    return false;
}

qint64 ProtocolWindow::ClientPid() const
{
    // The closing slash keeps the prefix test from matching a sibling folder whose name merely
    // begins with "Resource".
    const QString clientDir = QDir(DataDir()).absoluteFilePath(QStringLiteral("Resource")) + QLatin1Char('/');
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : pids) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (!isPid)
            continue;
        // readlink adds no terminator and may fill what it is given; the zeroed buffer with one
        // byte held back keeps the text terminated.
        char target[4096] = {};
        const QByteArray link = QStringLiteral("/proc/%1/exe").arg(pid).toLocal8Bit();
        const ssize_t length = ::readlink(link.constData(), target, sizeof target - 1);
        const QString exe = length > 0 ? QString::fromLocal8Bit(target, int(length)) : QString();
        // The data folder may be reached through another path than the link names.
        if (!exe.startsWith(clientDir) && QFileInfo(exe).canonicalPath() != QFileInfo(clientDir).canonicalFilePath()
            && !QFileInfo(exe).fileName().startsWith(QStringLiteral("vhui")))
            continue;
        // Only a child of this test process: never another program's client.
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        // The program name stands in parentheses and may itself contain spaces or ")", so
        // splitting starts after the last ")". From "412 (a b) S 77 1" this leaves "S", "77", "1",
        // and index 1 is the parent's process id.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[1].toLongLong() == ::getpid())
            return pid;
    }
    return 0;
}

bool ProtocolWindow::KillClient()
{
    const qint64 pid = ClientPid();
    // The test for 0 must come first: kill with pid 0 would signal the whole process group, this
    // test program included.
    if (pid <= 0 || ::kill(pid_t(pid), SIGKILL) != 0)
        return false;
    const QDeadlineTimer deadline(5000);
    // SIGKILL takes effect asynchronously, so success is reported only when the process can no
    // longer be found as a child.
    while (ClientPid() != 0 && !deadline.hasExpired())
        QTest::qWait(20);
    return ClientPid() == 0;
}

QString ProtocolWindow::ServerField(const QString &strIp, const QString &key)
{
    const QString line = Servers().Control(QStringLiteral("state ") + strIp);
    const int at = line.indexOf(QLatin1Char(' ') + key + QLatin1Char('='));
    return at < 0 ? QString() : line.mid(at + key.size() + 2).section(QLatin1Char(' '), 0, 0);
}

QStringList ProtocolWindow::HubUsersUntil(const QString &strIp, const std::function<bool()> &done, int timeoutMs)
{
    QStringList users;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < timeoutMs) {
        const QString user = ServerField(strIp, QStringLiteral("hub"));
        // Only a repeat of the last entry is dropped: samples A, A, "", A give A, "", A. An empty
        // field is listed too, so a test can see the device being released.
        if (users.isEmpty() || users.last() != user)
            users << user;
        // Checked after the sample, so the list already holds a reading when `done` ends the wait.
        if (done())
            break;
        QTest::qWait(20);
    }
    return users;
}

void ProtocolWindow::CloseOverdueBoxes()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        if (!box || !box->isVisible()) {
            // Forgetting a hidden box makes its time start afresh if it is shown again.
            openBoxes.remove(widget);
            continue;
        }
        auto seen = openBoxes.find(widget);
        // The clock starts at the first tick that sees the box, so with a patience of 3000 ms it
        // closes slightly later than 3 s after opening.
        if (seen == openBoxes.end()) {
            openBoxes[widget].start();
        } else if (seen->elapsed() > boxPatienceMs) {
            qWarning("closing a message box left open: %s", qPrintable(box->text()));
            closedBoxTexts << box->text();
            // The entry goes before done() is called, because code run by closing the box could
            // change the hash and invalidate the iterator.
            openBoxes.erase(seen);
            box->done(QMessageBox::Ok);
        }
    }
}

// The text must match exactly. The boxes still belong to the window, so the pointers should be
// used before the event loop runs again.
QList<QMessageBox *> VisibleBoxes(const QString &text)
{
    QList<QMessageBox *> boxes;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        if (box && box->isVisible() && box->text() == text)
            boxes << box;
    }
    return boxes;
}

void CloseAllBoxes()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
            box->done(QMessageBox::Ok);
    }
}
