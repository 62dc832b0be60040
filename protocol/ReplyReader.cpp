#include "protocol/ReplyReader.h"

#include "protocol/JsonInteger.h"

#include <QByteArray>

#include <rapidjson/reader.h>

#include <algorithm>
#include <charconv>
#include <string_view>

namespace {

constexpr std::string_view kAction = "Action";
constexpr std::string_view kData = "Data";

// Qt's parser refuses a text nested deeper than this.
constexpr int kDepthLimit = 1024;

// Numbers come as their text and are converted to the nearest double, whatever the
// locale, as Qt's parser converts them.
constexpr unsigned kParseFlags = rapidjson::kParseValidateEncodingFlag | rapidjson::kParseIterativeFlag
                                 | rapidjson::kParseNumbersAsStringsFlag;

// The text for the parser, with every raw control character inside a string (a zero byte
// included) handed on as its \u escape: Qt's parser takes them there, RapidJSON's refuses
// them, and a server's name may hold a tab. Outside strings nothing changes, so a control
// character there is still no JSON, and a zero byte still ends the text. Tell() counts the
// text's own bytes.
class ControlEscapingStream
{
public:
    using Ch = char;

    ControlEscapingStream(const char *text, size_t length) : begin(text), at(text), end(text + length) { Prepare(); }

    Ch Peek() const { return escaping() ? escape[escaped] : at < end ? *at : '\0'; }
    Ch Take()
    {
        const Ch c = Peek();
        if (escaping()) {
            if (++escaped == kEscapeLength) {
                ++at;
                Prepare();
            }
        } else if (at < end) {
            Follow(*at++);
            Prepare();
        }
        return c;
    }
    size_t Tell() const { return size_t(at - begin); }

    // Never written to: the parser reads from a copy of the text only in place.
    Ch *PutBegin() { return nullptr; }
    void Put(Ch) {}
    void Flush() {}
    size_t PutEnd(Ch *) { return 0; }

private:
    static constexpr int kEscapeLength = 6; // \u00XX

    bool escaping() const { return escaped < kEscapeLength; }
    // Whether the next byte opens, ends or escapes within a string.
    void Follow(char c)
    {
        if (!inString)
            inString = c == '"';
        else if (afterBackslash)
            afterBackslash = false;
        else if (c == '\\')
            afterBackslash = true;
        else if (c == '"')
            inString = false;
    }
    void Prepare()
    {
        escaped = kEscapeLength;
        if (!inString || afterBackslash || at >= end || static_cast<unsigned char>(*at) >= 0x20)
            return;
        static const char kHex[] = "0123456789abcdef";
        const auto byte = static_cast<unsigned char>(*at);
        escape[4] = kHex[byte >> 4];
        escape[5] = kHex[byte & 0xf];
        escaped = 0;
    }

    const char *begin;
    const char *at;
    const char *end;
    bool inString = false;
    bool afterBackslash = false;
    char escape[kEscapeLength] = {'\\', 'u', '0', '0', '0', '0'};
    int escaped = kEscapeLength;
};

// A string's text. A lone low surrogate escape ("\udc00") reaches here in the three bytes
// UTF-8 would give it, which are no UTF-8 (the parser checked the text's own bytes, so only
// an escape writes them); it is kept as that one UTF-16 unit, as Qt keeps it.
QString TextOf(std::string_view utf8)
{
    QString text;
    size_t from = 0;
    for (size_t at = utf8.find('\xed'); at != std::string_view::npos; at = utf8.find('\xed', at + 1)) {
        if (at + 2 >= utf8.size() || static_cast<unsigned char>(utf8[at + 1]) < 0xa0)
            continue;
        const auto second = static_cast<unsigned char>(utf8[at + 1]);
        const auto third = static_cast<unsigned char>(utf8[at + 2]);
        text += QString::fromUtf8(utf8.data() + from, int(at - from));
        text += QChar(ushort(0xd000 | ((second & 0x3f) << 6) | (third & 0x3f)));
        from = at + 3;
        at += 2;
    }
    if (from == 0)
        return QString::fromUtf8(utf8.data(), int(utf8.size()));
    return text + QString::fromUtf8(utf8.data() + from, int(utf8.size() - from));
}

// The member of that name, const or not as the list is.
template <typename Members>
auto FindIn(Members &members, std::string_view key) -> decltype(members.data())
{
    const auto found = std::find_if(members.begin(), members.end(), [key](const auto &m) { return m.key == key; });
    return found == members.end() ? nullptr : &*found;
}

} // namespace

// The parser's events for one text. The top level's member names, its last "Action"
// value and the direct members of its last "Data" value are kept; the rest is passed over.
class ReplyReader::Handler : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, Handler>
{
public:
    explicit Handler(std::vector<Member> &dataMembers) : data(dataMembers) {}

    void Reset()
    {
        depth = 0;
        topKeys.clear();
        topKey.clear();
        memberKey.clear();
        hasAction = hasData = actionIsNumber = collecting = false;
        actionNumber = 0;
        data.clear();
    }

