#include "TestPipeServer.h"

#include <atomic>
#include <utility>

TestPipeServer::TestPipeServer(std::string path, Answer how, std::string replyBytes)
    : pipePath(std::move(path))
    , answer(how)
    , reply(std::move(replyBytes))
{
    pipe = CreateNamedPipeA(pipePath.c_str(), PIPE_ACCESS_DUPLEX,
                            PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT,
                            1, 4096, 4096, 0, nullptr);
    commandRead = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (pipe != INVALID_HANDLE_VALUE)
        thread = CreateThread(nullptr, 0, &TestPipeServer::Serve, this, 0, nullptr);
}

TestPipeServer::~TestPipeServer()
{
    SetEvent(stop);
    if (thread) {
        // A server still waiting for its client is released by a connection of our own.
        HANDLE releasing = CreateFileA(pipePath.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                       OPEN_EXISTING, 0, nullptr);
        if (releasing != INVALID_HANDLE_VALUE) {
            const char nothing = 0;
            DWORD written = 0;
            WriteFile(releasing, &nothing, 1, &written, nullptr);
        }
        WaitForSingleObject(thread, INFINITE);
        if (releasing != INVALID_HANDLE_VALUE)
            CloseHandle(releasing);
        CloseHandle(thread);
    }
    if (pipe != INVALID_HANDLE_VALUE)
        CloseHandle(pipe);
    CloseHandle(commandRead);
    CloseHandle(stop);
}

std::string TestPipeServer::Command(DWORD timeoutMs) const
{
    if (WaitForSingleObject(commandRead, timeoutMs) != WAIT_OBJECT_0)
        return std::string();
    return command;
}

DWORD WINAPI TestPipeServer::Serve(void *self)
{
    auto *server = static_cast<TestPipeServer *>(self);
    if (!ConnectNamedPipe(server->pipe, nullptr) && GetLastError() != ERROR_PIPE_CONNECTED)
        return 1;
    char buffer[4096];
    DWORD count = 0;
    if (ReadFile(server->pipe, buffer, sizeof buffer, &count, nullptr))
        server->command.assign(buffer, count);
    SetEvent(server->commandRead);

    switch (server->answer) {
    case Answer::Reply: {
        DWORD written = 0;
        WriteFile(server->pipe, server->reply.data(), static_cast<DWORD>(server->reply.size()), &written, nullptr);
        break;
    }
    case Answer::Silence:
        break;
    case Answer::HangUp:
        DisconnectNamedPipe(server->pipe);
        break;
    }
    WaitForSingleObject(server->stop, INFINITE);
    return 0;
}

std::string UniquePipePath(const char *purpose)
{
    static std::atomic<int> serial{0};
    return "\\\\.\\pipe\\zarn-test-" + std::to_string(GetCurrentProcessId()) + "-"
        + std::to_string(++serial) + "-" + purpose;
}
