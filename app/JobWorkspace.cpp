#include "app/JobWorkspace.h"

#include "catalogues/JobNaming.h"
#include "catalogues/JobStatus.h"
#include "catalogues/StockBooking.h"
#include "store/AppError.h"
#include "store/PolishFormat.h"
#include "store/TableLayouts.h"

namespace {

const QString notEnoughStockOnAdd = QStringLiteral("Nie masz takiej ilości w magazynie.");
const QString notEnoughStockOnEdit = QStringLiteral("Nie ma takiej ilości w magazynie");
const QString notInWarehouse = QStringLiteral("Brak możliwości edycji ilości. Nie ma w magazynie materiału o "
                                              "takim samym kluczu identyfikacyjnym.");

const QString keyField = QStringLiteral("_klucz");
const QString quantityField = QStringLiteral("_ilosc");
const QString priceField = QStringLiteral("_cena_nett");
const QString vatField = QStringLiteral("_st_vat");

} // namespace

JobWorkspace::JobWorkspace(DbfTable* warehouse, DbfTable* jobRegister)
    : m_warehouse(warehouse), m_register(jobRegister)
{
}

DbfTable& JobWorkspace::warehouse() const
{
    if (!m_warehouse || !m_warehouse->isOpen())
        throw AppError(QStringLiteral("Tabela magazynu nie jest otwarta."));
    return *m_warehouse;
}

DbfTable& JobWorkspace::jobRegister() const
{
    if (!m_register || !m_register->isOpen())
        throw AppError(QStringLiteral("Tabela wykazu robót nie jest otwarta."));
    return *m_register;
}

bool JobWorkspace::isOpen() const
{
    return m_job.isOpen();
}

QString JobWorkspace::tableFileName() const
{
    return m_job.isOpen() ? m_job.fileName() : QString();
}

bool JobWorkspace::createJob(const QString& client, const QString& clientEmail, const QString& typedJob,
                             const QDate& startDate)
{
    const QString job = JobNaming::normalizedJobName(typedJob);
    JobNaming::check(client, job);
    JobNaming::ensureFolder();
    if (JobNaming::tableExists(client, job))
        return false;
    DbfTable& reg = jobRegister();

    DbfTable::create(JobNaming::folder(), JobNaming::tableFileName(client, job),
                     TableLayouts::jobMaterials());

    // The register row carries the client's address and a send status, as the register's own
    // "new job" writes them, so the job's list can be mailed.
    reg.append();
    reg.setText(QStringLiteral("_data_rozp"), PolishFormat::formatDate(startDate));
    reg.setText(QStringLiteral("_status"), JobStatus::running());
    reg.setText(QStringLiteral("_naz_klien"), client);
    reg.setText(QStringLiteral("_naz_rob"), job);
    reg.setText(QStringLiteral("_mail_kli"), clientEmail);
    reg.setText(QStringLiteral("_stat_send"), JobStatus::notSent());
    reg.post();

    openTable(client, job);
    m_editable = true;
    return true;
}

void JobWorkspace::openRegisterJob()
{
    const DbfTable& reg = jobRegister();
    if (reg.currentRecord() < 0)
        return;
    const QString client = reg.text(QStringLiteral("_naz_klien"));
    const QString job = reg.text(QStringLiteral("_naz_rob"));
    const bool running = reg.text(QStringLiteral("_status")) == JobStatus::running();
    closeJob();
    m_editable = false;
    openTable(client, job);
    m_job.last();
    m_editable = running;
}

void JobWorkspace::closeJob()
{
    if (m_job.isOpen())
        m_job.close();
}

void JobWorkspace::reopenAs(const QString& client, const QString& job)
{
    closeJob();
    openTable(client, job);
}

void JobWorkspace::openTable(const QString& client, const QString& job)
{
    closeJob();
    m_job.open(JobNaming::folder(), JobNaming::tableFileName(client, job));
    m_clientName = client;
    m_jobName = job;
    m_displayName = client + QLatin1Char(' ') + job;
}

void JobWorkspace::requireOpen() const
{
    if (!m_job.isOpen())
        throw AppError(QStringLiteral("Żadna robota nie jest otwarta."));
}

void JobWorkspace::requireCurrentRow() const
{
    requireOpen();
    if (m_job.currentRecord() < 0)
        throw AppError(QStringLiteral("Brak zaznaczonego wpisu."));
}

