/*
 * Limits and escapes log lines: both entry points ask Admit for a place in the current one-second
 * window before Write prints, and lines turned away are only counted until a later Write reports
 * them.
 */
#include "usbclient/client/HubLog.h"

#include <QDebug>

#include <utility>

HubLog::HubLog(QString hubIp)
    : ip(std::move(hubIp))
{
}

void HubLog::Received(const QByteArray &line)
{
    if (Admit())
        Write(QStringLiteral("-> ") + Printable(line));
}

void HubLog::Note(const QString &text)
{
    if (Admit())
        Write(text);
}

QString HubLog::Printable(const QByteArray &bytes)
{
    QString text;
    const int shown = qMin(bytes.size(), kMaxLoggedBytes);
    text.reserve(shown + 32);
    for (int i = 0; i < shown; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        // A backslash is escaped too, as \x5c, so the four plain characters \x0a cannot pass for a
        // real line feed.
        if (byte >= 0x20 && byte < 0x7f && byte != '\\')
            text += QLatin1Char(char(byte));
        else
            text += QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0'));
    }
    if (bytes.size() > shown)
        text += QStringLiteral("... (%1 more bytes)").arg(bytes.size() - shown);
    return text;
}

bool HubLog::Admit()
{
    // A window starts with the first line after the previous second ran out; the 11th line in it
    // is refused.
    if (!window.isValid() || window.elapsed() >= 1000) {
        window.start();
        linesInWindow = 0;
    }
    if (linesInWindow >= kLinesPerSecond) {
        ++leftOut;
        return false;
    }
    ++linesInWindow;
    return true;
}

void HubLog::Write(const QString &text)
{
    if (leftOut > 0) {
        qInfo().noquote() << "hub" << ip << QStringLiteral("(%1 lines not logged)").arg(leftOut);
        leftOut = 0;
    }
    qInfo().noquote() << "hub" << ip << text;
}
