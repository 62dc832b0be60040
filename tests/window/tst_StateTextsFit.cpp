// Every state text a row shows is readable in the window as it opens, in both languages:
// the window grows to the widest text (up to the screen); narrowed by the user, a text is
// cut at its end and its tooltip shows it whole.

#include "tests/support/ShownToolTip.h"
#include "tests/window/WindowFixture.h"

#include "devices/DeviceTableView.h"
#include "devices/ElidingStateWidgets.h"

#include <QAction>
#include <QScreen>
#include <QTableWidget>
#include <QtTest>

namespace {

struct RowState
{
    QString ip;
    int state;
    QString holder;
    QString remain;
};

// A row's visible state widget and the whole text it shows.
struct ShownText
{
    QWidget *widget = nullptr;
    QString full;
    bool cut = false;
};

ShownText VisibleStateText(DeviceTableView &view, int row)
{
    if (auto *label = qobject_cast<ElidingStateLabel *>(view.StateLabelAt(row)); label && label->isVisible())
        return {label, label->text(), label->IsElided()};
    if (auto *bar = qobject_cast<ElidingTimeBar *>(view.TimeBarAt(row)); bar && bar->isVisible())
        return {bar, bar->FullText(), bar->DrawnText() != bar->FullText()};
    return {};
}

} // namespace

class TestStateTextsFit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyTextFits_data();
    void everyTextFits();
    void screenEdgeCutsWithToolTip();
    void narrowedWindowCutsWithToolTip();

private:
    void ShowRows(WindowFixture &fixture, const QList<RowState> &rows);
};

// A desktop's usual font, whatever the machine's own settings.
void TestStateTextsFit::initTestCase()
{
    QFont font = QApplication::font();
    font.setPointSize(9);
    QApplication::setFont(font);
}

void TestStateTextsFit::ShowRows(WindowFixture &fixture, const QList<RowState> &rows)
{
    ZarnVirtualUSB &window = fixture.Window();
    for (const RowState &row : rows) {
        // Not saved: the poll leaves these records to the test.
        DeviceInfo &info = window.Registry().getOrInsert(row.ip);
        info.ip = row.ip;
        info.device = QStringLiteral("PS-") + row.ip;
        info.state = row.state;
        info.occupiedCpuName = row.holder;
        info.remainTime = row.remain;
        info.refreshRow = true;
        window.Table().AddDeviceToTable(&info);
    }
    window.Table().UpdateDeviceToTable(QString());
}

void TestStateTextsFit::everyTextFits_data()
{
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<QString>("holder");
    QTest::newRow("English") << false << QStringLiteral("PC-ACCOUNTS");
    QTest::newRow("Chinese") << true << QStringLiteral("PC-ACCOUNTS");
    // Windows keeps computer names to 15 characters.
    QTest::newRow("longest holder name") << false << QStringLiteral("RECEPTION-PC-02");
}

void TestStateTextsFit::everyTextFits()
{
    QFETCH(bool, chinese);
    QFETCH(QString, holder);
    WindowFixture fixture;
    ZarnVirtualUSB &window = fixture.Window();
    if (chinese)
        window.findChild<QAction *>(QStringLiteral("actionChinese"))->trigger();
    ShowRows(fixture, {{QStringLiteral("127.0.0.11"), Offline, {}, {}},
                       {QStringLiteral("127.0.0.12"), LoginFailed, {}, {}},
                       {QStringLiteral("127.0.0.13"), OccupiedByOther, holder, QStringLiteral("300")},
                       {QStringLiteral("127.0.0.14"), OccupiedBySelf, {}, QStringLiteral("500")}});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QSize opened = window.size();

    DeviceTableView &view = window.Table();
    for (int row = 0; row < 4; ++row) {
        QTRY_VERIFY2(!VisibleStateText(view, row).cut, qPrintable(VisibleStateText(view, row).full));
        const ShownText shown = VisibleStateText(view, row);
        QVERIFY(shown.widget);
        QVERIFY(!shown.full.isEmpty());
        // Measured here, not by the widget: the whole text within the widget's own width.
        QVERIFY2(shown.widget->fontMetrics().horizontalAdvance(shown.full) <= shown.widget->contentsRect().width(),
                 qPrintable(shown.full));
        QVERIFY(ShownToolTip(shown.widget).isEmpty() || !ShownToolTip(shown.widget).startsWith(shown.full));
    }
    QVERIFY(window.width() >= opened.width());
    QVERIFY(window.frameGeometry().width() <= window.screen()->availableGeometry().width());
    QCOMPARE(window.height(), 288);
}

void TestStateTextsFit::screenEdgeCutsWithToolTip()
{
    WindowFixture fixture;
    ZarnVirtualUSB &window = fixture.Window();
    // Wider than any screen: the window stops at two thirds of the screen and cuts the
    // holder's name, never the seconds left.
    const QString holder = QStringLiteral("PC-").repeated(200);
    ShowRows(fixture, {{QStringLiteral("127.0.0.21"), OccupiedByOther, holder, QStringLiteral("300")},
                       {QStringLiteral("127.0.0.22"), LoginFailed, {}, {}}});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    DeviceTableView &view = window.Table();
    QTRY_VERIFY(window.width() > 648);
    QTest::qWait(50);
    const int frame = window.frameGeometry().width() - window.width();
    QVERIFY(window.width() <= (window.screen()->availableGeometry().width() - frame) * 2 / 3);
    ShownText bar = VisibleStateText(view, 0);
    QVERIFY(bar.cut);
    const QString drawn = static_cast<ElidingTimeBar *>(bar.widget)->DrawnText();
    QVERIFY2(drawn.startsWith(QStringLiteral("PC-")) && drawn.endsWith(QString(QChar(0x2026)) + QStringLiteral(" Occupied:300s")),
             qPrintable(drawn));
    // Readers of the bar still get its whole text.
    QCOMPARE(static_cast<ElidingTimeBar *>(bar.widget)->text(), bar.full);
    QVERIFY(ShownToolTip(bar.widget).startsWith(bar.full));
}

void TestStateTextsFit::narrowedWindowCutsWithToolTip()
{
    WindowFixture fixture;
    ZarnVirtualUSB &window = fixture.Window();
    ShowRows(fixture, {{QStringLiteral("127.0.0.21"), Offline, {}, {}},
                       {QStringLiteral("127.0.0.22"), LoginFailed, {}, {}}});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    DeviceTableView &view = window.Table();
    QTRY_VERIFY(!VisibleStateText(view, 1).cut);

    // The user makes it narrow: the texts are cut, and the window does not grow back
    // on the next redraws.
    const int narrow = window.minimumSizeHint().width();
    window.resize(narrow, window.height());
    for (int tick = 0; tick < 3; ++tick) {
        window.Registry().find(QStringLiteral("127.0.0.22"))->refreshRow = true;
        window.Table().UpdateDeviceToTable(QStringLiteral("127.0.0.22"));
        QTest::qWait(20);
    }
    QCOMPARE(window.width(), narrow);
    // The window system lays the narrower window out in its own time.
    QTRY_VERIFY(VisibleStateText(view, 1).cut);
    const ShownText label = VisibleStateText(view, 1);
    QVERIFY(static_cast<ElidingStateLabel *>(label.widget)->DrawnText().endsWith(QChar(0x2026)));
    // The whole text first, then the row's own tooltip.
    QCOMPARE(ShownToolTip(label.widget),
             QStringLiteral("Incorrect username or password\n\nServer: PS-127.0.0.22\nAddress: 127.0.0.22"));
}

QTEST_MAIN(TestStateTextsFit)
#include "tst_StateTextsFit.moc"
