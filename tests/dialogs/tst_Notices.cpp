// The notices on real (offscreen) widgets: which of them block, which wait for the event
// loop, and that only one box of a kind is open per server.
#include "dialogs/notices/Notices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <vector>

namespace {

// Closes the first modal box that opens and remembers its title; a nested event loop runs
// the timer while the box waits.
struct ModalCloser
{
    QString title;
    void Arm()
    {
        QTimer::singleShot(0, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return Arm();
            title = box->windowTitle();
            box->done(QMessageBox::Ok);
        });
    }
};

} // namespace

class tst_Notices : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { Notices::SetAnswerer({}); }

    void oneOpenPerKindAndServer()
    {
        QWidget window;
        Notices notices;
        QMessageBox *first = notices.OpenOnce(Notices::Kind::DisconnectedBy, QStringLiteral("10.0.0.1"), &window,
                                              QStringLiteral("Warning"), QStringLiteral("one"));
        QVERIFY(first);
        QVERIFY(!notices.OpenOnce(Notices::Kind::DisconnectedBy, QStringLiteral("10.0.0.1"), &window,
                                  QStringLiteral("Warning"), QStringLiteral("again")));
        QVERIFY(notices.IsOpen(Notices::Kind::DisconnectedBy, QStringLiteral("10.0.0.1")));
        // Another server has a box of its own.
        QMessageBox *other = notices.OpenOnce(Notices::Kind::DisconnectedBy, QStringLiteral("10.0.0.2"), &window,
                                              QStringLiteral("Warning"), QStringLiteral("two"));
        QVERIFY(other);
        QVERIFY(other != first);
        // Closed but not yet deleted: the next one may open.
        QPointer<QMessageBox> closed = first;
        first->close();
        QVERIFY(closed);
        QVERIFY(!notices.IsOpen(Notices::Kind::DisconnectedBy, QStringLiteral("10.0.0.1")));
        QVERIFY(notices.OpenOnce(Notices::Kind::DisconnectedBy, QStringLiteral("10.0.0.1"), &window,
                                 QStringLiteral("Warning"), QStringLiteral("three")));
    }

    void answeredWhenDueByStyle_data()
    {
        QTest::addColumn<bool>("queued");
        QTest::newRow("blocking warning") << false;
        QTest::newRow("queued warning") << true;
    }
    void answeredWhenDueByStyle()
    {
        QFETCH(bool, queued);
        QWidget window;
        std::vector<Notices::Shown> shown;
        Notices::SetAnswerer([&shown](const Notices::Shown &notice) {
            shown.push_back(notice);
            return QMessageBox::Ok;
        });
        if (queued)
            Notices::WarnLater(&window, QStringLiteral("Warning"), QStringLiteral("later"));
        else
            Notices::Warn(&window, QStringLiteral("Warning"), QStringLiteral("now"));
        QCOMPARE(shown.size(), queued ? size_t(0) : size_t(1));
        QCoreApplication::processEvents();
        QCOMPARE(shown.size(), size_t(1));
        QCOMPARE(shown.front().style, queued ? Notices::Style::Queued : Notices::Style::Blocking);
        QCOMPARE(shown.front().title, QStringLiteral("Warning"));
        QCOMPARE(shown.front().text, queued ? QStringLiteral("later") : QStringLiteral("now"));
    }

    void askIsYesOnlyForYes()
    {
        QMessageBox::StandardButton answer = QMessageBox::Yes;
        Notices::SetAnswerer([&answer](const Notices::Shown &) { return answer; });
        QVERIFY(Notices::Ask(nullptr, QStringLiteral("Warning"), QStringLiteral("Delete?")));
        answer = QMessageBox::No;
        QVERIFY(!Notices::Ask(nullptr, QStringLiteral("Warning"), QStringLiteral("Delete?")));
    }

    // Without the switch the boxes are real: a blocking one is open during the call, a queued
    // one only once the event loop runs.
    void realBoxesBlockOrWait()
    {
        QWidget window;
        window.show();
        ModalCloser closer;
        closer.Arm();
        Notices::Warn(&window, QStringLiteral("Blocking"), QStringLiteral("now"));
        QCOMPARE(closer.title, QStringLiteral("Blocking"));

        ModalCloser later;
        Notices::WarnLater(&window, QStringLiteral("Queued"), QStringLiteral("later"));
        QVERIFY(!QApplication::activeModalWidget());
        later.Arm();
        QTRY_COMPARE(later.title, QStringLiteral("Queued"));
    }

    void openBoxRunsItsAction()
    {
        QWidget window;
        Notices notices;
        int runs = 0;
        QMessageBox *box = notices.OpenOrRenew(Notices::Kind::HoldGranted, QStringLiteral("10.0.0.1"), &window,
                                               QStringLiteral("Printer is yours"), QStringLiteral("held"),
                                               QStringLiteral("Extend"), [&runs] { ++runs; });
        QVERIFY(box->isVisible());
        QAbstractButton *extend = ButtonTexted(box, QStringLiteral("Extend"));
        QVERIFY(extend);
        extend->click();
        QCOMPARE(runs, 1);
    }

    // News that comes again while its box is open renews that box: one box per kind and
    // server, showing the newest title, text and action.
    void renewedBoxShowsTheNewest()
    {
        QWidget window;
        Notices notices;
        const QString server = QStringLiteral("10.0.0.1");
        int older = 0;
        int newer = 0;
        QMessageBox *first = notices.OpenOrRenew(Notices::Kind::HoldEndsSoon, server, &window, QStringLiteral("Soon"),
                                                 QStringLiteral("0:50 left"), QStringLiteral("Extend"), [&older] { ++older; });
        QMessageBox *again = notices.OpenOrRenew(Notices::Kind::HoldEndsSoon, server, &window, QStringLiteral("Soon!"),
                                                 QStringLiteral("0:30 left"), QStringLiteral("Extend"), [&newer] { ++newer; });
        QCOMPARE(again, first);
        QCOMPARE(first->windowTitle(), QStringLiteral("Soon!"));
        QCOMPARE(first->text(), QStringLiteral("0:30 left"));
        int extendButtons = 0;
        for (QAbstractButton *button : first->buttons())
            extendButtons += button->text() == QStringLiteral("Extend");
        QCOMPARE(extendButtons, 1);
        // Another kind and another server each have their own.
        QVERIFY(notices.OpenOrRenew(Notices::Kind::HoldEnded, server, &window, QStringLiteral("Ended"), QString()) != first);
        QVERIFY(notices.OpenOrRenew(Notices::Kind::HoldEndsSoon, QStringLiteral("10.0.0.2"), &window,
                                    QStringLiteral("Soon"), QString()) != first);
        ButtonTexted(first, QStringLiteral("Extend"))->click();
        QCOMPARE(older, 0);
        QCOMPARE(newer, 1);
        // Once closed, the next news opens a new box.
        QVERIFY(!first->isVisible());
        QVERIFY(!notices.IsOpen(Notices::Kind::HoldEndsSoon, server));
        QMessageBox *next = notices.OpenOrRenew(Notices::Kind::HoldEndsSoon, server, &window, QStringLiteral("Soon"),
                                                QStringLiteral("0:10 left"));
        QVERIFY(next->isVisible());
        QCOMPARE(next->text(), QStringLiteral("0:10 left"));
    }

    // A long title in a box of a short text is not cut: the box is wide enough for the title
    // in a bold title font beside the title bar's icon and buttons, also after a renewal.
    void titleIsNotCut()
    {
        QWidget window;
        Notices notices;
        const QString title = QStringLiteral("Printer taken by another computer, and a longer title");
        QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
        titleFont.setBold(true);
        const auto needed = [&](const QString &shown) { return QFontMetrics(titleFont).horizontalAdvance(shown) + 160; };
        QMessageBox *box = notices.OpenOrRenew(Notices::Kind::HoldEnded, QStringLiteral("10.0.0.1"), &window,
                                               QStringLiteral("Ended"), QStringLiteral("x"));
        QTRY_VERIFY(box->isVisible());
        const QString longer = title + QStringLiteral(" still");
        notices.OpenOrRenew(Notices::Kind::HoldEnded, QStringLiteral("10.0.0.1"), &window, longer, QStringLiteral("x"));
        QTRY_VERIFY2(box->width() >= needed(longer), qPrintable(QString::number(box->width())));
        QMessageBox *loss = notices.OpenOnce(Notices::Kind::DisconnectedBy, QStringLiteral("10.0.0.1"), &window, title,
                                             QStringLiteral("x"));
        QTRY_VERIFY2(loss->width() >= needed(title), qPrintable(QString::number(loss->width())));

        // A blocking box too.
        int blockingWidth = 0;
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(QApplication::activeModalWidget());
            blockingWidth = QApplication::activeModalWidget()->width();
            qobject_cast<QMessageBox *>(QApplication::activeModalWidget())->done(QMessageBox::Ok);
        });
        Notices::Warn(&window, title, QStringLiteral("x"));
        QVERIFY2(blockingWidth >= needed(title), qPrintable(QString::number(blockingWidth)));
    }

private:
    static QAbstractButton *ButtonTexted(QMessageBox *box, const QString &text)
    {
        for (QAbstractButton *button : box->buttons())
            if (button->text() == text)
                return button;
        return nullptr;
    }
};

QTEST_MAIN(tst_Notices)
#include "tst_Notices.moc"
