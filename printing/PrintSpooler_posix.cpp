#include "printing/PrintSpooler.h"

#include <cups/cups.h>

#include <cstring>
#include <map>

namespace PrintSpooler {
namespace {

constexpr int kJobPending = 3;    // IPP_JSTATE_PENDING
constexpr int kJobProcessing = 5; // IPP_JSTATE_PROCESSING

struct IppResponse
{
    explicit IppResponse(ipp_t *response) : ipp(response) {}
    ~IppResponse() { ippDelete(ipp); }
    IppResponse(const IppResponse &) = delete;
    IppResponse &operator=(const IppResponse &) = delete;
    ipp_t *ipp;
};

// The queue name at the end of a job's printer address ("ipp://host/printers/Front").
std::string QueueOfPrinterUri(const char *uri)
{
    const char *slash = uri ? std::strrchr(uri, '/') : nullptr;
    return slash ? std::string(slash + 1) : std::string();
}

bool Answered(ipp_t *response)
{
    // With no queue at all the scheduler answers "not found": that is an answer too.
    return response && (cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE || cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND);
}

class CupsSpooler : public Spooler
{
public:
    explicit CupsSpooler(int iTimeoutMs) : timeoutMs(iTimeoutMs) {}

    Look LookNow() override
    {
        Look look;
        // The scheduler named by CUPS_SERVER, client.conf or the default socket, asked
        // anew each look, so a scheduler that stopped and started again is found again.
        http_t *http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, timeoutMs, nullptr);
        if (!http)
            return look;
        httpSetTimeout(http, timeoutMs / 1000.0, nullptr, nullptr);
        std::map<std::string, Queue> queues;
        look.reachable = AskQueues(http, queues) && AskJobs(http, queues);
        httpClose(http);
        if (look.reachable)
            for (auto &entry : queues)
                look.queues.push_back(std::move(entry.second));
        return look;
    }

private:
    static bool AskQueues(http_t *http, std::map<std::string, Queue> &queues)
    {
        ipp_t *request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
        static const char *const names[] = {"printer-name"};
        ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 1, nullptr, names);
        const IppResponse response(cupsDoRequest(http, request, "/"));
        if (!Answered(response.ipp))
            return false;
        for (ipp_attribute_t *attr = ippFindAttribute(response.ipp, "printer-name", IPP_TAG_NAME); attr;
             attr = ippFindNextAttribute(response.ipp, "printer-name", IPP_TAG_NAME)) {
            const std::string name = ippGetString(attr, 0, nullptr);
            queues[name].name = name;
        }
        return true;
    }

    // Every queue's unfinished jobs in one request: only their id, queue and state come back.
    static bool AskJobs(http_t *http, std::map<std::string, Queue> &queues)
    {
        ipp_t *request = ippNewRequest(IPP_OP_GET_JOBS);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, "ipp://localhost/");
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "not-completed");
        static const char *const names[] = {"job-id", "job-printer-uri", "job-state"};
        ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, names);
        const IppResponse response(cupsDoRequest(http, request, "/"));
        if (!Answered(response.ipp))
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
        for (ipp_attribute_t *attr = ippFirstAttribute(response.ipp); attr; attr = ippNextAttribute(response.ipp)) {
            const char *name = ippGetName(attr);
            if (!name) { // the separator between two jobs
                count();
                continue;
            }
            if (ippGetGroupTag(attr) != IPP_TAG_JOB)
                continue;
            if (!std::strcmp(name, "job-id"))
                id = ippGetInteger(attr, 0);
            else if (!std::strcmp(name, "job-state"))
                state = ippGetInteger(attr, 0);
            else if (!std::strcmp(name, "job-printer-uri"))
                queue = QueueOfPrinterUri(ippGetString(attr, 0, nullptr));
        }
        count();
        return true;
    }

    const int timeoutMs;
};

} // namespace

std::unique_ptr<Spooler> OpenSystemSpooler(int iTimeoutMs)
{
    return std::make_unique<CupsSpooler>(iTimeoutMs);
}

} // namespace PrintSpooler
