// The receive path: sender matching, the state transitions of every reply,
// what runs under the registry lock and what only after it.

#include "tests/support/LogRecorder.h"
#include "RecordingHost.h"
#include "ServerSocket.h"
#include "core/ActionCode.h"
#include "protocol/ReplyHandler.h"
#include "protocol/RequestSender.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QtTest>

namespace {
const QString kServerIp = QStringLiteral("192.168.1.50");
const QString kOtherIp = QStringLiteral("192.168.1.77");

// What a row puts into the record before its reply arrives. keepAtEnd has a default, so rows that
// do not concern it give three values only.
struct Start
{
    int state;
    bool selfUnlimited;
    bool otherUnlimited;
    bool keepAtEnd = false;
};

// The record after one reply, and the host calls in their exact order. Rows fill it by position,
// so a member added or moved here changes the meaning of each row.
struct Expect
{
    int state;
    bool refreshRow;
    bool awaitingReply;
    bool selfUnlimited;
    bool otherUnlimited;
    bool attached;
    int pollPause;
    QString time;
    QStringList calls;
};

// The last word is the lock state RecordingHost saw during the call. These three texts thus pin
// the rule that table updates and re-requests happen under the registry lock, while a detach
// happens only after it is released.
const QString kUpdate = QStringLiteral("update 192.168.1.50 locked");
const QString kDetach = QStringLiteral("detach 192.168.1.50 unlocked");
const QString kReRequest = QStringLiteral("send 4 192.168.1.50 locked");

// The occupancy members go in only when an address is given, so StateData(0) is an object with
// State alone. RemainTime is text, as the handler reads it, and "-1" stands for no limit.
QJsonObject StateData(const QJsonValue &state, const QString &occupiedIp = QString(),
                      const QString &remainTime = QStringLiteral("300"))
{
    QJsonObject data{{QStringLiteral("State"), state}};
    if (!occupiedIp.isEmpty()) {
        data.insert(QStringLiteral("OccupiedIp"), occupiedIp);
        data.insert(QStringLiteral("OccupiedCpuName"), QStringLiteral("PC-9"));
        data.insert(QStringLiteral("RemainTime"), remainTime);
    }
    return data;
}

QJsonObject Result(const QString &strResult)
{
    return {{QStringLiteral("Result"), strResult}};
}

// Every field of a record, to show that nothing changed.
QString Dump(const DeviceInfo &info)
{
    // One joined string lets a single comparison cover the whole record. A field added to
    // DeviceInfo has to be added here too, or the tests that expect an untouched record will not
    // notice a change to it.
    return QStringList{QString::number(info.refreshRow), QString::number(info.awaitingReply),
                       QString::number(info.saved), QString::number(info.attached),
                       QString::number(info.selfUnlimited), QString::number(info.otherUnlimited),
                       QString::number(info.keepAtEnd), QString::number(info.missedPolls), QString::number(info.pollPause),
                       QString::number(info.state), info.userName, info.password, info.device, info.ip,
                       info.mac, info.csid, info.time, info.remainTime, info.occupiedIp,
                       info.occupiedCpuName}
        .join(QLatin1Char('|'));
}
} // namespace

// Needed for addColumn and QFETCH to carry these types. The macro specialises a Qt template, so it
// has to stand outside the unnamed namespace and after both types.
Q_DECLARE_METATYPE(Start)
Q_DECLARE_METATYPE(Expect)

class TestReplyHandler : public QObject
{
    Q_OBJECT

private:
    DeviceRegistry registry;
    QMutex mutex;
    // Keeps a reference to the mutex, and the handler in turn refers to registry, mutex and host.
    // Declared in this order, they are destroyed in reverse, so nothing outlives what it refers
    // to.
    RecordingHost host{mutex};
    // A new one for each test, as in a new run: no lines of earlier tests held back, and a
    // search running, so search replies are taken.
    std::unique_ptr<ReplyHandler> handler;
    const EnvelopeCodec codec;

    // Gives back a reference into the registry, so a test sees what the handler changes without
    // looking the record up again.
    DeviceInfo &AddServer(const QString &strIp, const Start &start = {Offline, false, false})
    {
        DeviceInfo &info = registry.getOrInsert(strIp);
        info.ip = strIp;
        info.saved = true;
        // This flag and the next two start as true whatever the state, so that a reply which
        // clears one of them shows. A Free record that is attached is therefore normal in these
        // tests.
        info.refreshRow = true;
        info.awaitingReply = true;
        info.attached = true;
        info.state = start.state;
        info.selfUnlimited = start.selfUnlimited;
        info.otherUnlimited = start.otherUnlimited;
        info.keepAtEnd = start.keepAtEnd;
        return info;
    }

    void Receive(int iAction, const QJsonObject &data, const QHostAddress &sender = QHostAddress(kServerIp))
    {
        // Encoded with the build keys and handled before the call returns, so tests can check the
        // record and the calls right after it.
        handler->HandleDatagram(codec.Encode(iAction, data), sender);
    }

private Q_SLOTS:
    void init()
    {
        // erase returns the next position, so the loop has no increment of its own.
        for (auto it = registry.begin(); it != registry.end();)
            it = registry.erase(it);
        host.calls.clear();
        host.sent.clear();
        host.detached.clear();
        // The hooks capture local variables of the test that set them by reference. Left in place,
        // they would reach into a finished function during the next test.
        host.onSend = nullptr;
        host.onDetach = nullptr;
        handler = std::make_unique<ReplyHandler>(registry, mutex, host);
        handler->BeginSearch();
    }

