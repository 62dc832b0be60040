// The freedesktop Secret Service through libsecret's synchronous calls: they
// run a private GLib context, never a Qt event loop, so they are safe while the
// registry lock is held. The token is the server address the secret is filed
// under; the password itself stays in the user's secret store.
#include "settings/DataProtection.h"

#include <libsecret/secret.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace DataProtection {
namespace {

const char kServerAttribute[] = "zarn-server-address";

const SecretSchema *Schema()
{
    static const SecretSchema schema = {
        "org.zarn.ZarnVirtualUSB.ServerPassword",
        SECRET_SCHEMA_NONE,
        {
            {kServerAttribute, SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        // The reserved fields, spelt out so every member has its value.
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    };
    return &schema;
}

// A locked keyring may bring up an unlock prompt; cancel the call when it takes
// longer than this, so a missing answer never freezes the window for good.
constexpr std::chrono::seconds kCallLimit(20);

// Cancels its GCancellable from a watchdog thread once the limit has passed.
class BoundedCall
{
public:
    BoundedCall() : cancellation(g_cancellable_new()), watchdog([this] { Watch(); }) {}
    ~BoundedCall()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            finished = true;
        }
        wake.notify_one();
        watchdog.join();
        g_object_unref(cancellation);
    }
    BoundedCall(const BoundedCall &) = delete;
    BoundedCall &operator=(const BoundedCall &) = delete;

    GCancellable *cancellable() const { return cancellation; }

private:
    void Watch()
    {
        std::unique_lock<std::mutex> lock(mutex);
        if (!wake.wait_for(lock, kCallLimit, [this] { return finished; }))
            g_cancellable_cancel(cancellation);
    }

    GCancellable *cancellation;
    std::mutex mutex;
    std::condition_variable wake;
    bool finished = false;
    std::thread watchdog;
};

// D-Bus and connection errors mean no service is there; anything else is the
// service's own refusal (a dismissed prompt, a locked collection).
Status StatusOf(GError *pError)
{
    if (pError == nullptr)
        return Status::Ok;
    const bool unreachable = pError->domain == G_DBUS_ERROR
        || (pError->domain == G_IO_ERROR && pError->code != G_IO_ERROR_CANCELLED)
        || pError->domain == G_SPAWN_ERROR;
    g_error_free(pError);
    return unreachable ? Status::Unavailable : Status::Failed;
}

std::string Label(const std::string &strServer)
{
    return "ZarnVirtualUSB password for " + strServer;
}

} // namespace

Outcome Protect(const std::string &strPlain, const std::string &strServer)
{
    BoundedCall call;
    GError *pError = nullptr;
    SecretValue *pValue = secret_value_new(strPlain.data(), static_cast<gssize>(strPlain.size()), "text/plain");
    // The store replaces an item with the same attributes, so one server keeps one secret.
    secret_password_store_binary_sync(Schema(), SECRET_COLLECTION_DEFAULT, Label(strServer).c_str(), pValue,
                                      call.cancellable(), &pError, kServerAttribute, strServer.c_str(), nullptr);
    secret_value_unref(pValue);
    Outcome result;
    result.status = StatusOf(pError);
    if (result.status == Status::Ok)
        result.bytes = strServer;
    return result;
}

Outcome Unprotect(const std::string &strToken)
{
    // Every reference is a server address written as UTF-8; anything else is a damaged
    // value that no secret can be filed under (and libsecret refuses such an attribute).
    if (!g_utf8_validate(strToken.data(), static_cast<gssize>(strToken.size()), nullptr))
        return Outcome{};
    BoundedCall call;
    GError *pError = nullptr;
    SecretValue *pValue = secret_password_lookup_binary_sync(Schema(), call.cancellable(), &pError,
                                                             kServerAttribute, strToken.c_str(), nullptr);
    Outcome result;
    // Any error means the store gave no answer about the secret (not running, locked, or
    // too slow): it may still hold it, so it is unavailable for now, not gone.
    result.status = StatusOf(pError) == Status::Ok ? Status::Ok : Status::Unavailable;
    if (pValue == nullptr) {
        if (result.status == Status::Ok)
            result.status = Status::Failed; // no secret under that reference
        return result;
    }
    gsize length = 0;
    const gchar *pBytes = secret_value_get(pValue, &length);
    result.bytes.assign(pBytes, length);
    secret_value_unref(pValue);
    return result;
}

Status Forget(const std::string &strServer)
{
    BoundedCall call;
    GError *pError = nullptr;
    // False without an error only means there was nothing to remove.
    secret_password_clear_sync(Schema(), call.cancellable(), &pError, kServerAttribute, strServer.c_str(), nullptr);
    return StatusOf(pError);
}

} // namespace DataProtection
