#include "printing/PrintSpooler.h"

#include <cups/cups.h>

#include <dlfcn.h>

#include <cstring>
#include <map>

namespace PrintSpooler {
namespace {

// libcups is opened only once a queue is watched: linked, it and the TLS libraries it brings
// took about 3 MB of every window's memory, print queue or not. Each function is typed by
// its declaration in the header, so a call is checked as a direct one would be.
struct Cups
{
#define ZARN_CUPS_FUNCTIONS(X)                                                                                         \
    X(cupsDoRequest) X(cupsEncryption) X(cupsLastError) X(cupsServer) X(httpClose) X(httpConnect2) X(httpSetTimeout) \
    X(ippAddString) X(ippAddStrings) X(ippDelete) X(ippFindAttribute) X(ippFindNextAttribute) X(ippFirstAttribute)   \
    X(ippGetGroupTag) X(ippGetInteger) X(ippGetName) X(ippGetString) X(ippNewRequest) X(ippNextAttribute) X(ippPort)
#define ZARN_CUPS_POINTER(name) decltype(&::name) name = nullptr;
    ZARN_CUPS_FUNCTIONS(ZARN_CUPS_POINTER)
#undef ZARN_CUPS_POINTER

    // Null without the library or with one that lacks a function: then no print system answers.
    static const Cups *Open()
    {
        static const Cups *const cups = Load();
        return cups;
    }

private:
    static const Cups *Load()
    {
        // Kept open for the rest of the program: libcups does not support being unloaded.
        void *library = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return nullptr;
        static Cups cups;
        bool complete = true;
#define ZARN_CUPS_RESOLVE(name)                                                                                        \
    cups.name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name));                                            \
    complete = complete && cups.name;
        ZARN_CUPS_FUNCTIONS(ZARN_CUPS_RESOLVE)
#undef ZARN_CUPS_RESOLVE
#undef ZARN_CUPS_FUNCTIONS
        return complete ? &cups : nullptr;
    }
};

constexpr int kJobPending = 3;    // IPP_JSTATE_PENDING
constexpr int kJobProcessing = 5; // IPP_JSTATE_PROCESSING

struct IppResponse
{
    IppResponse(const Cups &library, ipp_t *response) : cups(library), ipp(response) {}
    ~IppResponse() { cups.ippDelete(ipp); }
    IppResponse(const IppResponse &) = delete;
    IppResponse &operator=(const IppResponse &) = delete;
    const Cups &cups;
    ipp_t *ipp;
};

// The queue name at the end of a job's printer address ("ipp://host/printers/Front").
std::string QueueOfPrinterUri(const char *uri)
{
    const char *slash = uri ? std::strrchr(uri, '/') : nullptr;
    return slash ? std::string(slash + 1) : std::string();
}

bool Answered(const Cups &cups, ipp_t *response)
{
    // With no queue at all the scheduler answers "not found": that is an answer too.
    return response && (cups.cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE || cups.cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND);
}

class CupsSpooler : public Spooler
{
public:
    CupsSpooler(const Cups &library, int iTimeoutMs) : cups(library), timeoutMs(iTimeoutMs) {}

    Look LookNow() override
    {
        Look look;
        // The scheduler named by CUPS_SERVER, client.conf or the default socket, asked
        // anew each look, so a scheduler that stopped and started again is found again.
        http_t *http = cups.httpConnect2(cups.cupsServer(), cups.ippPort(), nullptr, AF_UNSPEC, cups.cupsEncryption(), 1, timeoutMs, nullptr);
        if (!http)
            return look;
        cups.httpSetTimeout(http, timeoutMs / 1000.0, nullptr, nullptr);
        std::map<std::string, Queue> queues;
        look.reachable = AskQueues(http, queues) && AskJobs(http, queues);
        cups.httpClose(http);
        if (look.reachable)
            for (auto &entry : queues)
                look.queues.push_back(std::move(entry.second));
        return look;
    }

private:
    bool AskQueues(http_t *http, std::map<std::string, Queue> &queues) const
    {
        ipp_t *request = cups.ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
        static const char *const names[] = {"printer-name"};
        cups.ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 1, nullptr, names);
        const IppResponse response(cups, cups.cupsDoRequest(http, request, "/"));
        if (!Answered(cups, response.ipp))
            return false;
        for (ipp_attribute_t *attr = cups.ippFindAttribute(response.ipp, "printer-name", IPP_TAG_NAME); attr;
             attr = cups.ippFindNextAttribute(response.ipp, "printer-name", IPP_TAG_NAME)) {
            const std::string name = cups.ippGetString(attr, 0, nullptr);
            queues[name].name = name;
        }
        return true;
    }

    // Every queue's unfinished jobs in one request: only their id, queue and state come back.
    bool AskJobs(http_t *http, std::map<std::string, Queue> &queues) const
    {
        ipp_t *request = cups.ippNewRequest(IPP_OP_GET_JOBS);
        cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, "ipp://localhost/");
        cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "not-completed");
        static const char *const names[] = {"job-id", "job-printer-uri", "job-state"};
        cups.ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, names);
        const IppResponse response(cups, cups.cupsDoRequest(http, request, "/"));
        if (!Answered(cups, response.ipp))
            return false;
        int id = 0;
        int state = 0;
        std::string queue;
        auto count = [&]() {
            auto it = queues.find(queue);
            if (id > 0 && (state == kJobPending || state == kJobProcessing) && it != queues.end()) {
                ++it->second.activeJobs;
                if (id > it->second.newestJob)
                    it->second.newestJob = id;
            }
            id = state = 0;
            queue.clear();
        };
        for (ipp_attribute_t *attr = cups.ippFirstAttribute(response.ipp); attr; attr = cups.ippNextAttribute(response.ipp)) {
            const char *name = cups.ippGetName(attr);
            if (!name) { // the separator between two jobs
                count();
                continue;
            }
            if (cups.ippGetGroupTag(attr) != IPP_TAG_JOB)
                continue;
            if (!std::strcmp(name, "job-id"))
                id = cups.ippGetInteger(attr, 0);
            else if (!std::strcmp(name, "job-state"))
                state = cups.ippGetInteger(attr, 0);
            else if (!std::strcmp(name, "job-printer-uri"))
                queue = QueueOfPrinterUri(cups.ippGetString(attr, 0, nullptr));
        }
        count();
        return true;
    }

    const Cups &cups;
    const int timeoutMs;
};

// Without libcups there is no print system to answer.
class AbsentSpooler : public Spooler
{
public:
    Look LookNow() override { return {}; }
};

} // namespace

std::unique_ptr<Spooler> OpenSystemSpooler(int iTimeoutMs)
{
    const Cups *cups = Cups::Open();
    if (!cups)
        return std::make_unique<AbsentSpooler>();
    return std::make_unique<CupsSpooler>(*cups, iTimeoutMs);
}

} // namespace PrintSpooler
