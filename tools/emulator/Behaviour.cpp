#include "tools/emulator/Behaviour.h"

#include <array>
#include <utility>

namespace {
const std::array<std::pair<Behaviour, const char *>, 6> kNames{{
    {Behaviour::Normal, "normal"},
    {Behaviour::Silent, "silent"},
    {Behaviour::Slow, "slow"},
    {Behaviour::Garbage, "garbage"},
    {Behaviour::WrongKeys, "wrong-keys"},
    {Behaviour::Busy, "busy"},
}};
} // namespace

std::optional<Behaviour> BehaviourFromName(const QString &name)
{
    for (const auto &[behaviour, text] : kNames) {
        if (name == QLatin1String(text))
            return behaviour;
    }
    return std::nullopt;
}

QString BehaviourName(Behaviour behaviour)
{
    for (const auto &[kind, text] : kNames) {
        if (kind == behaviour)
            return QString::fromLatin1(text);
    }
    return QString();
}
