// The device table's rows built from real records, on real widgets (offscreen).

#include "core/DeviceRegistry.h"
#include "devices/DeviceTableView.h"
#include "devices/ElidingStateWidgets.h"
#include "devices/OccupancyTexts.h"
#include "devices/TableColumns.h"
#include "devices/TimeBarUpdate.h"
#include "tests/support/ShownToolTip.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

#include <memory>

// Stands in for the main window: the row widgets connect to these slots.
class SlotReceiver : public QObject
{
    Q_OBJECT

public:
    // Values and senders are appended in the same slot call, so equal positions in the first two
    // lists belong to the same change.
    QList<int> spinValues;
    QList<QObject *> spinSenders;
    QList<QObject *> operateSenders;

public Q_SLOTS:
    void SlotSpinBoxValueChanged(int iValue)
    {
        spinValues << iValue;
        // sender() is only meaningful while a slot runs because of a signal, so the widget is
        // noted here and turned into a row later by the view's look-ups.
        spinSenders << sender();
    }
    void SlotBtnOperateClicked() { operateSenders << sender(); }
};

// Each test works on a fresh table, registry and view, built by init() and torn down by cleanup().
// The rows hold plain pointers to records, so a test changes a record through RecordAt() and then
// asks the view to redraw; changing the record alone alters no widget. Most tests leave the table
// unshown and ask widgets whether they are hidden; those about sizes, pixels or tooltips show it.
class TestDeviceTableView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void configureSetsColumnsAndBehaviour();
    void addRejectsNullRecord();
    void addBuildsRowWidgets();
    void cellsWearThinFrame_data();
    void cellsWearThinFrame();
    void addUsesAddressForEmptyName();
    void newRowShowsOfflineWhateverTheState();
    void spinBoxTakesRecordTime_data();
    void spinBoxTakesRecordTime();
    void rowWidgetsReachReceiverSlots();
    void stateDisplay_data();
    void stateDisplay();
    void busyKeepsPreviousButtonLabel();
    void unknownStateChangesNoWidget();
    void setTimeStateRejectsMissingRow();
    void setStateRejectsStatesWithoutIcon_data();
    void setStateRejectsStatesWithoutIcon();
    void updateWithUnknownAddressRedrawsEveryMarkedRow();
    void updateWithKnownAddressRedrawsOnlyThatRow();
    void updateStopsAtRowWithoutRecord();
    void redrawLeavesRefreshRowSet();
    void redrawRestartsCountdownFromRemainTime();
    void rowLookupsFollowRemovals();
    void duplicateAddressFindsTopRow();
    void columnResizeIsDeferredToEventLoop();
    void shownTableSizesRowsAddedAtOnce();
    void addressColumnNarrowsWhenWidestRowGoes();
    void sizesFollowTheTableFont();
    void operateColumnKeepsItsWidthAsRowsChangeState();
    void refusedLoginLooksUnlikeOffline();
    void rowToolTipFollowsRecord();
    void rowToolTipCountsWithTheBar();
    void waitShownUntilRedrawOrLimit();
    void connectAndCountdownToolTips();

private:
    // Makes a record without a row, for tests that set fields before the row is built.
    DeviceInfo *NewRecord(const QString &ip, int state = Offline);
    int AddRow(const QString &ip, int state = Offline);
    void Redraw(DeviceInfo *info);
    // Shows the table (offscreen) with a row for each address, drawn in its state.
    bool ShowRows(const QList<QPair<QString, int>> &rows);

    std::unique_ptr<QTableWidget> table;
    std::unique_ptr<SlotReceiver> receiver;
    std::unique_ptr<DeviceRegistry> registry;
    // Shared with the view, which enters the bar of a row here under its address when the row
    // shows a countdown.
    TimeBarMap timeBars;
    std::unique_ptr<DeviceTableView> view;
};

// Qt Test calls this before each test function and before each data row, so the rows of a data
// table do not influence each other.
void TestDeviceTableView::init()
{
    RegisterDeviceMetaTypes();
    table = std::make_unique<QTableWidget>();
    receiver = std::make_unique<SlotReceiver>();
    registry = std::make_unique<DeviceRegistry>();
    timeBars.clear();
    // The view hands over the spin box and button of a new row, and the callback decides where
    // their signals go. The receiver is looked up when the row is built. QOverload picks the int
    // version, since valueChanged can have more than one form.
    view = std::make_unique<DeviceTableView>(table.get(), timeBars, [this](QSpinBox *spinBox, QPushButton *button) {
        SlotReceiver *target = receiver.get();
        connect(spinBox, QOverload<int>::of(&QSpinBox::valueChanged), target, &SlotReceiver::SlotSpinBoxValueChanged);
        connect(button, &QPushButton::clicked, target, &SlotReceiver::SlotBtnOperateClicked);
    });
    view->Configure();
}

// Tears down users before what they use: the view works on the table, the table's cells point to
// records in the registry, and the row widgets are connected to the receiver.
void TestDeviceTableView::cleanup()
{
    view.reset();
    table.reset();
    registry.reset();
    receiver.reset();
}

// getOrInsert returns the existing record for an address that is known, so a second call with the
// same address overwrites its state and does not add a record. The returned pointer stays valid as
// the registry grows.
DeviceInfo *TestDeviceTableView::NewRecord(const QString &ip, int state)
{
    DeviceInfo &info = registry->getOrInsert(ip);
    info.ip = ip;
    info.saved = true;
    info.state = state;
    return &info;
}

// Names the record "Printer " plus the address, which several tests expect in cells and tooltips.
// Returns -1 when the view refuses the record; otherwise the new row is the last one.
int TestDeviceTableView::AddRow(const QString &ip, int state)
{
    DeviceInfo *info = NewRecord(ip, state);
    info->device = QStringLiteral("Printer ") + ip;
    if (!view->AddDeviceToTable(info))
        return -1;
    return table->rowCount() - 1;
}

// The mark has to be set first, because the view passes over rows whose record does not have
// refreshRow set.
void TestDeviceTableView::Redraw(DeviceInfo *info)
{
    info->refreshRow = true;
    view->UpdateDeviceToTable(info->ip);
}

// The table is shown before the rows go in, so they are added to a visible table. The result is
// false when the window does not become exposed in time, and callers check it before they measure
// anything.
bool TestDeviceTableView::ShowRows(const QList<QPair<QString, int>> &rows)
{
    table->resize(900, 400);
    table->show();
    // A new row starts out as Offline whatever its record says, so each one is redrawn to bring
    // its own state onto the screen.
    for (const auto &row : rows)
        Redraw(view->RecordAt(AddRow(row.first, row.second)));
    return QTest::qWaitForWindowExposed(table.get());
}

