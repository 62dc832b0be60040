#pragma once
// A named pipe that the test serves itself on a thread, in place of the USB client: it takes
// one connection, reads one command (a message-type pipe keeps each write a message of its
// own, so the command shows exactly what one write carried) and then answers as told.

#include <windows.h>

#include <string>

class TestPipeServer
{
public:
    enum class Answer {
        Reply,   // writes the reply and keeps the connection open
        Silence, // keeps the connection open and never writes
        HangUp,  // closes the connection without a word
    };

    // The pipe exists once the constructor returns, so a client may open it at once.
    TestPipeServer(std::string pipePath, Answer answer, std::string reply = std::string());
    ~TestPipeServer();
    TestPipeServer(const TestPipeServer &) = delete;
    TestPipeServer &operator=(const TestPipeServer &) = delete;

    bool Listening() const { return pipe != INVALID_HANDLE_VALUE; }
    // The first message the client wrote; waits up to `timeoutMs` for it.
    std::string Command(DWORD timeoutMs = 5000) const;

private:
    static DWORD WINAPI Serve(void *self);

    const std::string pipePath;
    const Answer answer;
    const std::string reply;
    HANDLE pipe = INVALID_HANDLE_VALUE;
    HANDLE commandRead = nullptr; // set once `command` holds the client's message
    HANDLE stop = nullptr;        // set by the destructor
    HANDLE thread = nullptr;
    std::string command;
};

// A pipe path that no other run uses.
std::string UniquePipePath(const char *purpose);
