// A desktop session manager for tests, as far as logging out goes (X11 session management,
// XSMP): it listens where SESSION_MANAGER says, prints that value first ("SESSION_MANAGER=..."),
// then one line for each thing its clients do, and on the line "logout" on its standard input
// asks every client to save and end, as a desktop does when its user logs out: "save
// yourself" for a shutdown with interaction allowed; a client that asks to interact may;
// once a client is done it is told to die. The lines it prints:
//   REGISTERED, INTERACT-REQUEST, INTERACT-DONE cancel=0|1, SAVE-DONE success=0|1, CLOSED
// It ends when its standard input ends.

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<SmsConn> clients;
std::vector<IceConn> connections;

void Say(const std::string &line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

Status OnRegister(SmsConn conn, SmPointer, char *previousId)
{
    std::free(previousId);
    char *id = SmsGenerateClientID(conn);
    const Status status = SmsRegisterClientReply(conn, id);
    std::free(id);
    clients.push_back(conn);
    Say("REGISTERED");
    return status;
}

void OnInteractRequest(SmsConn conn, SmPointer, int)
{
    Say("INTERACT-REQUEST");
    SmsInteract(conn);
}

void OnInteractDone(SmsConn, SmPointer, Bool cancelShutdown)
{
    Say(std::string("INTERACT-DONE cancel=") + (cancelShutdown ? "1" : "0"));
}

void OnSaveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool)
{
}

void OnSaveYourselfPhase2Request(SmsConn conn, SmPointer)
{
    SmsSaveYourselfPhase2(conn);
}

void OnSaveYourselfDone(SmsConn conn, SmPointer, Bool success)
{
    Say(std::string("SAVE-DONE success=") + (success ? "1" : "0"));
    SmsDie(conn);
}

void Forget(SmsConn conn)
{
    for (auto it = clients.begin(); it != clients.end(); ++it)
        if (*it == conn) {
            clients.erase(it);
            break;
        }
}

void OnCloseConnection(SmsConn conn, SmPointer, int count, char **reasons)
{
    SmFreeReasons(count, reasons);
    Forget(conn);
    SmsCleanUp(conn);
    // The ICE connection goes when the client closes its end.
    Say("CLOSED");
}

void OnSetProperties(SmsConn, SmPointer, int count, SmProp **properties)
{
    for (int i = 0; i < count; ++i)
        SmFreeProperty(properties[i]);
    std::free(properties);
}

void OnDeleteProperties(SmsConn, SmPointer, int count, char **names)
{
    for (int i = 0; i < count; ++i)
        std::free(names[i]);
    std::free(names);
}

void OnGetProperties(SmsConn conn, SmPointer)
{
    SmsReturnProperties(conn, 0, nullptr);
}

Status OnNewClient(SmsConn, SmPointer, unsigned long *mask, SmsCallbacks *callbacks, char **)
{
    std::memset(callbacks, 0, sizeof *callbacks);
    callbacks->register_client.callback = OnRegister;
    callbacks->interact_request.callback = OnInteractRequest;
    callbacks->interact_done.callback = OnInteractDone;
    callbacks->save_yourself_request.callback = OnSaveYourselfRequest;
    callbacks->save_yourself_phase2_request.callback = OnSaveYourselfPhase2Request;
    callbacks->save_yourself_done.callback = OnSaveYourselfDone;
    callbacks->close_connection.callback = OnCloseConnection;
    callbacks->set_properties.callback = OnSetProperties;
    callbacks->delete_properties.callback = OnDeleteProperties;
    callbacks->get_properties.callback = OnGetProperties;
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask
            | SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask
            | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask
            | SmsGetPropertiesProcMask;
    return 1;
}

// A client that goes away ends its connection, not this program (ICE's default exits).
void IgnoreIoError(IceConn)
{
}

// Clients on this machine only: the test's own programs.
Bool AnyLocalHost(char *)
{
    return True;
}

} // namespace

int main()
{
    char error[256] = {};
    IceSetIOErrorHandler(IgnoreIoError);
    if (!SmsInitialize("zarn-test", "1.0", OnNewClient, nullptr, AnyLocalHost, sizeof error, error)) {
        std::fprintf(stderr, "SmsInitialize: %s\n", error);
        return 1;
    }
    int listenCount = 0;
    IceListenObj *listeners = nullptr;
    if (!IceListenForConnections(&listenCount, &listeners, sizeof error, error)) {
        std::fprintf(stderr, "IceListenForConnections: %s\n", error);
        return 1;
    }
    for (int i = 0; i < listenCount; ++i)
        IceSetHostBasedAuthProc(listeners[i], AnyLocalHost);
    char *ids = IceComposeNetworkIdList(listenCount, listeners);
    Say(std::string("SESSION_MANAGER=") + ids);
    std::free(ids);

    std::string input;
    for (;;) {
        std::vector<pollfd> fds{{STDIN_FILENO, POLLIN, 0}};
        for (int i = 0; i < listenCount; ++i)
            fds.push_back({IceGetListenConnectionNumber(listeners[i]), POLLIN, 0});
        for (IceConn conn : connections)
            fds.push_back({IceConnectionNumber(conn), POLLIN, 0});
        if (::poll(fds.data(), fds.size(), -1) < 0)
            return 1;
        if (fds[0].revents) {
            char bytes[256];
            const ssize_t got = ::read(STDIN_FILENO, bytes, sizeof bytes);
            if (got <= 0)
                return 0;
            input.append(bytes, std::size_t(got));
            for (std::size_t end; (end = input.find('\n')) != std::string::npos; input.erase(0, end + 1))
                if (input.compare(0, end, "logout") == 0)
                    for (SmsConn conn : clients)
                        SmsSaveYourself(conn, SmSaveBoth, True, SmInteractStyleAny, False);
        }
        for (int i = 0; i < listenCount; ++i)
            if (fds[std::size_t(1 + i)].revents) {
                IceAcceptStatus status;
                if (IceConn conn = IceAcceptConnection(listeners[i], &status))
                    connections.push_back(conn);
            }
        std::vector<IceConn> still;
        for (std::size_t k = 0; k < connections.size(); ++k) {
            IceConn conn = connections[k];
            if (fds[std::size_t(1 + listenCount) + k].revents) {
                const IceProcessMessagesStatus status = IceProcessMessages(conn, nullptr, nullptr);
                if (status == IceProcessMessagesConnectionClosed)
                    continue;
                if (status == IceProcessMessagesIOError) {
                    IceSetShutdownNegotiation(conn, False);
                    IceCloseConnection(conn);
                    continue;
                }
            }
            still.push_back(conn);
        }
        connections = still;
    }
}
