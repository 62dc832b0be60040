// The "Data" of every request and the lines logged while building it.

#include "tests/support/LogRecorder.h"
#include "core/ActionCode.h"
#include "protocol/RequestBuilder.h"

#include <QtTest>

namespace {
const QString kLocalIp = QStringLiteral("192.168.1.20");
const QString kCpuName = QStringLiteral("PC-1");
const QString kPassword = QStringLiteral("s3cret!pw");

DeviceInfo Record(const QString &strIp, const QString &strTime = QStringLiteral("500"))
{
    DeviceInfo info;
    info.ip = strIp;
    info.userName = QStringLiteral("alice");
    info.password = kPassword;
    info.time = strTime;
    return info;
}

QJsonObject Addressing()
{
    return {{QStringLiteral("CpuName"), kCpuName}, {QStringLiteral("Ip"), kLocalIp}};
}

QJsonObject WithAccount()
{
    QJsonObject data = Addressing();
    data.insert(QStringLiteral("UserName"), QStringLiteral("alice"));
    data.insert(QStringLiteral("PassWord"), kPassword);
    return data;
}

QJsonObject WithUserTime(const QString &strTime)
{
    QJsonObject data = WithAccount();
    data.insert(QStringLiteral("UserTime"), strTime);
    return data;
}
} // namespace

class TestRequestBuilder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void data_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("time");
        QTest::addColumn<bool>("send");
        QTest::addColumn<QJsonObject>("data");
        QTest::addColumn<QStringList>("log");
        const QString server = QStringLiteral("10.0.0.9"); // another subnet: "Ip" stays local
        QTest::newRow("search: CpuName and Ip only") << int(Search) << QString() << "500" << true
                                                     << Addressing() << QStringList{QStringLiteral("I:Search device")};
        QTest::newRow("login") << int(Login) << server << "500" << true << WithAccount()
                               << QStringList{QStringLiteral("I:Login device : 10.0.0.9")};
        QTest::newRow("query state, not logged") << int(QueryState) << server << "500" << true
                                                 << WithAccount() << QStringList();
        QTest::newRow("request 500") << int(Request) << server << QStringLiteral("500") << true << WithUserTime(QStringLiteral("500"))
                                     << QStringList{QStringLiteral("I:Request device : 10.0.0.9")};
        QTest::newRow("request 0 goes as -1") << int(Request) << server << "0" << true
                                              << WithUserTime(QStringLiteral("-1"))
                                              << QStringList{QStringLiteral("I:Request device : 10.0.0.9")};
        QTest::newRow("request -1") << int(Request) << server << QStringLiteral("-1") << true << WithUserTime(QStringLiteral("-1"))
                                    << QStringList{QStringLiteral("I:Request device : 10.0.0.9")};
        QTest::newRow("request 00 unchanged") << int(Request) << server << "00" << true
                                              << WithUserTime(QStringLiteral("00"))
                                              << QStringList{QStringLiteral("I:Request device : 10.0.0.9")};
        QTest::newRow("disconnect") << int(Disconnect) << server << "500" << true << WithAccount()
                                    << QStringList{QStringLiteral("I:Disconnect device : 10.0.0.9")};
        QTest::newRow("force disconnect") << int(ForceDisconnect) << server << "500" << true
                                          << WithAccount()
                                          << QStringList{QStringLiteral("I:Force Disconnect device : 10.0.0.9")};
        for (int action : {int(Login), int(QueryState), int(Disconnect), int(ForceDisconnect)})
            QTest::addRow("action %d without address", action)
                << action << QString() << QStringLiteral("500") << false << QJsonObject() << QStringList{QStringLiteral("D:must have ip")};
        QTest::newRow("request without address: logged first")
            << int(Request) << QString() << "500" << false << QJsonObject()
            << QStringList{QStringLiteral("I:Request device : "), QStringLiteral("D:must have ip")};
        QTest::newRow("action 7") << 7 << server << "500" << false << QJsonObject()
                                  << QStringList{QStringLiteral("D:Error parameters"), QStringLiteral("I:Error code:7")};
        QTest::newRow("action 0") << 0 << server << "500" << false << QJsonObject()
                                  << QStringList{QStringLiteral("D:Error parameters"), QStringLiteral("I:Error code:0")};
    }
    void data()
    {
        QFETCH(int, action);
        QFETCH(QString, ip);
        QFETCH(QString, time);
        QFETCH(bool, send);
        QFETCH(QJsonObject, data);
        QFETCH(QStringList, log);

        LogRecorder recorder;
        QJsonObject built{{QStringLiteral("stale"), 1}};
        QCOMPARE(BuildRequest(action, RequestInputs::Of(Record(ip, time), kLocalIp, kCpuName), &built), send);
        QCOMPARE(built, data);
        QCOMPARE(recorder.Messages(), log);
        QVERIFY(!recorder.AnyLineContains(kPassword));
    }

    void searchFromDefaultRecord()
    {
        QJsonObject built;
        QVERIFY(BuildRequest(Search, RequestInputs::Of(DeviceInfo(), kLocalIp, kCpuName), &built));
        QCOMPARE(built.keys(), (QStringList{QStringLiteral("CpuName"), QStringLiteral("Ip")}));
    }
};

QTEST_GUILESS_MAIN(TestRequestBuilder)
#include "tst_RequestBuilder.moc"
