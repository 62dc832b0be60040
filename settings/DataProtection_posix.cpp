// The freedesktop Secret Service through libsecret's synchronous calls: they
// run a private GLib context, never a Qt event loop, so they are safe while the
// registry lock is held, and in a thread of their own. The token is the server
// address the secret is filed under; the password itself stays in the user's
// secret store.
#include "settings/DataProtection.h"

#include <libsecret/secret.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace DataProtection {

struct CallStop::Calls
{
    std::mutex mutex;
    bool stopped = false;
    std::vector<GCancellable *> running;
};

CallStop::CallStop() : calls(std::make_unique<Calls>()) {}

CallStop::~CallStop() = default;

void CallStop::Stop()
{
    std::lock_guard<std::mutex> lock(calls->mutex);
    calls->stopped = true;
    for (GCancellable *cancellable : calls->running)
        g_cancellable_cancel(cancellable);
}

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

// A store that does not answer is given up after this, so no caller waits for good.
constexpr std::chrono::seconds kCallLimit(20);
// A read that may bring up the unlock prompt waits as long as a user may take to type
// the keyring's password; it runs beside the window, which never waits for it.
constexpr std::chrono::seconds kPromptLimit(300);

// Cancels its GCancellable from a watchdog thread once the limit has passed, or when
// the caller's CallStop is stopped.
class BoundedCall
{
public:
    explicit BoundedCall(std::chrono::seconds limit = kCallLimit, CallStop *pStop = nullptr)
        : cancellation(g_cancellable_new()), stop(pStop), watchdog([this, limit] { Watch(limit); })
    {
        if (stop == nullptr)
            return;
        CallStop::Calls &calls = stop->InProgress();
        std::lock_guard<std::mutex> lock(calls.mutex);
        calls.running.push_back(cancellation);
        if (calls.stopped)
            g_cancellable_cancel(cancellation);
    }
    ~BoundedCall()
    {
        if (stop != nullptr) {
            CallStop::Calls &calls = stop->InProgress();
            std::lock_guard<std::mutex> lock(calls.mutex);
            calls.running.erase(std::find(calls.running.begin(), calls.running.end(), cancellation));
        }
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
    void Watch(std::chrono::seconds limit)
    {
        std::unique_lock<std::mutex> lock(mutex);
        if (!wake.wait_for(lock, limit, [this] { return finished; }))
            g_cancellable_cancel(cancellation);
    }

    GCancellable *cancellation;
    CallStop *stop;
    std::mutex mutex;
    std::condition_variable wake;
    bool finished = false;
    std::thread watchdog;
};

// D-Bus and connection errors mean no service is there; anything else is the
// service's own refusal.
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

// Every reference is a server address written as UTF-8; anything else is a damaged value
// that no secret can be filed under (and libsecret refuses such an attribute).
bool NamesASecret(const std::string &strToken)
{
    return g_utf8_validate(strToken.data(), static_cast<gssize>(strToken.size()), nullptr);
}

bool Contains(GList *pList, gpointer pObject)
{
    return g_list_find(pList, pObject) != nullptr;
}

// What the store answered for one item of the search.
Outcome OutcomeOf(SecretItem *pItem, bool bAskedToUnlock)
{
    Outcome outcome;
    if (secret_item_get_locked(pItem)) {
        outcome.status = bAskedToUnlock ? Status::Dismissed : Status::Locked;
        return outcome;
    }
    SecretValue *pValue = secret_item_get_secret(pItem);
    if (pValue == nullptr) {
        outcome.status = Status::Unavailable; // unlocked, yet its secret did not come
        return outcome;
    }
    gsize length = 0;
    const gchar *pBytes = secret_value_get(pValue, &length);
    outcome.status = Status::Ok;
    outcome.bytes.assign(pBytes, length);
    secret_value_unref(pValue);
    return outcome;
}

// The item each token's secret is filed under, or none.
struct Filed
{
    std::string token;
    SecretItem *item = nullptr;
};

// The secrets of the tokens: one search each (of that token's item alone, so another
// server's secret removed meanwhile cannot spoil it), at most one unlock (one prompt)
// for all locked ones, one load of the secrets that unlocking gave. Empty with *pStatus
// set when the store did not answer (the first call without an answer ends the walk:
// a store that does not answer one answers none).
std::map<std::string, Outcome> SearchAll(SecretService *pService, const std::vector<std::string> &tokens,
                                         bool bMayPrompt, GCancellable *pCancellable, Status *pStatus)
{
    std::vector<Filed> filed;
    GList *pLocked = nullptr;
    GError *pError = nullptr;
    for (const std::string &token : tokens) {
        if (!NamesASecret(token))
            continue;
        GHashTable *attributes = secret_attributes_build(Schema(), kServerAttribute, token.c_str(), nullptr);
        GList *pItems = secret_service_search_sync(pService, Schema(), attributes,
                                                   static_cast<SecretSearchFlags>(SECRET_SEARCH_LOAD_SECRETS),
                                                   pCancellable, &pError);
        g_hash_table_unref(attributes);
        if (pError != nullptr)
            break;
        // One secret a server: the store replaces an item with the same attributes.
        Filed one{token, pItems != nullptr ? SECRET_ITEM(g_object_ref(pItems->data)) : nullptr};
        g_list_free_full(pItems, g_object_unref);
        if (one.item != nullptr && secret_item_get_locked(one.item))
            pLocked = g_list_append(pLocked, one.item);
        filed.push_back(one);
    }
    GList *pUnlocked = nullptr;
    if (pError == nullptr && pLocked != nullptr && bMayPrompt) {
        // A dismissed prompt is no error: the items simply stay locked.
        secret_service_unlock_sync(pService, pLocked, pCancellable, &pUnlocked, &pError);
        if (pError == nullptr && pUnlocked != nullptr)
            secret_item_load_secrets_sync(pUnlocked, pCancellable, &pError);
    }
    *pStatus = StatusOf(pError);
    std::map<std::string, Outcome> found;
    for (const Filed &one : filed) {
        if (*pStatus == Status::Ok && one.item != nullptr)
            found[one.token] = Contains(pUnlocked, one.item) ? OutcomeOf(one.item, false)
                                                             : OutcomeOf(one.item, Contains(pLocked, one.item));
        if (one.item != nullptr)
            g_object_unref(one.item);
    }
    g_list_free_full(pUnlocked, g_object_unref);
    g_list_free(pLocked);
    return found;
}

// A store may leave the items of a locked keyring out of a search: a secret not found
// while the default keyring (where Protect files them) is locked may still be there.
Status UnlistedSecretStatus(SecretService *pService, GCancellable *pCancellable)
{
    GError *pError = nullptr;
    SecretCollection *pCollection =
        secret_collection_for_alias_sync(pService, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, pCancellable, &pError);
    if (StatusOf(pError) != Status::Ok)
        return Status::Unavailable;
    const bool locked = pCollection != nullptr && secret_collection_get_locked(pCollection);
    if (pCollection != nullptr)
        g_object_unref(pCollection);
    return locked ? Status::Locked : Status::Failed; // Failed: the store holds no such secret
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

std::vector<Outcome> UnprotectAll(const std::vector<std::string> &tokens, bool bMayPrompt, CallStop *pStop)
{
    std::vector<Outcome> results(tokens.size());
    if (std::none_of(tokens.begin(), tokens.end(), NamesASecret))
        return results;
    BoundedCall call(bMayPrompt ? kPromptLimit : kCallLimit, pStop);
    GError *pError = nullptr;
    SecretService *pService = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, call.cancellable(), &pError);
    // Any error means the store gave no answer about the secrets (not running, or too
    // slow): it may still hold them, so they are unavailable for now, not gone.
    Status status = StatusOf(pError) == Status::Ok ? Status::Ok : Status::Unavailable;
    std::map<std::string, Outcome> found;
    if (status == Status::Ok)
        found = SearchAll(pService, tokens, bMayPrompt, call.cancellable(), &status);
    bool unlistedKnown = false;
    Status unlisted = Status::Failed;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (!NamesASecret(tokens[i]))
            continue; // Failed, as it starts
        if (status != Status::Ok) {
            results[i].status = Status::Unavailable;
            continue;
        }
        const auto known = found.find(tokens[i]);
        if (known != found.end()) {
            results[i] = known->second;
            continue;
        }
        // Asked once for all the tokens without a secret.
        if (!unlistedKnown) {
            unlisted = UnlistedSecretStatus(pService, call.cancellable());
            unlistedKnown = true;
        }
        results[i].status = unlisted;
    }
    if (pService != nullptr)
        g_object_unref(pService);
    return results;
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
