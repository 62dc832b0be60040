// Child process for the tests: writes one server group through ConfigStore and
// reports how the password protection ended.
//   settings_write_probe <ini file> <address> <password>
// Exit code: 0 written with the password protected, 1 written without the
// password because no service was reachable, 2 anything else.
#include "settings/ConfigStore.h"
#include "settings/PasswordCodec.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return 2;
    ConfigStore store(args.at(1));
    DeviceInfo deviceInfo;
    deviceInfo.ip = args.at(2);
    deviceInfo.password = args.at(3);
    deviceInfo.device = QStringLiteral("probe");
    const ConfigStore::WriteResult result = store.WriteServer(deviceInfo);
    if (result == ConfigStore::WriteResult::Written && LastProtectionStatus() == ProtectionStatus::Protected)
        return 0;
    if (result == ConfigStore::WriteResult::WrittenWithoutPassword
        && LastProtectionStatus() == ProtectionStatus::ServiceUnavailable)
        return 1;
    std::fprintf(stderr, "unexpected result %d, status %d\n", static_cast<int>(result),
                 static_cast<int>(LastProtectionStatus()));
    return 2;
}
