// The stored password forms: the earlier Base64 form, the plain default and the
// protected form through the real secret store.
#include "core/DeviceInfo.h"
#include "settings/PasswordCodec.h"

#include "ProtectWithoutService.h"
#include "SecretStoreGuard.h"

#include <QTemporaryDir>
#include <QtTest>

class TestPasswordCodec : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void encodeBase64_data();
    void encodeBase64();
    void encodeBase64RefusesNonAscii_data();
    void encodeBase64RefusesNonAscii();
    void readsEarlierForm_data();
    void readsEarlierForm();
    void earlierFormRoundTrip();
    void readsPlainDefault();
    void protectedRoundTrip_data();
    void protectedRoundTrip();
    void protectingAgainReplacesTheSecret();
    void forgetRemovesTheSecret();
    void unrecoverableProtectedValueReadsAsDefault_data();
    void unrecoverableProtectedValueReadsAsDefault();
    void noServiceStoresNothing_data();
    void noServiceStoresNothing();
};

void TestPasswordCodec::encodeBase64_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("encoded");
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("one byte, two pads") << QByteArray("a") << "YQ==";
    QTest::newRow("two bytes, one pad") << QByteArray("ab") << "YWI=";
    QTest::newRow("three bytes, no pad") << QByteArray("abc") << "YWJj";
    QTest::newRow("high bits of 7-bit bytes") << QByteArray("\x7f\x7f\x7f\x7f") << "f39/fw==";
    QTest::newRow("blank and symbols") << QByteArray("pass word!") << "cGFzcyB3b3JkIQ==";
}

void TestPasswordCodec::encodeBase64()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, encoded);
    QString out = QStringLiteral("stale");
    QString error;
    QVERIFY(EncodeBase64(bytes, &out, &error));
    QCOMPARE(out, encoded);
    QVERIFY(error.isEmpty());
}

void TestPasswordCodec::encodeBase64RefusesNonAscii_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("0xE4 alone") << QByteArray("\xe4");
    QTest::newRow("0x80 after ASCII") << QByteArray("abc\x80");
    QTest::newRow("UTF-8 Chinese") << QString::fromUtf8("密码").toUtf8();
}

void TestPasswordCodec::encodeBase64RefusesNonAscii()
{
    QFETCH(QByteArray, bytes);
    QString out = QStringLiteral("untouched");
    QString error;
    QVERIFY(!EncodeBase64(bytes, &out, &error));
    QCOMPARE(error, QStringLiteral("can not encode Non-ASCII characters"));
    QCOMPARE(out, QStringLiteral("untouched"));
}

void TestPasswordCodec::readsEarlierForm_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("password");
    QTest::newRow("clean") << "cGFzc3dvcmQ=" << "password";
    QTest::newRow("blank inside") << "cGFz c3dv cmQ=" << "password";
    QTest::newRow("padding missing") << "cGFzc3dvcmQ" << "password";
    QTest::newRow("padding doubled") << "cGFzc3dvcmQ==" << "password";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("cut at zero byte") << QString::fromLatin1(QByteArray("ab\0cd", 5).toBase64()) << "ab";
    QTest::newRow("UTF-8 bytes") << QString::fromLatin1(QString::fromUtf8("密码").toUtf8().toBase64())
                                 << QString::fromUtf8("密码");
    QTest::newRow("invalid UTF-8 becomes replacement") << QString::fromLatin1(QByteArray("a\xff").toBase64())
                                                       << QString::fromUtf8("a\xef\xbf\xbd");
}

void TestPasswordCodec::readsEarlierForm()
{
    QFETCH(QString, stored);
    QFETCH(QString, password);
    QCOMPARE(UnprotectPassword(stored), password);
}

void TestPasswordCodec::earlierFormRoundTrip()
{
    QByteArray ascii;
    for (int byte = 1; byte < 0x80; ++byte)
        ascii.append(static_cast<char>(byte));
    for (int length = 0; length <= ascii.size(); length += 7) {
        QString encoded;
        QVERIFY(EncodeBase64(ascii.left(length), &encoded, nullptr));
        QCOMPARE(encoded.size(), 4 * ((length + 2) / 3));
        QCOMPARE(UnprotectPassword(encoded), QString::fromLatin1(ascii.left(length)));
    }
}

void TestPasswordCodec::readsPlainDefault()
{
    const QString defaultPassword = DefaultDevicePassword();
    QVERIFY(!defaultPassword.isEmpty());
    // Decoding it as Base64 would give something else, so the equality rule must come first.
    QVERIFY(QString::fromUtf8(QByteArray::fromBase64(defaultPassword.toUtf8())) != defaultPassword);
    QCOMPARE(UnprotectPassword(defaultPassword), defaultPassword);
}

