// "Computer Name: <host>" with exactly one blank between label and name.

#include "app/ComputerNameText.h"

#include <QtTest>

class TestComputerNameText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void oneBlank_data();
    void oneBlank();
};

void TestComputerNameText::oneBlank_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("expected");
    // The label has no blank at its end, so one has to be put in before the name.
    QTest::newRow("English") << QStringLiteral("Computer Name:") << QStringLiteral("Computer Name: DEMO-PC");
    // This label already ends in a blank; adding another would show two.
    QTest::newRow("Chinese keeps its blank") << QStringLiteral("计算机名: ") << QStringLiteral("计算机名: DEMO-PC");
    // A null label leaves the bare name, without a blank in front.
    QTest::newRow("no label") << QString() << QStringLiteral("DEMO-PC");
}

void TestComputerNameText::oneBlank()
{
    QFETCH(QString, label);
    QFETCH(QString, expected);
    QCOMPARE(ComputerNameText(label, QStringLiteral("DEMO-PC")), expected);
}

QTEST_APPLESS_MAIN(TestComputerNameText)
#include "tst_ComputerNameText.moc"
