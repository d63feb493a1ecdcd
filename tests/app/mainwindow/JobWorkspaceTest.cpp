#include "app/JobWorkspace.h"

#include "store/AppError.h"
#include "store/DbfTable.h"
#include "store/TableLayouts.h"
#include "support/AppFolderFixture.h"
#include "support/FileSizeLimit.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

namespace {

struct Material
{
    const char* key;
    const char* catalogueNumber;
    const char* name;
    const char* stock;
    const char* price;
    const char* vat;
};

QString rowText(const DbfTable& table, const char* field)
{
    return table.text(QLatin1String(field));
}

} // namespace

class JobWorkspaceTest : public AppFolderFixture
{
protected:
    void SetUp() override
    {
        AppFolderFixture::SetUp();
        makeStartupTables();
        warehouse.open(path("datafile"), QStringLiteral("materiały.dbf"));
        jobRegister.open(path("datafile"), QStringLiteral("roboty.dbf"));
        addMaterial({"MAG-1-MAG", "NK1", "KABEL YDY 3X1,5", "10", "19,99", "23"});
    }

    void addMaterial(const Material& m)
    {
        warehouse.append();
        warehouse.setText(QStringLiteral("_klucz"), QString::fromUtf8(m.key));
        warehouse.setText(QStringLiteral("_symbol"), QStringLiteral("SYM-") + QString::fromUtf8(m.key));
        warehouse.setText(QStringLiteral("_nr_kat"), QString::fromUtf8(m.catalogueNumber));
        warehouse.setText(QStringLiteral("_naz_tow"), QString::fromUtf8(m.name));
        warehouse.setText(QStringLiteral("_jm"), QStringLiteral("m"));
        warehouse.setText(QStringLiteral("_ilosc"), QString::fromUtf8(m.stock));
        warehouse.setText(QStringLiteral("_cena_nett"), QString::fromUtf8(m.price));
        warehouse.setText(QStringLiteral("_st_vat"), QString::fromUtf8(m.vat));
        warehouse.post();
    }

    // The warehouse picker's OK: the chosen material is the warehouse's current row.
    void pick(const char* key)
    {
        ASSERT_TRUE(warehouse.locate(QStringLiteral("_klucz"), QLatin1String(key)));
    }

    QString stockOf(const char* key)
    {
        EXPECT_TRUE(warehouse.locate(QStringLiteral("_klucz"), QLatin1String(key)));
        return rowText(warehouse, "_ilosc");
    }

    void createDom()
    {
        ASSERT_TRUE(workspace.createJob(QStringLiteral("JAN KOWALSKI"), QStringLiteral("jan@example.pl"),
                                        QStringLiteral("DOM"), QDate(2026, 3, 2)));
    }

    QStringList jobRow()
    {
        DbfTable& job = workspace.jobTable();
        return {rowText(job, "_ilosc"), rowText(job, "_wart_nett"), rowText(job, "_wart_brut")};
    }

    QStringList totals()
    {
        const JobWorkspace::Totals t = workspace.totals();
        return {FormatMoney(t.net), FormatMoney(t.gross)};
    }

    DbfTable warehouse;
    DbfTable jobRegister;
    JobWorkspace workspace{&warehouse, &jobRegister};
};

