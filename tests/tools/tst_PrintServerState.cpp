// The arbitration of one virtual print server, driven directly with a clock the test moves.

#include "core/ActionCode.h"
#include "tools/emulator/PrintServerState.h"

#include <QJsonObject>
#include <QtTest>

namespace {
const QString kHolderIp = QStringLiteral("10.1.0.5");
const QString kOtherIp = QStringLiteral("10.1.0.9");
const QString kSuccess = QStringLiteral("Success");
const QString kFail = QStringLiteral("Fail");
} // namespace

class tst_PrintServerState : public QObject
{
    Q_OBJECT

private:
    qint64 nowMs = 0;
    std::unique_ptr<PrintServerState> server;

    QJsonObject Data(const QString &ip, const QString &user = QStringLiteral("admin"),
                     const QString &password = QStringLiteral("pw")) const
    {
        return QJsonObject{{QStringLiteral("CpuName"), QStringLiteral("PC-") + ip.section(QLatin1Char('.'), 3)},
                           {QStringLiteral("Ip"), ip},
                           {QStringLiteral("UserName"), user},
                           {QStringLiteral("PassWord"), password}};
    }
    QVector<OutgoingMessage> Send(int action, const QJsonObject &data) { return server->Handle(action, data); }
    // The one answer to the requester.
    QJsonObject Answer(int action, const QJsonObject &data)
    {
        const QVector<OutgoingMessage> out = Send(action, data);
        if (out.size() != 1)
            qWarning("expected one message, got %d", int(out.size()));
        return out.value(0).data;
    }
    QString Occupy(const QString &ip, const QString &userTime)
    {
        QJsonObject data = Data(ip);
        data.insert(QStringLiteral("UserTime"), userTime);
        return Answer(Request, data).value(QStringLiteral("Result")).toString();
    }
    QJsonObject QueryFrom(const QString &ip) { return Answer(QueryState, Data(ip)); }

private Q_SLOTS:
    void init()
    {
        nowMs = 1'000'000;
        server = std::make_unique<PrintServerState>(
            ServerIdentity{QStringLiteral("PS-Office"), QStringLiteral("02:00:0a:01:00:02"), QStringLiteral("CS-0001")},
            QHash<QString, QString>{{QStringLiteral("admin"), QStringLiteral("pw")},
                                    {QStringLiteral("guest"), QStringLiteral("guest-pw")}},
            [this] { return nowMs; });
    }

    void searchAnswersIdentityToRequester()
    {
        // No account in a search: anyone on the network may find the server.
        const QVector<OutgoingMessage> out = Send(
            Search, QJsonObject{{QStringLiteral("CpuName"), QStringLiteral("PC")}, {QStringLiteral("Ip"), kOtherIp}});
        QCOMPARE(out.size(), 1);
        QCOMPARE(out[0].toIp, kOtherIp);
        QCOMPARE(out[0].action, int(Search));
        QCOMPARE(out[0].data,
                 (QJsonObject{{QStringLiteral("HostName"), QStringLiteral("PS-Office")},
                              {QStringLiteral("Mac"), QStringLiteral("02:00:0a:01:00:02")},
                              {QStringLiteral("Csid"), QStringLiteral("CS-0001")}}));
    }

