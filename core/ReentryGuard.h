#pragma once
// Work that a nested event loop could start again while it still runs further up the stack.
// A blocking box (see Notices) or a local QEventLoop goes on delivering timer ticks,
// datagrams and queued calls on the same thread, so a tick can arrive inside the box that the
// same tick opened. Work that must not run twice at once holds the guard for its whole run
// and steps aside when it finds the guard already held:
//
//     const ReentryGuard::Hold hold(countdown);
//     if (!hold.Entered())
//         return;
//
// Other work asks Held() to stay away while it runs. One thread only, like the event loop.
// Where the work already holds a non-recursive lock for its whole run, the lock tells the
// same (a failing try_lock) and needs no guard beside it.

class ReentryGuard
{
public:
    ReentryGuard() = default;
    ReentryGuard(const ReentryGuard &) = delete;
    ReentryGuard &operator=(const ReentryGuard &) = delete;

    // True while a Hold that entered is alive.
    bool Held() const { return held; }

    class Hold
    {
    public:
        explicit Hold(ReentryGuard &guard) : owner(guard.held ? nullptr : &guard)
        {
            if (owner)
                owner->held = true;
        }
        ~Hold()
        {
            if (owner)
                owner->held = false;
        }
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;

        // False when the work already runs further up the stack: this call must not go on.
        bool Entered() const { return owner != nullptr; }

    private:
        ReentryGuard *const owner;
    };

private:
    bool held = false;
};
