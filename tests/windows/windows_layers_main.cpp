// The Windows layers, each through its own interface, in one plain program.
//   windows_layers                               runs every case
//   windows_layers --other-user-blob FILE        ... and checks FILE, protected by another user
//   windows_layers --protect-as-other-user FILE  writes that blob (run under the other account)
#include "CaseRunner.h"
#include "LayerCases.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string ReadFile(const char *path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--protect-as-other-user") == 0) {
        const std::string token = ProtectForAnotherUser();
        std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
        out.write(token.data(), static_cast<std::streamsize>(token.size()));
        return !token.empty() && out.good() ? 0 : 1;
    }

    std::string otherUserToken;
    if (argc == 3 && std::strcmp(argv[1], "--other-user-blob") == 0) {
        otherUserToken = ReadFile(argv[2]);
        if (otherUserToken.empty()) {
            std::printf("the blob of another user in %s is missing or empty\n", argv[2]);
            return 1;
        }
    } else if (argc != 1) {
        std::printf("usage: %s [--other-user-blob FILE | --protect-as-other-user FILE]\n", argv[0]);
        return 2;
    }

    CaseRunner runner;
    AddPipeTransportCases(runner);
    AddDataProtectionCases(runner, otherUserToken);
    AddSystemArchCases(runner);
    AddTrayIconCases(runner);
    AddPathTrustCases(runner);
    AddLogFileOpenCases(runner);
    return runner.RunAll() ? 0 : 1;
}
