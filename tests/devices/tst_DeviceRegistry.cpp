// The device record's defaults and the registry's order, look-ups and pointer stability.

#include "core/DeviceInfo.h"
#include "core/DeviceRegistry.h"
#include "zarn_build_config.h"

#include <QVariant>
#include <QtTest>

#include <type_traits>

// Checks what a fresh device record holds and how the registry stores records under their address
// text. Each test builds its own registry, so no records pass from one test to the next. The main
// rule guarded here is that the address of a record in memory stays valid while others are added
// or erased, because pointers to records are kept elsewhere, also inside a QVariant. Order of
// walking, exact key matching and the ban on copying the registry are checked as well.
class TestDeviceRegistry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaultRecord();
    void copiesAreIndependent();
    void walkFollowsCodeUnitOrder();
    void recordsStayPutAcrossInserts();
    void getOrInsertAddsDefaultRecordOnlyWhenAbsent();
    void findAndErase();
    void findFollowsRecordsErasedInAWalk();
    void pointerTravelsThroughVariant();
    void registryCannotBeCopied();
};

void TestDeviceRegistry::defaultRecord()
{
    const DeviceInfo info;
    QCOMPARE(info.refreshRow, false);
    QCOMPARE(info.awaitingReply, false);
    QCOMPARE(info.saved, false);
    QCOMPARE(info.attached, false);
    QCOMPARE(info.selfUnlimited, false);
    QCOMPARE(info.otherUnlimited, false);
    QCOMPARE(info.missedPolls, 0);
    QCOMPARE(info.pollPause, 0);
    // QCOMPARE needs the same type on both sides, so the enumerator is cast to the type of the
    // field.
    QCOMPARE(info.state, qint32(Offline));
    QCOMPARE(info.userName, QStringLiteral("admin"));
    QCOMPARE(info.password, QString::fromUtf8(ZarnBuild::kDefaultDevicePassword));
    QCOMPARE(info.time, QStringLiteral("500"));
    // The fields are listed by pointer, so the loop looks at the record's own strings without
    // copying them.
    for (const QString *text : {&info.device, &info.ip, &info.mac, &info.csid, &info.remainTime, &info.occupiedIp,
                                &info.occupiedCpuName})
        QVERIFY(text->isEmpty());
}

void TestDeviceRegistry::copiesAreIndependent()
{
    DeviceRegistry registry;
    DeviceInfo &stored = registry.getOrInsert(QStringLiteral("10.0.0.1"));
    stored.ip = QStringLiteral("10.0.0.1");
    stored.state = OccupiedBySelf;

    // The copy is changed in three fields below; the stored record, looked up afresh, must show
    // none of the changes.
    DeviceInfo copy = stored;
    QCOMPARE(copy.ip, stored.ip);
    QCOMPARE(copy.state, stored.state);
    copy.state = Free;
    copy.time = QStringLiteral("-1");
    copy.attached = true;

    const DeviceInfo *again = registry.find(QStringLiteral("10.0.0.1"));
    QCOMPARE(again->state, qint32(OccupiedBySelf));
    QCOMPARE(again->time, QStringLiteral("500"));
    QCOMPARE(again->attached, false);

    // Assignment is tried in the other direction: the source changes afterwards and the target
    // must keep its empty name.
    DeviceInfo assigned;
    assigned = stored;
    stored.device = QStringLiteral("changed later");
    QVERIFY(assigned.device.isEmpty());
}

void TestDeviceRegistry::walkFollowsCodeUnitOrder()
{
    DeviceRegistry registry;
    for (const char *ip : {"10.0.0.2", "10.0.0.10", "9.0.0.1"})
        registry.getOrInsert(QString::fromLatin1(ip)).ip = QString::fromLatin1(ip);

    QStringList visited;
    for (const auto &entry : registry)
        visited << entry.first;
    // The extra parentheses keep the commas inside the braces from being read as further macro
    // arguments.
    QCOMPARE(visited, (QStringList{QStringLiteral("10.0.0.10"), QStringLiteral("10.0.0.2"), QStringLiteral("9.0.0.1")}));
}

void TestDeviceRegistry::recordsStayPutAcrossInserts()
{
    DeviceRegistry registry;
    DeviceInfo *first = &registry.getOrInsert(QStringLiteral("192.168.1.50"));
    first->device = QStringLiteral("printer");
    for (int i = 0; i < 2000; ++i)
        registry.getOrInsert(QStringLiteral("10.%1.%2.1").arg(i / 256).arg(i % 256));
    // This key came from the first turn of the loop, so a real record is erased next to the one
    // being watched.
    registry.erase(QStringLiteral("10.0.0.1"));

    // Pointers are compared here, not contents: an equal record at a new place would fail.
    QCOMPARE(registry.find(QStringLiteral("192.168.1.50")), first);
    QCOMPARE(first->device, QStringLiteral("printer"));
    QCOMPARE(&registry.getOrInsert(QStringLiteral("192.168.1.50")), first);
}