JobWorkspace::RowValues JobWorkspace::valuesFor(const QString& price, const QString& vat, FixedMoney quantity)
{
    RowValues v;
    v.quantity = FormatQuantity(quantity);
    v.price = price;
    v.vat = vat;
    v.net = FormatMoney(NetValue(price, v.quantity));
    // The gross value comes from the net value as stored, two decimals.
    v.gross = FormatMoney(GrossFromNet(v.net, vat).gross);
    return v;
}

void JobWorkspace::writeRow(DbfTable& table, const RowValues& v)
{
    table.setText(quantityField, v.quantity);
    table.setText(priceField, v.price);
    table.setText(QStringLiteral("_wart_nett"), v.net);
    table.setText(vatField, v.vat);
    table.setText(QStringLiteral("_wart_brut"), v.gross);
}

void JobWorkspace::addMaterial(const QString& quantityText)
{
    requireOpen();
    DbfTable& warehouse = this->warehouse();
    if (warehouse.currentRecord() < 0)
        throw AppError(QStringLiteral("Nie wybrano materiału z magazynu."));

    // Everything is read and worked out before anything is written, so a text that is not a
    // number leaves both the stock and the job as they were.
    const FixedMoney quantity = ParseMoney(quantityText);
    const FixedMoney stock = ParseMoney(warehouse.text(quantityField));
    if (quantity > stock)
        throw Refusal(notEnoughStockOnAdd);

    const QString key = warehouse.text(keyField);
    // The lookup sees only the rows the job's search shows, as the grid does.
    const bool merge = m_job.locate(keyField, key);
    const FixedMoney total = merge ? ParseMoney(m_job.text(quantityField)) + quantity : quantity;
    const RowValues values = valuesFor(warehouse.text(priceField), warehouse.text(vatField), total);
    const QString newStock = FormatQuantity(stock - quantity);

    warehouse.edit();
    warehouse.setText(quantityField, newStock);
    warehouse.post();

    if (merge)
        m_job.edit();
    else
        m_job.append();
    for (const char* field : {"_klucz", "_symbol", "_nr_kat", "_naz_tow", "_jm"})
        m_job.setText(QLatin1String(field), warehouse.text(QLatin1String(field)));
    writeRow(m_job, values);
    m_job.post();
    if (!merge)
        m_job.last();
}

bool JobWorkspace::findCurrentRowInWarehouse()
{
    requireCurrentRow();
    return warehouse().locate(keyField, m_job.text(keyField));
}

void JobWorkspace::requireCurrentRowInWarehouse()
{
    if (!findCurrentRowInWarehouse())
        throw Refusal(notInWarehouse);
}

void JobWorkspace::editQuantity(const QString& quantityText)
{
    requireCurrentRowInWarehouse();
    DbfTable& warehouse = this->warehouse();

    const FixedMoney wanted = ParseMoney(quantityText);
    const FixedMoney available =
        ParseMoney(m_job.text(quantityField)) + ParseMoney(warehouse.text(quantityField));
    if (wanted > available)
        throw Refusal(notEnoughStockOnEdit);
    const RowValues values = valuesFor(warehouse.text(priceField), warehouse.text(vatField), wanted);
    const QString newStock = FormatQuantity(available - wanted);

    warehouse.edit();
    warehouse.setText(quantityField, newStock);
    warehouse.post();

    m_job.edit();
    writeRow(m_job, values);
    m_job.post();
}

void JobWorkspace::deleteCurrentRow(bool returnToStock)
{
    requireCurrentRow();
    if (returnToStock) {
        requireCurrentRowInWarehouse();
        DbfTable& warehouse = this->warehouse();
        const QString newStock =
            StockBooking::bookIn(warehouse.text(quantityField), m_job.text(quantityField));
        warehouse.edit();
        warehouse.setText(quantityField, newStock);
        warehouse.post();
    }
    m_job.remove();
}

JobWorkspace::Totals JobWorkspace::totals() const
{
    Totals sums;
    if (!m_job.isOpen())
        return sums;
    const int net = m_job.fieldIndex(QStringLiteral("_wart_nett"));
    const int gross = m_job.fieldIndex(QStringLiteral("_wart_brut"));
    for (DbfTable::Bookmark record : m_job.visibleRecords()) {
        sums.net += ParseMoney(m_job.textAt(record, net));
        sums.gross += ParseMoney(m_job.textAt(record, gross));
    }
    return sums;
}
