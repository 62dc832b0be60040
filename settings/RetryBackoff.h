#pragma once
// When to ask again for something that did not answer (the secret store), counted
// in the calls of a periodic tick: the first retry on the next tick, then after 2,
// 4, 8... ticks while it keeps failing, never more than kLongestWait ticks apart.

class RetryBackoff
{
public:
    static constexpr int kLongestWait = 30;

    // Counts one tick; true when this tick should try.
    bool Due();
    // The try failed: wait twice as long before the next one.
    void Failed();
    // The try succeeded: the next need is tried on the next tick again.
    void Reset();

private:
    int wait = 1;
    int ticksLeft = 1;
};
