#pragma once
// The system's print spooler, free of Qt types so the Windows layer compiles on its own.
// One look asks for every queue and, per queue, the jobs still to print (pending or
// printing); held, stopped and finished jobs do not count. A look is one round of
// questions on one connection, bounded by the timeout, whatever the number of queues or
// jobs: it never waits for a scheduler that does not answer.

#include <memory>
#include <string>
#include <vector>

namespace PrintSpooler {

struct Queue
{
    std::string name;    // the queue's name, UTF-8
    int activeJobs = 0;  // pending or printing
    int newestJob = 0;   // the highest id among them; 0 without
};

struct Look
{
    bool reachable = false; // false: no print system answered
    std::vector<Queue> queues;
};

class Spooler
{
public:
    virtual ~Spooler() = default;
    virtual Look LookNow() = 0;
};

// The platform's spooler (CUPS through libcups; the Windows print spooler); each
// question waits at most iTimeoutMs.
std::unique_ptr<Spooler> OpenSystemSpooler(int iTimeoutMs);

} // namespace PrintSpooler