void TestDeviceRegistry::getOrInsertAddsDefaultRecordOnlyWhenAbsent()
{
    DeviceRegistry registry;
    QVERIFY(!registry.contains(QStringLiteral("10.0.0.7")));
    DeviceInfo &added = registry.getOrInsert(QStringLiteral("10.0.0.7"));
    QCOMPARE(registry.size(), std::size_t(1));
    QCOMPARE(added.saved, false);
    QCOMPARE(added.state, qint32(Offline));
    QCOMPARE(added.time, QStringLiteral("500"));

    added.saved = true;
    added.userName = QStringLiteral("operator");
    DeviceInfo &again = registry.getOrInsert(QStringLiteral("10.0.0.7"));
    // The second call must return the same object, with the edits made through the first reference
    // still in it.
    QCOMPARE(&again, &added);
    QCOMPARE(again.saved, true);
    QCOMPARE(again.userName, QStringLiteral("operator"));
    QCOMPARE(registry.size(), std::size_t(1));
}

void TestDeviceRegistry::findAndErase()
{
    DeviceRegistry registry;
    QVERIFY(registry.empty());
    QVERIFY(!registry.find(QStringLiteral("10.0.0.1")));
    registry.getOrInsert(QStringLiteral("10.0.0.1"));
    registry.getOrInsert(QStringLiteral("10.0.0.2"));

    // Keys are compared as they stand: no address normalisation.
    QVERIFY(!registry.find(QStringLiteral("10.0.0.01")));
    QVERIFY(!registry.find(QStringLiteral(" 10.0.0.1")));

    QVERIFY(registry.erase(QStringLiteral("10.0.0.1")));
    // Erasing reports whether something was there, so the second try on the same key is false and
    // harmless.
    QVERIFY(!registry.erase(QStringLiteral("10.0.0.1")));
    QVERIFY(!registry.find(QStringLiteral("10.0.0.1")));
    QVERIFY(registry.find(QStringLiteral("10.0.0.2")));
    QCOMPARE(registry.size(), std::size_t(1));
}

// Records dropped while walking the registry are gone for look-ups too, and an address
// added again finds its new record.
void TestDeviceRegistry::findFollowsRecordsErasedInAWalk()
{
    DeviceRegistry registry;
    for (const char *ip : {"10.0.0.1", "10.0.0.2", "10.0.0.3"})
        registry.getOrInsert(QString::fromLatin1(ip)).saved = ip[7] == '2';
    // The loop header has no increment: erasing makes the current iterator invalid, so the walk
    // goes on from the one that erase returns.
    for (auto it = registry.begin(); it != registry.end();)
        it = it->second.saved ? std::next(it) : registry.erase(it);

    QVERIFY(!registry.find(QStringLiteral("10.0.0.1")));
    QVERIFY(!registry.contains(QStringLiteral("10.0.0.3")));
    QVERIFY(registry.find(QStringLiteral("10.0.0.2")));

    DeviceInfo &again = registry.getOrInsert(QStringLiteral("10.0.0.1"));
    QCOMPARE(registry.find(QStringLiteral("10.0.0.1")), &again);
    QCOMPARE(again.saved, false);
    QCOMPARE(registry.size(), std::size_t(2));
}

void TestDeviceRegistry::pointerTravelsThroughVariant()
{
    // The pointer type has to be known to the meta-type system by name before the name look-up
    // below can find it.
    RegisterDeviceMetaTypes();
    QVERIFY(QMetaType::type("DeviceInfo *") != QMetaType::UnknownType);

    DeviceRegistry registry;
    DeviceInfo *record = &registry.getOrInsert(QStringLiteral("10.0.0.3"));
    const QVariant data = QVariant::fromValue(record);
    // Qt keeps type names in normalised form, without the space before the star.
    QCOMPARE(QString::fromLatin1(data.typeName()), QStringLiteral("DeviceInfo*"));
    QCOMPARE(data.value<DeviceInfo *>(), record);
    // An empty variant gives a null pointer, so code that reads a cell without a record can test
    // for null.
    QCOMPARE(QVariant().value<DeviceInfo *>(), static_cast<DeviceInfo *>(nullptr));
}

void TestDeviceRegistry::registryCannotBeCopied()
{
    // Rows point into the registry; a copy would hand out pointers into the copy.
    QVERIFY(!std::is_copy_constructible<DeviceRegistry>::value);
    // The traits are evaluated in an ordinary check, so a registry that became copyable would show
    // up as a failed test and not as a build error.
    QVERIFY(!std::is_copy_assignable<DeviceRegistry>::value);
}

// No widget or window is used here, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TestDeviceRegistry)
#include "tst_DeviceRegistry.moc"
