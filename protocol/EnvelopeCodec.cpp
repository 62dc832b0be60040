#include "protocol/EnvelopeCodec.h"

#include "zarn_build_config.h"

#include <QJsonDocument>
#include <QJsonValue>

#include <cmath>

EnvelopeCodec::EnvelopeCodec()
    : EnvelopeCodec(QByteArray(ZarnBuild::kScrambleKey1), QByteArray(ZarnBuild::kScrambleKey2))
{
}

EnvelopeCodec::EnvelopeCodec(QByteArray key1, QByteArray key2)
    : key1_(std::move(key1)), key2_(std::move(key2))
{
    Q_ASSERT(!key1_.isEmpty() && !key2_.isEmpty());
}

QByteArray EnvelopeCodec::ScrambleBytes(const QByteArray &bytes) const
{
    QByteArray out(bytes);
    const int n1 = key1_.size();
    const int n2 = key2_.size();
    char *d = out.data();
    for (int i = 0, n = out.size(); i < n; ++i)
        d[i] = char(d[i] ^ key1_.at(i % n1) ^ key2_.at(i % n2));
    return out;
}

QByteArray EnvelopeCodec::Encode(int action, const QJsonObject &data) const
{
    QJsonObject envelope;
    envelope.insert(QStringLiteral("Action"), action);
    envelope.insert(QStringLiteral("Data"), data);
    const QByteArray json = QJsonDocument(envelope).toJson(QJsonDocument::Indented);
    return ScrambleBytes(json).toBase64();
}

static int integerOrZero(const QJsonValue &value)
{
    if (!value.isDouble())
        return 0;
    const double d = value.toDouble();
    if (d != std::floor(d) || d < INT_MIN || d > INT_MAX)
        return 0;
    return int(d);
}

EnvelopeCodec::Decoded EnvelopeCodec::Decode(const QByteArray &payload) const
{
    Decoded out;
    out.plain = ScrambleBytes(QByteArray::fromBase64(payload));
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(out.plain, &error);
    if (error.error != QJsonParseError::NoError)
        return out;
    out.parsed = true;
    const QJsonObject top = doc.object();
    out.memberCount = top.size();
    if (top.contains(QLatin1String("Action")) && top.contains(QLatin1String("Data"))) {
        out.action = integerOrZero(top.value(QLatin1String("Action")));
        out.data = top.value(QLatin1String("Data")).toObject();
    }
    return out;
}
