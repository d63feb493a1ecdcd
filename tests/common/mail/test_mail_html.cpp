#include "support/MailTestPeers.h"
#include "common/mail/DocumentMailHtml.h"
#include "common/mail/JobMaterialsMail.h"
#include "store/DbfTable.h"
#include "store/TableLayouts.h"
#include "support/AppFolderFixture.h"

#include <QDir>

namespace {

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

    ASSERT_GE(lines.size(), 12);
    EXPECT_EQ(lines.mid(0, 3), (QStringList{"<html>", "<body>", "<style>"}));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral(".styled-table { border-collapse: collapse;")));
    EXPECT_EQ(lines[8], QStringLiteral("</style>"));
    // The document's own lines go in as given.
    EXPECT_EQ(lines.mid(9, 2), content);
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

class JobMaterialsHtmlTest : public AppFolderFixture
{
protected:
    void SetUp() override
    {
        AppFolderFixture::SetUp();
        QDir().mkpath(path(QStringLiteral("data")));
        DbfTable::create(path(QStringLiteral("data")), QStringLiteral("KLIENT DOM.dbf"),
                         TableLayouts::jobMaterials());
        materials.open(path(QStringLiteral("data")), QStringLiteral("KLIENT DOM.dbf"));
        const QStringList rows[] = {
            {"K1", "Przewód YDY 3x2,5", "m", "100", "3,20", "320,00", "23", "393,60"},
            {"K2", "<ABC> & Co", "szt", "2", "10,00", "20,00", "23", "24,60"},
            {"K3", "Puszka", "szt", "5", "1,00", "5,00", "8", "5,40"},
        };
        const char* columns[] = {"_nr_kat",    "_naz_tow",   "_jm",     "_ilosc",
                                 "_cena_nett", "_wart_nett", "_st_vat", "_wart_brut"};
        for (const QStringList& row : rows) {
            materials.append();
            for (int i = 0; i < 8; ++i)
                materials.setText(QLatin1String(columns[i]), row[i]);
            materials.post();
        }
    }

    DbfTable materials;
};

TEST_F(JobMaterialsHtmlTest, ListsTheRowsShownEscapedAndKeepsTheCurrentRow)
{
    materials.first();
    materials.next();
    const DbfTable::Bookmark current = materials.currentRecord();

    const QStringList lines = JobMaterialsMailContent(
        QStringLiteral("DOM <1>"), materials, QStringLiteral("345,00 zł"), QStringLiteral("423,60 zł"));
    EXPECT_EQ(lines.first(),
              QStringLiteral(
                  "<h4><b>Zestawienie użytych materiałów elektrycznych robocie: DOM &lt;1&gt;</b></h4>"));
    EXPECT_EQ(lines.count(QStringLiteral("<tr>")), 5); // header, three rows, totals
    const qsizetype second = lines.indexOf(QStringLiteral("<td>K2</td>"));
    ASSERT_GT(second, 0);
    EXPECT_EQ(lines.mid(second, 8),
              (QStringList{"<td>K2</td>", "<td>&lt;ABC&gt; &amp; Co</td>", "<td align=\"center\">szt</td>",
                           "<td align=\"right\">2</td>", "<td align=\"right\">10,00</td>",
                           "<td align=\"right\">20,00</td>", "<td align=\"center\">23</td>",
                           "<td align=\"right\">24,60</td>"}));
    EXPECT_EQ(
        lines.mid(lines.size() - 7),
        (QStringList{"<th align=\"right\">Razem:</th>", "<th align=\"right\">345,00 zł</th>", "<th></th>",
                     "<th align=\"right\">423,60 zł</th>", "</tr>", "</thead>", " </table>"}));
    EXPECT_EQ(materials.currentRecord(), current);

    // The list's search applies: only the rows it shows, and the (empty) totals it shows.
    materials.setFilter(
        [](const DbfTable& t) { return t.text(QStringLiteral("_st_vat")) == QLatin1String("23"); });
    materials.setFiltered(true);
    const QStringList filtered = JobMaterialsMailContent(QStringLiteral("DOM"), materials, {}, {});
    EXPECT_EQ(filtered.count(QStringLiteral("<tr>")), 4);
    EXPECT_FALSE(filtered.contains(QStringLiteral("<td>K3</td>")));
    EXPECT_TRUE(filtered.contains(QStringLiteral("<th align=\"right\"></th>")));
}
