#pragma once
// Measures how late the event loop serves a fast precise timer: the longest
// lateness is the longest stall the user would feel. On a shared machine part of a
// stall can be time the system gave to others, so the CPU time the window's thread
// ran in the longest stall is kept beside it.

#include <QElapsedTimer>
#include <QObject>

class StallProbe : public QObject
{
public:
    explicit StallProbe(int periodMs = 10);

    // Forgets the stalls seen so far and watches (again).
    void Reset();
    // Stops watching: the probe wakes the event loop every period, and those wakeups cost
    // CPU time that the program itself does not spend.
    void Pause();
    double LongestStallMs() const { return longestMs; }
    double LongestStallRunningMs() const { return longestRunningMs; }

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    void Watch();

    const int periodMs;
    int timerId = 0;
    QElapsedTimer clock;
    qint64 lastNs = 0;
    double lastCpuMs = 0;
    double longestMs = 0;
    double longestRunningMs = 0;
};