void TestPasswordCodec::protectedRoundTrip_data()
{
    QTest::addColumn<QString>("password");
    QTest::newRow("Chinese") << QString::fromUtf8("打印机密码123");
    QTest::newRow("ASCII with blank") << "pass word";
    QTest::newRow("empty") << "";
    QTest::newRow("equal to the default") << DefaultDevicePassword();
}

void TestPasswordCodec::protectedRoundTrip()
{
    REQUIRE_PRIVATE_SECRET_STORE();
    QFETCH(QString, password);
    const std::optional<QString> stored = ProtectPassword(password, QStringLiteral("192.0.2.1"));
    QVERIFY(stored.has_value());
    QCOMPARE(LastProtectionStatus(), ProtectionStatus::Protected);
    QVERIFY(stored->startsWith(QLatin1String(kProtectedMarker)));
    if (!password.isEmpty()) {
        QVERIFY(!stored->contains(password));
        QVERIFY(!stored->contains(QString::fromLatin1(password.toUtf8().toBase64())));
    }
    QCOMPARE(UnprotectPassword(*stored), password);
    QVERIFY(ForgetPassword(QStringLiteral("192.0.2.1")));
}

void TestPasswordCodec::protectingAgainReplacesTheSecret()
{
    REQUIRE_PRIVATE_SECRET_STORE();
    const QString ip = QStringLiteral("192.0.2.2");
    const std::optional<QString> first = ProtectPassword(QStringLiteral("first"), ip);
    const std::optional<QString> second = ProtectPassword(QStringLiteral("second"), ip);
    QVERIFY(first && second);
    QCOMPARE(UnprotectPassword(*second), QStringLiteral("second"));
    // One secret per server: the older stored text now leads to the newer password.
    QCOMPARE(UnprotectPassword(*first), QStringLiteral("second"));
    QVERIFY(ForgetPassword(ip));
}

void TestPasswordCodec::forgetRemovesTheSecret()
{
    REQUIRE_PRIVATE_SECRET_STORE();
    const QString ip = QStringLiteral("192.0.2.3");
    const std::optional<QString> kept = ProtectPassword(QStringLiteral("kept"), QStringLiteral("192.0.2.4"));
    const std::optional<QString> stored = ProtectPassword(QStringLiteral("gone"), ip);
    QVERIFY(kept && stored);
    QVERIFY(ForgetPassword(ip));
    QCOMPARE(UnprotectPassword(*stored), DefaultDevicePassword());
    QCOMPARE(UnprotectPassword(*kept), QStringLiteral("kept"));
    // Forgetting a server that has no secret is not an error.
    QVERIFY(ForgetPassword(ip));
    QVERIFY(ForgetPassword(QStringLiteral("192.0.2.4")));
}

void TestPasswordCodec::unrecoverableProtectedValueReadsAsDefault_data()
{
    QTest::addColumn<QString>("stored");
    const QString marker = QString::fromLatin1(kProtectedMarker);
    QTest::newRow("unknown server") << marker + QString::fromLatin1(QByteArray("192.0.2.99").toBase64());
    QTest::newRow("garbage") << marker + QStringLiteral("%%%");
    QTest::newRow("marker only") << marker;
}

void TestPasswordCodec::unrecoverableProtectedValueReadsAsDefault()
{
    REQUIRE_PRIVATE_SECRET_STORE();
    QFETCH(QString, stored);
    QCOMPARE(UnprotectPassword(stored), DefaultDevicePassword());
}

void TestPasswordCodec::noServiceStoresNothing_data()
{
    QTest::addColumn<bool>("unsetBus");
    QTest::newRow("bus address leads nowhere") << false;
    QTest::newRow("no bus address") << true;
}

void TestPasswordCodec::noServiceStoresNothing()
{
    QFETCH(bool, unsetBus);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString iniPath = dir.filePath(QStringLiteral("config.ini"));
    const QString password = QString::fromUtf8("nurFürMich密");
    const ProbeRun run = RunWriteProbeWithoutService({iniPath, QStringLiteral("192.0.2.1"), password}, unsetBus);
    QVERIFY2(run.exitCode == 1, qPrintable(run.output));

    QFile file(iniPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(text.contains("device=probe")); // the rest of the group was written
    QVERIFY(!text.contains("password"));
    QVERIFY(!text.contains(password.toUtf8()));
    QVERIFY(!text.contains(password.toUtf8().toBase64()));
}

QTEST_GUILESS_MAIN(TestPasswordCodec)
#include "tst_PasswordCodec.moc"
