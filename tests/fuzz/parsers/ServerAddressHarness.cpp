// The Add dialog's address check: the input is the text typed into the address box. An
// address is taken exactly when, without surrounding blanks, it is four decimal parts of
// 0-255 without leading zeros (checked here by a pattern of its own), and then it is that
// text, names a settings group and reads back as the same IPv4 address.

#include "tests/fuzz/parsers/ParserHarness.h"

#include "dialogs/ServerAddress.h"

#include <QHostAddress>
#include <QRegularExpression>

namespace {

class ServerAddressHarness : public ParserHarness
{
public:
    void Feed(const QByteArray &input) override
    {
        static const QRegularExpression dottedQuad(QStringLiteral(
            "\\A(?:(?:25[0-5]|2[0-4][0-9]|1[0-9]{2}|[1-9]?[0-9])\\.){3}(?:25[0-5]|2[0-4][0-9]|1[0-9]{2}|[1-9]?[0-9])\\z"));
        const QString typed = QString::fromUtf8(input);
        const QString canonical = CanonicalIpv4(typed);
        Require(canonical.isEmpty() != dottedQuad.match(typed.trimmed()).hasMatch(),
                "taken exactly when it is a plain dotted IPv4 address");
        if (canonical.isEmpty())
            return;
        Require(canonical == typed.trimmed(), "the address is the typed text without blanks");
        Require(CanonicalIpv4(canonical) == canonical, "an accepted address is accepted again");
        Require(!canonical.contains(QLatin1Char('/')) && !canonical.contains(QLatin1Char('\\')),
                "an accepted address names a settings group");
        const QHostAddress address(canonical);
        Require(address.protocol() == QAbstractSocket::IPv4Protocol && address.toString() == canonical,
                "an accepted address is the IPv4 address it reads as");
    }
};

} // namespace

std::unique_ptr<ParserHarness> MakeServerAddressHarness()
{
    return std::make_unique<ServerAddressHarness>();
}
