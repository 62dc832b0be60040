// The named-pipe channel against a pipe the test serves itself.
#include "CaseRunner.h"
#include "LayerCases.h"
#include "TestPipeServer.h"

#include "usbclient/WinPipeTransport_win.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Short, so that the case of a silent client stays quick.
constexpr int kReplyBoundMs = 400;

// How long a step may take before it counts as hanging.
constexpr ULONGLONG kHangGuardMs = 10000;

// One Read of the channel on a thread of its own, so that a read that never returns shows
// up as a failure instead of holding the whole program.
struct GuardedRead
{
    PipeTransport *transport;
    int fd;
    char buffer[PipeTransport::kReplyCapacity];
    int result = 0;
    ULONGLONG elapsedMs = 0;
    bool returned = false;

    static DWORD WINAPI Run(void *self)
    {
        auto *read = static_cast<GuardedRead *>(self);
        const ULONGLONG start = GetTickCount64();
        read->result = read->transport->Read(read->fd, read->buffer, PipeTransport::kReplyCapacity);
        read->elapsedMs = GetTickCount64() - start;
        return 0;
    }

    void Start()
    {
        std::memset(buffer, 0, sizeof buffer);
        HANDLE thread = CreateThread(nullptr, 0, &GuardedRead::Run, this, 0, nullptr);
        returned = WaitForSingleObject(thread, static_cast<DWORD>(kHangGuardMs)) == WAIT_OBJECT_0;
        if (!returned) {
            // The read is stuck inside the channel; nothing after it could run reliably.
            std::printf("FAIL a read of the channel did not return within %llu ms; stopping\n", kHangGuardMs);
            std::fflush(stdout);
            ExitProcess(1);
        }
        CloseHandle(thread);
    }
};

