#pragma once
// Every message box the program opens goes through here: the window's and the USB client
// channel's alike. A library of its own (Qt Widgets only) below every part that shows a box,
// so that none of them needs the window. This header is the one place that says how each
// kind of notice behaves towards the event loop, and so which calls run a nested one:
//
//   Blocking: Warn, Inform, Ask open a modal box and run a nested event loop until the user
//     answers. Sockets, queued calls and timers keep running meanwhile (all timers but the
//     one whose handler opened the box: Qt does not fire a timer inside its own handler), so
//     a caller must hold no lock, must look again at anything it read before (a row may have
//     gone), and keeps work that must not start again inside the box out with a ReentryGuard
//     (core/).
//   Queued: WarnLater returns at once and runs no loop in its caller; the (blocking) warning
//     opens from the event loop later. For callers that may hold the registry lock or run
//     inside a reply's handling.
//   Open: OpenOnce and OpenOrRenew show a box and return at once, without a nested loop; the
//     box deletes itself when closed. Both keep at most one box of a kind open per server:
//     OpenOnce leaves the open box as it is, OpenOrRenew gives it the newer title and text.
//
// Titles and texts are translated by the callers, in their own translation context.
// Tests set one Answerer: blocking and queued notices then call it instead of opening a box
// (it records them and picks the answer); open boxes still open and are reported to it too.

#include <QMessageBox>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <utility>

class QWidget;

class Notices
{
public:
    enum class Style { Blocking, Queued, Open };
    // Boxes of which only one may be open per server at a time.
    enum class Kind { DisconnectedBy, HoldEndsSoon, HoldEnded, HoldGranted, ClientCannotStart };

    struct Shown
    {
        Style style;
        QString title;
        QString text;
    };
    using Answerer = std::function<QMessageBox::StandardButton(const Shown &)>;

    // Blocking.
    static void Warn(QWidget *parent, const QString &title, const QString &text);
    static void Inform(QWidget *parent, const QString &title, const QString &text);
    // Yes/No with No as default; true only for Yes.
    static bool Ask(QWidget *parent, const QString &title, const QString &text);

    // Queued: a blocking warning parented to (and dropped with) parent.
    static void WarnLater(QWidget *parent, const QString &title, const QString &text);

    // Open; null while this kind's box for the server is still open.
    // A box the user has just closed is only deleted later: it no longer counts as open.
    bool IsOpen(Kind kind, const QString &server) const;
    QMessageBox *OpenOnce(Kind kind, const QString &server, QWidget *parent, const QString &title,
                          const QString &text);
    // Open; while this kind's box for the server is still open, that box shows the newer
    // title and text instead (news that comes again and again never piles up boxes). With
    // an action text, the box gets a button that runs onAction.
    QMessageBox *OpenOrRenew(Kind kind, const QString &server, QWidget *parent, const QString &title,
                             const QString &text, const QString &action = {}, std::function<void()> onAction = {});

    // Null restores real boxes.
    static void SetAnswerer(Answerer answerer);

private:
    std::map<std::pair<Kind, QString>, QPointer<QMessageBox>> openBoxes;
};
