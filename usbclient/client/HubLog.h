#pragma once
// What the client logs about one hub, bounded whatever the hub sends: every text from the
// hub is cut to kMaxLoggedBytes and shows control characters as "\xNN", and at most
// kLinesPerSecond lines a second are written; the next line written says how many were
// left out meanwhile.

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

class HubLog
{
public:
    static constexpr int kMaxLoggedBytes = 200;
    static constexpr int kLinesPerSecond = 10;

    explicit HubLog(QString ip);

    // One line the hub sent, as received.
    void Received(const QByteArray &line);
    // Anything else about the hub: what the client sent or did.
    void Note(const QString &text);

    // `bytes` as a log-safe text: printable ASCII as is, anything else as "\xNN", cut after
    // kMaxLoggedBytes bytes with the count of the rest.
    static QString Printable(const QByteArray &bytes);

private:
    // Whether a line may be written now; counts the ones that may not.
    bool Admit();
    void Write(const QString &text);

    const QString ip;
    QElapsedTimer window;
    int linesInWindow = 0;
    qint64 leftOut = 0;
};
