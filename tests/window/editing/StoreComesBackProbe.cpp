// Run by tst_NoSecretStore: a real window whose stored password is in a secret store it
// cannot reach at start. It prints the row and what its server received while waiting,
// then makes the store reachable where the window looks for it (the session bus address
// it was given, a link to the real bus), changes the server's time at once, and prints
// the same once the server is logged in again; then every box it showed after "BOXES".
//   store_comes_back_probe <data folder> <bus link> <real bus socket> <password>

#include "tests/window/WindowFixture.h"
#include "tests/window/editing/EditingSupport.h"

#include "devices/DeviceTableView.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QSpinBox>
#include <QtTest>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 5)
        return 2;
    const QString dataDir = QString::fromLocal8Bit(argv[1]);
    const QString link = QString::fromLocal8Bit(argv[2]);
    const QString bus = QString::fromLocal8Bit(argv[3]);
    const QString password = QString::fromLocal8Bit(argv[4]);
    const QString ip = QStringLiteral("127.0.0.5");

    ModalBoxCloser closer;
    WindowFixture fixture(QStringLiteral("127.0.0.1"), dataDir);
    const QString error = fixture.StartServers(
        QStringLiteral(R"([{"Address": "%1", "Accounts": {"admin": "%2"}}])").arg(ip, password).toUtf8());
    if (!error.isEmpty()) {
        std::printf("ERROR %s\n", error.toUtf8().constData());
        return 1;
    }
    DeviceTableView &table = fixture.Window().Table();
    const int row = table.RowOfIp(ip);
    const DeviceInfo *record = fixture.Window().Registry().find(ip);
    if (row < 0 || !record)
        return 1;
    const auto report = [&](const char *phase) {
        const QByteArray log = fixture.Servers().StandardError();
        int requests = 0;
        for (int action = 2; action <= 6; ++action)
            requests += LoggedRequests(log, ip, action);
        std::printf("%s state=%d requests=%d text=%s\n", phase, record->state, requests,
                    table.StateLabelAt(row)->text().toUtf8().constData());
    };

    // Three poll cycles and more: long enough for a server that is asked and never answers
    // to be shown Offline.
    QTest::qWait(6500);
    report("WAITING");
    if (!QFile::link(bus, link))
        return 1;
    table.SpinBoxAt(row)->setValue(77);
    // Whether it came back in time, the report that follows shows.
    static_cast<void>(QTest::qWaitFor([record] { return record->state == Free; }, 30000));
    report("BACK");
    std::printf("BOXES\n");
    for (const QString &text : closer.Texts())
        std::printf("%s\n", text.toUtf8().constData());
    return 0;
}
