/*
 * Shows message boxes in three ways: on the stack with a nested event loop, queued for the
 * parent's event loop, or on the heap and remembered by kind and server. Blocking and queued
 * notices look at one shared answerer first and open no box when it is set; remembered boxes
 * report to it and open all the same. The map holds guarded pointers, so the entry of a box that
 * has deleted itself reads as null until the next box of that kind and server takes its place.
 */
#include "dialogs/notices/Notices.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMetaObject>
#include <QPushButton>
#include <QSpacerItem>

namespace {

// Handed out by reference so that SetAnswerer can replace the one instance; an empty function
// tests as false and means real boxes.
Notices::Answerer &TestAnswerer()
{
    static Notices::Answerer answerer;
    return answerer;
}

// Room the window manager's title bar takes besides the title: its icon and buttons.
constexpr int kTitleBarRoom = 160;
const char kTitleSpacerProperty[] = "zarnTitleSpacer";

// A box is as wide as its text and buttons need; a long title in a short box is cut by the
// window manager, whose title font is often bold. An empty row of the title's width keeps
// the whole title in sight.
void FitTitle(QMessageBox *box)
{
    auto *grid = qobject_cast<QGridLayout *>(box->layout());
    if (!grid)
        return;
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    const int width = QFontMetrics(titleFont).horizontalAdvance(box->windowTitle()) + kTitleBarRoom;
    // A spacer is no QObject, so its address is kept in a dynamic property as an integer. Before
    // the first call the property is missing and reads as 0, which gives a null pointer.
    auto *spacer = reinterpret_cast<QSpacerItem *>(box->property(kTitleSpacerProperty).value<quintptr>());
    if (!spacer) {
        spacer = new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
        // The grid owns the spacer from here on. Spanning all columns makes its width count for
        // the whole box, not for one column.
        grid->addItem(spacer, grid->rowCount(), 0, 1, grid->columnCount());
        box->setProperty(kTitleSpacerProperty, QVariant::fromValue(reinterpret_cast<quintptr>(spacer)));
    } else {
        spacer->changeSize(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
        // A layout takes no notice of changeSize() until it is invalidated.
        grid->invalidate();
    }
}

QMessageBox *NewOpenBox(QWidget *parent, const QString &title, const QString &text)
{
    if (const Notices::Answerer &answer = TestAnswerer())
        answer({Notices::Style::Open, title, text});
    auto *box = new QMessageBox(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    FitTitle(box);
    return box;
}

QMessageBox::StandardButton RunBlocking(QMessageBox::Icon icon, QWidget *parent, const QString &title,
                                        const QString &text, QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton)
{
    QMessageBox box(icon, title, text, buttons, parent);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    FitTitle(&box);
    return QMessageBox::StandardButton(box.exec());
}

} // namespace

void Notices::Warn(QWidget *parent, const QString &title, const QString &text)
{
    if (const Answerer &answer = TestAnswerer())
        answer({Style::Blocking, title, text});
    else
        RunBlocking(QMessageBox::Warning, parent, title, text);
}

void Notices::Inform(QWidget *parent, const QString &title, const QString &text)
{
    if (const Answerer &answer = TestAnswerer())
        answer({Style::Blocking, title, text});
    else
        RunBlocking(QMessageBox::Information, parent, title, text);
}

bool Notices::Ask(QWidget *parent, const QString &title, const QString &text)
{
    if (const Answerer &answer = TestAnswerer())
        return answer({Style::Blocking, title, text}) == QMessageBox::Yes;
    // Closing the box without choosing counts as No, so only a click on Yes gives true.
    return RunBlocking(QMessageBox::Question, parent, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

void Notices::WarnLater(QWidget *parent, const QString &title, const QString &text)
{
    // The texts are captured by value because the caller's strings may be gone when this runs. The
    // answerer is looked up at that time too, not when the call is queued.
    QMetaObject::invokeMethod(parent, [parent, title, text] {
        if (const Answerer &answer = TestAnswerer())
            answer({Style::Queued, title, text});
        else
            RunBlocking(QMessageBox::Warning, parent, title, text);
    }, Qt::QueuedConnection);
}

bool Notices::IsOpen(Kind kind, const QString &server) const
{
    const auto found = openBoxes.find({kind, server});
    // Rules out, in this order, a box never opened, one already deleted, and one closed but still
    // waiting for its deletion.
    return found != openBoxes.end() && found->second && found->second->isVisible();
}

QMessageBox *Notices::OpenOnce(Kind kind, const QString &server, QWidget *parent, const QString &title,
                               const QString &text)
{
    if (IsOpen(kind, server))
        return nullptr;
    QMessageBox *box = NewOpenBox(parent, title, text);
    // Must come before show(): a window that is already visible does not take on a new modality.
    box->setModal(true);
    openBoxes[{kind, server}] = box;
    box->show();
    return box;
}

QMessageBox *Notices::OpenOrRenew(Kind kind, const QString &server, QWidget *parent, const QString &title,
                                  const QString &text, const QString &action, std::function<void()> onAction)
{
    QMessageBox *box = nullptr;
    if (IsOpen(kind, server)) {
        box = openBoxes[{kind, server}];
        box->setWindowTitle(title);
        box->setText(text);
        FitTitle(box);
        // The action of the older news goes with it.
        for (QAbstractButton *button : box->buttons()) {
            // Buttons added by text have no standard button, so this finds the action button and
            // leaves Ok alone.
            if (box->standardButton(button) == QMessageBox::NoButton) {
                // removeButton() does not delete the button, so that is done here; its connection
                // to the older action ends with it.
                box->removeButton(button);
                delete button;
            }
        }
    } else {
        box = NewOpenBox(parent, title, text);
        openBoxes[{kind, server}] = box;
    }
    if (!action.isEmpty()) {
        QPushButton *button = box->addButton(action, QMessageBox::AcceptRole);
        QObject::connect(button, &QPushButton::clicked, box, std::move(onAction));
    }
    box->show();
    return box;
}

void Notices::SetAnswerer(Answerer answerer)
{
    TestAnswerer() = std::move(answerer);
}
