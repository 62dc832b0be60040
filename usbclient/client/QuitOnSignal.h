#pragma once
// Ends the event loop on SIGTERM and SIGINT, so the client cleans up like on a normal exit.

#include <QObject>

class QSocketNotifier;

class QuitOnSignal : public QObject
{
public:
    QuitOnSignal();
    ~QuitOnSignal() override;

    bool Install();

private:
    static void Handler(int signalNumber);

    QSocketNotifier *notifier = nullptr;
};
