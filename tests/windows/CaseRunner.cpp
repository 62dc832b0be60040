#include "CaseRunner.h"

#include <cstdio>

namespace {

struct SkipCase
{
    std::string reason;
};

// The failures of the case that is running.
std::vector<std::string> g_failures;

} // namespace

void CaseRunner::Add(std::string name, Body body)
{
    cases.push_back({std::move(name), std::move(body)});
}

void CaseRunner::Fail(const char *file, int line, const std::string &what)
{
    g_failures.push_back(std::string(file) + ":" + std::to_string(line) + ": " + what);
}

void CaseRunner::Skip(const std::string &reason)
{
    throw SkipCase{reason};
}

bool CaseRunner::RunAll()
{
    int passed = 0;
    int failed = 0;
    int skipped = 0;
    for (const Case &c : cases) {
        g_failures.clear();
        try {
            c.body();
        } catch (const SkipCase &skip) {
            std::printf("SKIP %s: %s\n", c.name.c_str(), skip.reason.c_str());
            ++skipped;
            std::fflush(stdout);
            continue;
        }
        if (g_failures.empty()) {
            std::printf("PASS %s\n", c.name.c_str());
            ++passed;
        } else {
            std::printf("FAIL %s\n", c.name.c_str());
            for (const std::string &failure : g_failures)
                std::printf("     %s\n", failure.c_str());
            ++failed;
        }
        std::fflush(stdout);
    }
    std::printf("%d passed, %d failed, %d skipped\n", passed, failed, skipped);
    return failed == 0;
}