TEST_F(JobWorkspaceTest, BooksStockBetweenWarehouseAndJob)
{
    createDom();
    EXPECT_TRUE(QFileInfo::exists(path("data/JAN KOWALSKI DOM.dbf")));
    EXPECT_EQ(workspace.tableFileName(), QStringLiteral("JAN KOWALSKI DOM.dbf"));
    EXPECT_EQ(workspace.displayName(), QStringLiteral("JAN KOWALSKI DOM"));
    EXPECT_TRUE(workspace.isEditable());
    EXPECT_EQ(totals(), (QStringList{"0,00", "0,00"}));

    pick("MAG-1-MAG");
    workspace.addMaterial(QStringLiteral("3"));
    EXPECT_EQ(jobRow(), (QStringList{"3", "59,97", "73,76"}));
    EXPECT_EQ(rowText(workspace.jobTable(), "_nr_kat"), QStringLiteral("NK1"));
    EXPECT_EQ(rowText(workspace.jobTable(), "_cena_nett"), QStringLiteral("19,99"));
    EXPECT_EQ(rowText(workspace.jobTable(), "_st_vat"), QStringLiteral("23"));
    EXPECT_EQ(stockOf("MAG-1-MAG"), QStringLiteral("7"));
    EXPECT_EQ(totals(), (QStringList{"59,97", "73,76"}));
    // Another dBase reader sees the same row in the job's file.
    const QString read =
        runPython(QStringLiteral("import sys, dbfread\n"
                                 "for r in dbfread.DBF(sys.argv[1], encoding='utf-8'):\n"
                                 "    print('|'.join(str(r[c]) for c in ('_klucz', '_nr_kat', "
                                 "'_ilosc', '_cena_nett', '_wart_nett', '_st_vat', '_wart_brut')))\n"),
                  {path("data/JAN KOWALSKI DOM.dbf")});
    EXPECT_EQ(read.trimmed(), QStringLiteral("MAG-1-MAG|NK1|3|19,99|59,97|23|73,76"));

    // The same material again is merged into its row.
    pick("MAG-1-MAG");
    workspace.addMaterial(QStringLiteral("2"));
    EXPECT_EQ(workspace.jobTable().recordCount(), 1);
    EXPECT_EQ(jobRow(), (QStringList{"5", "99,95", "122,94"}));
    EXPECT_EQ(stockOf("MAG-1-MAG"), QStringLiteral("5"));

    workspace.editQuantity(QStringLiteral("1"));
    EXPECT_EQ(jobRow(), (QStringList{"1", "19,99", "24,59"}));
    EXPECT_EQ(stockOf("MAG-1-MAG"), QStringLiteral("9"));

    workspace.deleteCurrentRow(true);
    EXPECT_EQ(stockOf("MAG-1-MAG"), QStringLiteral("10"));
    EXPECT_TRUE(workspace.jobTable().isEmpty());
    EXPECT_EQ(totals(), (QStringList{"0,00", "0,00"}));
}

TEST_F(JobWorkspaceTest, NewJobWritesItsRegisterRowReadyToBeMailed)
{
    createDom();
    ASSERT_EQ(jobRegister.recordCount(), 1);
    jobRegister.last();
    EXPECT_EQ(rowText(jobRegister, "_data_rozp"), QStringLiteral("02.03.2026"));
    EXPECT_EQ(rowText(jobRegister, "_data_zako"), QString());
    EXPECT_EQ(rowText(jobRegister, "_status"), QStringLiteral("Rozpoczęta"));
    EXPECT_EQ(rowText(jobRegister, "_naz_klien"), QStringLiteral("JAN KOWALSKI"));
    EXPECT_EQ(rowText(jobRegister, "_naz_rob"), QStringLiteral("DOM"));
    EXPECT_EQ(rowText(jobRegister, "_mail_kli"), QStringLiteral("jan@example.pl"));
    EXPECT_EQ(rowText(jobRegister, "_stat_send"), QStringLiteral("Nie wysłane"));

    // A second job of the same client and name is not made: nothing changes.
    workspace.closeJob();
    EXPECT_FALSE(workspace.createJob(QStringLiteral("JAN KOWALSKI"), QString(), QStringLiteral("DOM  "),
                                     QDate(2026, 3, 3)));
    EXPECT_EQ(jobRegister.recordCount(), 1);
    EXPECT_FALSE(workspace.isOpen());
}

