#pragma once
// The datagram envelope: {"Action": n, "Data": {...}} as indented JSON,
// scrambled byte by byte with the two build keys, then standard Base64.

#include <QByteArray>
#include <QJsonObject>

class EnvelopeCodec
{
public:
    // Keys default to the build's; the emulator and tests may pass others.
    EnvelopeCodec();
    EnvelopeCodec(QByteArray scrambleKey1, QByteArray scrambleKey2);

    // Byte i ^= key1[i % len1] ^ key2[i % len2]; its own inverse.
    QByteArray ScrambleBytes(const QByteArray &bytes) const;

    // The whole datagram payload for one message.
    QByteArray Encode(int action, const QJsonObject &data) const;

    // The payload's plain text: Base64 decoded (leniently, see Decode) and unscrambled.
    QByteArray Unwrap(const QByteArray &payload) const;

    struct Decoded
    {
        bool parsed = false;      // the unscrambled bytes were a JSON document
        QByteArray plain;         // the unscrambled bytes, for the parse-error log
        int memberCount = 0;      // members of the top-level object
        int action = 0;           // 0 unless both "Action" and "Data" exist and "Action" is an integer
        QJsonObject data;
    };
    // Lenient: characters outside the Base64 alphabet are skipped.
    Decoded Decode(const QByteArray &payload) const;
    // The same for a payload's plain text.
    static Decoded DecodePlain(const QByteArray &plain);

private:
    QByteArray key1;
    QByteArray key2;
};
