// The device table shown with more rows than fit: the cell widgets of rows far from
// the viewport are hidden, and shown in place again when their rows come into view.
// Real widgets on a shown table (offscreen), real records and countdown tick.

#include "core/DeviceRegistry.h"
#include "devices/DeviceTableView.h"
#include "devices/DeviceTableWidget.h"
#include "devices/PeriodicTicks.h"
#include "devices/TimeBarUpdate.h"
#include "tests/devices/RecordingTickHost.h"

#include <QHeaderView>
#include <QLabel>
#include <QMutex>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QImage>
#include <QSpinBox>
#include <QTranslator>
#include <QtTest>

#include <memory>

class TestDeviceTableWidget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void rowsFarFromViewportHaveHiddenCells();
    void rowBroughtIntoViewShowsItsCellsInPlace_data();
    void rowBroughtIntoViewShowsItsCellsInPlace();
    void clickReachesButtonScrolledIntoView();
    void countdownLowersBarsOfHiddenRows();
    void barOfHiddenRowReadsItsCountOnceInView_data();
    void barOfHiddenRowReadsItsCountOnceInView();
    void hiddenBarTakesTheCountOfARedraw();
    void barCountsOnWhileItsWindowIsHidden();
    void columnsFitRowsOutsideViewport();
    void sizingUnchangedRowsResizesNoColumn();
    void redrawnRowTakesTheHeightOfItsContents_data();
    void redrawnRowTakesTheHeightOfItsContents();
    void redrawingAllRowsBeginsInViewAndDrawsEachOnce();
    void emptyTableSaysToPressAdd_data();
    void emptyTableSaysToPressAdd();

private:
    void AddRows(int count, int state);
    // Brings the last row into view: "scroll", "resize" (the table made taller) or "remove"
    // (the rows above it removed).
    void BringLastRowIntoView(const QString &how);
    // Two seconds of the real countdown tick over the rows.
    void CountDownTwice();
    // The cell widget drawn at the middle of the cell, as a click there would find it.
    QWidget *WidgetUnderCell(int row, int column) const;
    bool CellsShown(int row) const;
    // Whether no hidden cell widget is stacked above a shown one on the viewport.
    bool ShownCellsStackedLast() const;

    static constexpr int kRows = 50;
    static constexpr int kOperateColumn = 4;
    DeviceRegistry registry;
    QMutex registryLock;
    TimeBarMap timeBars;
    QList<QObject *> clicked;
    std::unique_ptr<DeviceTableWidget> table;
    std::unique_ptr<DeviceTableView> view;
};

void TestDeviceTableWidget::init()
{
    RegisterDeviceMetaTypes();
    for (auto it = registry.begin(); it != registry.end();)
        it = registry.erase(it);
    timeBars.clear();
    clicked.clear();
    table = std::make_unique<DeviceTableWidget>();
    view = std::make_unique<DeviceTableView>(table.get(), timeBars, [this](QSpinBox *, QPushButton *button) {
        connect(button, &QPushButton::clicked, this, [this] { clicked << sender(); });
    });
    view->Configure();
    table->resize(700, 300);
    table->show();
    QVERIFY(QTest::qWaitForWindowExposed(table.get()));
}

void TestDeviceTableWidget::cleanup()
{
    view.reset();
    table.reset();
}

void TestDeviceTableWidget::emptyTableSaysToPressAdd_data()
{
    QTest::addColumn<QString>("translation"); // empty: English
    QTest::addColumn<QString>("text");
    QTest::newRow("English") << QString() << QStringLiteral("No print servers yet. Press Add to find yours.");
    QTest::newRow("Chinese") << QStringLiteral(":/ZarnVirtualUSB/zarnvirtualusb_zh.qm")
                             << QStringLiteral("还没有打印服务器。请按“添加”查找。");
}

// The middle of the viewport, where the text without rows stands, as drawn.
static QImage MiddleOfViewport(QTableWidget &table)
{
    const QRect whole = table.viewport()->rect();
    return table.viewport()->grab(whole.adjusted(0, whole.height() / 3, 0, -whole.height() / 3)).toImage();
}

static bool IsPlain(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != image.pixel(0, 0))
                return false;
        }
    }
    return true;
}

