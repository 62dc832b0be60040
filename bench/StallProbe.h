#pragma once
// Measures how late the event loop serves a fast precise timer: the longest
// lateness is the longest stall the user would feel.

#include <QElapsedTimer>
#include <QObject>

class StallProbe : public QObject
{
public:
    explicit StallProbe(int periodMs = 10);

    // Forgets the stalls seen so far.
    void Reset();
    double LongestStallMs() const { return longestMs; }

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    const int periodMs;
    QElapsedTimer clock;
    qint64 lastNs = 0;
    double longestMs = 0;
};
