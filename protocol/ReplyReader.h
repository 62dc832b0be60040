#pragma once
// Reads one reply's envelope as the reply handler needs it: the number of top-level
// members, the action, and the direct members of its "Data" object. Qt's JSON parser
// builds a whole document for each reply, a thousand times a poll; this reader streams
// the text through a SAX parser into a few reused members instead. It reads exactly
// what QJsonDocument::fromJson reads: a text the streaming parser does not accept
// (a byte order mark, a raw control character or an unpaired surrogate escape in a
// string, deep nesting, ...) is read by Qt's parser instead, and a text Qt rejects is
// rejected. Of a member name given twice, the last value counts, as in Qt.

#include <QLatin1String>
#include <QString>

#include <memory>
#include <string>
#include <vector>

class QByteArray;
class QJsonObject;

class ReplyReader
{
public:
    ReplyReader();
    ~ReplyReader();
    ReplyReader(const ReplyReader &) = delete;
    ReplyReader &operator=(const ReplyReader &) = delete;

    // False when the text is no JSON document (Qt's rules: an object or an array at the top).
    bool Read(const QByteArray &plain);

    // Of the last text read.
    int MemberCount() const { return memberCount; }
    // 0 unless both "Action" and "Data" exist and "Action" is a whole number in int range.
    int Action() const { return action; }

    // The members of "Data" (none when "Data" is no object).
    bool Has(QLatin1String key) const { return Find(key) != nullptr; }
    // The member's text; empty when it is missing or no string.
    QString Text(QLatin1String key) const;
    bool TextIs(QLatin1String key, QLatin1String text) const;
    // The member as a whole number in int range; 0 for anything else.
    int IntegerOrZero(QLatin1String key) const;

    struct Member
    {
        enum Kind { String, Number, Other } kind = Other;
        std::string key;
        QString text;
        double number = 0;
    };

private:
    class Handler;

    const Member *Find(QLatin1String key) const;
    bool ReadStreaming(const QByteArray &plain);
    bool ReadWithQt(const QByteArray &plain);
    void TakeData(const QJsonObject &data);

    std::unique_ptr<Handler> handler;
    int memberCount = 0;
    int action = 0;
    std::vector<Member> data;
};