// A reply made of `size` bytes that cycle through every byte value but zero, so carriage
// returns, line feeds and the end-of-file mark of text-mode descriptors are all in it.
std::string EveryByteReply(std::size_t size)
{
    std::string reply(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        reply[i] = static_cast<char>(1 + i % 255);
    return reply;
}

// Opens a channel to a served pipe, sends `command` and reads the reply.
struct Exchange
{
    std::string command;
    std::string replyRead;
    int writeResult = 0;
    GuardedRead read{};
};

void RunExchange(const std::string &pipePath, const std::string &command, Exchange &exchange)
{
    WinPipeTransport transport(pipePath, kReplyBoundMs);
    const int fd = transport.Open();
    WCHECK(fd >= 0);
    if (fd < 0)
        return;
    exchange.writeResult = transport.Write(fd, command);
    exchange.read.transport = &transport;
    exchange.read.fd = fd;
    exchange.read.Start();
    if (exchange.read.result > 0)
        exchange.replyRead.assign(exchange.read.buffer, static_cast<std::size_t>(exchange.read.result));
    transport.Close(fd);
}

void CommandIsOneWriteWithItsZeroByte()
{
    const std::string path = UniquePipePath("command");
    TestPipeServer server(path, TestPipeServer::Answer::Reply, "ok");
    WCHECK(server.Listening());
    Exchange exchange;
    RunExchange(path, "MANUAL HUB ADD,192.168.1.20", exchange);

    const std::string expected = std::string("MANUAL HUB ADD,192.168.1.20") + '\0';
    // The server's first message is exactly what one write carried.
    WCHECK(server.Command() == expected);
    WCHECK_EQ(exchange.writeResult, static_cast<int>(expected.size()));
}

// A reply comes back byte for byte, up to the capacity of one read.
void ReplyIsReadWhole(std::size_t replySize)
{
    const std::string path = UniquePipePath("reply");
    const std::string reply = EveryByteReply(replySize);
    TestPipeServer server(path, TestPipeServer::Answer::Reply, reply);
    Exchange exchange;
    RunExchange(path, "LIST", exchange);

    const std::size_t expectedSize = replySize < PipeTransport::kReplyCapacity
        ? replySize : static_cast<std::size_t>(PipeTransport::kReplyCapacity);
    WCHECK_EQ(exchange.read.result, static_cast<int>(expectedSize));
    WCHECK(exchange.replyRead == reply.substr(0, expectedSize));
    WCHECK(exchange.read.elapsedMs < static_cast<ULONGLONG>(kReplyBoundMs));
}

// A reply whose last byte is a carriage return: a text-mode read would wait for the byte after it.
void ReplyEndingInCarriageReturn()
{
    const std::string path = UniquePipePath("cr");
    TestPipeServer server(path, TestPipeServer::Answer::Reply, "hub\r");
    Exchange exchange;
    RunExchange(path, "LIST", exchange);
    WCHECK(exchange.replyRead == "hub\r");
    WCHECK(exchange.read.elapsedMs < static_cast<ULONGLONG>(kReplyBoundMs));
}

void NoServerFailsToOpenAtOnce()
{
    WinPipeTransport transport(UniquePipePath("nobody"), kReplyBoundMs);
    const ULONGLONG start = GetTickCount64();
    const int fd = transport.Open();
    WCHECK(fd < 0);
    WCHECK(GetTickCount64() - start < 2000);
    if (fd >= 0)
        transport.Close(fd);
}

void SilentServerTimesOutWithinTheBound()
{
    const std::string path = UniquePipePath("silent");
    TestPipeServer server(path, TestPipeServer::Answer::Silence);
    Exchange exchange;
    RunExchange(path, "LIST", exchange);
    WCHECK_EQ(exchange.read.result, PipeTransport::kTimedOut);
    // The tick counter moves in steps of about 16 ms.
    WCHECK(exchange.read.elapsedMs + 20 >= static_cast<ULONGLONG>(kReplyBoundMs));
    WCHECK(exchange.read.elapsedMs < static_cast<ULONGLONG>(kReplyBoundMs) + 1500);
}

void ServerHangingUpFailsTheRead()
{
    const std::string path = UniquePipePath("hangup");
    TestPipeServer server(path, TestPipeServer::Answer::HangUp);
    Exchange exchange;
    RunExchange(path, "LIST", exchange);
    // Wait until the server has hung up before the read.
    WCHECK(server.Command() == std::string("LIST") + '\0');
    WCHECK_EQ(exchange.read.result, -1);
}

// The program's own channel, with its default path: this program's Wine prefix has no client
// of its own on that pipe, so the test serves it.
void PlatformChannelReachesTheClientPipe()
{
    TestPipeServer server("\\\\.\\pipe\\vhclient", TestPipeServer::Answer::Reply, "192.168.1.20:7575\n");
    WCHECK(server.Listening());
    const std::shared_ptr<PipeTransport> transport = MakePlatformPipeTransport();
    const int fd = transport->Open();
    WCHECK(fd >= 0);
    if (fd < 0)
        return;
    transport->Write(fd, "MANUAL HUB LIST");
    char buffer[PipeTransport::kReplyCapacity] = {};
    const int count = transport->Read(fd, buffer, PipeTransport::kReplyCapacity);
    transport->Close(fd);
    WCHECK(server.Command() == std::string("MANUAL HUB LIST") + '\0');
    WCHECK(std::string(buffer, count > 0 ? static_cast<std::size_t>(count) : 0) == "192.168.1.20:7575\n");
}

} // namespace

void AddPipeTransportCases(CaseRunner &runner)
{
    runner.Add("pipe: a command is one write ending in its zero byte", CommandIsOneWriteWithItsZeroByte);
    for (const std::size_t size : {std::size_t(1), std::size_t(300), std::size_t(1024), std::size_t(1500)})
        runner.Add("pipe: a reply of " + std::to_string(size) + " bytes reads as its first "
                       + std::to_string(size < 1024 ? size : 1024) + " bytes, unchanged",
                   [size] { ReplyIsReadWhole(size); });
    runner.Add("pipe: a reply ending in a carriage return comes back at once", ReplyEndingInCarriageReturn);
    runner.Add("pipe: the platform channel reaches \\\\.\\pipe\\vhclient", PlatformChannelReachesTheClientPipe);
    runner.Add("pipe: no server, the channel fails to open at once", NoServerFailsToOpenAtOnce);
    runner.Add("pipe: a server that never answers, the read ends at the bound", SilentServerTimesOutWithinTheBound);
    runner.Add("pipe: a server that hangs up, the read fails", ServerHangingUpFailsTheRead);
}