    void transitions_data()
    {
        QTest::addColumn<Start>("start");
        QTest::addColumn<int>("action");
        QTest::addColumn<QJsonObject>("data");
        QTest::addColumn<Expect>("expect");
        // AddServer does not set the time, so this is the value a new record starts with. Rows
        // expecting it say that the reply left the time alone.
        const QString t = QStringLiteral("500");
        // Must equal the host's localIp: comparing OccupiedIp with that address is how the handler
        // tells its own hold from another computer's.
        const QString self = QStringLiteral("192.168.1.20");
        const QString other = QStringLiteral("192.168.1.9");
        const QStringList u{kUpdate};
        // The record starts saved, with refreshRow, awaitingReply and attached set, pollPause 0.
        // Every state reply that says who has the device, and it is not this computer, lets the
        // USB client drop it, whatever the record showed before.

        QTest::newRow("login success from LoginFailed")
            << Start{LoginFailed, false, false} << int(Login) << Result(QStringLiteral("Success"))
            << Expect{Offline, true, false, false, false, true, 0, t, u};
        // A refused login leaves awaitingReply set, unlike a successful one, and neither of them
        // detaches the device.
        QTest::newRow("login refused") << Start{Free, false, false} << int(Login) << Result(QStringLiteral("Fail"))
                                       << Expect{LoginFailed, true, true, false, false, true, 0, t, u};
        // A missing Result is treated like a refusal; only "Success" counts as a login.
        QTest::newRow("login without Result") << Start{Free, false, false} << int(Login) << QJsonObject()
                                              << Expect{LoginFailed, true, true, false, false, true, 0, t, u};

        QTest::newRow("State 0 from Offline") << Start{Offline, false, false} << int(QueryState)
                                              << StateData(0)
                                              << Expect{Free, true, false, false, false, false, 0, t, {kUpdate, kDetach}};
        // refreshRow becomes false when the state stays the same, yet the table is still updated.
        // The detach comes here too, because it depends on attached and not on a change of state.
        QTest::newRow("State 0 again") << Start{Free, false, false} << int(QueryState) << StateData(0)
                                       << Expect{Free, false, false, false, false, false, 0, t, {kUpdate, kDetach}};
        // A device held here without limit is asked for again and stays attached meanwhile.
        QTest::newRow("State 0 after unlimited own: re-request, still attached")
            << Start{OccupiedBySelf, true, false} << int(QueryState) << StateData(0)
            << Expect{Free, true, false, true, false, true, 0, QStringLiteral("-1"), {kReRequest, kUpdate}};
        // selfUnlimited is still set while the record is Free, which marks a hold that is being
        // asked for again. Each further free reply sends the request once more, and the device is
        // not dropped meanwhile.
        QTest::newRow("State 0 again while asked again: asked again, still attached")
            << Start{Free, true, false} << int(QueryState) << StateData(0)
            << Expect{Free, false, false, true, false, true, 0, QStringLiteral("-1"), {kReRequest, kUpdate}};
        // A hold kept past its end is asked for again for its own time, and stays attached.
        QTest::newRow("State 0 at the end of a kept hold: re-request, still attached")
            << Start{OccupiedBySelf, false, false, true} << int(QueryState) << StateData(0)
            << Expect{Free, true, false, false, false, true, 0, t, {kReRequest, kUpdate}};
        // keepAtEnd protects the attachment only while the device is reported free. Once another
        // computer has it, no request goes out and the device is dropped.
        QTest::newRow("kept hold, another computer has it: detached")
            << Start{Free, false, false, true} << int(QueryState) << StateData(1, other)
            << Expect{OccupiedByOther, true, false, false, false, false, 0, t, {kUpdate, kDetach}};
        // The same for a hold without limit. selfUnlimited itself stays set, since a reply about
        // another holder does not write it.
        QTest::newRow("asked again, another computer has it: detached")
            << Start{Free, true, false} << int(QueryState) << StateData(1, other)
            << Expect{OccupiedByOther, true, false, true, false, false, 0, t, {kUpdate, kDetach}};
        // A JSON string is not converted: "1" reads as 0, so the record becomes Free although the
        // reply names this computer's own address.
        QTest::newRow("State as string counts as 0") << Start{Offline, false, false} << int(QueryState)
                                                     << StateData(QStringLiteral("1"), self)
                                                     << Expect{Free, true, false, false, false, false, 0, t, {kUpdate, kDetach}};
        QTest::newRow("State with fraction counts as 0")
            << Start{Busy, false, false} << int(QueryState) << StateData(1.5, self)
            << Expect{Free, true, false, false, false, false, 0, t, {kUpdate, kDetach}};
        // The member is there but null, which reads as 0 and means Free. A reply with no State
        // member at all is a different case and leaves the state as it was.
        QTest::newRow("State null counts as 0") << Start{Busy, false, false} << int(QueryState)
                                                << StateData(QJsonValue::Null)
                                                << Expect{Free, true, false, false, false, false, 0, t, {kUpdate, kDetach}};

        QTest::newRow("State 1 own address") << Start{Free, false, false} << int(QueryState)
                                             << StateData(1, self)
                                             << Expect{OccupiedBySelf, true, false, false, false, true, 0, t, u};
        QTest::newRow("State 1 own address again") << Start{OccupiedBySelf, false, false} << int(QueryState)
                                                   << StateData(1, self)
                                                   << Expect{OccupiedBySelf, false, false, false, false, true, 0, t, u};
        // The state is unchanged and the row needs no refresh, but a device still attached here is
        // dropped all the same.
        QTest::newRow("State 1 other address again")
            << Start{OccupiedByOther, false, false} << int(QueryState) << StateData(1, other)
            << Expect{OccupiedByOther, false, false, false, false, false, 0, t, {kUpdate, kDetach}};
        QTest::newRow("State 1 taken over by other") << Start{OccupiedBySelf, false, false} << int(QueryState)
                                                     << StateData(1, other)
                                                     << Expect{OccupiedByOther, true, false, false, false, false, 0, t, {kUpdate, kDetach}};
        QTest::newRow("State 1 other, now own") << Start{OccupiedByOther, false, false} << int(QueryState)
                                                << StateData(1, self)
                                                << Expect{OccupiedBySelf, true, false, false, false, true, 0, t, u};
        // Only the flag of the side that holds the device is written: "-1" with the own address
        // sets selfUnlimited and leaves otherUnlimited as it was.
        QTest::newRow("own without limit, other flag kept")
            << Start{OccupiedBySelf, false, true} << int(QueryState) << StateData(1, self, QStringLiteral("-1"))
            << Expect{OccupiedBySelf, false, false, true, true, true, 0, t, u};
        // Any number other than -1 ends the unlimited hold: with 120 the flag is cleared, and a
        // later free reply would no longer ask again on its account.
        QTest::newRow("own with limit again") << Start{OccupiedBySelf, true, false} << int(QueryState)
                                              << StateData(1, self, QStringLiteral("120"))
                                              << Expect{OccupiedBySelf, false, false, false, false, true, 0, t, u};
        QTest::newRow("other without limit, self flag kept")
            << Start{OccupiedByOther, true, false} << int(QueryState) << StateData(1, other, QStringLiteral("-1"))
            << Expect{OccupiedByOther, false, false, true, true, false, 0, t, {kUpdate, kDetach}};
        // Text that is no number reads as 0. That is not -1, so the unlimited flag is cleared.
        QTest::newRow("RemainTime not a number counts as 0")
            << Start{OccupiedBySelf, true, false} << int(QueryState) << StateData(1, self, QStringLiteral("forever"))
            << Expect{OccupiedBySelf, false, false, false, false, true, 0, t, u};
        // State 1 is looked at before Result, so a reply with both is an occupancy and not a
        // failed login.
        QJsonObject occupiedAndFail = StateData(1, self);
        occupiedAndFail.insert(QStringLiteral("Result"), QStringLiteral("Fail"));
        QTest::newRow("State 1 with Result Fail is State 1")
            << Start{Offline, false, false} << int(QueryState) << occupiedAndFail
            << Expect{OccupiedBySelf, true, false, false, false, true, 0, t, u};

        QTest::newRow("State 2") << Start{Free, false, false} << int(QueryState) << StateData(2)
                                 << Expect{Busy, true, false, false, false, false, 0, t, {kUpdate, kDetach}};
        QTest::newRow("State 2 again") << Start{Busy, false, false} << int(QueryState) << StateData(2)
                                       << Expect{Busy, false, false, false, false, false, 0, t, {kUpdate, kDetach}};
        QTest::newRow("Result Fail") << Start{Free, false, false} << int(QueryState) << Result(QStringLiteral("Fail"))
                                     << Expect{LoginFailed, true, false, false, false, false, 0, t, {kUpdate, kDetach}};
        QTest::newRow("Result Fail again") << Start{LoginFailed, false, false} << int(QueryState)
                                           << Result(QStringLiteral("Fail"))
                                           << Expect{LoginFailed, false, false, false, false, false, 0, t, {kUpdate, kDetach}};
        // An unknown state number decides nothing, so here, unlike in the State 1 case, Result is
        // what counts.
        QJsonObject state3Fail = StateData(3);
        state3Fail.insert(QStringLiteral("Result"), QStringLiteral("Fail"));
        QTest::newRow("State 3 with Result Fail") << Start{Free, false, false} << int(QueryState) << state3Fail
                                                  << Expect{LoginFailed, true, false, false, false, false, 0, t, {kUpdate, kDetach}};
        // refreshRow is true because AddServer set it and the reply did not touch it. The state,
        // the flags and the attachment stay as they were.
        QTest::newRow("State 3: only awaitingReply and redraw")
            << Start{OccupiedByOther, false, true} << int(QueryState) << StateData(3)
            << Expect{OccupiedByOther, true, false, false, true, true, 0, t, u};
        // No State and no Result: the reply only ends the wait. It does not say who has the
        // device, so nothing is detached.
        QTest::newRow("empty state Data") << Start{Free, false, false} << int(QueryState) << QJsonObject()
                                          << Expect{Free, true, false, false, false, true, 0, t, u};

        // awaitingReply stays set and the table is not updated. The answer to a request changes no
        // state; that is left to the next state reply.
        QTest::newRow("request reply changes nothing") << Start{Free, false, false} << int(Request)
                                                       << Result(QStringLiteral("Success"))
                                                       << Expect{Free, true, true, false, false, true, 0, t, {}};
        QTest::newRow("refused request changes nothing") << Start{Free, false, false} << int(Request)
                                                         << Result(QStringLiteral("Fail"))
                                                         << Expect{Free, true, true, false, false, true, 0, t, {}};
        QTest::newRow("asked again and granted: still attached") << Start{Free, true, false} << int(Request)
                                                                 << Result(QStringLiteral("Success"))
                                                                 << Expect{Free, true, true, true, false, true, 0, t, {}};
        // Differs from the plain refused request in selfUnlimited alone. On a Free record that
        // flag means the device was kept attached in the hope of getting it back, so the refusal
        // has to drop it.
        QTest::newRow("asked again and refused: detached")
            << Start{Free, true, false} << int(Request) << Result(QStringLiteral("Fail"))
            << Expect{Free, true, true, true, false, false, 0, t, {kUpdate, kDetach}};

        // pollPause goes from 0 to 2 when a device is given up, and awaitingReply is left alone,
        // since this is no answer to a state query.
        QTest::newRow("release success: detached after unlock")
            << Start{OccupiedBySelf, true, false} << int(Disconnect) << Result(QStringLiteral("Success"))
            << Expect{Offline, true, true, false, false, false, 2, t, {kUpdate, kDetach}};
        // The hold and the attachment stay, but selfUnlimited is cleared even though the release
        // was refused. Otherwise the next free reply would ask for the device again.
        QTest::newRow("release refused") << Start{OccupiedBySelf, true, false} << int(Disconnect)
                                         << Result(QStringLiteral("Denied"))
                                         << Expect{OccupiedBySelf, true, true, false, false, true, 0, t, u};

        // After a successful force, selfUnlimited is cleared and otherUnlimited is kept.
        QTest::newRow("force success: detached after unlock")
            << Start{OccupiedByOther, true, true} << int(ForceDisconnect) << Result(QStringLiteral("Success"))
            << Expect{Offline, true, true, false, true, false, 2, t, {kUpdate, kDetach}};
        const QJsonObject lost{{QStringLiteral("Result"), QStringLiteral("Fail")},
                               {QStringLiteral("CpuName"), QStringLiteral("PC-7")},
                               {QStringLiteral("Ip"), QStringLiteral("192.168.1.9")}};
        // The lost record carries the address and name of the computer that took the device. Both
        // unlimited flags are cleared, and the device is detached before the notice is shown.
        QTest::newRow("force notification: detach, then notice, after unlock")
            << Start{OccupiedBySelf, true, true} << int(ForceDisconnect) << lost
            << Expect{Offline, true, true, false, false, false, 2, t,
                      {kUpdate, kDetach, QStringLiteral("notify 192.168.1.50 PC-7:192.168.1.9 unlocked")}};
        // Without the address of another computer a failed result is no notification but a
        // refusal, and the record stays as it was.
        QTest::newRow("force refused without Ip") << Start{OccupiedByOther, false, true} << int(ForceDisconnect)
                                                  << Result(QStringLiteral("Fail"))
                                                  << Expect{OccupiedByOther, true, true, false, true, true, 0, t, {}};

        // An action the handler does not know leaves each field and the host untouched, even with
        // a Result that would mean something elsewhere.
        QTest::newRow("action 7") << Start{Free, true, true} << 7 << Result(QStringLiteral("Success"))
                                  << Expect{Free, true, true, true, true, true, 0, t, {}};
    }
    void transitions()
    {
        QFETCH(Start, start);
        QFETCH(int, action);
        QFETCH(QJsonObject, data);
        QFETCH(Expect, expect);
        const DeviceInfo &info = AddServer(kServerIp, start);

        Receive(action, data);

        QCOMPARE(info.state, expect.state);
        QCOMPARE(info.refreshRow, expect.refreshRow);
        QCOMPARE(info.awaitingReply, expect.awaitingReply);
        QCOMPARE(info.selfUnlimited, expect.selfUnlimited);
        QCOMPARE(info.otherUnlimited, expect.otherUnlimited);
        QCOMPARE(info.attached, expect.attached);
        QCOMPARE(info.pollPause, expect.pollPause);
        QCOMPARE(info.time, expect.time);
        QCOMPARE(host.calls, expect.calls);
        // QMutex is not recursive by default, so this succeeds only if the handler let go of the
        // lock on the path the row took.
        QVERIFY(mutex.tryLock());
        mutex.unlock();
    }

