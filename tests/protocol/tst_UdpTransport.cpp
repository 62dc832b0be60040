// The transport on real loopback sockets with a fake server beside it: replies taken in
// while a poll sends, the watchdog's restart rule, and rebinding on an address change.

#include "tests/support/LogRecorder.h"
#include "ServerRecord.h"
#include "core/ActionCode.h"
#include "protocol/EnvelopeCodec.h"
#include "protocol/UdpTransport.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QtTest>

#include <sched.h>
#include <unistd.h>

namespace {
const QString kLoopback = QStringLiteral("127.0.0.1");
const QString kOtherLoopback = QStringLiteral("127.0.0.2");
const QString kRestarted = QStringLiteral("接收不到数据，重启");

// A port no socket holds right now, for the transport's fixed reply port.
quint16 FreePort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress(QHostAddress::LocalHost), 0);
    return probe.localPort();
}
} // namespace

class TestUdpTransport : public QObject
{
    Q_OBJECT

private:
    // The fake server: takes the requests and sends the replies.
    QUdpSocket host;
    quint16 clientPort = 0;
    QList<QByteArray> received;
    std::unique_ptr<UdpTransport> transport;

    void Reply(const QByteArray &payload, const QString &to = kLoopback)
    {
        host.writeDatagram(payload, QHostAddress(to), clientPort);
    }
    int RequestsAtHost()
    {
        int count = 0;
        while (host.hasPendingDatagrams()) {
            host.receiveDatagram();
            ++count;
        }
        return count;
    }
    void SendQueries(int count)
    {
        for (int i = 0; i < count; ++i)
            transport->Send(QueryState, ServerRecord(kLoopback), kLoopback);
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(host.bind(QHostAddress(QHostAddress::LocalHost), 0));
        clientPort = FreePort();
        received.clear();
        transport = std::make_unique<UdpTransport>(host.localPort(), clientPort,
                                                    [this](const QByteArray &payload, const QHostAddress &) {
                                                        received.append(payload);
                                                    });
        transport->Rebind(kLoopback);
    }
    void cleanup()
    {
        transport.reset();
        host.close();
    }

    // Every request names this computer, and a renamed computer is named anew from the next
    // poll on, not only after a restart. The test renames the computer in a namespace of its
    // own (root only), so the machine's own name stays.
    void pollNamesTheComputerAsItIsNow()
    {
        if (unshare(CLONE_NEWUTS) != 0)
            QSKIP("renaming the computer needs a namespace of its own (run as root)");
        const auto nameAtHost = [this]() -> QString {
            transport->Poll([this] { SendQueries(1); });
            if (!QTest::qWaitFor([this] { return host.hasPendingDatagrams(); }))
                return QStringLiteral("(no request)");
            const EnvelopeCodec::Decoded request = EnvelopeCodec().Decode(host.receiveDatagram().data());
            return request.data.value(QStringLiteral("CpuName")).toString();
        };
        const QByteArray renamed = "zarn-renamed-pc";
        QVERIFY(QHostInfo::localHostName().toUtf8() != renamed);
        QCOMPARE(nameAtHost(), QHostInfo::localHostName());
        QCOMPARE(sethostname(renamed.constData(), size_t(renamed.size())), 0);
        QCOMPARE(nameAtHost(), QString::fromUtf8(renamed));
    }

    // Replies that came during a poll are taken off the socket at every 32nd send and
    // handed on only when the poll is over, in the order they came.
    void pollTakesRepliesInEveryThirtySecondSend()
    {
        Reply("first");
        QTRY_VERIFY(transport->RepliesWaitUnread());
        transport->Poll([this] {
            SendQueries(31);
            QVERIFY(transport->RepliesWaitUnread());
            SendQueries(1);
            QVERIFY(!transport->RepliesWaitUnread());
            Reply("second");
            QTRY_VERIFY(transport->RepliesWaitUnread());
            SendQueries(31);
            QVERIFY(transport->RepliesWaitUnread());
            SendQueries(1);
            QVERIFY(!transport->RepliesWaitUnread());
            Reply("third");
            QTRY_VERIFY(transport->RepliesWaitUnread());
            QVERIFY(received.isEmpty());
        });
        QCOMPARE(received, (QList<QByteArray>{"first", "second", "third"}));
        int requests = 0;
        QTRY_COMPARE(requests += RequestsAtHost(), 64);
    }

    // Outside a poll a send never reads: the replies wait for the reader.
    void sendOutsidePollLeavesReplies()
    {
        Reply("reply");
        QTRY_VERIFY(transport->RepliesWaitUnread());
        SendQueries(2 * UdpTransport::kPollSendsBetweenReads);
        QVERIFY(transport->RepliesWaitUnread());
        QVERIFY(received.isEmpty());
        transport->ReadReplies();
        QCOMPARE(received, QList<QByteArray>{"reply"});
    }

    // A reader that reads on every readiness signal gets each reply on the same socket, the
    // ones after the first too, and many that come at once in the order they came.
    void readinessFollowsEveryRead()
    {
        connect(transport.get(), &UdpTransport::RepliesWaiting, transport.get(), &UdpTransport::ReadReplies);
        QList<QByteArray> expected;
        for (const QByteArray &reply : {QByteArray("first"), QByteArray("second"), QByteArray("third")}) {
            Reply(reply);
            expected.append(reply);
            QTRY_COMPARE(received, expected);
        }
        for (int i = 0; i < 3 * DatagramBatch::kCapacity; ++i) {
            expected.append("burst " + QByteArray::number(i));
            Reply(expected.last());
        }
        QTRY_COMPARE(received, expected);
        Reply("after the burst");
        expected.append("after the burst");
        QTRY_COMPARE(received, expected);
    }

