/*
 * Turns passwords into the text kept in the settings file and back. Protecting puts the platform's
 * token, as Base64, behind the marker and records how it went in one process-wide status. Reading
 * sorts the stored values by form, sends the marked ones to the platform in one batch and puts
 * each outcome back at its value's position.
 */
#include "settings/PasswordCodec.h"

#include "core/ZarnLog.h"
#include "core/DeviceInfo.h"
#include "settings/DataProtection.h"

#include <atomic>

const char kProtectedMarker[] = "{protected}:";

namespace {

// Written by ProtectPassword alone; atomic, so that another thread may ask for it meanwhile.
std::atomic<ProtectionStatus> g_lastProtection{ProtectionStatus::Protected};

std::string ToStd(const QByteArray &bytes)
{
    // The explicit length keeps zero bytes, which a binary token may hold.
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QByteArray FromStd(const std::string &bytes)
{
    return QByteArray(bytes.data(), static_cast<int>(bytes.size()));
}

// The earlier form, decoded leniently: non-alphabet characters are skipped and
// the text ends at the first zero byte.
QString DecodeEarlierForm(const QString &strStored)
{
    const QByteArray bytes = QByteArray::fromBase64(strStored.toUtf8());
    const int end = bytes.indexOf('\0');
    return QString::fromUtf8(end < 0 ? bytes : bytes.left(end));
}

// Ok and Failed leave the answer at Known; the other three return with an empty password, so the
// caller can tell "not now" from a result.
PasswordRead ReadOf(const DataProtection::Outcome &outcome)
{
    PasswordRead read;
    switch (outcome.status) {
    case DataProtection::Status::Ok:
        read.password = QString::fromUtf8(FromStd(outcome.bytes));
        return read;
    case DataProtection::Status::Unavailable:
        read.answer = PasswordAnswer::NoAnswer;
        return read;
    case DataProtection::Status::Locked:
        read.answer = PasswordAnswer::Locked;
        return read;
    case DataProtection::Status::Dismissed:
        read.answer = PasswordAnswer::Dismissed;
        return read;
    case DataProtection::Status::Failed:
        break;
    }
    ZINFO() << "A stored password could not be recovered; the default password is used";
    read.password = DefaultDevicePassword();
    return read;
}

const QString &Marker()
{
    // Built on the first call, once even when two threads arrive together.
    static const QString marker = QString::fromLatin1(kProtectedMarker);
    return marker;
}

} // namespace

bool EncodeBase64(const QByteArray &bytes, QString *pOut, QString *pError)
{
    for (const char byte : bytes) {
        // Plain char may be signed: without the cast, 0x80 would compare as -128 and pass.
        if (static_cast<unsigned char>(byte) >= 0x80) {
            if (pError != nullptr)
                *pError = QStringLiteral("can not encode Non-ASCII characters");
            return false;
        }
    }
    if (pOut != nullptr)
        *pOut = QString::fromLatin1(bytes.toBase64());
    return true;
}

std::optional<QString> ProtectPassword(const QString &strPassword, const QString &strIp)
{
    const DataProtection::Outcome outcome = DataProtection::Protect(ToStd(strPassword.toUtf8()), ToStd(strIp.toUtf8()));
    switch (outcome.status) {
    case DataProtection::Status::Ok:
        g_lastProtection = ProtectionStatus::Protected;
        // The token is binary, so Base64 makes it fit for a text file.
        return Marker() + QString::fromLatin1(FromStd(outcome.bytes).toBase64());
    case DataProtection::Status::Unavailable:
        g_lastProtection = ProtectionStatus::ServiceUnavailable;
        break;
    case DataProtection::Status::Locked:
    case DataProtection::Status::Dismissed:
    case DataProtection::Status::Failed:
        g_lastProtection = ProtectionStatus::Refused;
        break;
    }
    ZINFO() << QStringLiteral("The password of %1 could not be protected and is not stored").arg(strIp);
    return std::nullopt;
}

bool KeptInSecretStore(const QString &strStored)
{
    // The default password is compared first, so it reads as itself even if it began with the
    // marker.
    return strStored != DefaultDevicePassword() && strStored.startsWith(Marker());
}

std::vector<PasswordRead> UnprotectPasswords(const QStringList &stored, bool bMayPrompt,
                                             DataProtection::CallStop *pStop)
{
    std::vector<PasswordRead> reads(static_cast<std::size_t>(stored.size()));
    std::vector<std::string> tokens;
    std::vector<std::size_t> asked;
    for (int i = 0; i < stored.size(); ++i) {
        const QString &value = stored.at(i);
        if (KeptInSecretStore(value)) {
            tokens.push_back(ToStd(QByteArray::fromBase64(value.mid(Marker().size()).toLatin1())));
            asked.push_back(static_cast<std::size_t>(i));
        } else {
            reads[static_cast<std::size_t>(i)].password =
                value == DefaultDevicePassword() ? value : DecodeEarlierForm(value);
        }
    }
    // Needs one outcome for each token, in order. With stored values 0 and 2 protected, asked is
    // {0, 2} and outcomes[1] goes to reads[2].
    const std::vector<DataProtection::Outcome> outcomes = DataProtection::UnprotectAll(tokens, bMayPrompt, pStop);
    for (std::size_t i = 0; i < asked.size(); ++i)
        reads[asked[i]] = ReadOf(outcomes[i]);
    return reads;
}

QString UnprotectPassword(const QString &strStored, PasswordAnswer *pAnswer)
{
    // One stored value gives one read, so front() has an element.
    const PasswordRead read = UnprotectPasswords({strStored}, true).front();
    if (pAnswer != nullptr)
        *pAnswer = read.answer;
    return read.password;
}

bool ForgetPassword(const QString &strIp)
{
    return DataProtection::Forget(ToStd(strIp.toUtf8())) == DataProtection::Status::Ok;
}

ProtectionStatus LastProtectionStatus()
{
    return g_lastProtection;
}
