#include "commerce/rules/MonthlyInvoiceCounter.h"
#include "common/documents/rules/YearlyDocumentCounter.h"
#include "store/AppError.h"
#include "store/DbfTable.h"
#include "store/IniFile.h"
#include "store/MaterialKeyCounter.h"
#include "store/TableLayouts.h"
#include "support/AppFolderFixture.h"

#include <QDir>
#include <functional>

namespace {

class CounterEndTest : public AppFolderFixture
{
protected:
    void SetUp() override
    {
        AppFolderFixture::SetUp();
        makeStartupTables();
    }

    void writeCounter(const QString& file, const QString& section, const QString& no, const QDate& date)
    {
        IniFile ini;
        ini.writeString(section, "No", no);
        ini.writeString(section, "NoY", QString::number(date.year()));
        ini.writeString(section, "MoY", QString::number(date.month()));
        ini.saveAs(path(file));
    }

    QString refusal(const QString& file) const
    {
        return "Numeracja w pliku " + QDir::toNativeSeparators(path(file)) +
               " doszła do końca zakresu: nie można nadać kolejnego numeru.";
    }

    // The number a new document of the series gets, its folder made and kept.
    static QString newDocument(const DocumentSeries& series, const QDate& date)
    {
        NewDocumentFolder made(series, date);
        made.commit();
        return made.number().text;
    }
};

QString invoiceNumber(const char* kind, const QDate& date)
{
    return MonthlyInvoiceCounter::prepare(date).number(InvoiceKind::fromItem(InvoiceKind::itemOfCode(kind)));
}

} // namespace

// Every counter ends at the last number that fits the column holding it (and a folder name): that
// number is still given, the next is refused with the counter's end, and nothing is written: no
// folder, the counter as it was. The end follows the kind's prefix and, for invoices, the month.
TEST_F(CounterEndTest, EveryKindIssuesItsLastFittingNumberAndRefusesTheNext)
{
    DbfTable materials;
    materials.open(path("datafile"), "materiały.dbf");
    const QDate january(2026, 1, 15);
    const QDate december(2026, 12, 15);
    const struct
    {
        const char* file;
        const char* section;
        const char* folder; // made for each number; empty for none
        QDate date;
        QString lastNumber;
        const char* last; // the count of lastNumber
        std::function<QString(const QDate&)> next;
    } cases[] = {
        // 20-byte columns: a prefix, 14 digits and the year.
        {"zamówienia/zn.ini", "ZN", "zamówienia", december, "Z99999999999999-2026", "99999999999999",
         [](const QDate& d) { return newDocument(DocumentSeries::orders(), d); }},
        {"wyceny/wn.ini", "WN", "wyceny", december, "W99999999999999-2026", "99999999999999",
         [](const QDate& d) { return newDocument(DocumentSeries::quoteRequests(), d); }},
        {"oferty/on.ini", "ON", "oferty", december, "O99999999999999-2026", "99999999999999",
         [](const QDate& d) { return newDocument(DocumentSeries::offers(), d); }},
        {"protokoły/pn.ini", "PN", "protokoły", december, "999999999999999-2026", "999999999999999",
         [](const QDate& d) { return newDocument(DocumentSeries::houseProtocols(), d); }},
        {"protokoły_pv/pn.ini", "PN", "protokoły_pv", december, "999999999999999-2026", "999999999999999",
         [](const QDate& d) { return newDocument(DocumentSeries::pvProtocols(), d); }},
        // 100-byte columns: the 64-bit count ends first.
        {"tablice/tn.ini", "TN", "tablice", december, "TE9223372036854775807-2026", "9223372036854775807",
         [](const QDate& d) { return newDocument(DocumentSeries::switchboards(), d); }},
        {"dokumentacja/dn.ini", "DN", "dokumentacja", december, "DE9223372036854775807-2026",
         "9223372036854775807",
         [](const QDate& d) { return newDocument(DocumentSeries::photoDocumentation(), d); }},
        {"datafile/mn.ini", "MN", "", december, "MAG-9223372036854775807-MAG", "9223372036854775807",
         [&](const QDate&) { return MaterialKeyCounter::keyFor(MaterialKeyCounter::next(materials)); }},
        // Invoices: 20 bytes, or the counter's own end first.
        {"fn.ini", "FN", "", december, "F2147483647/12/2026", "2147483647",
         [](const QDate& d) { return invoiceNumber("F", d); }},
        {"fn.ini", "FN", "", december, "FV2147483647/12/2026", "2147483647",
         [](const QDate& d) { return invoiceNumber("FV", d); }},
        {"fnpf.ini", "FN", "", december, "FP2147483647/12/2026", "2147483647",
         [](const QDate& d) { return invoiceNumber("FP", d); }},
        {"fnpf.ini", "FN", "", january, "FPV2147483647/1/2026", "2147483647",
         [](const QDate& d) { return invoiceNumber("FPV", d); }},
        {"fnpf.ini", "FN", "", december, "FPV999999999/12/2026", "999999999",
         [](const QDate& d) { return invoiceNumber("FPV", d); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lastNumber.toStdString());
        writeCounter(c.file, c.section, QString::number(QString(c.last).toLongLong() - 1), c.date);
        EXPECT_EQ(c.next(c.date), c.lastNumber);
        if (*c.folder) {
            EXPECT_TRUE(QFileInfo(path(c.folder) + "/" + c.lastNumber).isDir());
        }

        // Past the end, and a count written beyond 64 bits, which is no "no count".
        for (const QString& stored : {QString(c.last), QStringLiteral("9223372036854775807"),
                                      QStringLiteral("99999999999999999999999")}) {
            SCOPED_TRACE(stored.toStdString());
            writeCounter(c.file, c.section, stored, c.date);
            const QStringList folderBefore =
                *c.folder ? QDir(path(c.folder)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                          : QStringList();
            try {
                const QString issued = c.next(c.date);
                ADD_FAILURE() << "a number after the last one: " << issued.toStdString();
            } catch (const AppError& e) {
                EXPECT_EQ(e.message(), refusal(c.file));
            }
            EXPECT_EQ(IniFile(path(c.file)).readString(c.section, "No"), stored);
            if (*c.folder) {
                EXPECT_EQ(QDir(path(c.folder)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                          folderBefore);
            }
        }
    }
}
