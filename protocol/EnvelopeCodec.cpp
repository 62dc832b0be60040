#include "protocol/EnvelopeCodec.h"

#include "protocol/JsonInteger.h"
#include "zarn_build_config.h"

#include <QJsonDocument>
#include <QJsonValue>

EnvelopeCodec::EnvelopeCodec()
    : EnvelopeCodec(QByteArray(ZarnBuild::kScrambleKey1), QByteArray(ZarnBuild::kScrambleKey2))
{
}

EnvelopeCodec::EnvelopeCodec(QByteArray scrambleKey1, QByteArray scrambleKey2)
    : key1(std::move(scrambleKey1)), key2(std::move(scrambleKey2))
{
    Q_ASSERT(!key1.isEmpty() && !key2.isEmpty());
}

// In place, so encoding and decoding copy no buffer they already own. The key
// positions wrap by comparison instead of a division per byte.
static void scrambleInPlace(QByteArray &bytes, const QByteArray &key1, const QByteArray &key2)
{
    const char *k1 = key1.constData();
    const char *k2 = key2.constData();
    const int n1 = key1.size();
    const int n2 = key2.size();
    char *d = bytes.data();
    for (int i = 0, j1 = 0, j2 = 0, n = bytes.size(); i < n; ++i) {
        d[i] = char(d[i] ^ k1[j1] ^ k2[j2]);
        if (++j1 == n1)
            j1 = 0;
        if (++j2 == n2)
            j2 = 0;
    }
}

QByteArray EnvelopeCodec::ScrambleBytes(const QByteArray &bytes) const
{
    QByteArray out(bytes);
    scrambleInPlace(out, key1, key2);
    return out;
}

QByteArray EnvelopeCodec::Encode(int action, const QJsonObject &data) const
{
    QJsonObject envelope;
    envelope.insert(QStringLiteral("Action"), action);
    envelope.insert(QStringLiteral("Data"), data);
    QByteArray json = QJsonDocument(envelope).toJson(QJsonDocument::Indented);
    scrambleInPlace(json, key1, key2);
    return json.toBase64();
}

QByteArray EnvelopeCodec::Unwrap(const QByteArray &payload) const
{
    QByteArray plain = QByteArray::fromBase64(payload);
    scrambleInPlace(plain, key1, key2);
    return plain;
}

EnvelopeCodec::Decoded EnvelopeCodec::Decode(const QByteArray &payload) const
{
    return DecodePlain(Unwrap(payload));
}

EnvelopeCodec::Decoded EnvelopeCodec::DecodePlain(const QByteArray &plain)
{
    Decoded out;
    out.plain = plain;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(out.plain, &error);
    if (error.error != QJsonParseError::NoError)
        return out;
    out.parsed = true;
    const QJsonObject top = doc.object();
    out.memberCount = top.size();
    // One look-up per member: each is a search through the object's keys.
    const QJsonValue action = top.value(QLatin1String("Action"));
    const QJsonValue data = top.value(QLatin1String("Data"));
    if (!action.isUndefined() && !data.isUndefined()) {
        out.action = JsonIntegerOrZero(action);
        out.data = data.toObject();
    }
    return out;
}
