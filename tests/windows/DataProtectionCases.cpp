// The per-user data protection of stored passwords.
#include "CaseRunner.h"
#include "LayerCases.h"

#include "settings/DataProtection.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using DataProtection::Status;

DataProtection::Outcome Unprotect(const std::string &token)
{
    return DataProtection::UnprotectAll({token}, false).front();
}

void RoundTrip(const std::string &plain)
{
    const DataProtection::Outcome token = DataProtection::Protect(plain, "192.168.1.20");
    WCHECK(token.status == Status::Ok);
    WCHECK(!token.bytes.empty());
    if (!plain.empty())
        WCHECK(token.bytes.find(plain) == std::string::npos);

    const DataProtection::Outcome back = Unprotect(token.bytes);
    WCHECK(back.status == Status::Ok);
    WCHECK(back.bytes == plain);
}

std::string ProtectedToken()
{
    const DataProtection::Outcome token = DataProtection::Protect("s3cret", "192.168.1.20");
    WCHECK(token.status == Status::Ok);
    return token.bytes;
}

void Refused(const std::string &token)
{
    const DataProtection::Outcome back = Unprotect(token);
    WCHECK(back.status == Status::Failed);
    WCHECK(back.bytes.empty());
}

// Every single-byte change within the blob's last 32 bytes, which hold its integrity check
// (and, in Wine's form, the encrypted text as well).
void DamagedBlobRefused()
{
    const std::string token = ProtectedToken();
    const std::size_t first = token.size() > 32 ? token.size() - 32 : 0;
    for (std::size_t i = first; i < token.size(); ++i) {
        std::string damaged = token;
        damaged[i] = static_cast<char>(damaged[i] ^ 0x01);
        Refused(damaged);
    }
}

void ShortenedBlobRefused()
{
    const std::string token = ProtectedToken();
    Refused(token.substr(0, token.size() - 1));
    Refused(token.substr(0, token.size() / 2));
    Refused(std::string());
}

// Read together, each token gives its own answer, in the order asked.
void SeveralReadAtOnce()
{
    const DataProtection::Outcome first = DataProtection::Protect("first", "192.168.1.21");
    const DataProtection::Outcome second = DataProtection::Protect("second", "192.168.1.22");
    const std::vector<DataProtection::Outcome> back =
        DataProtection::UnprotectAll({second.bytes, "never protected", first.bytes}, true);
    WCHECK(back.size() == 3);
    WCHECK(back[0].status == Status::Ok && back[0].bytes == "second");
    WCHECK(back[1].status == Status::Failed);
    WCHECK(back[2].status == Status::Ok && back[2].bytes == "first");
}

void ForeignBytesRefused()
{
    Refused("s3cret");
    Refused(std::string(64, '\x5a'));
}

} // namespace

void AddDataProtectionCases(CaseRunner &runner, const std::string &otherUserToken)
{
    const std::pair<const char *, std::string> passwords[] = {
        {"a 7-bit password", "s3cret"},
        {"the empty password", ""},
        {"a password in Chinese (UTF-8)", "\xe6\x89\x93\xe5\x8d\xb0\xe5\xaf\x86\xe7\xa0\x81"},
        {"a password with a zero byte inside", std::string("ab\0cd", 5)},
        {"a password of 300 bytes", std::string(300, 'p')},
    };
    for (const auto &row : passwords) {
        const std::string plain = row.second;
        runner.Add(std::string("data protection: round trip of ") + row.first, [plain] { RoundTrip(plain); });
    }
    runner.Add("data protection: a damaged blob is refused", DamagedBlobRefused);
    runner.Add("data protection: a shortened blob is refused", ShortenedBlobRefused);
    runner.Add("data protection: several tokens read at once", SeveralReadAtOnce);
    runner.Add("data protection: bytes that were never protected are refused", ForeignBytesRefused);
    runner.Add("data protection: a blob protected by another user is refused", [otherUserToken] {
        if (otherUserToken.empty())
            CaseRunner::Skip("no blob of another user given (--other-user-blob)");
        Refused(otherUserToken);
    });
}

// The blob that --protect-as-other-user writes, run under another account.
std::string ProtectForAnotherUser()
{
    const DataProtection::Outcome token = DataProtection::Protect("password of another user", "192.168.1.20");
    return token.status == Status::Ok ? token.bytes : std::string();
}
