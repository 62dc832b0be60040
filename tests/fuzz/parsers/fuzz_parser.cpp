// libFuzzer entry for the parser harnesses (ParserHarness.h); ZARN_PARSER_HARNESS names the
// factory of the one this fuzzer runs.

#include "tests/fuzz/parsers/ParserHarness.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

namespace {
ParserHarness *harness = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    QuietLog();
    static std::unique_ptr<ParserHarness> instance = ZARN_PARSER_HARNESS();
    harness = instance.get();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    harness->Feed(QByteArray(reinterpret_cast<const char *>(data), int(size)));
    return 0;
}
