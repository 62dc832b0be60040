/*
 * Reads the printers and their jobs from the Windows print spooler. LookNow lists the printers and
 * has CountJobs fill in the numbers of each one. Both ask Windows twice: first without a buffer to
 * learn the size, then with one of that size. A printer that cannot be opened stays in the list
 * with no jobs.
 */
#include "printing/PrintSpooler.h"

#include <windows.h>
#include <winspool.h>

#include <vector>

namespace PrintSpooler {
namespace {

std::string Utf8(const wchar_t *text)
{
    if (!text)
        return std::string();
    // With length -1 the size includes the closing zero: "Front" gives 6, and the string below
    // gets 5 bytes. 0 means failure and 1 an empty text.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1)
        return std::string();
    std::string bytes(static_cast<size_t>(size - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, &bytes[0], size, nullptr, nullptr);
    return bytes;
}

// A job still to print: neither paused, finished, deleted nor in error.
bool Active(DWORD status)
{
    const DWORD over = JOB_STATUS_PAUSED | JOB_STATUS_ERROR | JOB_STATUS_DELETING | JOB_STATUS_DELETED
        | JOB_STATUS_PRINTED | JOB_STATUS_COMPLETE | JOB_STATUS_BLOCKED_DEVQ | JOB_STATUS_USER_INTERVENTION;
    // One of these bits is enough to leave a job out; a status of 0, a job simply waiting, counts
    // as active.
    return (status & over) == 0;
}

void CountJobs(wchar_t *printerName, Queue &queue)
{
    HANDLE printer = nullptr;
    if (!OpenPrinterW(printerName, &printer, nullptr))
        return;
    DWORD needed = 0;
    DWORD returned = 0;
    // Expected to fail when there are jobs: only the needed size matters here. It stays 0 for an
    // empty queue, which skips the second call.
    EnumJobsW(printer, 0, 0xFFFFFFFF, 1, nullptr, 0, &needed, &returned);
    std::vector<BYTE> buffer(needed);
    if (needed > 0 && EnumJobsW(printer, 0, 0xFFFFFFFF, 1, buffer.data(), needed, &needed, &returned)) {
        const auto *jobs = reinterpret_cast<const JOB_INFO_1W *>(buffer.data());
        for (DWORD i = 0; i < returned; ++i) {
            if (!Active(jobs[i].Status))
                continue;
            ++queue.activeJobs;
            // With jobs 7 and 12 active and 15 paused, activeJobs ends at 2 and newestJob at 12.
            if (static_cast<int>(jobs[i].JobId) > queue.newestJob)
                queue.newestJob = static_cast<int>(jobs[i].JobId);
        }
    }
    ClosePrinter(printer);
}

// The local spooler answers at once or not at all; it needs no timeout of its own.
class WindowsSpooler : public Spooler
{
public:
    Look LookNow() override
    {
        Look look;
        const DWORD flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
        DWORD needed = 0;
        DWORD returned = 0;
        EnumPrintersW(flags, nullptr, 4, nullptr, 0, &needed, &returned);
        if (needed == 0 && GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
            look.reachable = GetLastError() == ERROR_SUCCESS;
            return look;
        }
        std::vector<BYTE> buffer(needed);
        if (!EnumPrintersW(flags, nullptr, 4, buffer.data(), needed, &needed, &returned))
            return look;
        look.reachable = true;
        // The names these entries point to lie in the same buffer, so it must outlive the loop.
        const auto *printers = reinterpret_cast<PRINTER_INFO_4W *>(buffer.data());
        for (DWORD i = 0; i < returned; ++i) {
            Queue queue;
            queue.name = Utf8(printers[i].pPrinterName);
            CountJobs(printers[i].pPrinterName, queue);
            look.queues.push_back(queue);
        }
        return look;
    }
};

} // namespace

std::unique_ptr<Spooler> OpenSystemSpooler(int)
{
    return std::make_unique<WindowsSpooler>();
}

} // namespace PrintSpooler
