/*
 * Checks the public-address lookup at two levels: publicIpFromEchoPage is given an HTTP status and
 * a page body directly, and GetPublicIpAddress is pointed at a local HttpTestServer that answers
 * with one canned response, or at listeners that never answer. Each table case runs under
 * SCOPED_TRACE so that a failure names its case, and every failing path is expected to give an
 * empty QString.
 */
#include "support/MailTestPeers.h"
#include "common/mail/PublicIp.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <gtest/gtest.h>

namespace {

// Builds a complete HTTP/1.1 reply whose Content-Length is counted from body, so a 5-byte body
// gives Content-Length: 5, and asks for the connection to close so the client has no reason to
// wait for more.
QByteArray httpResponse(const QByteArray& status, const QByteArray& body)
{
    return "HTTP/1.1 " + status +
           "\r\nContent-Type: text/html\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

const QByteArray echoPage = "<html><head><title>Current IP Check</title></head><body>Current IP Address: "
                            "203.0.113.7</body></html>\r\n";

} // namespace

// The table pins the rule that only the first line is read after the marker, as exactly four
// dot-separated decimal parts each at most 255. The text comes back as written, so leading zeros
// survive. Blanks and a CR around it are dropped, and a tag or line end may follow, but another
// word may not.
TEST(PublicIpTest, ReadsTheAddressOnlyFromAWellFormedFirstLine)
{
    struct Case
    {
        const char* name;
        int status;
        QByteArray body;
        QString expected;
    };
    const Case cases[] = {
        {"markup around the address", 200, echoPage, QStringLiteral("203.0.113.7")},
        {"end of line instead of a tag", 200, "Current IP Address: 010.001.002.003\nmore",
         QStringLiteral("010.001.002.003")},
        {"blanks and a CR around it", 200, "Current IP Address:\t 192.168.0.1 \r\n",
         QStringLiteral("192.168.0.1")},
        {"marker on the second line", 200, "<html>\nCurrent IP Address: 203.0.113.7</body>", QString()},
        {"status 404", 404, echoPage, QString()},
        {"part above 255", 200, "Current IP Address: 256.1.1.1</body>", QString()},
        {"three parts", 200, "Current IP Address: 1.2.3</body>", QString()},
        {"five parts", 200, "Current IP Address: 1.2.3.4.5</body>", QString()},
        {"empty part", 200, "Current IP Address: 1..2.3</body>", QString()},
        {"sign in a part", 200, "Current IP Address: 1.2.3.+4</body>", QString()},
        {"IPv6", 200, "Current IP Address: 2001:db8::1</body>", QString()},
        {"text after the address", 200, "Current IP Address: 1.2.3.4 proxy</body>", QString()},
        {"no marker", 200, "<html><body>203.0.113.7</body></html>", QString()},
        {"empty body", 200, "", QString()},
        {"huge part", 200, "Current IP Address: 99999999999999999999.1.1.1", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(publicIpFromEchoPage(c.status, c.body), c.expected);
    }
}

// Besides plain replies, a chunked body must be decoded even when the declared chunk size runs
// past the end of the reply, a 10 MB reply must give empty, and every case must cost exactly one
// request.
TEST(PublicIpTest, AsksTheEndpointOverHttpAndGivesEmptyOnEveryFailure)
{
    struct Case
    {
        const char* name;
        QByteArray response;
        QString expected;
    };
    const Case cases[] = {
        {"good answer", httpResponse("200 OK", echoPage), QStringLiteral("203.0.113.7")},
        {"chunked answer",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + QByteArray::number(echoPage.size(), 16) +
             "\r\n" + echoPage + "\r\n0\r\n\r\n",
         QStringLiteral("203.0.113.7")},
        {"chunk size beyond the answer",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n7fffffffffffffff\r\n" + echoPage + "\r\n",
         QStringLiteral("203.0.113.7")},
        {"10 MB answer", httpResponse("200 OK", echoPage + QByteArray(10 * 1024 * 1024, 'x')), QString()},
        {"not found", httpResponse("404 Not Found", echoPage), QString()},
        {"server error", httpResponse("500 Internal Server Error", echoPage), QString()},
        {"not HTTP at all", "Current IP Address: 203.0.113.7\r\n\r\n", QString()},
        {"bad quad", httpResponse("200 OK", "Current IP Address: 256.1.1.1</body>"), QString()},
        {"short quad", httpResponse("200 OK", "Current IP Address: 1.2.3</body>"), QString()},
        {"connection closed at once", QByteArray(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpTestServer server(c.response);
        EXPECT_EQ(GetPublicIpAddress(server.url(), 5000), c.expected);
        EXPECT_EQ(server.requests(), 1);
    }
}

TEST(PublicIpTest, NoAnswerEndsWithinTheTimeOut)
{
    // Listens, but this thread never serves it: the connection opens and nothing comes back.
    QTcpServer silent;
    // Port 0 lets the system pick a free port, which is read back with serverPort().
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(GetPublicIpAddress(QStringLiteral("http://127.0.0.1:%1/").arg(silent.serverPort()), 300),
              QString());
    // Ten times the 300 ms time-out leaves room for a slow machine while still catching a call
    // that waits without limit.
    EXPECT_LT(timer.elapsed(), 3000);

    // A port with no listener, an https address on port 1 and text that is no URL at all must all
    // come back empty as well.
    EXPECT_EQ(GetPublicIpAddress(QStringLiteral("http://127.0.0.1:%1/").arg(freeLocalPort()), 2000),
              QString());
    EXPECT_EQ(GetPublicIpAddress(QStringLiteral("https://127.0.0.1:1/"), 2000), QString());
    EXPECT_EQ(GetPublicIpAddress(QStringLiteral("to nie jest adres"), 2000), QString());
}
