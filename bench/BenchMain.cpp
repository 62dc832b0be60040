#include "bench/BenchMain.h"

#include "bench/BenchReport.h"
#include "devices/DeviceInfo.h"

std::unique_ptr<QApplication> StartWindowBench(int &argc, char **argv, const QString &title)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The log stays as the program ships it: its lines are part of the cost measured.
    auto app = std::make_unique<QApplication>(argc, argv);
    RegisterDeviceMetaTypes();
    PrintBenchHeader(title, QApplication::arguments());
    return app;
}

QString OptionValue(const QStringList &arguments, const QString &option, const QString &fallback)
{
    const int at = arguments.indexOf(option);
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : fallback;
}
