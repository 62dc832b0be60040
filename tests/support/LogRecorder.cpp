/*
 * Captures Qt log output by replacing the process-wide message handler and category filter while a
 * recorder exists. Handler is static, so it reaches the live recorder through g_recorder; it
 * stores each message whole in one list and shortened with a type letter in the other, both under
 * one mutex. The queries read those lists under the same lock. The hooks and the pointer are
 * globals, so just one recorder may exist at a time.
 */
#include "tests/support/LogRecorder.h"

#include <QLoggingCategory>

namespace {

LogRecorder *g_recorder = nullptr;
QtMessageHandler g_previousHandler = nullptr;
QLoggingCategory::CategoryFilter g_previousFilter = nullptr;

void EnableDefaultDebug(QLoggingCategory *category)
{
    // Chaining keeps the earlier filter's rules for other categories. The pointer can still be
    // null here, because installFilter runs this filter before it returns the old one.
    if (g_previousFilter)
        g_previousFilter(category);
    if (qstrcmp(category->categoryName(), "default") == 0)
        category->setEnabled(QtDebugMsg, true);
}

QChar TypeLetter(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return QLatin1Char('D');
    case QtInfoMsg: return QLatin1Char('I');
    case QtWarningMsg: return QLatin1Char('W');
    case QtCriticalMsg: return QLatin1Char('C');
    case QtFatalMsg: return QLatin1Char('F');
    }
    return QLatin1Char('?');
}

} // namespace

LogRecorder::LogRecorder()
{
    Q_ASSERT(!g_recorder);
    // Set before the handler is installed, so that a message arriving at once finds its recorder.
    g_recorder = this;
    g_previousHandler = qInstallMessageHandler(&LogRecorder::Handler);
    g_previousFilter = QLoggingCategory::installFilter(&EnableDefaultDebug);
}

LogRecorder::~LogRecorder()
{
    // The hooks are put back before the pointer is cleared, the reverse of the constructor.
    QLoggingCategory::installFilter(g_previousFilter);
    qInstallMessageHandler(g_previousHandler);
    g_recorder = nullptr;
}

QStringList LogRecorder::Messages() const
{
    QMutexLocker lock(&mutex);
    return messages;
}

QStringList LogRecorder::Lines() const
{
    QMutexLocker lock(&mutex);
    return lines;
}

int LogRecorder::Count(const QString &fragment) const
{
    // The mutex is not recursive, so this walks the list itself; calling Lines() here would
    // deadlock. A line counts once however often it holds the fragment, and an empty fragment
    // matches every line.
    QMutexLocker lock(&mutex);
    int count = 0;
    for (const QString &line : lines)
        count += line.contains(fragment) ? 1 : 0;
    return count;
}

void LogRecorder::Clear()
{
    QMutexLocker lock(&mutex);
    messages.clear();
    lines.clear();
}

void LogRecorder::Handler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // Without a recorder the message passes to the earlier handler; while one lives, messages are
    // recorded and not forwarded.
    if (!g_recorder) {
        if (g_previousHandler)
            g_previousHandler(type, context, text);
        return;
    }
    // Trace lines begin with "<function>,<line> "; event lines are the message itself.
    const int space = type == QtDebugMsg ? text.indexOf(QLatin1Char(' ')) : -1;
    // Debug "main,12 Started now" has its first blank at 7, so the text from 8 on gives "D:Started
    // now". Debug text without a blank gives "D:"; other types keep their full text.
    const QString message = type != QtDebugMsg ? text : space < 0 ? QString() : text.mid(space + 1);
    // One lock covers both appends, so the same index in both lists means the same message.
    QMutexLocker lock(&g_recorder->mutex);
    g_recorder->lines << text;
    g_recorder->messages << QString(TypeLetter(type)) + QLatin1Char(':') + message;
}
