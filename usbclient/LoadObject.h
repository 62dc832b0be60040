#pragma once
// Hides the USB client's notification-area icon once, a few seconds after the client
// was started, in a worker thread of its own.

#include <QObject>

class QThread;
class QTimer;

class LoadObject : public QObject
{
    Q_OBJECT

public:
    // `delayMs`: how long after SlotLoad1 the icon is looked for.
    explicit LoadObject(int delayMs = 5000);
    // Stops the pending pass and joins the worker, without waiting out the delay.
    ~LoadObject() override;

public Q_SLOTS:
    void SlotLoad1();

private:
    QThread *worker;
    QTimer *delay;
};
