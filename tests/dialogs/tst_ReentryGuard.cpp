// The re-entry guard against the nested event loop of a real blocking notice: a timer tick
// that opens a box goes on firing while that box waits, and the guarded work must step
// aside there instead of opening box after box.
#include "core/ReentryGuard.h"
#include "dialogs/notices/Notices.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <QtTest>

namespace {

int VisibleBoxes()
{
    int count = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (qobject_cast<QMessageBox *>(widget) && widget->isVisible())
            ++count;
    return count;
}

void CloseVisibleBoxes()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
            box->done(QMessageBox::No);
}

} // namespace

class tst_ReentryGuard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tickInsideItsOwnBoxStepsAside_data()
    {
        QTest::addColumn<int>("notice");
        QTest::newRow("warning") << 0;
        QTest::newRow("information") << 1;
        QTest::newRow("question") << 2;
    }
    void tickInsideItsOwnBoxStepsAside()
    {
        QFETCH(int, notice);
        QWidget window;
        window.show();
        ReentryGuard guard;
        int runs = 0;
        int steppedAside = 0;
        bool heldInside = false;
        int mostBoxes = 0;
        // Qt never fires a timer again while its own handler runs, so the work is reached
        // from two timers, as the channel's warning is from the countdown tick and from the
        // replies that the poll tick brings.
        QTimer countdown;
        QTimer poll;

        // The guarded work opens a blocking box unless it already runs further up the stack.
        const auto work = [&] {
            const ReentryGuard::Hold hold(guard);
            if (!hold.Entered()) {
                ++steppedAside;
                heldInside = guard.Held();
                return;
            }
            ++runs;
            const QString title = QStringLiteral("Warning");
            const QString text = QStringLiteral("run %1").arg(runs);
            if (notice == 0)
                Notices::Warn(&window, title, text);
            else if (notice == 1)
                Notices::Inform(&window, title, text);
            else
                Notices::Ask(&window, title, text);
            countdown.stop();
            poll.stop();
        };
        QObject::connect(&countdown, &QTimer::timeout, work);
        QObject::connect(&poll, &QTimer::timeout, work);
        // The user closes the boxes once the work was reached inside, or at once when a
        // second box opened (then the guard failed).
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            mostBoxes = qMax(mostBoxes, VisibleBoxes());
            if (steppedAside >= 3 || mostBoxes > 1)
                CloseVisibleBoxes();
        });
        user.start(5);
        countdown.start(10);
        poll.start(7);
        QTRY_VERIFY_WITH_TIMEOUT(!countdown.isActive(), 5000);
        QTRY_COMPARE(VisibleBoxes(), 0);
        user.stop();

        QCOMPARE(mostBoxes, 1);
        QCOMPARE(runs, 1);
        QVERIFY(steppedAside >= 3);
        QVERIFY(heldInside);
        // Free again once the box is closed.
        QVERIFY(!guard.Held());
        const ReentryGuard::Hold again(guard);
        QVERIFY(again.Entered());
    }
};

QTEST_MAIN(tst_ReentryGuard)
#include "tst_ReentryGuard.moc"
