#include "app/passwords/PasswordRetry.h"

#include <algorithm>

PasswordWait PasswordRetry::WaitAfter(PasswordAnswer answer)
{
    switch (answer) {
    case PasswordAnswer::Known:
        return PasswordWait::None;
    case PasswordAnswer::Locked:
    case PasswordAnswer::Dismissed:
        return PasswordWait::Unlock;
    case PasswordAnswer::NoAnswer:
        break;
    }
    return PasswordWait::Store;
}

void PasswordRetry::Need()
{
    waiting = true;
    backoff.Reset();
}

bool PasswordRetry::Due()
{
    if (!waiting || reading)
        return false;
    return backoff.Due();
}

std::vector<PasswordRetry::Tell> PasswordRetry::Answered(const std::vector<PasswordAnswer> &answers)
{
    reading = false;
    const auto any = [&answers](PasswordAnswer answer) {
        return std::find(answers.begin(), answers.end(), answer) != answers.end();
    };
    waiting = std::any_of(answers.begin(), answers.end(),
                          [](PasswordAnswer answer) { return answer != PasswordAnswer::Known; });
    std::vector<Tell> tell;
    if (any(PasswordAnswer::NoAnswer)) {
        backoff.Failed();
        if (FirstTime(Tell::StoreNotAnswering))
            tell.push_back(Tell::StoreNotAnswering);
        return tell;
    }
    // The store answered: a locked keyring is looked at again on the next tick.
    backoff.Reset();
    if (any(PasswordAnswer::Dismissed)) {
        dismissed = true;
        if (FirstTime(Tell::UnlockDismissed))
            tell.push_back(Tell::UnlockDismissed);
    }
    return tell;
}

bool PasswordRetry::SaveFailed()
{
    return FirstTime(Tell::CannotSave);
}

bool PasswordRetry::FirstTime(Tell tell)
{
    return told.insert(tell).second;
}
