// libFuzzer entry for the receive path (see ReceivePathHarness.h for the input form).

#include "tests/fuzz/ReceivePathHarness.h"

#include <QApplication>
#include <QLoggingCategory>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

ReceivePathHarness *harness = nullptr;

// Every line is made in full, as in a traced run, so the code that writes peer bytes into
// the log runs for each input; the finished lines are dropped, or they would drown the
// fuzzer's own output.
void DropLogLine(QtMsgType, const QMessageLogContext &, const QString &line)
{
    volatile int length = line.size();
    (void)length;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=true\ndefault.info=true"));
    qInstallMessageHandler(DropLogLine);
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
