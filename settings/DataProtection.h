#pragma once
// The platform's per-user protection for stored passwords, free of Qt types so
// the Windows layer compiles on its own.
//
// Protect turns a server's password into a token that only this user on this
// computer can turn back: the protected bytes themselves (Windows data
// protection) or a reference to a secret kept in the user's secret store
// (Linux Secret Service, one secret per server address).

#include <memory>
#include <string>
#include <vector>

namespace DataProtection {

enum class Status {
    Ok,
    Unavailable, // no protection service could be reached (or, reading, it gave no answer)
    Locked,      // reading: the secret is (or may be) in a locked keyring, and no unlock was asked for
    Dismissed,   // reading: the user was asked to unlock the keyring and did not
    Failed,      // the service answered but refused, or holds no such secret
};

struct Outcome
{
    Status status = Status::Failed;
    std::string bytes; // the token (Protect) or the plain bytes (Unprotect)
};

// Ends, from another thread, the calls made with it that still wait for the store
// (an unlock prompt, a store that does not answer), and makes every later call with
// it fail at once as Unavailable: for a reader that is going away.
class CallStop
{
public:
    CallStop();
    ~CallStop();
    CallStop(const CallStop &) = delete;
    CallStop &operator=(const CallStop &) = delete;

    void Stop();

    struct Calls; // the platform's record of the calls in progress
    Calls &InProgress() const { return *calls; }

private:
    std::unique_ptr<Calls> calls;
};

// strServer names the server whose password this is; storing again for the
// same server replaces its secret.
Outcome Protect(const std::string &strPlain, const std::string &strServer);
// The plain bytes of every token, in the same order, with as few calls to the
// store as it allows. bMayPrompt: a locked keyring may ask the user to unlock it
// (once for all); otherwise its secrets are Locked. Blocks until the store
// answers or a time limit passes; pStop may end it early.
std::vector<Outcome> UnprotectAll(const std::vector<std::string> &tokens, bool bMayPrompt, CallStop *pStop = nullptr);
// Removes whatever the store keeps for the server; Ok when nothing is left.
Status Forget(const std::string &strServer);

} // namespace DataProtection
