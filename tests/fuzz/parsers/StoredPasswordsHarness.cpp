// Password decoding: the input is a stored "password" value as the settings file gives it.
// No secret store is reachable (the harness's session bus leads nowhere): a protected value
// must then stay unavailable, never turn into a password. The input's bytes, cut to 7 bits,
// also go through the earlier form's reference encoder and must decode back.

#include "tests/fuzz/parsers/ParserHarness.h"

#include "core/DeviceInfo.h"
#include "settings/PasswordCodec.h"

#include <QDir>
#include <QFile>
#include <QString>

namespace {

// On this system the protected form encodes the reference of a secret, the server's
// address as UTF-8 text; a value that decodes to anything else can name no secret.
bool ReferencesASecret(const QString &stored)
{
    const QString marker = QLatin1String(kProtectedMarker);
    if (!stored.startsWith(marker))
        return false;
    const QByteArray reference = QByteArray::fromBase64(stored.mid(marker.size()).toLatin1());
    return QString::fromUtf8(reference).toUtf8() == reference && !reference.contains('\0');
}

class StoredPasswordsHarness : public ParserHarness
{
public:
    StoredPasswordsHarness()
    {
        qputenv("DBUS_SESSION_BUS_ADDRESS", QFile::encodeName(QStringLiteral("unix:path=") + QDir::tempPath()
                                                              + QStringLiteral("/zarn-fuzz-no-bus")));
    }

    void Feed(const QByteArray &input) override
    {
        const QString stored = QString::fromUtf8(input);
        PasswordAnswer answer = PasswordAnswer::Known;
        const QString plain = UnprotectPassword(stored, &answer);
        const bool unavailable = answer != PasswordAnswer::Known;
        if (stored == DefaultDevicePassword())
            Require(plain == stored && !unavailable, "the plain default is itself");
        else if (ReferencesASecret(stored))
            Require(unavailable && plain.isEmpty(), "no password stands in for a protected one");
        else if (stored.startsWith(QLatin1String(kProtectedMarker)))
            Require(!unavailable && plain == DefaultDevicePassword(), "a damaged protected value is the default");
        else
            Require(!unavailable, "only protected values wait for the store");

        QByteArray ascii = input;
        for (char &byte : ascii)
            byte = char(byte & 0x7f);
        QString encoded;
        QString error;
        Require(EncodeBase64(ascii, &encoded, &error) && error.isEmpty(), "7-bit bytes always encode");
        Require(encoded.size() == 4 * ((ascii.size() + 2) / 3), "four characters for every three bytes");
        const int end = ascii.indexOf('\0');
        const QString expected = QString::fromLatin1(end < 0 ? ascii : ascii.left(end));
        if (encoded != DefaultDevicePassword())
            Require(UnprotectPassword(encoded) == expected, "the earlier form decodes to what was encoded");

        if (ascii != input) {
            QString refused = QStringLiteral("untouched");
            Require(!EncodeBase64(input, &refused, &error) && error == QLatin1String("can not encode Non-ASCII characters")
                        && refused == QLatin1String("untouched"),
                    "a byte of 0x80 or more is refused before anything is written");
        }
    }
};

} // namespace

std::unique_ptr<ParserHarness> MakeStoredPasswordsHarness()
{
    return std::make_unique<StoredPasswordsHarness>();
}