    bool Null() { return Scalar(Member::Other, {}, 0); }
    bool Bool(bool) { return Scalar(Member::Other, {}, 0); }
    // A number too large or too small for a double (other than zero) makes the text no
    // document, as in Qt.
    bool RawNumber(const char *text, rapidjson::SizeType length, bool)
    {
        double number = 0;
        const auto [end, error] = std::from_chars(text, text + length, number);
        return error == std::errc() && end == text + length && Scalar(Member::Number, {}, number);
    }
    bool String(const char *text, rapidjson::SizeType length, bool)
    {
        return Scalar(Member::String, std::string_view(text, length), 0);
    }

    bool StartObject()
    {
        Value(Member::Other, {}, 0);
        if (++depth > kDepthLimit)
            return false;
        if (depth == 2 && topKey == kData)
            collecting = true;
        return true;
    }
    bool EndObject(rapidjson::SizeType)
    {
        if (depth-- == 2)
            collecting = false;
        return true;
    }
    bool StartArray()
    {
        Value(Member::Other, {}, 0);
        return ++depth <= kDepthLimit;
    }
    bool EndArray(rapidjson::SizeType)
    {
        --depth;
        return true;
    }

    bool Key(const char *text, rapidjson::SizeType length, bool)
    {
        const std::string_view key(text, length);
        if (depth == 1) {
            topKey.assign(key);
            if (std::find(topKeys.begin(), topKeys.end(), key) == topKeys.end())
                topKeys.emplace_back(key);
        } else if (depth == 2 && collecting) {
            memberKey.assign(key);
        }
        return true;
    }

    int TopMemberCount() const { return int(topKeys.size()); }
    int ActionOrZero() const
    {
        return hasAction && hasData && actionIsNumber ? WholeIntOrZero(actionNumber) : 0;
    }

private:
    // Only an object or an array may be the root.
    bool Scalar(Member::Kind kind, std::string_view text, double number)
    {
        if (depth == 0)
            return false;
        Value(kind, text, number);
        return true;
    }
    // A value at the current depth: the root, a top-level member's or a member's of "Data".
    void Value(Member::Kind kind, std::string_view text, double number)
    {
        if (depth == 1) {
            if (topKey == kAction) {
                hasAction = true;
                actionIsNumber = kind == Member::Number;
                actionNumber = number;
            } else if (topKey == kData) {
                hasData = true;
                data.clear(); // the last "Data" counts, whatever came before it
            }
        } else if (depth == 2 && collecting) {
            Member *member = FindIn(data, memberKey);
            if (!member) {
                data.emplace_back();
                member = &data.back();
                member->key = memberKey;
            }
            member->kind = kind;
            member->text = kind == Member::String ? TextOf(text) : QString();
            member->number = number;
        }
    }

    std::vector<Member> &data;
    rapidjson::Reader reader;
    int depth = 0;
    std::vector<std::string> topKeys;
    std::string topKey;
    std::string memberKey;
    bool hasAction = false;
    bool hasData = false;
    bool actionIsNumber = false;
    bool collecting = false;
    double actionNumber = 0;

    friend class ReplyReader;
};

ReplyReader::ReplyReader() : handler(std::make_unique<Handler>(data)) {}

ReplyReader::~ReplyReader() = default;

bool ReplyReader::Read(const QByteArray &plain)
{
    handler->Reset();
    memberCount = 0;
    action = 0;
    // A UTF-8 byte order mark may open the text, as Qt's parser allows.
    static const QByteArray byteOrderMark("\xef\xbb\xbf");
    const int start = plain.startsWith(byteOrderMark) ? byteOrderMark.size() : 0;
    const size_t length = size_t(plain.size() - start);
    ControlEscapingStream stream(plain.constData() + start, length);
    const rapidjson::ParseResult result = handler->reader.Parse<kParseFlags>(stream, *handler);
    // The stream reads a zero byte as its end: a text with one after the document is refused.
    if (result.IsError() || stream.Tell() != length) {
        data.clear();
        return false;
    }
    memberCount = handler->TopMemberCount();
    action = handler->ActionOrZero();
    if (!handler->hasAction || !handler->hasData)
        data.clear();
    return true;
}

const ReplyReader::Member *ReplyReader::Find(QLatin1String key) const
{
    return FindIn(data, std::string_view(key.data(), size_t(key.size())));
}

QString ReplyReader::Text(QLatin1String key) const
{
    const Member *member = Find(key);
    return member && member->kind == Member::String ? member->text : QString();
}

bool ReplyReader::TextIs(QLatin1String key, QLatin1String text) const
{
    const Member *member = Find(key);
    return member && member->kind == Member::String && member->text == text;
}

int ReplyReader::IntegerOrZero(QLatin1String key) const
{
    const Member *member = Find(key);
    return member && member->kind == Member::Number ? WholeIntOrZero(member->number) : 0;
}
