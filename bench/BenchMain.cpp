#include "bench/BenchMain.h"

#include "app/RasterOnlyDisplay.h"
#include "core/ZarnLog.h"
#include "bench/BenchReport.h"
#include "core/DeviceInfo.h"

std::unique_ptr<QApplication> StartWindowBench(int &argc, char **argv, const QString &title)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The log as the program ships it (trace lines only when asked for): its lines are
    // part of the cost measured.
    zarnlog::applyTraceSetting();
    UseRasterOnlyDisplay();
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