void TestDeviceTableWidget::emptyTableSaysToPressAdd()
{
    QFETCH(QString, translation);
    QFETCH(QString, text);
    QTranslator translator;
    if (!translation.isEmpty()) {
        QVERIFY(translator.load(translation));
        QCoreApplication::installTranslator(&translator);
    }
    QCOMPARE(DeviceTableWidget::EmptyTableText(), text);
    QVERIFY(!IsPlain(MiddleOfViewport(*table)));
    QCoreApplication::removeTranslator(&translator);

    // Once a server is added, the table shows its row and nothing else.
    AddRows(1, Free);
    QVERIFY(IsPlain(MiddleOfViewport(*table)));
    view->RemoveRow(0);
    QVERIFY(!IsPlain(MiddleOfViewport(*table)));
}

void TestDeviceTableWidget::AddRows(int count, int state)
{
    for (int i = 0; i < count; ++i) {
        const QString ip = QStringLiteral("10.0.1.%1").arg(i + 1);
        DeviceInfo &info = registry.getOrInsert(ip);
        info.ip = ip;
        info.saved = true;
        view->AddDeviceToTable(&info);
        info.state = state;
        info.remainTime = QStringLiteral("120");
        info.occupiedCpuName = QStringLiteral("PC-7");
        info.refreshRow = true;
    }
    view->UpdateDeviceToTable(QString());
    QCoreApplication::processEvents(); // the deferred column and row sizing
    QCoreApplication::processEvents();
}

void TestDeviceTableWidget::BringLastRowIntoView(const QString &how)
{
    if (how == QLatin1String("scroll")) {
        table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());
    } else if (how == QLatin1String("resize")) {
        table->resize(700, table->rowHeight(0) * (kRows + 2));
    } else {
        for (int i = 0; i < kRows - 3; ++i)
            view->RemoveRow(0);
    }
    QCoreApplication::processEvents();
}

void TestDeviceTableWidget::CountDownTwice()
{
    RecordingTickHost host(registryLock);
    host.view = view.get();
    PeriodicTicks ticks(registry, registryLock, timeBars, host);
    ticks.CountdownTick();
    ticks.CountdownTick();
}

QWidget *TestDeviceTableWidget::WidgetUnderCell(int row, int column) const
{
    const QRect cell = table->visualRect(table->model()->index(row, column));
    return table->viewport()->childAt(cell.center());
}

bool TestDeviceTableWidget::CellsShown(int row) const
{
    for (int column : {0, 3, kOperateColumn}) {
        if (!table->cellWidget(row, column)->isVisible())
            return false;
    }
    return true;
}

bool TestDeviceTableWidget::ShownCellsStackedLast() const
{
    bool shownSeen = false;
    for (const QObject *child : table->viewport()->children()) {
        const auto *cell = qobject_cast<const QWidget *>(child);
        if (!cell)
            continue;
        if (cell->isHidden() && shownSeen)
            return false;
        shownSeen = shownSeen || !cell->isHidden();
    }
    return shownSeen;
}

void TestDeviceTableWidget::rowsFarFromViewportHaveHiddenCells()
{
    AddRows(kRows, Free);
    QVERIFY(CellsShown(0));
    QVERIFY(ShownCellsStackedLast());
    QVERIFY(view->OperateButtonAt(0)->isVisible());
    QVERIFY(!table->cellWidget(kRows - 1, 0)->isVisible());
    QVERIFY(!table->cellWidget(kRows - 1, 3)->isVisible());
    QVERIFY(!table->cellWidget(kRows - 1, kOperateColumn)->isVisible());
    // The row's widgets stay what they are; only their container is hidden.
    QCOMPARE(view->OperateButtonAt(kRows - 1)->text(), QStringLiteral("Connect"));
    QVERIFY(!view->OperateButtonAt(kRows - 1)->isHidden());
}

void TestDeviceTableWidget::rowBroughtIntoViewShowsItsCellsInPlace_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("scrolled to the end") << QStringLiteral("scroll");
    QTest::newRow("window made taller") << QStringLiteral("resize");
    QTest::newRow("rows above removed") << QStringLiteral("remove");
}

