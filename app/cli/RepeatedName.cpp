#include "app/cli/RepeatedName.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QString>

#include <vector>

namespace {

// One open object or array; an object knows whether its next string is a name.
struct Level
{
    bool object = false;
    bool nameNext = false;
    QSet<QString> names;
};

// The text of the string token `quoted` (with its quotes).
QString StringOf(const QByteArray &quoted)
{
    if (!quoted.contains('\\'))
        return QString::fromUtf8(quoted.mid(1, quoted.size() - 2));
    return QJsonDocument::fromJson('[' + quoted + ']').array().at(0).toString();
}

} // namespace

bool HasRepeatedName(const QByteArray &json)
{
    std::vector<Level> levels;
    for (int i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (c == '"') {
            int end = i + 1;
            while (end < json.size() && json[end] != '"')
                end += json[end] == '\\' ? 2 : 1;
            if (!levels.empty() && levels.back().nameNext) {
                Level &level = levels.back();
                const QString name = StringOf(json.mid(i, end - i + 1));
                if (level.names.contains(name))
                    return true;
                level.names.insert(name);
                level.nameNext = false;
            }
            i = end;
        } else if (c == '{' || c == '[') {
            levels.push_back({c == '{', c == '{', {}});
        } else if ((c == '}' || c == ']') && !levels.empty()) {
            levels.pop_back();
        } else if (c == ',' && !levels.empty() && levels.back().object) {
            levels.back().nameNext = true;
        }
    }
    return false;
}
