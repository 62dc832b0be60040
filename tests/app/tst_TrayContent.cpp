// What the notification-area icon says about this computer's holds.

#include "app/tray/TrayContent.h"

#include <QtTest>

// Checks, one table row at a time, that TrayContentFor turns a list of holds into the holding
// flag, the lines and the tooltip of the notification-area icon. The data function fills the
// table, and the test function then runs once for each row. The vector of holds has to be a
// declared metatype because Qt Test stores its columns through the meta-type system.
Q_DECLARE_METATYPE(std::vector<HoldWatch::Hold>)

class TestTrayContent : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void content_data();
    void content();
};

void TestTrayContent::content_data()
{
    QTest::addColumn<std::vector<HoldWatch::Hold>>("holds");
    QTest::addColumn<bool>("holding");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("toolTip");
    QTest::newRow("nothing held") << std::vector<HoldWatch::Hold>{} << false << QStringList{}
                                  << "No printer held by this computer";
    // 500 seconds read as 8:20, since 8 * 60 + 20 = 500. The second hold has an empty name, so its
    // address stands alone, and its -1 means that there is no limit.
    QTest::newRow("two held")
        << std::vector<HoldWatch::Hold>{{QStringLiteral("10.0.0.7"), QStringLiteral("PS-Lab"), 500},
                                        {QStringLiteral("10.0.0.8"), QStringLiteral(""), -1}}
        << true
        << QStringList{QStringLiteral("PS-Lab (10.0.0.7): 8:20 left."),
                       QStringLiteral("10.0.0.8: held without a time limit")}
        << "Printers held by this computer:\nPS-Lab (10.0.0.7): 8:20 left.\n10.0.0.8: held without a time limit";
}

void TestTrayContent::content()
{
    QFETCH(std::vector<HoldWatch::Hold>, holds);
    QFETCH(bool, holding);
    QFETCH(QStringList, lines);
    QFETCH(QString, toolTip);
    const TrayContent content = TrayContentFor(holds);
    QCOMPARE(content.holding, holding);
    QCOMPARE(content.heldLines, lines);
    QCOMPARE(content.toolTip, toolTip);
}

QTEST_APPLESS_MAIN(TestTrayContent)
#include "tst_TrayContent.moc"
