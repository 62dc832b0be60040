#pragma once
// The platform's per-user protection for stored passwords, free of Qt types so
// the Windows layer compiles on its own.
//
// Protect turns a server's password into a token that only this user on this
// computer can turn back: the protected bytes themselves (Windows data
// protection) or a reference to a secret kept in the user's secret store
// (Linux Secret Service, one secret per server address).

#include <string>

namespace DataProtection {

enum class Status {
    Ok,
    Unavailable, // no protection service could be reached (or, reading, it gave no answer)
    Failed,      // the service answered but refused, or holds no such secret
};

struct Outcome
{
    Status status = Status::Failed;
    std::string bytes; // the token (Protect) or the plain bytes (Unprotect)
};

// strServer names the server whose password this is; storing again for the
// same server replaces its secret.
Outcome Protect(const std::string &strPlain, const std::string &strServer);
Outcome Unprotect(const std::string &strToken);
// Removes whatever the store keeps for the server; Ok when nothing is left.
Status Forget(const std::string &strServer);

} // namespace DataProtection