    void keptHoldAskedAgain_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<bool>("attached");
        QTest::newRow("refused: detached") << QStringList{QStringLiteral("Fail")} << false;
        QTest::newRow("granted: still attached") << QStringList{QStringLiteral("Success")} << true;
        // Another request (a click, the print queue's) refused while the granted one shows
        // with the next state reply.
        QTest::newRow("granted, another request refused: still attached")
            << QStringList{QStringLiteral("Success"), QStringLiteral("Fail")} << true;
    }
    // The end of a hold kept past it: the server reports the device free, it is asked for
    // again, and only the refusal of that request lets the USB client drop it.
    void keptHoldAskedAgain()
    {
        QFETCH(QStringList, answers);
        QFETCH(bool, attached);
        const DeviceInfo &info = AddServer(kServerIp, Start{OccupiedBySelf, false, false, true});
        Receive(QueryState, StateData(0));
        // The free reply alone must not detach: it sends the request and updates the table, and
        // the device stays attached until an answer comes.
        QCOMPARE(host.calls, (QStringList{kReRequest, kUpdate}));
        for (const QString &answer : answers)
            Receive(Request, Result(answer));
        // In the last row the first answer settles the matter: after "Success" a later "Fail"
        // belongs to some other request and must not drop the device.
        QCOMPARE(info.attached, attached);
        QCOMPARE(host.calls.contains(kDetach), !attached);
        // Only a hold without limit switches the time to "-1". A kept hold is asked for again with
        // the time it had.
        QCOMPARE(info.time, QString::number(500));
    }

    void occupancyIsStored()
    {
        const DeviceInfo &info = AddServer(kServerIp);
        // The other computer's address, its name and the remaining time are copied as the server
        // sent them, the time still as text.
        Receive(QueryState, StateData(1, QStringLiteral("192.168.1.9"), QStringLiteral("42")));
        QCOMPARE(info.occupiedIp, QStringLiteral("192.168.1.9"));
        QCOMPARE(info.occupiedCpuName, QStringLiteral("PC-9"));
        QCOMPARE(info.remainTime, QStringLiteral("42"));
    }

    void detachGetsTheReleasedRecord()
    {
        AddServer(kServerIp, {OccupiedBySelf, false, false});
        Receive(Disconnect, Result(QStringLiteral("Success")));
        QCOMPARE(host.detached.size(), std::size_t(1));
        QCOMPARE(host.detached.front().ip, kServerIp);
        // The host gets the record as it stands after the release, already Offline, and not as it
        // was before the reply.
        QCOMPARE(host.detached.front().state, qint32(Offline));
    }

    // The server ended this computer's occupancy on its own (its time ran out before
    // our release arrived): the device must not stay attached in the USB client.
    void occupancyEndedByServerDetaches_data()
    {
        QTest::addColumn<int>("reported");
        QTest::addColumn<bool>("attached");
        QTest::addColumn<int>("detaches");
        QTest::newRow("free, attached") << 0 << true << 1;
        QTest::newRow("busy, attached") << 2 << true << 1;
        // Nothing is attached, so the USB client must not be asked to drop the device.
        QTest::newRow("free, not attached") << 0 << false << 0;
    }

    void occupancyEndedByServerDetaches()
    {
        QFETCH(int, reported);
        QFETCH(bool, attached);
        QFETCH(int, detaches);
        DeviceInfo &info = AddServer(kServerIp, {OccupiedBySelf, false, false});
        // Overrides the true that AddServer puts there, before the reply is handled.
        info.attached = attached;
        Receive(QueryState, StateData(reported));
        QCOMPARE(int(host.detached.size()), detaches);
        QVERIFY(!info.attached);
        // The detach is the last call, so the table update under the lock came before it.
        if (detaches)
            QVERIFY(host.calls.last().startsWith(QStringLiteral("detach %1 unlocked").arg(kServerIp)));
    }

    void stillOccupiedBySelfKeepsAttachment()
    {
        DeviceInfo &info = AddServer(kServerIp, {OccupiedBySelf, false, false});
        // Uses the host's own address, so the reply names this computer as the holder. It is the
        // counterpart of the test above: a hold that goes on leaves the attachment alone.
        Receive(QueryState, StateData(1, host.localIp, QStringLiteral("30")));
        QVERIFY(host.detached.empty());
        QVERIFY(info.attached);
    }

    // The real sender behind the host: the automatic re-request reaches the
    // server once, with "UserTime" "-1".
    void reRequestGoesOutWithoutLimit()
    {
        ServerSocket server;
        QVERIFY(server.IsBound());
        QUdpSocket socket;
        RequestSender sender(&socket, server.Port());
        host.onSend = [&](const DeviceInfo &info) {
            DeviceInfo toLoopback = info;
            toLoopback.ip = QStringLiteral("127.0.0.1");
            sender.SendUdp(Request, toLoopback, host.localIp);
        };
        DeviceInfo &info = AddServer(kServerIp, {OccupiedBySelf, true, false});
        // Starts with a limit, so the "-1" found in the request and in the record below can only
        // come from the re-request.
        info.time = QStringLiteral("500");
        Receive(QueryState, StateData(0));
        // A marker sent after the re-request. If the server's second datagram is this query, the
        // request went out once only, and the test need not wait for a timeout to know it.
        sender.SendUdp(QueryState, [] { DeviceInfo marker; marker.ip = QStringLiteral("127.0.0.1"); return marker; }(),
                       host.localIp);

        const EnvelopeCodec::Decoded request = server.Next();
        QCOMPARE(request.action, int(Request));
        QCOMPARE(request.data.value(QStringLiteral("UserTime")).toString(), QStringLiteral("-1"));
        QCOMPARE(server.Next().action, int(QueryState));
        QCOMPARE(info.time, QStringLiteral("-1"));
    }

    // DisConnectVhui may open a modal box whose event loop runs a timer tick
    // that takes the registry lock: the lock must be free by then.
    void releaseWithModalBoxDuringDetach()
    {
        AddServer(kServerIp, {OccupiedBySelf, false, false});
        bool tickTookLock = false;
        host.onDetach = [&] {
            QEventLoop modalLoop;
            QTimer::singleShot(0, &modalLoop, [&] {
                // Runs on the same thread as the handler. With the lock still held there, this
                // attempt would fail after one second, because a plain QMutex cannot be taken
                // twice.
                tickTookLock = mutex.tryLock(1000);
                if (tickTookLock)
                    mutex.unlock();
                modalLoop.quit();
            });
            // Ends the loop after five seconds should the tick not come, so that a failure does
            // not hang the test.
            QTimer::singleShot(5000, &modalLoop, &QEventLoop::quit);
            modalLoop.exec();
        };
        Receive(Disconnect, Result(QStringLiteral("Success")));
        QVERIFY(tickTookLock);
        QCOMPARE(host.calls, (QStringList{kUpdate, kDetach}));
    }

    // The modal loop of a detach may deliver the next datagram: it is handled
    // in full, and the outer handling is not disturbed.
    void datagramDuringDetachIsHandled()
    {
        AddServer(kServerIp, {OccupiedBySelf, false, false});
        const DeviceInfo &second = AddServer(kOtherIp, {OccupiedBySelf, false, false});
        // Lets only the first detach deliver a datagram. The inner handling detaches the second
        // server and calls the hook again, which would otherwise nest without end.
        int depth = 0;
        host.onDetach = [&] {
            if (depth++ == 0)
                Receive(ForceDisconnect,
                        {{QStringLiteral("Result"), QStringLiteral("Fail")},
                         {QStringLiteral("CpuName"), QStringLiteral("PC-7")},
                         {QStringLiteral("Ip"), QStringLiteral("192.168.1.9")}},
                        QHostAddress(kOtherIp));
        };
        Receive(Disconnect, Result(QStringLiteral("Success")));
        // The inner datagram's update, detach and notice all lie after the first detach, since
        // they ran inside it. The outer handling then adds nothing and repeats nothing.
        QCOMPARE(host.calls, (QStringList{kUpdate, kDetach, QStringLiteral("update 192.168.1.77 locked"),
                                           QStringLiteral("detach 192.168.1.77 unlocked"),
                                           QStringLiteral("notify 192.168.1.77 PC-7:192.168.1.9 unlocked")}));
        QCOMPARE(second.state, qint32(Offline));
        // Later effects still run once each.
        host.calls.clear();
        // The second record is already Offline and detached by the notification, yet a release
        // reply calls for a detach again: that path does not depend on the attached flag.
        Receive(Disconnect, Result(QStringLiteral("Success")), QHostAddress(kOtherIp));
        QCOMPARE(host.calls, (QStringList{QStringLiteral("update 192.168.1.77 locked"), QStringLiteral("detach 192.168.1.77 unlocked")}));
    }

    void searchReplyEntersFoundRecord()
    {
        LogRecorder recorder;
        Receive(Search,
                {{QStringLiteral("HostName"), QStringLiteral("PS-77")},
                 {QStringLiteral("Mac"), QStringLiteral("00:11:22:33:44:55")},
                 {QStringLiteral("Csid"), QStringLiteral("C-1")}},
                QHostAddress(kOtherIp));
        const DeviceInfo *pInfo = registry.find(kOtherIp);
        QVERIFY(pInfo);
        QCOMPARE(pInfo->device, QStringLiteral("PS-77"));
        QCOMPARE(pInfo->ip, kOtherIp);
        QCOMPARE(pInfo->mac, QStringLiteral("00:11:22:33:44:55"));
        QCOMPARE(pInfo->csid, QStringLiteral("C-1"));
        // Takes over just the four fields a search reply fills. Comparing the dumps then shows
        // that the remaining ones still have their defaults.
        DeviceInfo expected;
        expected.device = pInfo->device;
        expected.ip = pInfo->ip;
        expected.mac = pInfo->mac;
        expected.csid = pInfo->csid;
        QCOMPARE(Dump(*pInfo), Dump(expected)); // otherwise a default record: not saved, Offline
        QVERIFY(host.calls.isEmpty());
        QVERIFY(recorder.Messages().contains(QStringLiteral("I:Search new Device 192.168.1.77")));
    }

    // Anyone may send search replies: they count only during a search, up to the limit.
    void searchRepliesOnlyDuringASearchUpToTheLimit()
    {
        // init() has started a search, so it must be ended first to show that a reply outside one
        // is ignored.
        handler->EndSearch();
        Receive(Search, {{QStringLiteral("HostName"), QStringLiteral("PS-77")}}, QHostAddress(kOtherIp));
        QVERIFY(!registry.find(kOtherIp));

        handler->BeginSearch();
        const quint32 first = QHostAddress(QStringLiteral("10.1.0.1")).toIPv4Address();
        // The bound is inclusive, so one reply more than the limit is sent, each from its own
        // address counting up from 10.1.0.1. The last address, first + kMaxFoundServers, is the
        // one that must be missing.
        for (quint32 i = 0; i <= ReplyHandler::kMaxFoundServers; ++i)
            Receive(Search, {{QStringLiteral("HostName"), QStringLiteral("PS")}}, QHostAddress(first + i));
        QCOMPARE(registry.size(), std::size_t(ReplyHandler::kMaxFoundServers));
        QVERIFY(!registry.find(QHostAddress(first + ReplyHandler::kMaxFoundServers).toString()));
        // The next search may find as many again (the Add action forgets the found ones first).
        handler->BeginSearch();
        // The registry is still full of the earlier finds, yet this server is entered. The limit
        // counts new servers within one search, not the size of the registry.
        Receive(Search, {{QStringLiteral("HostName"), QStringLiteral("PS-77")}}, QHostAddress(kOtherIp));
        QVERIFY(registry.find(kOtherIp));
    }

    void noticeOnlyForADeviceHeldHere_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("attached");
        QTest::addColumn<bool>("notified");
        QTest::newRow("added, held") << true << int(OccupiedBySelf) << false << true;
        // Being attached is enough to count as held, even when the state does not say so.
        QTest::newRow("added, attached while Offline") << true << int(Offline) << true << true;
        QTest::newRow("added, free") << true << int(Free) << false << false;
        QTest::newRow("added, held by another") << true << int(OccupiedByOther) << false << false;
        // The state alone would count as held here. The record was not added by the user, though,
        // so the notice is ignored.
        QTest::newRow("found by a search, shown held") << false << int(OccupiedBySelf) << false << false;
    }
    void noticeOnlyForADeviceHeldHere()
    {
        QFETCH(bool, saved);
        QFETCH(int, state);
        QFETCH(bool, attached);
        QFETCH(bool, notified);
        DeviceInfo &info = AddServer(kServerIp, {state, false, false});
        info.saved = saved;
        info.attached = attached;
        const QString before = Dump(info);
        Receive(ForceDisconnect,
                {{QStringLiteral("Result"), QStringLiteral("Disconnected")},
                 {QStringLiteral("CpuName"), QStringLiteral("PC-7")},
                 {QStringLiteral("Ip"), QStringLiteral("192.168.1.9")}});
        QCOMPARE(host.calls.contains(QStringLiteral("notify 192.168.1.50 PC-7:192.168.1.9 unlocked")), notified);
        // An accepted notice puts the record Offline; an ignored one must leave each field as it
        // was, which the dump below checks.
        QCOMPARE(info.state, notified ? int(Offline) : state);
        if (!notified)
            QCOMPARE(Dump(info), before);
    }

    // The box may come just after the state reply that showed the new holder.
    void noticeJustAfterTheDeviceWasHeld()
    {
        DeviceInfo &info = AddServer(kServerIp, {OccupiedBySelf, false, false});
        Receive(QueryState, StateData(1, QStringLiteral("192.168.1.9")));
        QCOMPARE(info.state, int(OccupiedByOther));
        // State and attachment now equal those of the row "added, held by another", where a notice
        // is ignored. It is still accepted below, so the handler must also know that the device
        // was held here a moment ago.
        QVERIFY(!info.attached);
        Receive(ForceDisconnect,
                {{QStringLiteral("Result"), QStringLiteral("Disconnected")},
                 {QStringLiteral("CpuName"), QStringLiteral("PC-7")},
                 {QStringLiteral("Ip"), QStringLiteral("192.168.1.9")}});
        QVERIFY(host.calls.contains(QStringLiteral("notify 192.168.1.50 PC-7:192.168.1.9 unlocked")));
    }

    void secondSearchReplyLeavesRecordUntouched()
    {
        DeviceInfo &info = AddServer(kServerIp, {OccupiedBySelf, false, false});
        info.device = QStringLiteral("Mine");
        info.mac = QStringLiteral("aa");
        // Taken after name and mac are set, so an overwrite by the reply would show in the
        // comparison. A search enters unknown servers only and does not refresh a known one.
        const QString before = Dump(info);
        Receive(Search,
                {{QStringLiteral("HostName"), QStringLiteral("Other")},
                 {QStringLiteral("Mac"), QStringLiteral("bb")},
                 {QStringLiteral("Csid"), QStringLiteral("C-2")}});
        QCOMPARE(Dump(info), before);
        QCOMPARE(registry.size(), std::size_t(1));
    }

    void ipv4MappedSenderMatches()
    {
        const DeviceInfo &info = AddServer(kServerIp, {LoginFailed, false, false});
        // A socket that serves both IPv4 and IPv6 reports IPv4 senders in this form. The registry
        // key is the plain dotted address, so the handler has to convert the sender before it
        // looks up the record.
        Receive(Login, Result(QStringLiteral("Success")), QHostAddress(QStringLiteral("::ffff:192.168.1.50")));
        QCOMPARE(info.state, qint32(Offline));
        QCOMPARE(host.calls, QStringList{kUpdate});
    }

    // Every value of every octet: a server's reply finds its record, whose key is the
    // address as the user typed it (decimal, no leading zeros).
    void senderMatchedAtEveryOctetValue_data()
    {
        QTest::addColumn<quint32>("address");
        QTest::addColumn<QString>("typed");
        const int base[4] = {10, 20, 30, 40};
        // One octet runs through 0 to 255 while the other three keep their base value, which gives
        // 4 × 256 = 1024 rows.
        for (int position = 0; position < 4; ++position) {
            for (int value = 0; value <= 255; ++value) {
                QStringList parts;
                quint32 address = 0;
                for (int i = 0; i < 4; ++i) {
                    const int octet = i == position ? value : base[i];
                    parts << QString::number(octet);
                    // Builds the address from the left, eight bits at a time: 10, then 10 × 256 +
                    // 20 = 2580, then 660510, then 169090600 for 10.20.30.40. The shift binds
                    // tighter than the |.
                    address = address << 8 | quint32(octet);
                }
                const QString typed = parts.join(QLatin1Char('.'));
                QTest::newRow(qPrintable(typed)) << address << typed;
            }
        }
    }
    void senderMatchedAtEveryOctetValue()
    {
        QFETCH(quint32, address);
        QFETCH(QString, typed);
        // Starts as LoginFailed, so the change to Offline proves that the reply found this record.
        const DeviceInfo &info = AddServer(typed, {LoginFailed, false, false});
        Receive(Login, Result(QStringLiteral("Success")), QHostAddress(address));
        QCOMPARE(info.state, qint32(Offline));
    }

    void unmatchedSender_data()
    {
        QTest::addColumn<QString>("sender"); // empty: the null address
        QTest::addColumn<int>("action");
        QTest::newRow("unknown IPv4, login") << kOtherIp << int(Login);
        QTest::newRow("unknown IPv4, release") << kOtherIp << int(Disconnect);
        QTest::newRow("IPv6, login") << QStringLiteral("fe80::1") << int(Login);
        // A search is running, so it is the address that stops the reply: a sender without an IPv4
        // address gets no record.
        QTest::newRow("IPv6, search") << QStringLiteral("fe80::1") << int(Search);
        QTest::newRow("null address, search") << QString() << int(Search);
    }
    void unmatchedSender()
    {
        QFETCH(QString, sender);
        QFETCH(int, action);
        const DeviceInfo &info = AddServer(kServerIp);
        const QString before = Dump(info);
        LogRecorder recorder;
        Receive(
            action,
            {{QStringLiteral("Result"), QStringLiteral("Success")}, {QStringLiteral("HostName"), QStringLiteral("X")}},
            QHostAddress(sender));
        QCOMPARE(Dump(info), before);
        // The known server's record is unchanged and no second one was made for the sender.
        QCOMPARE(registry.size(), std::size_t(1));
        QVERIFY(host.calls.isEmpty());
        // An unknown sender is normal for a search reply, so only the other actions are expected
        // to log that the device does not exist.
        if (action != Search)
            QVERIFY(recorder.Messages().contains(QStringLiteral("D:设备不存在")));
    }

    void undecodablePayload_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::newRow("not Base64") << QByteArray("hello, server?");
        // Scrambled with the right keys, so it unscrambles to the original text and fails only in
        // the JSON parser. The next row fails because of its keys.
        QTest::newRow("valid Base64, not JSON") << codec.ScrambleBytes("State: 1").toBase64();
        QTest::newRow("other keys") << EnvelopeCodec("QWERTY", "zxcvbnm,").Encode(Login, Result(QStringLiteral("Fail")));
    }
    void undecodablePayload()
    {
        QFETCH(QByteArray, payload);
        const DeviceInfo &info = AddServer(kServerIp, {Free, false, false});
        const QString before = Dump(info);
        LogRecorder recorder;
        handler->HandleDatagram(payload, QHostAddress(kServerIp));
        QCOMPARE(Dump(info), before);
        QVERIFY(host.calls.isEmpty());
        const QStringList infos = recorder.Messages().filter(QRegularExpression(QStringLiteral("^I:")));
        // Exactly one info line for each bad payload; the details go to the debug line checked
        // below.
        QCOMPARE(infos.size(), 1);
        QVERIFY(infos.first().startsWith(QStringLiteral("I:Error :parsing json file-data:")));
        QVERIFY(recorder.Messages().contains(QStringLiteral("D:解析json文件错误！")));
        // The payload is rejected before the registry lock is even waited for.
        QVERIFY(!recorder.AnyLineContains(QStringLiteral("rd lock mutex")));
    }

    void actionAsStringIsErrorCodeZero()
    {
        const DeviceInfo &info = AddServer(kServerIp, {LoginFailed, false, false});
        const QString before = Dump(info);
        LogRecorder recorder;
        // Written by hand, because Encode takes an int and can only write the action as a number.
        const QByteArray json = R"({"Action":"2","Data":{"Result":"Success"}})";
        handler->HandleDatagram(codec.ScrambleBytes(json).toBase64(), QHostAddress(kServerIp));
        QCOMPARE(Dump(info), before);
        const QStringList messages = recorder.Messages();
        const int size = messages.indexOf(QStringLiteral("D:object size: 2"));
        const int before1 = messages.indexOf(QRegularExpression(QStringLiteral("^D:rd lock mutex-{50}$")));
        const int after1 = messages.indexOf(QRegularExpression(QStringLiteral("^D:in lock mutex-{50}$")));
        const int error = messages.indexOf(QStringLiteral("I:Error Code:0"));
        // indexOf gives -1 for a missing line. As the first index must be at least 0 and each
        // later one larger, the chain proves both that all four lines exist and that they come in
        // this order.
        QVERIFY2(size >= 0 && size < before1 && before1 < after1 && after1 < error,
                 qPrintable(messages.join(QLatin1Char('\n'))));
    }

    void refusedReleaseIsLogged()
    {
        AddServer(kServerIp, {OccupiedBySelf, false, false});
        LogRecorder recorder;
        Receive(Disconnect, Result(QStringLiteral("Denied")));
        const QStringList messages = recorder.Messages();
        // The line number is matched as any digits, so edits that move the handler's code do not
        // break the test.
        QVERIFY(!messages.filter(QRegularExpression(QStringLiteral("^D:Func: SlotMessageReceive ,Line: \\d+$"))).isEmpty());
        QVERIFY(messages.contains(QStringLiteral("D:contains: true ,Result: Denied")));
        QVERIFY(messages.contains(QStringLiteral("I:Disconnect device 192.168.1.50 failed")));
    }

    void eventLines_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QJsonObject>("data");
        QTest::addColumn<QStringList>("infoLines");
        QTest::newRow("login success") << int(Login) << Result(QStringLiteral("Success"))
                                       << QStringList{QStringLiteral("I:Device 192.168.1.50 login success")};
        QTest::newRow("login failed") << int(Login) << Result(QStringLiteral("Fail"))
                                      << QStringList{QStringLiteral("I:Device 192.168.1.50 login failed")};
        // The record starts as held here, so this reply changes the state and detaches the device,
        // and still no info line is written.
        QTest::newRow("state: none") << int(QueryState) << StateData(0) << QStringList();
        QTest::newRow("release") << int(Disconnect) << Result(QStringLiteral("Success"))
                                 << QStringList{QStringLiteral("I:Disconnect device 192.168.1.50 succeed")};
        QTest::newRow("force success") << int(ForceDisconnect) << Result(QStringLiteral("Success"))
                                       << QStringList{QStringLiteral("I:Force disconnect other device 192.168.1.50 succeed")};
        // One notice writes the same line twice, and both are expected. It also shows that a
        // notice needs no Result member.
        QTest::newRow("force notification") << int(ForceDisconnect)
                                            << QJsonObject{{QStringLiteral("CpuName"), QStringLiteral("PC-7")},
                                                           {QStringLiteral("Ip"), QStringLiteral("192.168.1.9")}}
                                            << QStringList{QStringLiteral("I:device 192.168.1.50 is disconnected"),
                                                           QStringLiteral("I:device 192.168.1.50 is disconnected")};
    }
    void eventLines()
    {
        QFETCH(int, action);
        QFETCH(QJsonObject, data);
        QFETCH(QStringList, infoLines);
        AddServer(kServerIp, {OccupiedBySelf, false, false});
        LogRecorder recorder;
        Receive(action, data);
        // The whole list is compared, so an additional info line fails the test as well as a
        // missing one.
        QCOMPARE(recorder.Messages().filter(QRegularExpression(QStringLiteral("^I:"))), infoLines);
    }

    void floodOfRepliesWritesALineASecondPerServer_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QJsonObject>("data");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("linesEach"); // the lines one let-through reply writes
        const QJsonObject notice{{QStringLiteral("CpuName"), QStringLiteral("PC-7")},
                                 {QStringLiteral("Ip"), QStringLiteral("192.168.1.9")}};
        QTest::newRow("login success") << int(Login) << Result(QStringLiteral("Success")) << "login success" << 1;
        QTest::newRow("login failed") << int(Login) << Result(QStringLiteral("Fail")) << "login failed" << 1;
        QTest::newRow("release") << int(Disconnect) << Result(QStringLiteral("Success")) << "succeed" << 1;
        QTest::newRow("release refused") << int(Disconnect) << Result(QStringLiteral("Denied")) << "failed" << 1;
        QTest::newRow("force success") << int(ForceDisconnect) << Result(QStringLiteral("Success")) << "succeed" << 1;
        QTest::newRow("force notice") << int(ForceDisconnect) << notice << "is disconnected" << 2;
    }
    // A server (or anyone with its address) repeating a reply thins out to a line a second
    // that counts what it held back; another server's line of the same kind still comes.
    void floodOfRepliesWritesALineASecondPerServer()
    {
        QFETCH(int, action);
        QFETCH(QJsonObject, data);
        QFETCH(QString, line);
        QFETCH(int, linesEach);
        AddServer(kServerIp, {OccupiedBySelf, false, false});
        AddServer(kOtherIp, {OccupiedBySelf, false, false});
        // The address and the wording together pick out one server's lines of one kind, whatever
        // text stands before the address.
        const QString flooded = QStringLiteral(" %1 %2").arg(kServerIp, line);
        const QString other = QStringLiteral(" %1 %2").arg(kOtherIp, line);
        LogRecorder recorder;
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < 5000; ++i) {
            Receive(action, data);
            // Sent in the middle of the flood, when the first server's lines are being held back.
            // It must come through at once, which shows that the limit is counted for each server
            // separately.
            if (i == 2500)
                Receive(action, data, QHostAddress(kOtherIp));
        }
        const qint64 seconds = clock.elapsed() / 1000;
        const QStringList lines = recorder.Messages().filter(QRegularExpression(QStringLiteral("^I:")));
        const int written = lines.filter(flooded).size();
        // The seconds are rounded down, so one more is allowed for the line at the very start. A
        // flood of 2.4 s gives seconds = 2 and at most 3 lines, at 0, 1 and 2 s, or 6 when a reply
        // writes two.
        QVERIFY2(written >= linesEach && written <= linesEach * (seconds + 1), qPrintable(QString::number(written)));
        QCOMPARE(lines.filter(other).size(), linesEach);
        // After a quiet second the next one comes, with the count of those held back.
        QTest::qWait(1100);
        // Drops the lines of the flood, so that the filter below sees only what the next reply
        // writes.
        recorder.Clear();
        Receive(action, data);
        const QStringList next = recorder.Messages().filter(flooded);
        QCOMPARE(next.size(), linesEach);
        // Only the first of the lines is checked for the count, since a notice writes two.
        QVERIFY2(next.first().contains(QStringLiteral("more held back)")), qPrintable(next.first()));
    }

    void noticeIsLoggedAfterItIsShown()
    {
        AddServer(kServerIp, {OccupiedBySelf, false, false});
        LogRecorder recorder;
        Receive(ForceDisconnect,
                {{QStringLiteral("CpuName"), QStringLiteral("PC-7")},
                 {QStringLiteral("Ip"), QStringLiteral("192.168.1.9")}});
        // The notice is shown by the host and logs nothing in these tests, so this debug line has
        // to be the last thing the handler writes.
        QCOMPARE(recorder.Messages().last(), QStringLiteral("D:out messagebox"));
    }
};

QTEST_GUILESS_MAIN(TestReplyHandler)
#include "tst_ReplyHandler.moc"
