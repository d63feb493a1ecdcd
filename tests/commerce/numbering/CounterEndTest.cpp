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
};

} // namespace

// Every counter at the end of its range refuses the next number with a message naming its file,
// and writes nothing; one number before the end still gives the last one.
TEST_F(CounterEndTest, EveryCounterRefusesAtTheEndOfItsRange)
{
    makeStartupTables();
    DbfTable materials;
    materials.open(path("datafile"), "materiały.dbf");
    const QDate today = QDate::currentDate();
    const struct
    {
        const char* file;
        const char* section;
        const char* last;
        const char* beforeLast;
        std::function<QString()> next;
    } cases[] = {
        {"zamówienia/zn.ini", "ZN", "9223372036854775807", "9223372036854775806",
         [&] { return NextDocumentNumber(DocumentSeries::orders(), today).text; }},
        {"tablice/tn.ini", "TN", "9223372036854775807", "9223372036854775806",
         [&] { return NextDocumentNumber(DocumentSeries::switchboards(), today).text; }},
        {"datafile/mn.ini", "MN", "9223372036854775807", "9223372036854775806",
         [&] { return MaterialKeyCounter::keyFor(MaterialKeyCounter::next(materials)); }},
        {"fn.ini", "FN", "2147483647", "2147483646",
         [&] { return MonthlyInvoiceCounter::prepare(today).number(InvoiceKind::fromItem(0)); }},
    };
    const QString year = QString::number(today.year());
    const QStringList lastNumbers{"Z9223372036854775807-" + year, "TE9223372036854775807-" + year,
                                  "MAG-9223372036854775807-MAG",
                                  QStringLiteral("F2147483647/%1/%2").arg(today.month()).arg(year)};
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        IniFile ini;
        ini.writeString(c.section, "No", c.beforeLast);
        ini.writeString(c.section, "NoY", year);
        ini.writeString(c.section, "MoY", QString::number(today.month()));
        ini.saveAs(path(c.file));
        EXPECT_EQ(c.next(), lastNumbers.at(i++));

        ini.writeString(c.section, "No", c.last);
        ini.save();
        try {
            c.next();
            ADD_FAILURE() << "a number after the last one";
        } catch (const AppError& e) {
            EXPECT_EQ(e.message(), "Numeracja w pliku " + QDir::toNativeSeparators(path(c.file)) +
                                       " doszła do końca zakresu: nie można nadać kolejnego numeru.");
        }
        EXPECT_EQ(IniFile(path(c.file)).readString(c.section, "No"), c.last);
    }
}
