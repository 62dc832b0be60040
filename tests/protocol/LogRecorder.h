#pragma once
// Records the program's log lines while alive, with debug lines switched on
// for the default category (the test environment switches them off).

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

    // Each line as "D:<message>" or "I:<message>" (W:, C:, F: for the others),
    // the message without the "<function>,<line>" or "<file>-<function>-<line>" prefix.
    QStringList Messages() const { return messages_; }
    // Whole lines, prefix included.
    QStringList Lines() const { return lines_; }
    bool AnyLineContains(const QString &fragment) const;
    void Clear();

private:
    static void Handler(QtMsgType type, const QMessageLogContext &context, const QString &text);

    QStringList messages_;
    QStringList lines_;
};
