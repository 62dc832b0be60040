#pragma once
// The program's two log line forms, both on the default category:
//   trace lines (debug):  "<Class::function>,<line> <values...>", for the developer
//   event lines (info):   "<message>", for the user: what happened, in words (the log file
//                         adds the time and the level)
// Use ZTRACE() << values; and ZINFO() << message;  Never pass a password.
// Anything a peer sent (a server, a hub, a datagram) goes through peerText() first.
// Trace lines are written only when asked for (applyTraceSetting).

#include <QByteArray>
#include <QDebug>
#include <QElapsedTimer>
#include <QHash>
#include <QLoggingCategory>
#include <QString>

namespace zarnlog {

const QLoggingCategory &defaultCategory();

// "void ZarnVirtualUSB::SendUdp(int, const DeviceInfo&)" -> "ZarnVirtualUSB::SendUdp"
QString functionName(const char *prettyFunction);

// "<Class::function>,<line>"
QString tracePrefix(const char *prettyFunction, int line);

// How many characters of a peer's text a log line keeps.
constexpr int kPeerTextLimit = 200;

// A peer's text made safe for one log line: backslashes, control characters (line breaks,
// terminal escape codes) and invisible format characters become escapes such as "\n" or
// "\u001b", and text past kPeerTextLimit characters is cut and its full length named.
QString peerText(const QString &text);
// The same for bytes, read as UTF-8.
QString peerText(const QByteArray &bytes);

// Trace lines are off unless the environment variable ZARN_TRACE is 1. Qt's own logging
// rules (QT_LOGGING_RULES) still decide over this. Called once at start.
void applyTraceSetting();

// Lets one line of a repeated kind through per period (a flood of dropped datagrams
// must not flood the log); the line that is let through tells how many were held back.
class RepeatLimit
{
public:
    explicit RepeatLimit(qint64 iPeriodMs = 1000) : periodMs(iPeriodMs) { clock.start(); }

    // True when a line may be written now; *pHeldBack is then the number of lines held
    // back since the last one written.
    bool allow(int *pHeldBack) { return allow(clock.elapsed(), pHeldBack); }
    bool allow(qint64 nowMs, int *pHeldBack);

    // " (N more held back)" for the line let through, empty when none was.
    static QString heldBackNote(int heldBack);

    // Nothing held back and the period over: forgetting this limit changes nothing.
    bool restsAt(qint64 nowMs) const { return heldBack == 0 && (!written || nowMs - lastMs >= periodMs); }

private:
    qint64 periodMs;
    QElapsedTimer clock;
    qint64 lastMs = 0;
    bool written = false;
    int heldBack = 0;
};

// A RepeatLimit for each sender: the event lines a server's replies cause (a login, a
// release, a force notice), one of a kind per sender and period. A flood from one address
// thins out, while each of a thousand servers answering at once still gets its line.
class SenderRepeatLimit
{
public:
    explicit SenderRepeatLimit(qint64 iPeriodMs = 1000) : periodMs(iPeriodMs) { clock.start(); }

    bool allow(const QString &sender, int *pHeldBack) { return allow(sender, clock.elapsed(), pHeldBack); }
    bool allow(const QString &sender, qint64 nowMs, int *pHeldBack);

    // Past this many senders, those at rest are forgotten.
    static constexpr int kKeptSenders = 4096;

private:
    qint64 periodMs;
    QElapsedTimer clock;
    QHash<QString, RepeatLimit> limits;
};

} // namespace zarnlog

#define ZTRACE() \
    qCDebug(zarnlog::defaultCategory).noquote() << zarnlog::tracePrefix(Q_FUNC_INFO, __LINE__)

#define ZINFO() qCInfo(zarnlog::defaultCategory).noquote()

// Debug lines around taking a lock, in the exact form the log readers search for.
#define ZLOCK_BEFORE() ZTRACE() << "rd lock mutex--------------------------------------------------"
#define ZLOCK_AFTER() ZTRACE() << "in lock mutex--------------------------------------------------"