void TestDeviceTableWidget::rowBroughtIntoViewShowsItsCellsInPlace()
{
    QFETCH(QString, how);
    AddRows(kRows, Free);
    QPushButton *lastButton = view->OperateButtonAt(kRows - 1);
    QVERIFY(!lastButton->isVisible());

    BringLastRowIntoView(how);

    const int last = view->RowOfOperateButton(lastButton);
    QVERIFY(last >= 0);
    QVERIFY(CellsShown(last));
    QVERIFY(lastButton->isVisible());
    QWidget *under = WidgetUnderCell(last, kOperateColumn);
    QVERIFY(under && (under == table->cellWidget(last, kOperateColumn)
                      || table->cellWidget(last, kOperateColumn)->isAncestorOf(under)));
    QVERIFY(ShownCellsStackedLast());
    if (how == QLatin1String("scroll")) {
        QVERIFY(!CellsShown(0)); // scrolled far out of view
        table->verticalScrollBar()->setValue(0);
        QCoreApplication::processEvents();
        QVERIFY(CellsShown(0));
        QVERIFY(ShownCellsStackedLast());
    }
}

void TestDeviceTableWidget::clickReachesButtonScrolledIntoView()
{
    AddRows(kRows, Free);
    table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();

    QPushButton *button = view->OperateButtonAt(kRows - 1);
    // Clicked where the user sees it: the window finds the widget under the pointer.
    const QPoint centre = button->mapTo(table.get(), button->rect().center());
    const QPoint inWindow = table->mapTo(table->window(), centre);
    QTest::mouseClick(table->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, inWindow);
    QCOMPARE(clicked, (QList<QObject *>{button}));
}

void TestDeviceTableWidget::countdownLowersBarsOfHiddenRows()
{
    AddRows(kRows, OccupiedByOther);
    QProgressBar *hiddenBar = view->TimeBarAt(kRows - 1);
    QProgressBar *shownBar = view->TimeBarAt(0);
    QVERIFY(!hiddenBar->isVisible());
    QVERIFY(shownBar->isVisible());
    QCOMPARE(hiddenBar->value(), 120);

    CountDownTwice();
    QCOMPARE(shownBar->value(), 118);
    QCOMPARE(TimeBarCount(hiddenBar), 118);
}

void TestDeviceTableWidget::barOfHiddenRowReadsItsCountOnceInView_data()
{
    rowBroughtIntoViewShowsItsCellsInPlace_data();
}

// While out of sight a bar may keep the text of an earlier second; once seen, it reads
// the count it stands at.
void TestDeviceTableWidget::barOfHiddenRowReadsItsCountOnceInView()
{
    QFETCH(QString, how);
    AddRows(kRows, OccupiedByOther);
    DeviceInfo *last = view->RecordAt(kRows - 1);
    last->remainTime = QStringLiteral("100");
    last->refreshRow = true;
    view->UpdateDeviceToTable(last->ip);
    QProgressBar *bar = view->TimeBarAt(kRows - 1);
    QVERIFY(!bar->isVisible());

    CountDownTwice();
    QCOMPARE(TimeBarCount(bar), 98);
    BringLastRowIntoView(how);
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->value(), 98);
    QCOMPARE(bar->format(), QStringLiteral("PC-7 Occupied:98s"));
    CountDownTwice();
    QCOMPARE(bar->value(), 96);
    QCOMPARE(bar->format(), QStringLiteral("PC-7 Occupied:96s"));
}

// In a hidden window (in the tray) the view may show a row's cells again without any of
// them coming into sight: the bar goes on counting where it stands until it is seen.
void TestDeviceTableWidget::barCountsOnWhileItsWindowIsHidden()
{
    AddRows(kRows, OccupiedByOther);
    QProgressBar *bar = view->TimeBarAt(kRows - 1);
    CountDownTwice();
    table->hide();
    bar->parentWidget()->show(); // as the view lays out the rows now in its viewport
    QVERIFY(!bar->isVisible());
    CountDownTwice();
    QCOMPARE(TimeBarCount(bar), 116);
    table->show();
    QVERIFY(QTest::qWaitForWindowExposed(table.get()));
    QCOMPARE(bar->value(), 116);
    QCOMPARE(bar->format(), QStringLiteral("PC-7 Occupied:116s"));
}

// A reply that redraws a hidden row starts its bar on the server's count: the count the
// bar kept out of sight is over.
void TestDeviceTableWidget::hiddenBarTakesTheCountOfARedraw()
{
    AddRows(kRows, OccupiedByOther);
    QProgressBar *bar = view->TimeBarAt(kRows - 1);
    CountDownTwice();
    QCOMPARE(TimeBarCount(bar), 118);

    DeviceInfo *last = view->RecordAt(kRows - 1);
    last->remainTime = QStringLiteral("50");
    last->refreshRow = true;
    view->UpdateDeviceToTable(last->ip);
    QCOMPARE(TimeBarCount(bar), 50);
    CountDownTwice();
    QCOMPARE(TimeBarCount(bar), 48);
    BringLastRowIntoView(QStringLiteral("scroll"));
    QCOMPARE(bar->value(), 48);
    QCOMPARE(bar->format(), QStringLiteral("PC-7 Occupied:48s"));
}

