// The transport on real loopback sockets with a fake server beside it: replies taken in
// while a poll sends, the watchdog's restart rule, and rebinding on an address change.

#include "tests/support/LogRecorder.h"
#include "core/ActionCode.h"
#include "protocol/UdpTransport.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QtTest>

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

DeviceInfo Server()
{
    DeviceInfo info;
    info.ip = kLoopback;
    info.userName = QStringLiteral("admin");
    info.password = QStringLiteral("pw");
    info.time = QStringLiteral("0");
    return info;
}
} // namespace

class TestUdpTransport : public QObject
{
    Q_OBJECT

private:
    // The fake server: takes the requests and sends the replies.
    QUdpSocket host_;
    quint16 clientPort_ = 0;
    QList<QByteArray> received_;
    std::unique_ptr<UdpTransport> transport_;

    void Reply(const QByteArray &payload, const QString &to = kLoopback)
    {
        host_.writeDatagram(payload, QHostAddress(to), clientPort_);
    }
    int RequestsAtHost()
    {
        int count = 0;
        while (host_.hasPendingDatagrams()) {
            host_.receiveDatagram();
            ++count;
        }
        return count;
    }
    void SendQueries(int count)
    {
        for (int i = 0; i < count; ++i)
            transport_->Send(QueryState, Server(), kLoopback);
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(host_.bind(QHostAddress(QHostAddress::LocalHost), 0));
        clientPort_ = FreePort();
        received_.clear();
        transport_ = std::make_unique<UdpTransport>(host_.localPort(), clientPort_,
                                                    [this](const QByteArray &payload, const QHostAddress &) {
                                                        received_.append(payload);
                                                    });
        transport_->Rebind(kLoopback);
    }
    void cleanup()
    {
        transport_.reset();
        host_.close();
    }

    // Replies that came during a poll are taken off the socket at every 32nd send and
    // handed on only when the poll is over, in the order they came.
    void pollTakesRepliesInEveryThirtySecondSend()
    {
        Reply("first");
        QTRY_VERIFY(transport_->RepliesWaitUnread());
        transport_->Poll([this] {
            SendQueries(31);
            QVERIFY(transport_->RepliesWaitUnread());
            SendQueries(1);
            QVERIFY(!transport_->RepliesWaitUnread());
            Reply("second");
            QTRY_VERIFY(transport_->RepliesWaitUnread());
            SendQueries(31);
            QVERIFY(transport_->RepliesWaitUnread());
            SendQueries(1);
            QVERIFY(!transport_->RepliesWaitUnread());
            Reply("third");
            QTRY_VERIFY(transport_->RepliesWaitUnread());
            QVERIFY(received_.isEmpty());
        });
        QCOMPARE(received_, (QList<QByteArray>{"first", "second", "third"}));
        int requests = 0;
        QTRY_COMPARE(requests += RequestsAtHost(), 64);
    }

    // Outside a poll a send never reads: the replies wait for the reader.
    void sendOutsidePollLeavesReplies()
    {
        Reply("reply");
        QTRY_VERIFY(transport_->RepliesWaitUnread());
        SendQueries(2 * UdpTransport::kPollSendsBetweenReads);
        QVERIFY(transport_->RepliesWaitUnread());
        QVERIFY(received_.isEmpty());
        transport_->ReadReplies();
        QCOMPARE(received_, QList<QByteArray>{"reply"});
    }

    // A socket is replaced only when replies wait on it and nothing was read since the
    // previous tick; the new one, on the same address, receives what comes next.
    void watchdogRestartsOnlyWhenRepliesStayUnread()
    {
        LogRecorder log;
        transport_->WatchdogTick();
        transport_->WatchdogTick();
        QCOMPARE(log.Count(kRestarted), 0);

        Reply("read in time");
        QTRY_VERIFY(transport_->RepliesWaitUnread());
        transport_->ReadReplies();
        Reply("just arrived");
        QTRY_VERIFY(transport_->RepliesWaitUnread());
        transport_->WatchdogTick();
        QCOMPARE(log.Count(kRestarted), 0);
        QVERIFY(transport_->RepliesWaitUnread());

        transport_->WatchdogTick();
        QCOMPARE(log.Count(kRestarted), 1);
        QVERIFY(!transport_->RepliesWaitUnread());

        Reply("after the restart");
        QTRY_VERIFY(transport_->RepliesWaitUnread());
        transport_->ReadReplies();
        QCOMPARE(received_, (QList<QByteArray>{"read in time", "after the restart"}));
    }

    // The readiness signal follows the socket in use; the old address hears nothing more,
    // and the watchdog binds again to the address in use.
    void rebindFollowsTheAddress()
    {
        connect(transport_.get(), &UdpTransport::RepliesWaiting, transport_.get(), &UdpTransport::ReadReplies);
        transport_->Rebind(kOtherLoopback);
        Reply("to the old address", kLoopback);
        Reply("to the new address", kOtherLoopback);
        QTRY_COMPARE(received_, QList<QByteArray>{"to the new address"});

        disconnect(transport_.get(), &UdpTransport::RepliesWaiting, nullptr, nullptr);
        transport_->WatchdogTick();
        Reply("stuck", kOtherLoopback);
        QTRY_VERIFY(transport_->RepliesWaitUnread());
        transport_->WatchdogTick();
        QVERIFY(!transport_->RepliesWaitUnread());
        connect(transport_.get(), &UdpTransport::RepliesWaiting, transport_.get(), &UdpTransport::ReadReplies);
        Reply("old address after the restart", kLoopback);
        Reply("new address after the restart", kOtherLoopback);
        QTRY_COMPARE(received_, (QList<QByteArray>{"to the new address", "new address after the restart"}));
    }
};

QTEST_GUILESS_MAIN(TestUdpTransport)
#include "tst_UdpTransport.moc"