TEST_F(JobWorkspaceTest, RefusesJobNamesThatCannotNameAFile)
{
    const QList<QPair<QString, QString>> cases = {
        {QStringLiteral("JAN KOWALSKI"), QStringLiteral("../../ETC")},
        {QStringLiteral("A/B"), QStringLiteral("DOM")},
        {QStringLiteral("JAN"), QStringLiteral("DO") + QChar(0) + "M"}};
    for (const auto& [client, job] : cases) {
        SCOPED_TRACE(client.toStdString() + " / " + job.toStdString());
        EXPECT_THROW(workspace.createJob(client, QString(), job, QDate(2026, 1, 1)), AppError);
        EXPECT_EQ(jobRegister.recordCount(), 0);
        EXPECT_FALSE(workspace.isOpen());
    }
    // Trailing blanks are dropped, as the register drops them.
    ASSERT_TRUE(workspace.createJob(QStringLiteral("JAN KOWALSKI"), QString(), QStringLiteral("DOM   "),
                                    QDate(2026, 1, 1)));
    EXPECT_TRUE(QFileInfo::exists(path("data/JAN KOWALSKI DOM.dbf")));
    jobRegister.last();
    EXPECT_EQ(rowText(jobRegister, "_naz_rob"), QStringLiteral("DOM"));
}

TEST_F(JobWorkspaceTest, RefusedBookingChangesNothing)
{
    createDom();
    struct Case
    {
        const char* what;
        const char* price;
        const char* vat;
        const char* quantity;
        const char* message; // empty: any conversion error
    } cases[] = {
        {"more than the stock", "19,99", "23", "11", "Nie masz takiej ilości w magazynie."},
        {"price not a number", "abc", "23", "3", ""},
        {"VAT not a number", "19,99", "x", "3", ""},
        {"quantity a lone comma", "19,99", "23", ",", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pick("MAG-1-MAG");
        warehouse.edit();
        warehouse.setText(QStringLiteral("_cena_nett"), QLatin1String(c.price));
        warehouse.setText(QStringLiteral("_st_vat"), QLatin1String(c.vat));
        warehouse.post();
        try {
            workspace.addMaterial(QString::fromUtf8(c.quantity));
            ADD_FAILURE() << "booking was not refused";
        } catch (const AppError& e) {
            if (*c.message) {
                EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
            }
        }
        EXPECT_EQ(stockOf("MAG-1-MAG"), QStringLiteral("10"));
        EXPECT_TRUE(workspace.jobTable().isEmpty());
    }
}

TEST_F(JobWorkspaceTest, EditAndDeleteFollowTheStock)
{
    createDom();
    addMaterial({"MAG-2-MAG", "NK2", "PUSZKA", "4", "0,10", "23"});
    pick("MAG-2-MAG");
    workspace.addMaterial(QStringLiteral("1"));

    // More than the row plus the stock is refused with the edit's own text.
    try {
        workspace.editQuantity(QStringLiteral("6"));
        ADD_FAILURE() << "edit was not refused";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Nie ma takiej ilości w magazynie"));
    }
    EXPECT_EQ(stockOf("MAG-2-MAG"), QStringLiteral("3"));

    // Exactly the row plus the stock empties the stock; 0 keeps the row with zero values.
    workspace.editQuantity(QStringLiteral("4"));
    EXPECT_EQ(stockOf("MAG-2-MAG"), QStringLiteral("0"));
    workspace.editQuantity(QStringLiteral("0"));
    EXPECT_EQ(jobRow(), (QStringList{"0", "0,00", "0,00"}));
    EXPECT_EQ(stockOf("MAG-2-MAG"), QStringLiteral("4"));

    // Deleting without returning the quantity leaves the stock.
    workspace.editQuantity(QStringLiteral("2"));
    workspace.deleteCurrentRow(false);
    EXPECT_EQ(stockOf("MAG-2-MAG"), QStringLiteral("2"));
    EXPECT_TRUE(workspace.jobTable().isEmpty());
}

TEST_F(JobWorkspaceTest, MaterialGoneFromWarehouse)
{
    createDom();
    pick("MAG-1-MAG");
    workspace.addMaterial(QStringLiteral("2"));
    pick("MAG-1-MAG");
    warehouse.remove();

    EXPECT_FALSE(workspace.findCurrentRowInWarehouse());
    try {
        workspace.editQuantity(QStringLiteral("1"));
        ADD_FAILURE() << "edit was not refused";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("Brak możliwości edycji ilości. Nie ma w magazynie materiału o takim "
                                 "samym kluczu identyfikacyjnym."));
    }
    EXPECT_EQ(jobRow()[0], QStringLiteral("2"));
    workspace.deleteCurrentRow(false);
    EXPECT_TRUE(workspace.jobTable().isEmpty());
}

