// libFuzzer entry for the receive path (see ReceivePathHarness.h for the input form).

#include "tests/fuzz/ReceivePathHarness.h"
#include "tests/fuzz/parsers/ParserHarness.h"

#include <QApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

ReceivePathHarness *harness = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Every line is made, so the code that writes peer bytes into the log runs for each input.
    QuietLog();
    static QApplication app(*argc, *argv);
    static ReceivePathHarness instance;
    harness = &instance;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    harness->Feed(QByteArray(reinterpret_cast<const char *>(data), int(size)));
    return 0;
}
