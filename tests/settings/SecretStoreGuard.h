#pragma once
// Tests that keep secrets only run against the private store that
// scripts/with-secret-store.sh starts, never against the user's own keyring.

#include <QtTest>

inline bool PrivateSecretStoreRunning()
{
    return qEnvironmentVariable("ZARN_PRIVATE_SECRET_STORE") == QLatin1String("1");
}

#define REQUIRE_PRIVATE_SECRET_STORE()                                                                  \
    do {                                                                                                \
        if (!PrivateSecretStoreRunning())                                                               \
            QSKIP("needs the private secret service: run the tests under scripts/with-secret-store.sh"); \
    } while (false)
