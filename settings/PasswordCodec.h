#pragma once
// The stored form of a server's password in the settings file.
//
// Three forms are read, in this order:
//   the default device password itself  -> that password;
//   kProtectedMarker + Base64(token)     -> unprotected through the platform's
//                                          per-user protection (DataProtection.h);
//   anything else                        -> the earlier, plain Base64 form.
// Only the protected form is ever written. When the protection service cannot
// be reached nothing is written at all: never clear text, never a reversible
// encoding.

#include "settings/DataProtection.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// Starts every protected value; ':' and '{' lie outside the Base64 alphabet, so
// no earlier-form value can begin with it.
extern const char kProtectedMarker[];

enum class ProtectionStatus {
    Protected,          // the last ProtectPassword succeeded (also before any call)
    ServiceUnavailable, // no protection service or secret store is reachable
    Refused,            // the service is there but would not keep the secret
};

// The earlier form: standard Base64 with padding of 7-bit bytes. Checks every
// byte first; on a byte of 0x80 or more it writes no output and sets *pError
// to "can not encode Non-ASCII characters".
bool EncodeBase64(const QByteArray &bytes, QString *pOut, QString *pError);

// The text to store for strIp's password, or nothing when it could not be
// protected (see LastProtectionStatus). Storing again for the same server
// replaces its secret.
std::optional<QString> ProtectPassword(const QString &strPassword, const QString &strIp);

// How reading a stored value ended.
enum class PasswordAnswer {
    Known,     // the password is known (for a secret the store does not hold: the default one)
    NoAnswer,  // the secret store could not be reached or did not answer in time
    Locked,    // the secret is in a locked keyring
    Dismissed, // the user was asked to unlock the keyring and did not
};

struct PasswordRead
{
    PasswordAnswer answer = PasswordAnswer::Known;
    QString password; // empty unless Known
};

// True for a value whose password is kept by the secret store (the protected form):
// only these need UnprotectPasswords, every other form is read at once.
bool KeptInSecretStore(const QString &strStored);

// The plain passwords of stored values, in the same order, with one request to the
// secret store for all of them. Unless Known, a value gives no password: the caller
// must neither log in with a substitute nor write one over the stored secret. A
// protected value that can never be recovered (another user, another computer, a
// removed or damaged secret) reads as the default device password. bMayPrompt lets a
// locked keyring ask the user to unlock it. Blocks until the store answers (or gives
// up); pStop may end it from another thread.
std::vector<PasswordRead> UnprotectPasswords(const QStringList &stored, bool bMayPrompt,
                                             DataProtection::CallStop *pStop = nullptr);

// One value, read as UnprotectPasswords reads it (a locked keyring may prompt).
QString UnprotectPassword(const QString &strStored, PasswordAnswer *pAnswer = nullptr);

// Removes whatever the platform keeps for strIp's password. False when the
// store could not be reached or refused.
bool ForgetPassword(const QString &strIp);

// How the most recent ProtectPassword call ended, so the window can tell the
// user once that passwords are kept for this run only.
ProtectionStatus LastProtectionStatus();
