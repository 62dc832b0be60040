#pragma once
// Records the program's log lines while alive, from any thread, with debug lines
// switched on for the default category (the test environment switches them off).

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class LogRecorder
{
public:
    LogRecorder();
    ~LogRecorder();
    LogRecorder(const LogRecorder &) = delete;
    LogRecorder &operator=(const LogRecorder &) = delete;

    // Each line as "D:<message>" or "I:<message>" (W:, C:, F: for the others), a trace
    // line's message without its "<function>,<line>" prefix.
    QStringList Messages() const;
    // Whole lines, prefix included.
    QStringList Lines() const;
    bool AnyLineContains(const QString &fragment) const { return Count(fragment) > 0; }
    // How many whole lines contain fragment.
    int Count(const QString &fragment) const;
    void Clear();

private:
    static void Handler(QtMsgType type, const QMessageLogContext &context, const QString &text);

    mutable QMutex mutex;
    QStringList messages;
    QStringList lines;
};
