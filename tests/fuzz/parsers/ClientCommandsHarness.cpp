// The USB client's command parser: the input is the bytes the program writes to the request
// FIFO, cut into commands at "\n" and zero bytes as the client cuts them; each command gets
// its reply from the real command handler. Hubs are added on loopback addresses only, to a
// port nobody serves, so nothing leaves the machine.

#include "tests/fuzz/parsers/ParserHarness.h"
#include "usbclient/client/HubCommands.h"

#include <QCoreApplication>
#include <QHostAddress>

namespace {

constexpr quint16 kUnservedPort = 1;

bool LeavesTheMachine(const QString &command)
{
    static const QString addPrefix = QStringLiteral("MANUAL HUB ADD,");
    if (!command.startsWith(addPrefix))
        return false;
    QHostAddress address;
    return address.setAddress(command.mid(addPrefix.size()).trimmed()) && !address.isLoopback();
}

class ClientCommandsHarness : public ParserHarness
{
public:
    void Feed(const QByteArray &input) override
    {
        HubCommands commands(kUnservedPort);
        int start = 0;
        for (int i = 0; i <= input.size(); ++i) {
            if (i < input.size() && input[i] != '\n' && input[i] != '\0')
                continue;
            const QString command = QString::fromLatin1(input.mid(start, i - start)).trimmed();
            start = i + 1;
            if (command.isEmpty() || LeavesTheMachine(command))
                continue;
            commands.Handle(command, [](const QByteArray &reply) {
                Require(reply.size() <= HubCommands::kMaxReplyBytes, "a reply fits one read of the program");
                Require(!reply.isEmpty(), "every command is answered with something");
            });
            // Refused connections and their replies are taken in.
            QCoreApplication::processEvents();
        }
    }
};

} // namespace

std::unique_ptr<ParserHarness> MakeClientCommandsHarness()
{
    return std::make_unique<ClientCommandsHarness>();
}
