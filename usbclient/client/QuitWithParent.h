#pragma once
// Ends the event loop when the program that started us is gone. The program starts the
// client with its standard input on a pipe and never writes to it: the end of that
// input means the program ended, even when it was killed and could not stop us.

#include <QObject>

class QSocketNotifier;

class QuitWithParent : public QObject
{
public:
    // Watches standard input only when it is a pipe; a terminal or /dev/null is left alone.
    QuitWithParent();

private:
    void InputReady();

    QSocketNotifier *notifier = nullptr;
};
