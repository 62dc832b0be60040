#pragma once
// Reads one reply's envelope as the reply handler needs it: the number of top-level
// members, the action, and the direct members of its "Data" object. Qt's JSON parser
// builds a whole document for each reply, a thousand times a poll; this reader streams
// the text through a SAX parser into a few reused members instead. It reads a text as
// QJsonDocument::fromJson does (an object or an array at the top, valid UTF-8, a byte
// order mark allowed, nesting up to 1,024 deep, numbers to the nearest double; of a name
// given twice the last value counts; raw control characters, a zero byte included, taken
// inside strings). Of the surrogate escapes, a pair reads as its character and a lone low
// one ("\udc00") as that one UTF-16 unit, as in Qt. Two exceptions only a broken or
// hostile peer sends: it refuses a high surrogate escape that no low one follows, and a
// zero written with an exponent over 308, both of which Qt takes. Nor does it keep any
// memory of a text: Qt 5.15's parser leaks the earlier value of a name given twice when
// that value is an object.

#include <QLatin1String>
#include <QString>

#include <memory>
#include <string>
#include <vector>

class QByteArray;

class ReplyReader
{
public:
    ReplyReader();
    ~ReplyReader();
    ReplyReader(const ReplyReader &) = delete;
    ReplyReader &operator=(const ReplyReader &) = delete;

    // False when the text is no JSON document as described above.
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

    std::unique_ptr<Handler> handler;
    int memberCount = 0;
    int action = 0;
    std::vector<Member> data;
};