TEST_F(JobWorkspaceTest, ValuesAndTotalsAreExactMoney)
{
    createDom();
    addMaterial({"MAG-2-MAG", "NK2", "PUSZKA", "100", "0,10", "23"});
    addMaterial({"MAG-3-MAG", "NK3", "RURKA", "100", "0,10", "23"});
    addMaterial({"MAG-4-MAG", "NK4", "KOSTKA", "100", "0,10", "23"});
    for (const char* key : {"MAG-2-MAG", "MAG-3-MAG", "MAG-4-MAG"}) {
        pick(key);
        workspace.addMaterial(QStringLiteral("1"));
    }
    EXPECT_EQ(totals(), (QStringList{"0,30", "0,36"}));

    // A decimal tie of the net value rounds up as money does, not down as a double would.
    pick("MAG-1-MAG");
    workspace.addMaterial(QStringLiteral("2,5"));
    EXPECT_EQ(jobRow(), (QStringList{"2,5", "49,98", "61,48"}));
    EXPECT_EQ(stockOf("MAG-1-MAG"), QStringLiteral("7,5"));

    // Taking exactly the whole stock leaves "0"; taking 0 adds a row and keeps the stock.
    workspace.addMaterial(QStringLiteral("7,5"));
    EXPECT_EQ(stockOf("MAG-1-MAG"), QStringLiteral("0"));
    addMaterial({"MAG-5-MAG", "NK5", "ZŁĄCZKA", "3", "1,00", "8"});
    pick("MAG-5-MAG");
    workspace.addMaterial(QStringLiteral("0"));
    EXPECT_EQ(jobRow(), (QStringList{"0", "0,00", "0,00"}));
    EXPECT_EQ(stockOf("MAG-5-MAG"), QStringLiteral("3"));
}

// Quantities and stock are exact decimal text however many decimals they have, and book the same
// way as the warehouse's own stock commands.
TEST_F(JobWorkspaceTest, QuantitiesAreExactDecimalText)
{
    createDom();
    struct Case
    {
        const char* stock;
        const char* added;
        const char* edited; // the row's quantity set afterwards
        const char* rowAfterAdd;
        const char* stockAfterAdd;
        const char* stockAfterEdit;
    };
    const Case cases[] = {
        {"1", "0,12345", "0,12346", "0,12345", "0,87655", "0,87654"},
        {"1,00005", "0", "0,00004", "0", "1,00005", "1,00001"},
        {"1,00001", "1", "1,00001", "1", "0,00001", "0"},
        {"0,00004", "0,00004", "0,00001", "0,00004", "0", "0,00003"},
        {"123456789012,345", "0,005", "123456789012,345", "0,005", "123456789012,34", "0"},
    };
    int n = 10;
    for (const Case& c : cases) {
        const QByteArray key = "MAG-" + QByteArray::number(++n) + "-MAG";
        addMaterial({key.constData(), "NK", "MATERIAŁ", c.stock, "1,00", "23"});
        pick(key.constData());
        workspace.addMaterial(QLatin1String(c.added));
        EXPECT_EQ(rowText(workspace.jobTable(), "_ilosc"), QLatin1String(c.rowAfterAdd)) << c.stock;
        EXPECT_EQ(stockOf(key.constData()), QLatin1String(c.stockAfterAdd)) << c.stock;
        workspace.editQuantity(QLatin1String(c.edited));
        EXPECT_EQ(rowText(workspace.jobTable(), "_ilosc"), QLatin1String(c.edited)) << c.stock;
        EXPECT_EQ(stockOf(key.constData()), QLatin1String(c.stockAfterEdit)) << c.stock;
    }

    // A hair more than the stock is refused, on adding and on editing alike.
    addMaterial({"MAG-99-MAG", "NK", "MATERIAŁ", "0,00001", "1,00", "23"});
    pick("MAG-99-MAG");
    EXPECT_THROW(workspace.addMaterial(QStringLiteral("0,000011")), JobWorkspace::Refusal);
    workspace.addMaterial(QStringLiteral("0,000005"));
    EXPECT_THROW(workspace.editQuantity(QStringLiteral("0,0000101")), JobWorkspace::Refusal);
    EXPECT_EQ(stockOf("MAG-99-MAG"), QStringLiteral("5E-6")); // the general form of so small a number
}

