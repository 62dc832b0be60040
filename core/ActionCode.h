#pragma once
// The "Action" number of every datagram; a reply carries the number of the request it answers.

enum ActionCode {
    Search = 1,
    Login,
    QueryState,
    Request,
    Disconnect,
    ForceDisconnect,
};
