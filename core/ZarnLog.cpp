#include "core/ZarnLog.h"

#include <QtGlobal>

#include <iterator>

namespace zarnlog {

const QLoggingCategory &defaultCategory()
{
    return *QLoggingCategory::defaultCategory();
}

QString functionName(const char *prettyFunction)
{
    const QString text = QString::fromLatin1(prettyFunction);
    int end = text.indexOf(QLatin1Char('('));
    if (end < 0)
        end = text.size();
    // The return type (if any) ends at the last blank before the name; template
    // arguments in the name may hold blanks only inside <...>.
    int depth = 0;
    int start = 0;
    for (int i = end - 1; i >= 0; --i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('>'))
            ++depth;
        else if (c == QLatin1Char('<'))
            --depth;
        else if (c == QLatin1Char(' ') && depth == 0) {
            start = i + 1;
            break;
        }
    }
    QString name = text.mid(start, end - start);
    while (name.startsWith(QLatin1Char('*')) || name.startsWith(QLatin1Char('&')))
        name.remove(0, 1);
    return name;
}

QString tracePrefix(const char *prettyFunction, int line)
{
    return functionName(prettyFunction) + QLatin1Char(',') + QString::number(line);
}

namespace {

// Characters a terminal or a log reader would act on instead of showing.
bool NeedsEscape(QChar c)
{
    const ushort u = c.unicode();
    return u < 0x20 || (u >= 0x7f && u < 0xa0) || u == 0x2028 || u == 0x2029
        || c.category() == QChar::Other_Format;
}

// Escapes `text` into at most `limit` characters of the text itself; whether it was cut.
QString EscapeCut(const QString &text, int limit, bool *pCut)
{
    QString out;
    out.reserve(qMin(text.size(), limit) + 8);
    int i = 0;
    for (; i < text.size() && i < limit; ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        default:
            if (NeedsEscape(c))
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    *pCut = i < text.size();
    return out;
}

} // namespace

QString peerText(const QString &text)
{
    bool cut = false;
    QString out = EscapeCut(text, kPeerTextLimit, &cut);
    if (cut)
        out += QStringLiteral("...(%1 characters in all)").arg(text.size());
    return out;
}

QString peerText(const QByteArray &bytes)
{
    // A character is at most four bytes of UTF-8: no need to read further than that.
    const QByteArray head = bytes.left(kPeerTextLimit * 4);
    bool cut = false;
    QString out = EscapeCut(QString::fromUtf8(head.constData(), head.size()), kPeerTextLimit, &cut);
    if (cut || head.size() < bytes.size())
        out += QStringLiteral("...(%1 bytes in all)").arg(bytes.size());
    return out;
}

void applyTraceSetting()
{
    if (qgetenv("ZARN_TRACE") != "1")
        QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
}

bool RepeatLimit::allow(qint64 nowMs, int *pHeldBack)
{
    if (written && nowMs - lastMs < periodMs) {
        ++heldBack;
        return false;
    }
    *pHeldBack = heldBack;
    heldBack = 0;
    lastMs = nowMs;
    written = true;
    return true;
}

bool SenderRepeatLimit::allow(const QString &sender, qint64 nowMs, int *pHeldBack)
{
    if (limits.size() >= kKeptSenders && !limits.contains(sender)) {
        for (auto it = limits.begin(); it != limits.end();)
            it = it->restsAt(nowMs) ? limits.erase(it) : std::next(it);
    }
    auto it = limits.find(sender);
    if (it == limits.end())
        it = limits.insert(sender, RepeatLimit(periodMs));
    return it->allow(nowMs, pHeldBack);
}

QString RepeatLimit::heldBackNote(int heldBack)
{
    return heldBack > 0 ? QStringLiteral(" (%1 more held back)").arg(heldBack) : QString();
}

} // namespace zarnlog
