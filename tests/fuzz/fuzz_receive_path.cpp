// libFuzzer entry for the receive path (see ReceivePathHarness.h for the input form).

#include "tests/fuzz/ReceivePathHarness.h"

#include <QApplication>
#include <QLoggingCategory>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

ReceivePathHarness *harness = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Info and debug lines for every input would drown the fuzzer's own output.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false\ndefault.info=false"));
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