// Columns are sized to every row's needs, seen or not, so they do not change width
// as rows scroll into view.
void TestDeviceTableWidget::columnsFitRowsOutsideViewport()
{
    AddRows(kRows, Free);
    DeviceInfo *last = view->RecordAt(kRows - 1);
    last->state = OccupiedByOther; // its operate cell also holds "Connect when free"
    last->refreshRow = true;
    view->UpdateDeviceToTable(last->ip);
    view->ResizeColumnsToContents();
    QWidget *widest = table->cellWidget(kRows - 1, kOperateColumn);
    QVERIFY(!widest->isVisible());
    QVERIFY(widest->sizeHint().width() > table->cellWidget(0, kOperateColumn)->sizeHint().width());
    QVERIFY(table->columnWidth(kOperateColumn) >= widest->sizeHint().width());
}

// Every column resize makes Qt measure all rows again (a thousand rows cost more than
// the rest of a redraw), so sizing rows whose needs did not change must resize nothing.
void TestDeviceTableWidget::sizingUnchangedRowsResizesNoColumn()
{
    AddRows(kRows, OccupiedByOther);
    view->ResizeColumnsToContents();
    QCoreApplication::processEvents();
    QSignalSpy columnResizes(table->horizontalHeader(), &QHeaderView::sectionResized);
    QSignalSpy rowResizes(table->verticalHeader(), &QHeaderView::sectionResized);
    view->ResizeColumnsToContents();
    QCoreApplication::processEvents();
    QCOMPARE(columnResizes.count(), 0);
    QCOMPARE(rowResizes.count(), 0);
}

void TestDeviceTableWidget::redrawnRowTakesTheHeightOfItsContents_data()
{
    QTest::addColumn<int>("row");
    QTest::newRow("in view") << 1;
    QTest::newRow("far from view") << kRows - 1;
}

// No column changes width here, so only the row's own measuring can make it taller.
void TestDeviceTableWidget::redrawnRowTakesTheHeightOfItsContents()
{
    QFETCH(int, row);
    AddRows(kRows, Free);
    const int before = table->rowHeight(row);
    view->OperateButtonAt(row)->setMinimumHeight(before + 20); // as a taller translation would
    DeviceInfo *info = view->RecordAt(row);
    info->refreshRow = true;
    view->UpdateDeviceToTable(info->ip);
    QCoreApplication::processEvents();
    QCOMPARE(table->rowHeight(row), table->cellWidget(row, kOperateColumn)->sizeHint().height());
    QVERIFY(table->rowHeight(row) >= before + 20);
    QCOMPARE(table->rowHeight(0), before);
}

// A language switch redraws every row in steps: the rows the user sees come first, and
// each row is drawn once, also when one goes meanwhile.
void TestDeviceTableWidget::redrawingAllRowsBeginsInViewAndDrawsEachOnce()
{
    AddRows(kRows, Free);
    table->verticalScrollBar()->setValue(20);
    QCoreApplication::processEvents();
    const int top = table->rowAt(0);
    QVERIFY(top > 0);
    for (int row = 0; row < kRows; ++row)
        view->RecordAt(row)->state = Offline; // shown once redrawn
    const auto drawnOffline = [this](int row) { return !view->StateLabelAt(row)->isHidden(); };
    const auto oneRowAStep = [] { return true; };

    view->BeginRedrawingAll();
    QVERIFY(!view->RedrawSomeRows(oneRowAStep));
    QVERIFY(drawnOffline(top));
    QVERIFY(!drawnOffline(0));
    QVERIFY(!drawnOffline(top + 1));
    QVERIFY(view->RemoveRow(kRows - 1));
    int steps = 1;
    while (!view->RedrawSomeRows(oneRowAStep))
        ++steps;
    ++steps;
    QCOMPARE(steps, kRows - 1);
    for (int row = 0; row < table->rowCount(); ++row)
        QVERIFY2(drawnOffline(row), qPrintable(QString::number(row)));
}

QTEST_MAIN(TestDeviceTableWidget)
#include "tst_DeviceTableWidget.moc"
