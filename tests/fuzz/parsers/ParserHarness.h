#pragma once
// One parser of outside input under fuzzing: each harness feeds one input to the real code
// that reads it. Logging stays on (debug lines too), so the code that writes peer bytes into
// the log runs; the lines themselves are dropped (QuietLog).

#include <QByteArray>

#include <memory>

class ParserHarness
{
public:
    virtual ~ParserHarness() = default;
    virtual void Feed(const QByteArray &input) = 0;
};

// The harnesses (see each one's source for its input form).
std::unique_ptr<ParserHarness> MakeClientCommandsHarness();
std::unique_ptr<ParserHarness> MakeHubLinesHarness();
std::unique_ptr<ParserHarness> MakeChannelRepliesHarness();
std::unique_ptr<ParserHarness> MakeSettingsFileHarness();
std::unique_ptr<ParserHarness> MakeStoredPasswordsHarness();
std::unique_ptr<ParserHarness> MakeServerAddressHarness();

// Every log line of the default category formatted and dropped, for the life of the process.
void QuietLog();

// Ends the process at once when a property of the parser does not hold.
void Require(bool condition, const char *what);
