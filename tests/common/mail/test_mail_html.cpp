/*
 * Tests the HTML mail body: BuildDocumentMailHtml wraps the document's lines in html, body and a
 * style block, then appends the signature block and a footer chosen by whether the account is
 * built-in. For the built-in account the footer asks the public-address endpoint for the address
 * and appends it, leaving it out when the request fails; the short footer makes no request. Typed
 * signature values must come out HTML-escaped, including inside tel: and mailto: links.
 */
#include "common/mail/DocumentMailHtml.h"
#include "support/MailTestPeers.h"

#include <gtest/gtest.h>

namespace {

// Every signature field holds characters HTML must escape; the endpoint is the address service the
// long footer queries.
MailSettings settingsFor(bool builtIn, const QString& endpoint)
{
    MailSettings s;
    s.account.builtIn = builtIn;
    s.signature = {QStringLiteral("Elektro <Dom> & \"Syn\""), QStringLiteral("Jan Kowalski, właściciel"),
                   QStringLiteral("600 100 200"), QStringLiteral("jan@elektro.pl")};
    s.publicIpEndpoint = endpoint;
    return s;
}

const QByteArray echoAnswer = "HTTP/1.0 200 OK\r\n\r\nCurrent IP Address: 203.0.113.7</body>\r\n";

} // namespace

TEST(MailHtmlTest, BodyFramesTheContentWithHeadSignatureAndFooter)
{
    HttpTestServer echo(echoAnswer);
    const QStringList content{QStringLiteral("<h4>Treść</h4>"), QStringLiteral("<p>a & b</p>")};
    const QStringList lines =
        BuildDocumentMailHtml(content, settingsFor(false, echo.url())).split(QLatin1Char('\n'));

    // At least: three opening lines, five style lines, the closing style tag, two content lines
    // and the footer.
    ASSERT_GE(lines.size(), 12);
    EXPECT_EQ(lines.mid(0, 3), (QStringList{"<html>", "<body>", "<style>"}));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral(".styled-table { border-collapse: collapse;")));
    EXPECT_EQ(lines[8], QStringLiteral("</style>"));
    // The document's own lines go in as given.
    EXPECT_EQ(lines.mid(9, 2), content);
    // The signature does not depend on the endpoint, so an empty one builds the expected block.
    const QStringList signature = MailSignatureBlock(settingsFor(false, {}).signature);
    EXPECT_EQ(lines.mid(11, signature.size()), signature);
    EXPECT_TRUE(signature.first().startsWith(QStringLiteral("<table  data-mysignature-date=")));
    EXPECT_EQ(lines[11 + signature.size()], MailFooter(false, {}));
    EXPECT_EQ(lines.mid(12 + signature.size()), (QStringList{"</body>", "</html>"}));
    // The short footer asks nobody for the address.
    EXPECT_EQ(echo.requests(), 0);
}

TEST(MailHtmlTest, SignatureShowsTypedValuesEscaped)
{
    MailSignature s{QStringLiteral("<ABC> & \"Syn\""), QStringLiteral("Jan <b>"), QStringLiteral("1\"2"),
                    QStringLiteral("a&b@c.pl")};
    const QStringList lines = MailSignatureBlock(s);
    EXPECT_TRUE(lines.contains(QStringLiteral("<b>&lt;ABC&gt; &amp; &quot;Syn&quot;</b>")));
    const QString all = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral(">Jan &lt;b&gt;</div>")));
    EXPECT_TRUE(all.contains(QStringLiteral("href=\"tel:1&quot;2\">1&quot;2</a>")));
    EXPECT_TRUE(all.contains(QStringLiteral("href=\"mailto:a&amp;b@c.pl\"")));
    EXPECT_FALSE(all.contains(QStringLiteral("<ABC>")));
}

TEST(MailHtmlTest, LongFooterCarriesThePublicAddressOrNothing)
{
    const QString tail = QStringLiteral(" i wysłana z adresu ip ");
    {
        HttpTestServer echo(echoAnswer);
        const QStringList lines =
            BuildDocumentMailHtml({}, settingsFor(true, echo.url())).split(QLatin1Char('\n'));
        // The footer is the third line from the end, just before the closing body and html tags.
        const QString footer = lines.at(lines.size() - 3);
        EXPECT_TRUE(footer.startsWith(QStringLiteral("<footer><span style=\"font-size: x-small; color: "
                                                     "gray\">Nie odpowiadaj bezpośrednio na tego maila")));
        EXPECT_TRUE(footer.endsWith(tail + QStringLiteral("203.0.113.7</span></footer>")))
            << footer.toStdString();
        EXPECT_EQ(echo.requests(), 1);
    }
    // No network: the footer ends with nothing after the words.
    const QString body = BuildDocumentMailHtml(
        {}, settingsFor(true, QStringLiteral("http://127.0.0.1:%1/").arg(freeLocalPort())));
    EXPECT_TRUE(body.contains(tail + QStringLiteral("</span></footer>\n</body>")));
}
