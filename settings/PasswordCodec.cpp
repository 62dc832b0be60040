#include "settings/PasswordCodec.h"

#include "core/ZarnLog.h"
#include "core/DeviceInfo.h"
#include "settings/DataProtection.h"

#include <atomic>

const char kProtectedMarker[] = "{protected}:";

namespace {

std::atomic<ProtectionStatus> g_lastProtection{ProtectionStatus::Protected};

std::string ToStd(const QByteArray &bytes)
{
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

QString DecodeProtected(const QString &strBase64, bool *pUnavailable)
{
    const QByteArray token = QByteArray::fromBase64(strBase64.toLatin1());
    const DataProtection::Outcome outcome = DataProtection::Unprotect(ToStd(token));
    switch (outcome.status) {
    case DataProtection::Status::Ok:
        return QString::fromUtf8(FromStd(outcome.bytes));
    case DataProtection::Status::Unavailable:
        ZINFO() << "A stored password cannot be read now: the secret store does not answer";
        if (pUnavailable != nullptr)
            *pUnavailable = true;
        return QString();
    case DataProtection::Status::Failed:
        break;
    }
    ZINFO() << "A stored password could not be recovered; the default password is used";
    return DefaultDevicePassword();
}

} // namespace

bool EncodeBase64(const QByteArray &bytes, QString *pOut, QString *pError)
{
    for (const char byte : bytes) {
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
        return QString::fromLatin1(kProtectedMarker) + QString::fromLatin1(FromStd(outcome.bytes).toBase64());
    case DataProtection::Status::Unavailable:
        g_lastProtection = ProtectionStatus::ServiceUnavailable;
        break;
    case DataProtection::Status::Failed:
        g_lastProtection = ProtectionStatus::Refused;
        break;
    }
    ZINFO() << QStringLiteral("The password of %1 could not be protected and is not stored").arg(strIp);
    return std::nullopt;
}

QString UnprotectPassword(const QString &strStored, bool *pUnavailable)
{
    if (pUnavailable != nullptr)
        *pUnavailable = false;
    if (strStored == DefaultDevicePassword())
        return strStored;
    const QString marker = QString::fromLatin1(kProtectedMarker);
    if (strStored.startsWith(marker))
        return DecodeProtected(strStored.mid(marker.size()), pUnavailable);
    return DecodeEarlierForm(strStored);
}

bool ForgetPassword(const QString &strIp)
{
    return DataProtection::Forget(ToStd(strIp.toUtf8())) == DataProtection::Status::Ok;
}

ProtectionStatus LastProtectionStatus()
{
    return g_lastProtection;
}