void TestDeviceTableView::configureSetsColumnsAndBehaviour()
{
    // The vertical header has no section to ask about until the table has a row.
    AddRow(QStringLiteral("10.0.0.1"));
    QCOMPARE(table->columnCount(), 5);
    QVERIFY(table->horizontalHeader()->isHidden());
    QVERIFY(table->verticalHeader()->isHidden());
    QCOMPARE(table->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    const QHeaderView *header = table->horizontalHeader();
    QCOMPARE(header->sectionResizeMode(0), QHeaderView::Fixed);
    // Only the name and time columns stretch; the other three keep the width the view gives them.
    QCOMPARE(header->sectionResizeMode(1), QHeaderView::Stretch);
    QCOMPARE(header->sectionResizeMode(2), QHeaderView::Fixed);
    QCOMPARE(header->sectionResizeMode(3), QHeaderView::Stretch);
    QCOMPARE(header->sectionResizeMode(4), QHeaderView::Fixed);
    QCOMPARE(table->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(!table->showGrid());
}

// A null record must be refused before a row is inserted, or an empty row would stay behind.
void TestDeviceTableView::addRejectsNullRecord()
{
    QVERIFY(!view->AddDeviceToTable(nullptr));
    QCOMPARE(table->rowCount(), 0);
}

void TestDeviceTableView::addBuildsRowWidgets()
{
    const int row = AddRow(QStringLiteral("192.168.1.20"));
    QCOMPARE(row, 0);
    QCOMPARE(view->RecordAt(row), registry->find(QStringLiteral("192.168.1.20")));
    // The first column's item carries the record pointer under Qt::UserRole. That is how a row
    // leads back to its record, while the item itself shows no text.
    QCOMPARE(table->item(row, 0)->data(Qt::UserRole).value<DeviceInfo *>(), view->RecordAt(row));
    QVERIFY(table->item(row, 0)->text().isEmpty());
    QCOMPARE(table->item(row, 1)->text(), QStringLiteral("Printer 192.168.1.20"));
    QCOMPARE(table->item(row, 2)->text(), QStringLiteral("192.168.1.20"));
    QCOMPARE(table->item(row, 1)->textAlignment(), int(Qt::AlignCenter));
    QCOMPARE(table->item(row, 2)->textAlignment(), int(Qt::AlignCenter));

    // Other code finds the widgets by position among the cell containers' children.
    const QObjectList timeChildren = table->cellWidget(row, 3)->children();
    // A layout is a child of its widget too, so the container may have more children than the four
    // widgets checked below.
    QVERIFY(timeChildren.size() >= 4);
    QCOMPARE(timeChildren.at(0), static_cast<QObject *>(view->StateLabelAt(row)));
    QCOMPARE(timeChildren.at(1), static_cast<QObject *>(view->SpinBoxAt(row)));
    // The third child is a spare label, the part that is shown for a free printer.
    QVERIFY(qobject_cast<QLabel *>(timeChildren.at(2)));
    QCOMPARE(timeChildren.at(3), static_cast<QObject *>(view->TimeBarAt(row)));
    QCOMPARE(table->cellWidget(row, 4)->children().at(0), static_cast<QObject *>(view->OperateButtonAt(row)));
    QCOMPARE(table->cellWidget(row, 0)->children().at(0), static_cast<QObject *>(view->IconLabelAt(row)));

    auto *timeLayout = qobject_cast<QHBoxLayout *>(table->cellWidget(row, 3)->layout());
    QVERIFY(timeLayout);
    QCOMPARE(timeLayout->contentsMargins(), QMargins(5, 5, 5, 5));
    QCOMPARE(timeLayout->spacing(), 0);
    QCOMPARE(timeLayout->count(), 4);
    for (int column : {0, 4}) {
        auto *layout = qobject_cast<QHBoxLayout *>(table->cellWidget(row, column)->layout());
        QVERIFY(layout);
        QCOMPARE(layout->contentsMargins(), QMargins(5, 5, 5, 5));
    }

    QSpinBox *spin = view->SpinBoxAt(row);
    // -1 is the lowest value because it stands for a hold without a time limit.
    QCOMPARE(spin->minimum(), -1);
    QCOMPARE(spin->maximum(), 6000);
    // Equal minimum and maximum heights pin the box to 25 pixels whatever the row's height is.
    QCOMPARE(spin->height(), 25);
    QCOMPARE(spin->minimumHeight(), 25);
    QCOMPARE(spin->maximumHeight(), 25);
    QCOMPARE(spin->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(spin->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    // The mask drops the vertical part of the alignment, so only horizontal centring is required.
    QCOMPARE(view->TimeBarAt(row)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(view->StateLabelAt(row)->alignment(), Qt::AlignCenter);
    QPushButton *button = view->OperateButtonAt(row);
    QCOMPARE(button->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(button->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
}

void TestDeviceTableView::cellsWearThinFrame_data()
{
    QTest::addColumn<bool>("bar");
    QTest::newRow("occupancy box") << false;
    QTest::newRow("countdown bar") << true;
}

// Inside the window's thick table frame (its sheet of bare declarations), the occupancy box
// and the countdown bar each draw a frame of one pixel.
void TestDeviceTableView::cellsWearThinFrame()
{
    QFETCH(bool, bar);
    // Declarations without a selector apply to the table and to the widgets inside it, so without
    // a style of their own the cells would inherit the two-pixel border.
    table->setStyleSheet(QStringLiteral("border: 2px solid rgb(194, 194, 194);"));
    // init() configured the table before it had this sheet, so it is configured again with the
    // sheet in place.
    view->Configure();
    const int row = AddRow(QStringLiteral("192.168.1.21"));
    table->resize(900, 300);
    table->show();
    QVERIFY(QTest::qWaitForWindowExposed(table.get()));
    // The cast gives both branches of the conditional a common type; the spin box then converts to
    // QWidget by itself.
    QWidget *cell = bar ? static_cast<QWidget *>(view->TimeBarAt(row)) : view->SpinBoxAt(row);
    cell->show(); // a row shows one of them at a time
    QCoreApplication::processEvents();
    const QImage drawn = cell->grab().toImage();
    // Sampled halfway along the top edge, away from the corners. Row 0 must have the frame's
    // colour and row 1 must not, which together make the frame exactly one pixel thick.
    const int middle = drawn.width() / 2;
    QCOMPARE(drawn.pixelColor(middle, 0), QColor(194, 194, 194));
    QVERIFY(drawn.pixelColor(middle, 1) != QColor(194, 194, 194));
}

void TestDeviceTableView::addUsesAddressForEmptyName()
{
    // NewRecord sets no name, unlike AddRow, so the view has to find a replacement.
    DeviceInfo *info = NewRecord(QStringLiteral("10.1.1.1"));
    QVERIFY(info->device.isEmpty());
    QVERIFY(view->AddDeviceToTable(info));
    // The address is written back into the record and not just shown in the cell.
    QCOMPARE(info->device, QStringLiteral("10.1.1.1"));
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("10.1.1.1"));
    QCOMPARE(table->item(0, 2)->text(), QStringLiteral("10.1.1.1"));

    // A record with neither name nor address still gets its row.
    DeviceInfo blank;
    QVERIFY(view->AddDeviceToTable(&blank));
    QCOMPARE(table->rowCount(), 2);
    QVERIFY(table->item(1, 1)->text().isEmpty());
    QCOMPARE(view->StateLabelAt(1)->text(), QStringLiteral("Offline"));
}

void TestDeviceTableView::newRowShowsOfflineWhateverTheState()
{
    // The record already says that this computer holds the printer, yet building the row must
    // neither show that nor start a countdown. The state appears with the first redraw.
    DeviceInfo *info = NewRecord(QStringLiteral("10.1.1.2"), OccupiedBySelf);
    info->remainTime = QStringLiteral("120");
    QVERIFY(view->AddDeviceToTable(info));
    QVERIFY(!view->StateLabelAt(0)->isHidden());
    QCOMPARE(view->StateLabelAt(0)->text(), QStringLiteral("Offline"));
    QVERIFY(view->TimeBarAt(0)->isHidden());
    QCOMPARE(view->OperateButtonAt(0)->text(), QStringLiteral("Connect"));
    QVERIFY(view->OperateButtonAt(0)->isEnabled());
    QVERIFY(timeBars.empty());
    // The display differs from the record at this point, but the record itself must be left as it
    // was.
    QCOMPARE(info->state, qint32(OccupiedBySelf));
}

void TestDeviceTableView::spinBoxTakesRecordTime_data()
{
    // The record keeps the time as text. Text that is no number converts to 0, and the spin box
    // clamps the rest to its range, so 7000 becomes 6000 and -5 becomes -1.
    QTest::addColumn<QString>("time");
    QTest::addColumn<int>("value");
    QTest::newRow("default") << "500" << 500;
    QTest::newRow("unlimited") << "-1" << -1;
    QTest::newRow("not a number") << "abc" << 0;
    QTest::newRow("above range") << "7000" << 6000;
    QTest::newRow("below range") << "-5" << -1;
}

void TestDeviceTableView::spinBoxTakesRecordTime()
{
    QFETCH(QString, time);
    QFETCH(int, value);
    DeviceInfo *info = NewRecord(QStringLiteral("10.2.2.2"));
    info->time = time;
    QVERIFY(view->AddDeviceToTable(info));
    QCOMPARE(view->SpinBoxAt(0)->value(), value);
    // Set before it was connected: building the row reports no change.
    QVERIFY(receiver->spinValues.isEmpty());
}

void TestDeviceTableView::rowWidgetsReachReceiverSlots()
{
    AddRow(QStringLiteral("10.3.3.1"));
    AddRow(QStringLiteral("10.3.3.2"));

    // The second row is used, so a look-up that simply answered 0 would fail.
    view->SpinBoxAt(1)->setValue(42);
    QCOMPARE(receiver->spinValues, QList<int>{42});
    // value(0) gives null for an empty list, so a missing signal ends in a failed comparison and
    // not in an invalid access.
    QCOMPARE(view->RowOfSpinBox(receiver->spinSenders.value(0)), 1);

    // Clicked from the bottom up, so that the order of the senders differs from the order of the
    // rows.
    view->OperateButtonAt(1)->click();
    view->OperateButtonAt(0)->click();
    QCOMPARE(receiver->operateSenders.size(), 2);
    QCOMPARE(view->RowOfOperateButton(receiver->operateSenders.at(0)), 1);
    QCOMPARE(view->RowOfOperateButton(receiver->operateSenders.at(1)), 0);

    // Each look-up knows its own kind of widget.
    QCOMPARE(view->RowOfOperateButton(view->SpinBoxAt(0)), -1);
    QCOMPARE(view->RowOfSpinBox(view->OperateButtonAt(0)), -1);
    QCOMPARE(view->RowOfOperateButton(receiver.get()), -1);
    QCOMPARE(view->RowOfOperateButton(nullptr), -1);
}

void TestDeviceTableView::stateDisplay_data()
{
    // Each data row describes one state of a record and the display it must give. "shown" names
    // the one part of the time cell that is visible; the label and bar columns are compared only
    // when that part is the one shown.
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("selfUnlimited");
    QTest::addColumn<bool>("otherUnlimited");
    QTest::addColumn<QString>("remainTime");
    QTest::addColumn<QString>("shown"); // "label", "spare" or "bar"
    QTest::addColumn<QString>("labelText");
    QTest::addColumn<int>("barMaximum");
    QTest::addColumn<int>("barValue");
    QTest::addColumn<QString>("barText");
    QTest::addColumn<QString>("buttonText");
    QTest::addColumn<bool>("buttonEnabled");
    QTest::addColumn<bool>("inTimeBars");

    // A free printer shows the spare label and leaves the state label hidden, so there is no state
    // text to compare.
    QTest::newRow("free") << int(Free) << false << false << "" << "spare" << "" << 0 << 0 << "" << "Connect" << true
                          << false;
    QTest::newRow("offline") << int(Offline) << false << false << "" << "label" << "Offline" << 0 << 0 << ""
                             << "Connect" << true << false;
    QTest::newRow("login failed") << int(LoginFailed) << false << false << "" << "label"
                                  << "Incorrect username or password" << 0 << 0 << "" << "Connect" << true << false;
    // The remaining seconds serve as both the maximum and the value, so the bar starts full at 120
    // of 120 and has room to count down.
    QTest::newRow("self timed") << int(OccupiedBySelf) << false << false << "120" << "bar" << "" << 120 << 120
                                << "Occupied:120s" << "Disconnect" << true << true;
    // Without a limit the bar stands full at 100 of 100 and its text has no number. The -1 in
    // remainTime is not used as a count.
    QTest::newRow("self unlimited") << int(OccupiedBySelf) << true << false << "-1" << "bar" << "" << 100 << 100
                                    << "Occupied" << "Disconnect" << true << true;
    // The other computer's flag does not make this computer's hold unlimited.
    QTest::newRow("self, other flag") << int(OccupiedBySelf) << false << true << "30" << "bar" << "" << 30 << 30
                                      << "Occupied:30s" << "Disconnect" << true << true;
    // The text is put into the format as it stands, with "s" behind it, while its conversion to a
    // number gives 0; hence "Occupied:soons" over an empty range.
    QTest::newRow("self no number") << int(OccupiedBySelf) << false << false << "soon" << "bar" << "" << 0 << 0
                                    << "Occupied:soons" << "Disconnect" << true << true;
    // A negative count gives the range 0 to 0, which keeps the value for the countdown tick.
    QTest::newRow("other negative") << int(OccupiedByOther) << false << false << "-5" << "bar" << "" << 0 << -5
                                    << "PC-7 Occupied:-5s" << "Forced Disconnect" << true << true;
    QTest::newRow("other timed") << int(OccupiedByOther) << false << false << "45" << "bar" << "" << 45 << 45
                                 << "PC-7 Occupied:45s" << "Forced Disconnect" << true << true;
    // For a hold by another computer it is the other flag that counts, so the bar is full and the
    // text has only the computer's name.
    QTest::newRow("other unlimited") << int(OccupiedByOther) << false << true << "-1" << "bar" << "" << 100 << 100
                                     << "PC-7 Occupied" << "Forced Disconnect" << true << true;
    // The range 0 to 0 makes Qt draw a bar without a measurable progress, and -1 is the value of a
    // bar that was given none. "Connect" is left from the new row, since Busy sets no label of its
    // own.
    QTest::newRow("busy") << int(Busy) << false << false << "" << "bar" << "" << 0 << -1 << "device is busy"
                          << "Connect" << false << false;
}

void TestDeviceTableView::stateDisplay()
{
    QFETCH(int, state);
    QFETCH(bool, selfUnlimited);
    QFETCH(bool, otherUnlimited);
    QFETCH(QString, remainTime);
    QFETCH(QString, shown);
    QFETCH(QString, labelText);
    QFETCH(int, barMaximum);
    QFETCH(int, barValue);
    QFETCH(QString, barText);
    QFETCH(QString, buttonText);
    QFETCH(bool, buttonEnabled);
    QFETCH(bool, inTimeBars);

    const QString ip = QStringLiteral("192.168.5.5");
    const int row = AddRow(ip);
    // The fields are set on the record and SetTimeState is called directly, so refreshRow plays no
    // part in this test.
    DeviceInfo *info = view->RecordAt(row);
    info->state = state;
    info->selfUnlimited = selfUnlimited;
    info->otherUnlimited = otherUnlimited;
    info->remainTime = remainTime;
    info->occupiedCpuName = QStringLiteral("PC-7");
    QVERIFY(view->SetTimeState(row, state));

    QWidget *container = table->cellWidget(row, 3);
    // Only direct children are wanted: a spin box has a line edit inside it, which would otherwise
    // be counted as a part of the cell.
    const QList<QWidget *> parts = container->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(parts.size(), 4);
    const QStringList names{QStringLiteral("label"), QStringLiteral("spin"), QStringLiteral("spare"), QStringLiteral("bar")};
    // The visibility is compared together with the part's name, so a failure tells which part is
    // wrong. isHidden() is asked because isVisible() would be false for everything in a table that
    // is not shown.
    for (int i = 0; i < parts.size(); ++i)
        QCOMPARE(qMakePair(names.at(i), !parts.at(i)->isHidden()), qMakePair(names.at(i), names.at(i) == shown));
    // The spin box stays hidden in each of these states, also when the printer is free.
    QVERIFY(view->SpinBoxAt(row)->isHidden());

    if (shown == QLatin1String("label"))
        QCOMPARE(view->StateLabelAt(row)->text(), labelText);
    if (shown == QLatin1String("bar")) {
        QProgressBar *bar = view->TimeBarAt(row);
        QCOMPARE(bar->minimum(), 0);
        QCOMPARE(bar->maximum(), barMaximum);
        QCOMPARE(bar->value(), barValue);
        QCOMPARE(bar->format(), barText);
    }
    QPushButton *button = view->OperateButtonAt(row);
    QCOMPARE(button->text(), buttonText);
    QCOMPARE(button->isEnabled(), buttonEnabled);
    // The button has a fixed width, taken from its text plus 30 pixels, so it must be fitted again
    // whenever the label changes.
    QCOMPARE(button->width(), QFontMetrics(button->font()).boundingRect(button->text()).width() + 30);

    // Only countdowns are entered in the map. The entry is read after this check because at()
    // throws for a missing key.
    QCOMPARE(timeBars.count(ip) == 1, inTimeBars);
    if (inTimeBars)
        QCOMPARE(timeBars.at(ip).data(), view->TimeBarAt(row));
}

void TestDeviceTableView::busyKeepsPreviousButtonLabel()
{
    // The row first passes through an occupied state, so that the button's label and the icon
    // differ from those of a new row and a reset would be noticed.
    const int row = AddRow(QStringLiteral("10.4.4.4"), OccupiedBySelf);
    DeviceInfo *info = view->RecordAt(row);
    info->remainTime = QStringLiteral("60");
    Redraw(info);
    QCOMPARE(view->OperateButtonAt(row)->text(), QStringLiteral("Disconnect"));
    // A copy of the pixmap is kept, to compare it after the label may have received another one.
    const QPixmap occupiedIcon = view->IconLabelAt(row)->pixmap(Qt::ReturnByValue);

    info->state = Busy;
    Redraw(info);
    QPushButton *button = view->OperateButtonAt(row);
    QCOMPARE(button->text(), QStringLiteral("Disconnect"));
    // The old label stays readable, but the button cannot be pressed while the device is busy.
    QVERIFY(!button->isEnabled());
    QCOMPARE(view->TimeBarAt(row)->maximum(), 0);
    QCOMPARE(view->TimeBarAt(row)->format(), QStringLiteral("device is busy"));
    // Equal cache keys mean that the label still holds the very same picture; Busy has no icon and
    // must not clear the old one.
    QCOMPARE(view->IconLabelAt(row)->pixmap(Qt::ReturnByValue).cacheKey(), occupiedIcon.cacheKey());

    // Leaving Busy enables the button again.
    info->state = Free;
    Redraw(info);
    QVERIFY(button->isEnabled());
    QCOMPARE(button->text(), QStringLiteral("Connect"));
}

void TestDeviceTableView::unknownStateChangesNoWidget()
{
    const int row = AddRow(QStringLiteral("10.5.5.5"));
    QLabel *label = view->StateLabelAt(row);
    QPushButton *button = view->OperateButtonAt(row);
    // A text that no state would set, so any change made to the button shows up. It is also longer
    // than the button was fitted for.
    button->setText(QStringLiteral("a much longer label than before"));
    // The row exists and has a record, so the call succeeds although no widget is switched for
    // state 9.
    QVERIFY(view->SetTimeState(row, 9));
    QVERIFY(!label->isHidden());
    QCOMPARE(label->text(), QStringLiteral("Offline"));
    QVERIFY(button->isEnabled());
    QCOMPARE(button->text(), QStringLiteral("a much longer label than before"));
    // The button is still fitted to its text.
    QCOMPARE(button->width(), QFontMetrics(button->font()).boundingRect(button->text()).width() + 30);
}

void TestDeviceTableView::setTimeStateRejectsMissingRow()
{
    // Row 0 is asked for while the table is still empty, then the places just before and just
    // after the only row.
    QVERIFY(!view->SetTimeState(0, Offline));
    AddRow(QStringLiteral("10.6.6.6"));
    QVERIFY(!view->SetTimeState(-1, Offline));
    QVERIFY(!view->SetTimeState(1, Offline));

    // A row without a record pointer is refused and left alone.
    table->insertRow(1);
    QVERIFY(!view->SetTimeState(1, Free));
    QVERIFY(view->SetTimeState(0, Free));
}

void TestDeviceTableView::setStateRejectsStatesWithoutIcon_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("drawn");
    // The states from Free to OccupiedByOther follow one another without gaps and each has an
    // icon. Their numbers serve as the names of the data rows.
    for (int state = Free; state <= OccupiedByOther; ++state)
        QTest::newRow(qPrintable(QString::number(state))) << state << true;
    QTest::newRow("busy") << int(Busy) << false;
    QTest::newRow("negative") << -1 << false;
    QTest::newRow("large") << 100 << false;
}

void TestDeviceTableView::setStateRejectsStatesWithoutIcon()
{
    QFETCH(int, state);
    QFETCH(bool, drawn);
    // A bare label is enough here: SetState works on the label it is given and needs no row.
    QLabel label;
    label.setText(QStringLiteral("before"));
    QCOMPARE(view->SetState(&label, state), drawn);
    // A label given a picture loses its text; a refused state leaves it as it was.
    QCOMPARE(label.text().isEmpty(), drawn);
    // A missing label is refused even for a state that has an icon.
    QVERIFY(!view->SetState(nullptr, Free));
}

void TestDeviceTableView::updateWithUnknownAddressRedrawsEveryMarkedRow()
{
    for (const char *ip : {"10.7.0.1", "10.7.0.2", "10.7.0.3"})
        AddRow(QString::fromLatin1(ip));
    // Three records change but only the first and the third are marked. Free hides the state label
    // and LoginFailed rewrites it, so each row shows by its label whether it was drawn.
    view->RecordAt(0)->state = Free;
    view->RecordAt(0)->refreshRow = true;
    view->RecordAt(1)->state = LoginFailed;
    view->RecordAt(1)->refreshRow = false; // not marked: keeps its display
    view->RecordAt(2)->state = LoginFailed;
    view->RecordAt(2)->refreshRow = true;

    // No row has this address, so the call falls back to going through the whole table, and it
    // still counts as a success.
    QVERIFY(view->UpdateDeviceToTable(QStringLiteral("10.9.9.9")));
    QVERIFY(view->StateLabelAt(0)->isHidden());
    QCOMPARE(view->StateLabelAt(1)->text(), QStringLiteral("Offline"));
    QCOMPARE(view->StateLabelAt(2)->text(), QStringLiteral("Incorrect username or password"));

    view->RecordAt(1)->refreshRow = true;
    // An empty address leads to the same pass over all marked rows.
    QVERIFY(view->UpdateDeviceToTable(QString()));
    QCOMPARE(view->StateLabelAt(1)->text(), QStringLiteral("Incorrect username or password"));
}

void TestDeviceTableView::updateWithKnownAddressRedrawsOnlyThatRow()
{
    AddRow(QStringLiteral("10.8.0.1"));
    AddRow(QStringLiteral("10.8.0.2"));
    for (int row : {0, 1}) {
        // Both rows are changed and marked, so it is the address alone that keeps the first one
        // from being drawn.
        view->RecordAt(row)->state = LoginFailed;
        view->RecordAt(row)->refreshRow = true;
    }
    QVERIFY(view->UpdateDeviceToTable(QStringLiteral("10.8.0.2")));
    QCOMPARE(view->StateLabelAt(0)->text(), QStringLiteral("Offline"));
    QCOMPARE(view->StateLabelAt(1)->text(), QStringLiteral("Incorrect username or password"));
}

void TestDeviceTableView::updateStopsAtRowWithoutRecord()
{
    AddRow(QStringLiteral("10.9.0.1"));
    // Puts a row without a record between two proper ones.
    table->insertRow(1);
    AddRow(QStringLiteral("10.9.0.3"));
    for (int row : {0, 2}) {
        view->RecordAt(row)->state = LoginFailed;
        view->RecordAt(row)->refreshRow = true;
    }
    // The pass goes from top to bottom and ends with false at row 1. Row 0 has been drawn by then,
    // and row 2 keeps its old display although it is marked.
    QVERIFY(!view->UpdateDeviceToTable(QString()));
    QCOMPARE(view->StateLabelAt(0)->text(), QStringLiteral("Incorrect username or password"));
    QCOMPARE(view->StateLabelAt(2)->text(), QStringLiteral("Offline"));
    // The row found by its address is still redrawn.
    QVERIFY(view->UpdateDeviceToTable(QStringLiteral("10.9.0.3")));
    QCOMPARE(view->StateLabelAt(2)->text(), QStringLiteral("Incorrect username or password"));
}

void TestDeviceTableView::redrawLeavesRefreshRowSet()
{
    const int row = AddRow(QStringLiteral("10.10.0.1"), Free);
    DeviceInfo *info = view->RecordAt(row);
    info->refreshRow = true;
    QVERIFY(view->UpdateDeviceToTable(info->ip));
    // The view only reads the mark. Clearing it is left to the caller, and until then the row is
    // drawn again on each request.
    QVERIFY(info->refreshRow);
    QVERIFY(view->UpdateDeviceToTable(info->ip));
    QVERIFY(info->refreshRow);
    QVERIFY(view->StateLabelAt(row)->isHidden());
}

void TestDeviceTableView::redrawRestartsCountdownFromRemainTime()
{
    const int row = AddRow(QStringLiteral("10.11.0.1"), OccupiedBySelf);
    DeviceInfo *info = view->RecordAt(row);
    info->remainTime = QStringLiteral("90");
    Redraw(info);
    QProgressBar *bar = view->TimeBarAt(row);
    // Moves the bar by hand, as a countdown that has run for a while would. The redraw must drop
    // this value and start again from the record, at 80 of 80.
    bar->setValue(12);
    info->remainTime = QStringLiteral("80");
    Redraw(info);
    QCOMPARE(bar->maximum(), 80);
    QCOMPARE(bar->value(), 80);
    QCOMPARE(bar->format(), QStringLiteral("Occupied:80s"));
    // Drawing the same address again replaces its entry in the map and does not add a second one.
    QCOMPARE(timeBars.size(), std::size_t(1));
}

void TestDeviceTableView::rowLookupsFollowRemovals()
{
    for (const char *ip : {"10.12.0.1", "10.12.0.2", "10.12.0.3", "10.12.0.4"})
        AddRow(QString::fromLatin1(ip));
    // The widgets of the last row are kept by pointer, to see whether their look-ups follow the
    // row as it moves up.
    QPushButton *lastButton = view->OperateButtonAt(3);
    QSpinBox *lastSpin = view->SpinBoxAt(3);

    QVERIFY(view->RemoveRow(1));
    QCOMPARE(view->RowOfIp(QStringLiteral("10.12.0.2")), -1);
    QCOMPARE(view->RowOfIp(QStringLiteral("10.12.0.1")), 0);
    QCOMPARE(view->RowOfIp(QStringLiteral("10.12.0.3")), 1);
    QCOMPARE(view->RowOfIp(QStringLiteral("10.12.0.4")), 2);
    QCOMPARE(view->RowOfOperateButton(lastButton), 2);
    QCOMPARE(view->RowOfSpinBox(lastSpin), 2);
    // Three rows are left, so 3 is now just past the end.
    QVERIFY(!view->RemoveRow(3));
    QVERIFY(!view->RemoveRow(-1));

    // A row removed on the widget itself is forgotten as well.
    table->removeRow(0);
    QCOMPARE(view->RowOfIp(QStringLiteral("10.12.0.1")), -1);
    QCOMPARE(view->RowOfIp(QStringLiteral("10.12.0.4")), 1);

    // The address that a redraw asks for is found at its new place.
    DeviceInfo *info = view->RecordAt(1);
    info->state = LoginFailed;
    info->refreshRow = true;
    view->RecordAt(0)->state = LoginFailed; // unmarked: must not be drawn
    QVERIFY(view->UpdateDeviceToTable(QStringLiteral("10.12.0.4")));
    QCOMPARE(view->StateLabelAt(1)->text(), QStringLiteral("Incorrect username or password"));
    QCOMPARE(view->StateLabelAt(0)->text(), QStringLiteral("Offline"));

    // A row added after removals is indexed at its own place.
    QCOMPARE(AddRow(QStringLiteral("10.12.0.9")), 2);
    QCOMPARE(view->RowOfIp(QStringLiteral("10.12.0.9")), 2);
    QCOMPARE(view->RowOfOperateButton(view->OperateButtonAt(2)), 2);
}

void TestDeviceTableView::duplicateAddressFindsTopRow()
{
    AddRow(QStringLiteral("10.13.0.1"));
    AddRow(QStringLiteral("10.13.0.2"));
    DeviceInfo second; // a second row showing the same address
    second.ip = QStringLiteral("10.13.0.1");
    // The record lives outside the registry, which holds one record for an address, so this is how
    // two rows come to show the same one.
    QVERIFY(view->AddDeviceToTable(&second));
    // The topmost row wins, not the one added last.
    QCOMPARE(view->RowOfIp(QStringLiteral("10.13.0.1")), 0);
    QVERIFY(view->RemoveRow(0));
    // With the top row gone, the look-up must find the remaining duplicate, which has moved from
    // row 2 to row 1.
    QCOMPARE(view->RowOfIp(QStringLiteral("10.13.0.1")), 1);
}

void TestDeviceTableView::columnResizeIsDeferredToEventLoop()
{
    const int row = AddRow(QStringLiteral("10.14.0.1"));
    // Adding the row has already asked for a resize. It is carried out here, so that it cannot
    // widen the column in the middle of the check.
    QCoreApplication::sendPostedEvents();
    QTest::qWait(1);
    // The header's usual minimum would not allow a column of 3 pixels, the width used to see
    // whether a resize has run.
    table->horizontalHeader()->setMinimumSectionSize(1);
    table->setColumnWidth(4, 3);
    // Two changes in a row ask for a resize each, and the width must still be 3 after both,
    // because no events have been handled in between.
    view->SetTimeState(row, Offline);
    view->SetTimeState(row, LoginFailed);
    QCOMPARE(table->columnWidth(4), 3);
    QCoreApplication::sendPostedEvents();
    // This check runs the event loop while it waits, which gives the deferred resize its chance to
    // run.
    QTRY_VERIFY_WITH_TIMEOUT(table->columnWidth(4) > 3, 2000);

    table->setColumnWidth(4, 3);
    view->ScheduleResizeColumns();
    // The direct call resizes at once, even while a scheduled resize is still waiting.
    view->ResizeColumnsToContents();
    QVERIFY(table->columnWidth(4) > 3);
}

void TestDeviceTableView::shownTableSizesRowsAddedAtOnce()
{
    table->resize(600, 400);
    table->show();
    QVERIFY(QTest::qWaitForWindowExposed(table.get()));
    for (int i = 0; i < 20; ++i)
        AddRow(QStringLiteral("10.15.0.%1").arg(i));
    // The widest address comes last, so a width taken from the earlier rows would be too small for
    // it.
    DeviceInfo *wide = NewRecord(QStringLiteral("10.15.100.200"));
    QVERIFY(view->AddDeviceToTable(wide));

    // One pass after the additions, every column and row fits its contents.
    QTRY_VERIFY_WITH_TIMEOUT(table->columnWidth(2) > QFontMetrics(table->font()).horizontalAdvance(wide->ip), 2000);
    // The icon, time and button columns are the ones with cell widgets, and a row must be at least
    // as high as the tallest of them asks for.
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column : {0, 3, 4})
            QVERIFY(table->rowHeight(row) >= table->cellWidget(row, column)->sizeHint().height());
    }
}

void TestDeviceTableView::addressColumnNarrowsWhenWidestRowGoes()
{
    table->show();
    QVERIFY(QTest::qWaitForWindowExposed(table.get()));
    AddRow(QStringLiteral("10.0.0.1"));
    const int wide = AddRow(QStringLiteral("fd00:1234:5678:9abc:def0:1234:5678:9abc"));
    QTRY_VERIFY_WITH_TIMEOUT(table->columnWidth(2) > QFontMetrics(table->font()).horizontalAdvance(view->RecordAt(wide)->ip), 2000);
    // Taken only after the column has grown for the long address, otherwise there would be nothing
    // to shrink from.
    const int wideWidth = table->columnWidth(2);
    QVERIFY(view->RemoveRow(wide));
    QTRY_VERIFY_WITH_TIMEOUT(table->columnWidth(2) < wideWidth, 2000);
    // The column may shrink only as far as the remaining address allows.
    QVERIFY(table->columnWidth(2) > QFontMetrics(table->font()).horizontalAdvance(QStringLiteral("10.0.0.1")));
}

void TestDeviceTableView::sizesFollowTheTableFont()
{
    table->show();
    QVERIFY(QTest::qWaitForWindowExposed(table.get()));
    const int row = AddRow(QStringLiteral("fd00:1234:5678:9abc:def0:1234:5678:9abc"));
    const QString ip = view->RecordAt(row)->ip;
    // The first sizing has to be finished before the font changes, so that the later growth can
    // only come from the new font.
    QTRY_VERIFY_WITH_TIMEOUT(table->columnWidth(2) > QFontMetrics(table->font()).horizontalAdvance(ip), 2000);
    QFont large = table->font();
    // Three times the size makes the old width clearly too small for the same text.
    large.setPointSize(large.pointSize() * 3);
    table->setFont(large);
    QTRY_VERIFY_WITH_TIMEOUT(table->columnWidth(2) > QFontMetrics(large).horizontalAdvance(ip), 2000);
    for (int column : {0, 3, 4})
        QVERIFY(table->rowHeight(row) >= table->cellWidget(row, column)->sizeHint().height());
}

// A button does not move under the pointer when another row comes to show two buttons, or
// goes back to one: the column widens once and stays so while shown, its buttons at its
// right edge.
void TestDeviceTableView::operateColumnKeepsItsWidthAsRowsChangeState()
{
    const int first = 0;
    const int second = 1;
    QVERIFY(ShowRows({{QStringLiteral("10.16.0.1"), Free}, {QStringLiteral("10.16.0.2"), Free}}));
    // Waits until the column fits its single buttons; the place noted before that could still
    // change.
    QTRY_VERIFY_WITH_TIMEOUT(table->columnWidth(4) >= table->cellWidget(first, 4)->sizeHint().width(), 2000);
    QTest::qWait(20);
    QPushButton *button = view->OperateButtonAt(first);
    // Measures in the viewport's coordinates and works out the place anew at each call, so moves
    // of the cell count as well as moves within it.
    const auto buttonPlace = [&] { return button->mapTo(table->viewport(), QPoint(0, 0)); };
    const QPoint place = buttonPlace();

    DeviceInfo *other = view->RecordAt(second);
    // A printer held by another computer gets a second button in its row, which needs more width
    // than the single one.
    other->state = OccupiedByOther;
    other->occupiedCpuName = QStringLiteral("PC-7");
    other->remainTime = QStringLiteral("80");
    Redraw(other);
    QTest::qWait(20);
    QVERIFY(view->WaitButtonAt(second)->isVisibleTo(table.get()));
    const int wide = table->columnWidth(4);
    QVERIFY(wide >= table->cellWidget(second, 4)->sizeHint().width()); // both buttons fit
    // The stretching columns give up the space for the wider one, so its right edge stays where it
    // was, and with it the first row's button.
    QCOMPARE(buttonPlace(), place);

    other->state = Free;
    Redraw(other);
    QTest::qWait(20);
    // Back to one button, the column must not shrink: a narrower column now would have to widen
    // again with the next hold.
    QCOMPARE(table->columnWidth(4), wide);
    QCOMPARE(buttonPlace(), place);
}

// Pixels of a warning red in the widget as drawn.
static int RedPixels(QWidget *widget)
{
    // Takes what the widget really paints, so a colour from a palette and one from a style sheet
    // count alike.
    const QImage image = widget->grab().toImage();
    int red = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // A pixel counts when red is strong and both other parts are weak: (200, 40, 40) does,
            // while the grey (194, 194, 194) fails on green. Pale pixels at the edges of letters
            // are left out.
            red += pixel.red() > 140 && pixel.green() < 90 && pixel.blue() < 90 ? 1 : 0;
        }
    }
    return red;
}

// Both show the Offline icon; a refused login is told apart by its colour, and a row
// whose login succeeds afterwards takes the table's colour again.
void TestDeviceTableView::refusedLoginLooksUnlikeOffline()
{
    const int offline = 0;
    const int refused = 1;
    QVERIFY(ShowRows({{QStringLiteral("10.17.0.1"), Offline}, {QStringLiteral("10.17.0.2"), LoginFailed}}));
    QTest::qWait(20);
    QCOMPARE(RedPixels(view->StateLabelAt(offline)), 0);
    // The letters alone have to supply these pixels; asking for more than 20 keeps a few stray
    // ones from passing as red text.
    QVERIFY(RedPixels(view->StateLabelAt(refused)) > 20);

    // The same label is used again for Offline, so the redraw has to take the red away and not
    // only change the text.
    view->RecordAt(refused)->state = Offline;
    Redraw(view->RecordAt(refused));
    QTest::qWait(20);
    QCOMPARE(RedPixels(view->StateLabelAt(refused)), 0);
}

void TestDeviceTableView::rowToolTipFollowsRecord()
{
    QVERIFY(ShowRows({{QStringLiteral("10.0.0.7"), Free}}));
    const int row = 0;
    DeviceInfo *info = view->RecordAt(row);
    // Every cell without a tooltip of its own shows the row's.
    for (int column = 0; column < 4; ++column)
        QCOMPARE(ShownCellToolTip(table.get(), row, column), QStringLiteral("Server: Printer 10.0.0.7\nAddress: 10.0.0.7"));

    info->state = OccupiedByOther;
    info->occupiedCpuName = QStringLiteral("PC-7");
    info->occupiedIp = QStringLiteral("10.0.0.9");
    info->remainTime = QStringLiteral("80");
    Redraw(info);
    // 80 seconds read as 1:20. The holder is appended as a last line, so only the end of the text
    // is compared.
    QVERIFY(ShownCellToolTip(table.get(), row, IpColumn).endsWith(QStringLiteral("\nHeld by PC-7 (10.0.0.9) with 1:20 left")));
}

// Built when shown, the tooltip reads the time left the row's countdown has come to since
// its last redraw, also above the bar's own note.
void TestDeviceTableView::rowToolTipCountsWithTheBar()
{
    QVERIFY(ShowRows({{QStringLiteral("10.0.0.8"), OccupiedBySelf}}));
    const int row = 0;
    DeviceInfo *info = view->RecordAt(row);
    info->remainTime = QStringLiteral("500");
    Redraw(info);
    const QString server = QStringLiteral("Server: Printer 10.0.0.8\nAddress: 10.0.0.8\n");
    QCOMPARE(ShownCellToolTip(table.get(), row, NameColumn), server + QStringLiteral("Held by this computer with 8:20 left"));

    // Moves the countdown on to 437 seconds without a redraw. The tooltip must follow: 7 * 60 + 17
    // = 437 gives 7:17, not the 8:20 of the last answer.
    StepCountdown(view->TimeBarAt(row), 437, OccupancyTexts(), *info);
    QCOMPARE(ShownCellToolTip(table.get(), row, NameColumn), server + QStringLiteral("Held by this computer with 7:17 left"));
    // Over the bar its own note comes first, then a blank line and the row's tooltip, and both
    // must give the same time.
    QCOMPARE(ShownToolTip(view->TimeBarAt(row)),
             QStringLiteral("Time left: 7:17\n\n") + server + QStringLiteral("Held by this computer with 7:17 left"));
}

void TestDeviceTableView::waitShownUntilRedrawOrLimit()
{
    const int first = AddRow(QStringLiteral("10.0.0.1"), Free);
    const int second = AddRow(QStringLiteral("10.0.0.2"), OccupiedBySelf);
    DeviceInfo *firstInfo = view->RecordAt(first);
    DeviceInfo *secondInfo = view->RecordAt(second);
    secondInfo->remainTime = QStringLiteral("120");
    Redraw(firstInfo);
    Redraw(secondInfo);

    // The last argument is the time in milliseconds at which the wait began. The test passes its
    // own times, so it can reach the limit without really waiting.
    view->ShowWaiting(first, QStringLiteral("Requesting…"), 1000);
    view->ShowWaiting(second, QStringLiteral("Releasing…"), 5000);
    QPushButton *button = view->OperateButtonAt(first);
    QCOMPARE(button->text(), QStringLiteral("Requesting…"));
    QVERIFY(!button->isEnabled());
    // The waiting text is longer than "Connect", so the button has to be fitted to it as well.
    QCOMPARE(button->width(), QFontMetrics(button->font()).boundingRect(button->text()).width() + 30);

    // The answer's redraw ends the wait of its row only.
    firstInfo->state = OccupiedBySelf;
    firstInfo->remainTime = QStringLiteral("500");
    Redraw(firstInfo);
    QCOMPARE(button->text(), QStringLiteral("Disconnect"));
    QVERIFY(button->isEnabled());
    // Both waits were open at once, and only the redrawn row's may end.
    QVERIFY(!view->IsWaiting(first));
    QVERIFY(view->IsWaiting(second));

    // No answer: the limit gives the button back as the record says.
    view->EndExpiredWaits(5000 + DeviceTableView::kWaitLimitMs - 1);
    QCOMPARE(view->OperateButtonAt(second)->text(), QStringLiteral("Releasing…"));
    view->EndExpiredWaits(5000 + DeviceTableView::kWaitLimitMs);
    // No redraw was asked for: the label comes from the record, which still says that this
    // computer holds the printer.
    QCOMPARE(view->OperateButtonAt(second)->text(), QStringLiteral("Disconnect"));
    QVERIFY(view->OperateButtonAt(second)->isEnabled());
    QVERIFY(!view->IsWaiting(second));
}

void TestDeviceTableView::connectAndCountdownToolTips()
{
    const int row = AddRow(QStringLiteral("10.0.0.3"), Free);
    DeviceInfo *info = view->RecordAt(row);
    Redraw(info);
    // The 500 seconds come from the spin box, which took them from the default time of the record.
    QCOMPARE(view->OperateButtonAt(row)->toolTip(), QStringLiteral("Connect takes the printer for 8:20 (500 s)"));
    // Changing the value is enough to renew the tooltip, without a redraw. 0 is worded as a hold
    // without a limit, though the lowest value is -1.
    view->SpinBoxAt(row)->setValue(0);
    QCOMPARE(view->OperateButtonAt(row)->toolTip(), QStringLiteral("Connect takes the printer without a time limit"));

    info->state = OccupiedByOther;
    info->occupiedCpuName = QStringLiteral("PC-7");
    info->remainTime = QStringLiteral("500");
    Redraw(info);
    // Not a Connect button now: the row's tooltip answers for it.
    QVERIFY(view->OperateButtonAt(row)->toolTip().isEmpty());
    // The note about the time left belongs to the derived bar class, while the view hands out the
    // bar as a plain QProgressBar.
    auto *bar = qobject_cast<ElidingTimeBar *>(view->TimeBarAt(row));
    QVERIFY(bar);
    QCOMPARE(bar->format(), QStringLiteral("PC-7 Occupied:500s"));
    QCOMPARE(bar->TimeLeftNote(), QStringLiteral("Time left: 8:20"));
    // At 59 seconds the note is empty, while at 500 it gives the time as 8:20.
    bar->setValue(59);
    QVERIFY(bar->TimeLeftNote().isEmpty());

    info->otherUnlimited = true;
    Redraw(info);
    // This 100 only makes the bar full and is not a number of seconds, so no time left of 1:40 may
    // be derived from it.
    QCOMPARE(TimeBarCount(bar), 100);
    QVERIFY(bar->TimeLeftNote().isEmpty());
}

// Real widgets need a full QApplication, so this test uses the main function that creates one.
QTEST_MAIN(TestDeviceTableView)
#include "tst_DeviceTableView.moc"
