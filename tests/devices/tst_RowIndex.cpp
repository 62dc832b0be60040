// The device table's row index on a real table widget: what a removal or a reset of the
// table drops, and where the rows that stay are found.

#include "devices/ElidingStateWidgets.h"
#include "devices/RowIndex.h"

#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

#include <memory>

class TestRowIndex : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void dropsWhatTheTableDrops_data();
    void dropsWhatTheTableDrops();
    void rowAddedAgainIsFoundAtItsPlace();

private:
    // A row at the end of the table with its record item and the widgets that send signals.
    RowWidgets AddRow(const QString &ip);

    std::unique_ptr<QTableWidget> table;
    std::unique_ptr<RowIndex> index;
    QList<RowWidgets> widgets;
};

void TestRowIndex::init()
{
    table = std::make_unique<QTableWidget>(0, 5);
    index = std::make_unique<RowIndex>(table.get());
    widgets.clear();
    for (const char *ip : {"10.1.0.1", "10.1.0.2", "10.1.0.3"})
        widgets << AddRow(QString::fromLatin1(ip));
}

void TestRowIndex::cleanup()
{
    index.reset();
    table.reset();
}

RowWidgets TestRowIndex::AddRow(const QString &ip)
{
    const int row = table->rowCount();
    table->insertRow(row);
    table->setItem(row, 0, new QTableWidgetItem);
    table->setItem(row, 2, new QTableWidgetItem(ip));
    RowWidgets w;
    w.timeCell = new QWidget;
    w.spinBox = new QSpinBox(w.timeCell);
    w.timeBar = new ElidingTimeBar(w.timeCell);
    w.operateCell = new QWidget;
    w.button = new QPushButton(w.operateCell);
    w.waitButton = new QPushButton(w.operateCell);
    table->setCellWidget(row, 3, w.timeCell);
    table->setCellWidget(row, 4, w.operateCell);
    index->Add(row, ip, w);
    return w;
}

void TestRowIndex::dropsWhatTheTableDrops_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QList<int>>("dropped"); // rows of init() that the change drops
    QTest::newRow("middle row removed") << QStringLiteral("remove 1") << QList<int>{1};
    QTest::newRow("first rows removed at once") << QStringLiteral("remove 0-1") << QList<int>{0, 1};
    QTest::newRow("row count set to 0") << QStringLiteral("no rows") << QList<int>{0, 1, 2};
    // A reset deletes every item and cell widget and leaves the rows: the index keeps
    // nothing of them either.
    QTest::newRow("table cleared") << QStringLiteral("clear") << QList<int>{0, 1, 2};
    QTest::newRow("contents cleared") << QStringLiteral("clear contents") << QList<int>{0, 1, 2};
}

void TestRowIndex::dropsWhatTheTableDrops()
{
    QFETCH(QString, change);
    QFETCH(QList<int>, dropped);
    const QStringList ips = {QStringLiteral("10.1.0.1"), QStringLiteral("10.1.0.2"), QStringLiteral("10.1.0.3")};

    if (change == QLatin1String("remove 1"))
        table->removeRow(1);
    else if (change == QLatin1String("remove 0-1"))
        table->model()->removeRows(0, 2);
    else if (change == QLatin1String("no rows"))
        table->setRowCount(0);
    else if (change == QLatin1String("clear"))
        table->clear();
    else
        table->clearContents();

    QCOMPARE(index->Size(), ips.size() - dropped.size());
    QCOMPARE(index->Rows().size(), index->Size());
    int place = 0; // the rows that stay close up in order
    for (int row = 0; row < ips.size(); ++row) {
        const int expected = dropped.contains(row) ? -1 : place++;
        QCOMPARE(index->RowOfIp(ips.at(row)), expected);
        const RowWidgets &w = widgets.at(row);
        for (const QObject *sender : {static_cast<const QObject *>(w.spinBox), static_cast<const QObject *>(w.button),
                                      static_cast<const QObject *>(w.waitButton), static_cast<const QObject *>(w.timeBar)})
            QCOMPARE(index->RowOfWidget(sender), expected);
        if (expected >= 0)
            QCOMPARE(index->At(expected)->widgets.button, w.button);
    }
}

void TestRowIndex::rowAddedAgainIsFoundAtItsPlace()
{
    table->clear();
    table->setRowCount(0);
    const RowWidgets again = AddRow(QStringLiteral("10.1.0.2"));
    QCOMPARE(index->Size(), 1);
    QCOMPARE(index->RowOfIp(QStringLiteral("10.1.0.2")), 0);
    QCOMPARE(index->RowOfWidget(again.button), 0);
    QCOMPARE(index->At(0)->ip, QStringLiteral("10.1.0.2"));
    QVERIFY(!index->At(1));
}

QTEST_MAIN(TestRowIndex)
#include "tst_RowIndex.moc"