    // Handing on a burst stops once its time is up and goes on in later passes, in order;
    // replies still being handed on are no stuck socket to the watchdog.
    void burstIsHandedOnInSlices()
    {
        transport = std::make_unique<UdpTransport>(host.localPort(), clientPort,
                                                    [this](const QByteArray &payload, const QHostAddress &) {
                                                        // A reply whose row redraw takes 3 ms.
                                                        QElapsedTimer busy;
                                                        busy.start();
                                                        while (busy.elapsed() < 3) {
                                                        }
                                                        received.append(payload);
                                                    });
        transport->Rebind(kLoopback);
        QList<QByteArray> expected;
        for (int i = 0; i < 10; ++i) {
            expected.append("burst " + QByteArray::number(i));
            Reply(expected.last());
        }
        QTRY_VERIFY(transport->RepliesWaitUnread());
        QTest::qWait(20); // all ten on the socket
        transport->ReadReplies();
        QVERIFY2(received.size() < 5, QByteArray::number(received.size()).constData());
        connect(transport.get(), &UdpTransport::RepliesWaiting, transport.get(), &UdpTransport::ReadReplies);

        for (int i = 0; i < 3; ++i) {
            expected.append("waiting " + QByteArray::number(i));
            Reply(expected.last());
        }
        QTRY_VERIFY(transport->RepliesWaitUnread());
        transport->WatchdogTick();
        transport->WatchdogTick();
        QTRY_COMPARE(received, expected);
    }

    // While the replies taken in and not yet handed on are many, a poll leaves the next
    // ones on the socket: what a flood brings in stays bounded.
    void pollTakesNoMoreInWhileManyWait()
    {
        const int rounds = int(UdpTransport::kMaxBufferedReplies) / 30 + 1;
        bool lateLeftOnSocket = false;
        transport->Poll([&] {
            for (int i = 0; i < rounds; ++i) {
                for (int j = 0; j < 30; ++j)
                    Reply("early");
                SendQueries(UdpTransport::kPollSendsBetweenReads);
            }
            Reply("late");
            SendQueries(UdpTransport::kPollSendsBetweenReads);
            lateLeftOnSocket = transport->RepliesWaitUnread();
        });
        QVERIFY(lateLeftOnSocket);
        connect(transport.get(), &UdpTransport::RepliesWaiting, transport.get(), &UdpTransport::ReadReplies);
        QTRY_COMPARE(received.size(), rounds * 30 + 1);
        QCOMPARE(received.last(), QByteArray("late"));
    }

    // A socket is replaced only when replies wait on it and nothing was read since the
    // previous tick; the new one, on the same address, receives what comes next.
    void watchdogRestartsOnlyWhenRepliesStayUnread()
    {
        LogRecorder log;
        transport->WatchdogTick();
        transport->WatchdogTick();
        QCOMPARE(log.Count(kRestarted), 0);

        Reply("read in time");
        QTRY_VERIFY(transport->RepliesWaitUnread());
        transport->ReadReplies();
        Reply("just arrived");
        QTRY_VERIFY(transport->RepliesWaitUnread());
        transport->WatchdogTick();
        QCOMPARE(log.Count(kRestarted), 0);
        QVERIFY(transport->RepliesWaitUnread());

        transport->WatchdogTick();
        QCOMPARE(log.Count(kRestarted), 1);
        QVERIFY(!transport->RepliesWaitUnread());

        Reply("after the restart");
        QTRY_VERIFY(transport->RepliesWaitUnread());
        transport->ReadReplies();
        QCOMPARE(received, (QList<QByteArray>{"read in time", "after the restart"}));
    }

    // The readiness signal follows the socket in use; the old address hears nothing more,
    // and the watchdog binds again to the address in use.
    void rebindFollowsTheAddress()
    {
        connect(transport.get(), &UdpTransport::RepliesWaiting, transport.get(), &UdpTransport::ReadReplies);
        transport->Rebind(kOtherLoopback);
        Reply("to the old address", kLoopback);
        Reply("to the new address", kOtherLoopback);
        QTRY_COMPARE(received, QList<QByteArray>{"to the new address"});

        disconnect(transport.get(), &UdpTransport::RepliesWaiting, nullptr, nullptr);
        transport->WatchdogTick();
        Reply("stuck", kOtherLoopback);
        QTRY_VERIFY(transport->RepliesWaitUnread());
        transport->WatchdogTick();
        QVERIFY(!transport->RepliesWaitUnread());
        connect(transport.get(), &UdpTransport::RepliesWaiting, transport.get(), &UdpTransport::ReadReplies);
        Reply("old address after the restart", kLoopback);
        Reply("new address after the restart", kOtherLoopback);
        QTRY_COMPARE(received, (QList<QByteArray>{"to the new address", "new address after the restart"}));
    }
};

QTEST_GUILESS_MAIN(TestUdpTransport)
#include "tst_UdpTransport.moc"