    void accountIsChecked_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("admin") << "admin" << "pw" << true;
        QTest::newRow("second account") << "guest" << "guest-pw" << true;
        QTest::newRow("wrong password") << "admin" << "PW" << false;
        QTest::newRow("other account's password") << "guest" << "pw" << false;
        QTest::newRow("unknown user") << "root" << "pw" << false;
        QTest::newRow("empty") << "" << "" << false;
    }
    void accountIsChecked()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(bool, accepted);
        QCOMPARE(Answer(Login, Data(kHolderIp, user, password)).value(QStringLiteral("Result")).toString(), accepted ? kSuccess : kFail);

        // A refused state query carries no "State" at all, so the client cannot read 0 (free) from it.
        const QJsonObject state = Answer(QueryState, Data(kHolderIp, user, password));
        if (accepted)
            QCOMPARE(state.value(QStringLiteral("State")).toInt(-1), 0);
        else
            QCOMPARE(state, (QJsonObject{{QStringLiteral("Result"), QStringLiteral("Fail")}}));

        QJsonObject request = Data(kHolderIp, user, password);
        request.insert(QStringLiteral("UserTime"), QStringLiteral("60"));
        QCOMPARE(Answer(Request, request).value(QStringLiteral("Result")).toString(), accepted ? kSuccess : kFail);
        QCOMPARE(bool(server->Holder()), accepted);
    }

    void wrongAccountCannotReleaseOrForce_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("ip");
        QTest::newRow("release by the holder's address") << int(Disconnect) << kHolderIp;
        QTest::newRow("force by another computer") << int(ForceDisconnect) << kOtherIp;
    }
    void wrongAccountCannotReleaseOrForce()
    {
        QFETCH(int, action);
        QFETCH(QString, ip);
        QCOMPARE(Occupy(kHolderIp, QStringLiteral("-1")), kSuccess);
        const QVector<OutgoingMessage> out = Send(action, Data(ip, QStringLiteral("admin"), QStringLiteral("nope")));
        QCOMPARE(out.size(), 1); // no notification either
        QCOMPARE(out[0].data, (QJsonObject{{QStringLiteral("Result"), QStringLiteral("Fail")}}));
        QVERIFY(server->Holder());
        QCOMPARE(server->Holder()->ip, kHolderIp);
    }

    void freeDeviceReportsStateZero()
    {
        const QJsonObject state = QueryFrom(kOtherIp);
        QVERIFY(state.value(QStringLiteral("State")).isDouble()); // a JSON number, not text
        QCOMPARE(state.value(QStringLiteral("State")).toInt(-1), 0);
        QVERIFY(!state.contains(QStringLiteral("OccupiedIp")));
    }

    void requestTime_data()
    {
        QTest::addColumn<QJsonValue>("userTime");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("remain");
        QTest::newRow("seconds") << QJsonValue(QStringLiteral("30")) << kSuccess << QStringLiteral("30");
        QTest::newRow("without limit") << QJsonValue(QStringLiteral("-1")) << kSuccess << QStringLiteral("-1");
        QTest::newRow("zero") << QJsonValue(QStringLiteral("0")) << kFail << QStringLiteral("");
        QTest::newRow("negative") << QJsonValue(QStringLiteral("-5")) << kFail << QStringLiteral("");
        QTest::newRow("not a number") << QJsonValue(QStringLiteral("abc")) << kFail << QStringLiteral("");
        QTest::newRow("empty") << QJsonValue(QStringLiteral("")) << kFail << QStringLiteral("");
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << kFail << "";
        QTest::newRow("a JSON number, not text") << QJsonValue(30) << kFail << "";
        QTest::newRow("beyond any clock") << QJsonValue(QStringLiteral("9223372036854775")) << kFail << QStringLiteral("");
    }
    void requestTime()
    {
        QFETCH(QJsonValue, userTime);
        QFETCH(QString, result);
        QFETCH(QString, remain);
        QJsonObject data = Data(kHolderIp);
        if (!userTime.isUndefined())
            data.insert(QStringLiteral("UserTime"), userTime);
        QCOMPARE(Answer(Request, data).value(QStringLiteral("Result")).toString(), result);

        const QJsonObject state = QueryFrom(kOtherIp);
        if (result == kFail) {
            QCOMPARE(state.value(QStringLiteral("State")).toInt(-1), 0);
            return;
        }
        QCOMPARE(state.value(QStringLiteral("State")).toInt(-1), 1);
        QCOMPARE(state.value(QStringLiteral("OccupiedIp")).toString(), kHolderIp);
        QCOMPARE(state.value(QStringLiteral("OccupiedCpuName")).toString(), QStringLiteral("PC-5"));
        QCOMPARE(state.value(QStringLiteral("RemainTime")).toString(), remain);
    }

    void requestRefusedWhileHeld_data()
    {
        QTest::addColumn<QString>("secondIp");
        QTest::newRow("another computer") << kOtherIp;
        QTest::newRow("the holder again") << kHolderIp;
    }
    void requestRefusedWhileHeld()
    {
        QFETCH(QString, secondIp);
        QCOMPARE(Occupy(kHolderIp, QStringLiteral("100")), kSuccess);
        nowMs += 40'000;
        QCOMPARE(Occupy(secondIp, QStringLiteral("-1")), kFail);
        // Neither the holder nor its time changed.
        QCOMPARE(server->Holder()->ip, kHolderIp);
        QCOMPARE(server->Holder()->remainSeconds, 60);
    }

    void countdownExpires_data()
    {
        QTest::addColumn<qint64>("elapsedMs");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("remain");
        QTest::newRow("at once") << qint64(0) << 1 << "10";
        QTest::newRow("part of a second counts as one") << qint64(3'500) << 1 << "7";
        QTest::newRow("last millisecond") << qint64(9'999) << 1 << "1";
        QTest::newRow("time is up") << qint64(10'000) << 0 << "";
        QTest::newRow("long after") << qint64(3'600'000) << 0 << "";
    }
    void countdownExpires()
    {
        QFETCH(qint64, elapsedMs);
        QFETCH(int, state);
        QFETCH(QString, remain);
        QCOMPARE(Occupy(kHolderIp, QStringLiteral("10")), kSuccess);
        nowMs += elapsedMs;
        const QJsonObject reply = QueryFrom(kHolderIp);
        QCOMPARE(reply.value(QStringLiteral("State")).toInt(-1), state);
        QCOMPARE(reply.value(QStringLiteral("RemainTime")).toString(), remain);
        // Once expired the device is free for anyone, and the old holder can no longer release it.
        if (state == 0) {
            QVERIFY(!server->Holder());
            QCOMPARE(Answer(Disconnect, Data(kHolderIp)).value(QStringLiteral("Result")).toString(), kFail);
            QCOMPARE(Occupy(kOtherIp, QStringLiteral("5")), kSuccess);
        }
    }

    void unlimitedNeverExpires()
    {
        QCOMPARE(Occupy(kHolderIp, QStringLiteral("-1")), kSuccess);
        nowMs += 365LL * 24 * 3600 * 1000;
        const QJsonObject reply = QueryFrom(kOtherIp);
        QCOMPARE(reply.value(QStringLiteral("State")).toInt(-1), 1);
        QCOMPARE(reply.value(QStringLiteral("RemainTime")).toString(), QStringLiteral("-1"));
    }

    void release_data()
    {
        QTest::addColumn<bool>("occupied");
        QTest::addColumn<QString>("releaser");
        QTest::addColumn<QString>("result");
        QTest::addColumn<bool>("stillHeld");
        QTest::newRow("by the holder") << true << kHolderIp << kSuccess << false;
        QTest::newRow("by another computer") << true << kOtherIp << kFail << true;
        QTest::newRow("nothing held") << false << kHolderIp << kFail << false;
    }
    void release()
    {
        QFETCH(bool, occupied);
        QFETCH(QString, releaser);
        QFETCH(QString, result);
        QFETCH(bool, stillHeld);
        if (occupied)
            QCOMPARE(Occupy(kHolderIp, QStringLiteral("300")), kSuccess);
        const QVector<OutgoingMessage> out = Send(Disconnect, Data(releaser));
        QCOMPARE(out.size(), 1);
        QCOMPARE(out[0].toIp, releaser);
        QCOMPARE(out[0].action, int(Disconnect));
        QCOMPARE(out[0].data.value(QStringLiteral("Result")).toString(), result);
        QCOMPARE(bool(server->Holder()), stillHeld);
    }

    void forceReleaseNotifiesTheLoser()
    {
        QCOMPARE(Occupy(kHolderIp, QStringLiteral("-1")), kSuccess);
        const QVector<OutgoingMessage> out = Send(ForceDisconnect, Data(kOtherIp));
        QCOMPARE(out.size(), 2);
        // The forcer's answer carries no "Ip": the client would take it for a loss of its own.
        QCOMPARE(out[0].toIp, kOtherIp);
        QCOMPARE(out[0].action, int(ForceDisconnect));
        QCOMPARE(out[0].data, (QJsonObject{{QStringLiteral("Result"), QStringLiteral("Success")}}));
        QCOMPARE(out[1].toIp, kHolderIp);
        QCOMPARE(out[1].action, int(ForceDisconnect));
        QCOMPARE(out[1].data.value(QStringLiteral("CpuName")).toString(), QStringLiteral("PC-9"));
        QCOMPARE(out[1].data.value(QStringLiteral("Ip")).toString(), kOtherIp);
        QVERIFY(out[1].data.value(QStringLiteral("Result")).isString());
        QVERIFY(out[1].data.value(QStringLiteral("Result")).toString() != kSuccess);
        // The device is free: the forcer can take it now.
        QVERIFY(!server->Holder());
        QCOMPARE(Occupy(kOtherIp, QStringLiteral("60")), kSuccess);
    }

    void forceReleaseWithoutSomeoneToNotify_data()
    {
        QTest::addColumn<bool>("occupied");
        QTest::addColumn<QString>("result");
        QTest::newRow("device free") << false << kFail;
        QTest::newRow("holder forces itself") << true << kSuccess;
    }
    void forceReleaseWithoutSomeoneToNotify()
    {
        QFETCH(bool, occupied);
        QFETCH(QString, result);
        if (occupied)
            QCOMPARE(Occupy(kHolderIp, QStringLiteral("60")), kSuccess);
        const QVector<OutgoingMessage> out = Send(ForceDisconnect, Data(kHolderIp));
        QCOMPARE(out.size(), 1);
        QCOMPARE(out[0].data, (QJsonObject{{QStringLiteral("Result"), result}}));
        QVERIFY(!server->Holder());
    }

    void busyDeviceReportsStateTwoAndRefusesRequests()
    {
        server->SetBusy(true);
        QCOMPARE(QueryFrom(kOtherIp).value(QStringLiteral("State")).toInt(-1), 2);
        QCOMPARE(Occupy(kOtherIp, QStringLiteral("60")), kFail);
        QVERIFY(!server->Holder());
        server->SetBusy(false);
        QCOMPARE(QueryFrom(kOtherIp).value(QStringLiteral("State")).toInt(-1), 0);
        QCOMPARE(Occupy(kOtherIp, QStringLiteral("60")), kSuccess);
    }

    void busyHidesButKeepsAnOccupancy()
    {
        QCOMPARE(Occupy(kHolderIp, QStringLiteral("-1")), kSuccess);
        server->SetBusy(true);
        QCOMPARE(QueryFrom(kHolderIp).value(QStringLiteral("State")).toInt(-1), 2);
        server->SetBusy(false);
        QCOMPARE(QueryFrom(kHolderIp).value(QStringLiteral("OccupiedIp")).toString(), kHolderIp);
    }

    void unusableRequesterAddressIsIgnored_data()
    {
        QTest::addColumn<QJsonValue>("ip");
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("empty") << QJsonValue(QStringLiteral(""));
        QTest::newRow("host name") << QJsonValue(QStringLiteral("office-pc"));
        QTest::newRow("short form") << QJsonValue(QStringLiteral("10.1")); // the system parser reads 10.0.0.1
        QTest::newRow("IPv6") << QJsonValue(QStringLiteral("::1"));
        QTest::newRow("a JSON number") << QJsonValue(10);
    }
    void unusableRequesterAddressIsIgnored()
    {
        QFETCH(QJsonValue, ip);
        QJsonObject data = Data(kHolderIp);
        data.remove(QStringLiteral("Ip"));
        if (!ip.isUndefined())
            data.insert(QStringLiteral("Ip"), ip);
        data.insert(QStringLiteral("UserTime"), QStringLiteral("-1"));
        // No answer could reach the requester, so nothing is granted either.
        for (int action : {int(Search), int(Login), int(QueryState), int(Request)})
            QVERIFY(Send(action, data).isEmpty());
        QVERIFY(!server->Holder());
    }

    void unknownActionIsNotAnswered_data()
    {
        QTest::addColumn<int>("action");
        QTest::newRow("0") << 0;
        QTest::newRow("7") << 7;
        QTest::newRow("-1") << -1;
    }
    void unknownActionIsNotAnswered()
    {
        QFETCH(int, action);
        QVERIFY(Send(action, Data(kHolderIp)).isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_PrintServerState)
#include "tst_PrintServerState.moc"