TEST_F(JobWorkspaceTest, MergeSeesOnlyTheRowsShown)
{
    createDom();
    pick("MAG-1-MAG");
    workspace.addMaterial(QStringLiteral("1"));

    // The search hides the material's row: booking it again appends a second row.
    DbfTable& job = workspace.jobTable();
    job.setFilter([](const DbfTable& t) { return t.text(QStringLiteral("_nr_kat")).contains("XYZ"); });
    job.setFiltered(true);
    EXPECT_TRUE(workspace.isSearching());
    pick("MAG-1-MAG");
    workspace.addMaterial(QStringLiteral("1"));
    job.setFiltered(false);
    EXPECT_EQ(job.recordCount(), 2);
    EXPECT_EQ(stockOf("MAG-1-MAG"), QStringLiteral("8"));
}

TEST_F(JobWorkspaceTest, OpensTheRegisterJob)
{
    createDom();
    pick("MAG-1-MAG");
    workspace.addMaterial(QStringLiteral("1"));
    workspace.addMaterial(QStringLiteral("1"));
    workspace.closeJob();
    EXPECT_FALSE(workspace.isOpen());
    EXPECT_EQ(workspace.tableFileName(), QString());
    EXPECT_EQ(workspace.displayName(), QStringLiteral("JAN KOWALSKI DOM"));

    struct Case
    {
        const char* status;
        bool editable;
    } cases[] = {{"Rozpoczęta", true}, {"Zakończona", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        jobRegister.last();
        jobRegister.edit();
        jobRegister.setText(QStringLiteral("_status"), QString::fromUtf8(c.status));
        jobRegister.post();
        workspace.openRegisterJob();
        EXPECT_TRUE(workspace.isOpen());
        EXPECT_EQ(workspace.isEditable(), c.editable);
        EXPECT_EQ(workspace.tableFileName(), QStringLiteral("JAN KOWALSKI DOM.dbf"));
        EXPECT_EQ(jobRow()[0], QStringLiteral("2"));
    }

    // A register row whose table is gone: the error ends the opening with no job open.
    jobRegister.edit();
    jobRegister.setText(QStringLiteral("_naz_rob"), QStringLiteral("GARAŻ"));
    jobRegister.post();
    EXPECT_THROW(workspace.openRegisterJob(), AppError);
    EXPECT_FALSE(workspace.isOpen());
    EXPECT_FALSE(workspace.isEditable());
}

// The job's table cannot take a write (a full disk): the stock the booking took or gave back is
// put back, so no quantity is lost or made up, and no half-written row waits to be posted later.
TEST_F(JobWorkspaceTest, FailedJobWriteLeavesTheStockAsItWas)
{
    createDom();
    addMaterial({"MAG-2-MAG", "NK2", "PUSZKA", "4", "0,10", "23"});
    // Rows ahead of the booked one put it far into the file, beyond the warehouse's size.
    DbfTable& job = workspace.jobTable();
    for (int i = 0; i < 40; ++i) {
        job.append();
        job.setText(QStringLiteral("_klucz"), QStringLiteral("STARY-%1").arg(i));
        job.post();
    }
    pick("MAG-1-MAG");
    workspace.addMaterial(QStringLiteral("2"));
    // Nothing at or past the booked row (the file's last) can be written.
    qint64 rowLength = 1;
    for (const FieldDef& field : TableLayouts::jobMaterials())
        rowLength += field.width;
    const qint64 bookedRow = QFileInfo(job.filePath()).size() - 1 - rowLength;
    ASSERT_GT(bookedRow, QFileInfo(warehouse.filePath()).size());

    const struct
    {
        const char* what;
        std::function<void()> booking;
    } cases[] = {
        {"merged into its row",
         [&] {
             pick("MAG-1-MAG");
             workspace.addMaterial(QStringLiteral("1"));
         }},
        {"a new row",
         [&] {
             pick("MAG-2-MAG");
             workspace.addMaterial(QStringLiteral("1"));
         }},
        {"quantity edited", [&] { workspace.editQuantity(QStringLiteral("5")); }},
        {"deleted with its quantity returned", [&] { workspace.deleteCurrentRow(true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        job.last();
        {
            const FileSizeLimit fullDisk(bookedRow);
            EXPECT_THROW(c.booking(), AppError);
        }
        EXPECT_EQ(stockOf("MAG-1-MAG"), QStringLiteral("8"));
        EXPECT_EQ(stockOf("MAG-2-MAG"), QStringLiteral("4"));
        EXPECT_EQ(job.state(), DbfTable::State::Browse);
        EXPECT_EQ(job.recordCount(), 41);
        job.last();
        EXPECT_EQ(jobRow(), (QStringList{"2", "39,98", "49,18"}));
    }

    // Once the disk has room again, the next booking goes through as usual.
    pick("MAG-2-MAG");
    workspace.addMaterial(QStringLiteral("1"));
    EXPECT_EQ(stockOf("MAG-2-MAG"), QStringLiteral("3"));
    EXPECT_EQ(job.recordCount(), 42);
}

// A new job whose register row cannot be written leaves no table behind: the name stays free
// for the next try, instead of being taken by a table no register row leads to.
TEST_F(JobWorkspaceTest, NewJobWhoseRegisterRowFailsLeavesNoTable)
{
    for (const char* job : {"A", "B", "C"}) {
        jobRegister.append();
        jobRegister.setText(QStringLiteral("_naz_rob"), QLatin1String(job));
        jobRegister.post();
    }
    {
        const FileSizeLimit fullDisk(QFileInfo(jobRegister.filePath()).size());
        EXPECT_THROW(
            workspace.createJob(QStringLiteral("JAN KOWALSKI"), {}, QStringLiteral("DOM"), QDate(2026, 3, 2)),
            AppError);
    }
    EXPECT_FALSE(QFileInfo::exists(path("data/JAN KOWALSKI DOM.dbf")));
    EXPECT_FALSE(workspace.isOpen());
    EXPECT_EQ(jobRegister.recordCount(), 3);
    EXPECT_EQ(jobRegister.state(), DbfTable::State::Browse);
    createDom();
    EXPECT_EQ(jobRegister.recordCount(), 4);
}

// Tables that booking could not write into are not opened as jobs: one lacking a column of the
// job layout (stock would leave the warehouse and the row fail), and a register row whose names
// lead out of data/ (written by other software).
TEST_F(JobWorkspaceTest, RefusesToOpenTablesItCannotBookInto)
{
    createDom();
    workspace.closeJob();
    QDir().mkpath(path("inny"));
    ASSERT_TRUE(QFile::copy(path("data/JAN KOWALSKI DOM.dbf"), path("inny/X DOM.dbf")));
    DbfTable::create(path("data"), QStringLiteral("JAN KOWALSKI DOM.dbf"),
                     {FieldDef{QStringLiteral("_klucz"), FieldDef::Kind::Text, 50},
                      FieldDef{QStringLiteral("_naz_tow"), FieldDef::Kind::Text, 100}});

    const struct
    {
        const char* client;
        const char* message;
    } cases[] = {
        {"JAN KOWALSKI",
         "Tabela JAN KOWALSKI DOM.dbf nie jest wykazem materiałów roboty: brak kolumny _symbol."},
        {"../inny/X", "Nazwa klienta „../inny/X” zawiera znak „/”, którego nie może mieć nazwa pliku roboty. "
                      "Popraw nazwę klienta w bazie klientów."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.client);
        jobRegister.last();
        jobRegister.edit();
        jobRegister.setText(QStringLiteral("_naz_klien"), QString::fromUtf8(c.client));
        jobRegister.post();
        try {
            workspace.openRegisterJob();
            ADD_FAILURE() << "the table was opened";
        } catch (const AppError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
        EXPECT_FALSE(workspace.isOpen());
    }
}
