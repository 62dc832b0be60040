#pragma once
// A small case runner for the Windows layer program, which is built without Qt: each case
// is a named function; a failed check records its place and the case goes on.

#include <functional>
#include <string>
#include <vector>

class CaseRunner
{
public:
    using Body = std::function<void()>;

    void Add(std::string name, Body body);
    // Runs every case, prints one line for each and the closing count; true when none failed.
    bool RunAll();

    // Called by the check macros while a case runs.
    static void Fail(const char *file, int line, const std::string &what);
    // Ends the running case as skipped, with the reason.
    static void Skip(const std::string &reason);

private:
    struct Case
    {
        std::string name;
        Body body;
    };
    std::vector<Case> cases;
};

#define WCHECK(condition)                                                  \
    do {                                                                   \
        if (!(condition))                                                  \
            CaseRunner::Fail(__FILE__, __LINE__, #condition);              \
    } while (0)

// Compares two values that print with std::to_string.
#define WCHECK_EQ(actual, expected)                                                  \
    do {                                                                             \
        const auto actualValue = (actual);                                           \
        const auto expectedValue = (expected);                                       \
        if (!(actualValue == expectedValue))                                         \
            CaseRunner::Fail(__FILE__, __LINE__,                                     \
                             std::string(#actual " == " #expected ": got ")          \
                                 + std::to_string(actualValue) + ", expected "       \
                                 + std::to_string(expectedValue));                   \
    } while (0)
