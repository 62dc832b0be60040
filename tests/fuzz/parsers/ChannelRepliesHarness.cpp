// The program's reading of the USB client's replies: an attach, a detach and a detach of all
// through the real channel operations, with each reply taken from the input. The first byte
// picks the server's name and whether a missing reply is "nothing" or "no reply in time";
// the rest, cut at 0xff bytes, are the replies in order.

#include "dialogs/notices/Notices.h"
#include "tests/fuzz/parsers/ParserHarness.h"
#include "usbclient/FdControl.h"
#include "usbclient/PipeTransport.h"

#include <QList>

#include <algorithm>
#include <cstring>

namespace {

const char *const kNames[] = {"PS-1", "", "PS", ")", "PS-1.1", "a:b"};

class ScriptedTransport : public PipeTransport
{
public:
    QList<QByteArray> replies;
    bool timeOutWhenDone = false;

    int Open() override { return 3; }
    int Write(int, const std::string &command) override
    {
        static const std::string usePrefix = "auto use device,";
        if (command.compare(0, usePrefix.size(), usePrefix) == 0)
            Require(command.find(':', usePrefix.size()) == std::string::npos, "a hub entry is never used as a device");
        return int(command.size()) + 1;
    }
    int Read(int, char *buffer, int capacity) override
    {
        if (replies.isEmpty())
            return timeOutWhenDone ? kTimedOut : 0;
        const QByteArray reply = replies.takeFirst();
        const int count = std::min(int(reply.size()), capacity);
        std::memcpy(buffer, reply.constData(), size_t(count));
        return count;
    }
    void Close(int) override {}
};

class ChannelRepliesHarness : public ParserHarness
{
public:
    void Feed(const QByteArray &input) override
    {
        if (input.isEmpty())
            return;
        const auto selector = static_cast<unsigned char>(input[0]);
        auto transport = std::make_shared<ScriptedTransport>();
        transport->replies = input.mid(1).split('\xff');
        transport->timeOutWhenDone = (selector & 0x80) != 0;
        FdControl channel(transport);
        Notices::SetAnswerer([](const Notices::Shown &) { return QMessageBox::Ok; });
        DeviceInfo server;
        server.ip = QStringLiteral("127.0.0.2");
        server.device = QLatin1String(kNames[selector % (sizeof kNames / sizeof *kNames)]);
        channel.ConnectVhui(server);
        channel.DisConnectVhui(server);
        channel.DisConnectAllVhui();
    }
};

} // namespace

std::unique_ptr<ParserHarness> MakeChannelRepliesHarness()
{
    return std::make_unique<ChannelRepliesHarness>();
}
