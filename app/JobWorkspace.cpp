#include "app/JobWorkspace.h"

#include "catalogues/JobRegister.h"
#include "catalogues/rules/JobNaming.h"
#include "catalogues/rules/JobStatus.h"
#include "catalogues/rules/StockBooking.h"
#include "store/AppError.h"
#include "store/PolishFormat.h"
#include "store/TableLayouts.h"

namespace {

const QString notEnoughStockOnAdd = QStringLiteral("Nie masz takiej ilości w magazynie.");
const QString notEnoughStockOnEdit = QStringLiteral("Nie ma takiej ilości w magazynie");
const QString notInWarehouse = QStringLiteral("Brak możliwości edycji ilości. Nie ma w magazynie materiału o "
                                              "takim samym kluczu identyfikacyjnym.");

// Sets a material's stock and posts it.
void writeStock(DbfTable& warehouse, const QString& stock)
{
    warehouse.writeRow(DbfTable::RowChange::Edit,
                       [&] { warehouse.setText(MaterialColumn::Quantity, stock); });
}

} // namespace

JobWorkspace::JobWorkspace(DbfTable* warehouse, DbfTable* jobRegister)
    : m_warehouse(warehouse), m_register(jobRegister)
{
    followRegisterWrites();
}

void JobWorkspace::setJobRegister(DbfTable* jobRegister)
{
    if (jobRegister == m_register)
        return;
    m_register = jobRegister;
    followRegisterWrites();
}

void JobWorkspace::followRegisterWrites()
{
    QObject::disconnect(m_registerWrites);
    if (!m_register)
        return;
    // The open job's row as the program's own writes leave it (a send's status, the job
    // finished): its other columns are what tell it from another row given its names. The
    // connection lives as long as the job's table, a member of this object.
    m_registerWrites =
        QObject::connect(m_register, &DbfTable::rowWritten, &m_job, [this](DbfTable::Bookmark record) {
            if (!m_registerRow || record != m_registerRecord)
                return;
            const DbfTable& reg = *m_register;
            if (reg.textAt(record, reg.fieldIndex(JobColumn::Client)) == m_clientName &&
                reg.textAt(record, reg.fieldIndex(JobColumn::Name)) == m_jobName)
                m_registerRow.emplace(reg, record, JobColumn::identity());
        });
}

void JobWorkspace::rememberRegisterRow()
{
    m_registerRow.reset();
    m_registerRecord = -1;
    if (!m_register || !m_register->isOpen())
        return;
    const DbfTable& reg = *m_register;
    const int client = reg.fieldIndex(JobColumn::Client);
    const int job = reg.fieldIndex(JobColumn::Name);
    const auto holdsJob = [&](DbfTable::Bookmark record) {
        return reg.textAt(record, client) == m_clientName && reg.textAt(record, job) == m_jobName;
    };
    DbfTable::Bookmark record = reg.currentRecord();
    if (record < 0 || !holdsJob(record)) {
        // Not the row the job was opened from (a search hides a new job's row): the one row of
        // the register that holds its names, or none.
        record = -1;
        for (DbfTable::Bookmark at = 0; at < reg.storedRecordCount(); ++at) {
            if (reg.recordBytes(at).startsWith('*') || !holdsJob(at))
                continue;
            if (record >= 0)
                return;
            record = at;
        }
        if (record < 0)
            return;
    }
    m_registerRow.emplace(reg, record, JobColumn::identity());
    m_registerRecord = record;
}

RowIdentity::Place JobWorkspace::findRegisterRow()
{
    if (!m_job.isOpen() || !m_registerRow || !m_register || !m_register->isOpen())
        return {};
    // A copy: what the register's reading sets off must not take the identity from under it.
    const RowIdentity row = *m_registerRow;
    const RowIdentity::Place place = row.find(*m_register);
    if (place.outcome == RowIdentity::Outcome::Found)
        m_registerRecord = place.record;
    return place;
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
    // The register's own "new job": one way of making a job, whichever window asks.
    const QString job = JobRegister::acceptedJobName(client, typedJob);
    JobRegister jobs(jobRegister());
    if (!jobs.create({client, clientEmail}, job, PolishFormat::formatDate(startDate)))
        return false;
    openTable(client, job);
    rememberRegisterRow();
    m_editable = true;
    return true;
}

void JobWorkspace::openRegisterJob()
{
    const DbfTable& reg = jobRegister();
    if (reg.currentRecord() < 0)
        return;
    const QString client = reg.text(JobColumn::Client);
    const QString job = reg.text(JobColumn::Name);
    const bool running = reg.text(JobColumn::Status) == JobStatus::running();
    // The row may come from other software: its names must not lead out of data/.
    JobNaming::check(client, job);
    closeJob();
    m_editable = false;
    openTable(client, job);
    rememberRegisterRow();
    m_job.last();
    m_editable = running;
}

void JobWorkspace::closeJob()
{
    m_registerRow.reset();
    m_registerRecord = -1;
    if (m_job.isOpen())
        m_job.close();
}

void JobWorkspace::reopenAs(const QString& client, const QString& job)
{
    closeJob();
    openTable(client, job);
    rememberRegisterRow();
}

void JobWorkspace::openTable(const QString& client, const QString& job)
{
    closeJob();
    m_job.open(JobNaming::folder(), JobNaming::tableFileName(client, job));
    // Booking writes every column of the layout; a table without one of them (not a job's table,
    // or one damaged by other software) would take the stock and then fail to hold the row.
    for (const FieldDef& field : TableLayouts::jobMaterials()) {
        if (!m_job.hasField(field.name)) {
            const QString fileName = m_job.fileName();
            m_job.close();
            throw AppError(QStringLiteral("Tabela %1 nie jest wykazem materiałów roboty: brak kolumny %2.")
                               .arg(fileName, field.name));
        }
    }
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

JobWorkspace::RowValues JobWorkspace::valuesFor(const QString& price, const QString& vat,
                                                const QString& quantity)
{
    RowValues v;
    v.quantity = quantity;
    v.price = price;
    v.vat = vat;
    v.net = FormatMoney(NetValue(price, v.quantity));
    // The gross value comes from the net value as stored, two decimals.
    v.gross = FormatMoney(GrossFromNet(v.net, vat).gross);
    return v;
}

void JobWorkspace::setRowValues(DbfTable& table, const RowValues& v)
{
    table.setText(JobMaterialColumn::Quantity, v.quantity);
    table.setText(JobMaterialColumn::NetPrice, v.price);
    table.setText(JobMaterialColumn::NetValue, v.net);
    table.setText(JobMaterialColumn::VatRate, v.vat);
    table.setText(JobMaterialColumn::GrossValue, v.gross);
}

void JobWorkspace::addMaterial(const QString& quantityText)
{
    requireOpen();
    DbfTable& warehouse = this->warehouse();
    if (warehouse.currentRecord() < 0)
        throw AppError(QStringLiteral("Nie wybrano materiału z magazynu."));

    // Everything is read and worked out before anything is written, so a text that is not a
    // number leaves both the stock and the job as they were. Quantities are exact decimal text.
    const QString stock = warehouse.text(MaterialColumn::Quantity);
    if (StockBooking::exceeds(quantityText, stock))
        throw Refusal(notEnoughStockOnAdd);

    const QString key = warehouse.text(MaterialColumn::Key);
    // The lookup sees only the rows the job's search shows, as the grid does.
    const bool merge = m_job.locate(JobMaterialColumn::Key, key);
    const QString total = StockBooking::bookIn(
        merge ? m_job.text(JobMaterialColumn::Quantity) : QStringLiteral("0"), quantityText);
    const RowValues values =
        valuesFor(warehouse.text(MaterialColumn::NetPrice), warehouse.text(MaterialColumn::VatRate), total);
    const QString newStock = StockBooking::bookOut(stock, quantityText);

    moveStock(newStock, [&] {
        m_job.writeRow(merge ? DbfTable::RowChange::Edit : DbfTable::RowChange::Append, [&] {
            const std::pair<QLatin1StringView, QLatin1StringView> copied[] = {
                {JobMaterialColumn::Key, MaterialColumn::Key},
                {JobMaterialColumn::Symbol, MaterialColumn::Symbol},
                {JobMaterialColumn::CatalogueNumber, MaterialColumn::CatalogueNumber},
                {JobMaterialColumn::Name, MaterialColumn::Name},
                {JobMaterialColumn::Unit, MaterialColumn::Unit}};
            for (const auto& [jobColumn, warehouseColumn] : copied)
                m_job.setText(jobColumn, warehouse.text(warehouseColumn));
            setRowValues(m_job, values);
        });
    });
    if (!merge)
        m_job.last();
}

void JobWorkspace::moveStock(const QString& newStock, const std::function<void()>& changeJob)
{
    DbfTable& warehouse = this->warehouse();
    const DbfTable::Bookmark material = warehouse.currentRecord();
    const QString oldStock = warehouse.text(MaterialColumn::Quantity);
    writeStock(warehouse, newStock);
    try {
        changeJob();
    } catch (...) {
        // The job's table could not take the change: the stock goes back, so that no quantity
        // leaves the warehouse without arriving on the job (or the other way round).
        try {
            warehouse.gotoBookmark(material);
            writeStock(warehouse, oldStock);
        } catch (const AppError& e) {
            throw AppError(QStringLiteral("%1\nStan magazynowy materiału %2 nie mógł zostać przywrócony: "
                                          "zamiast %3 jest %4.")
                               .arg(e.message(),
                                    warehouse.textAt(material, warehouse.fieldIndex(MaterialColumn::Key)),
                                    oldStock, newStock));
        }
        throw;
    }
}

bool JobWorkspace::findCurrentRowInWarehouse()
{
    requireCurrentRow();
    return warehouse().locate(MaterialColumn::Key, m_job.text(JobMaterialColumn::Key));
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

    const QString wanted = StockBooking::bookIn(QStringLiteral("0"), quantityText);
    const QString available = StockBooking::bookIn(m_job.text(JobMaterialColumn::Quantity),
                                                   warehouse.text(MaterialColumn::Quantity));
    if (StockBooking::exceeds(wanted, available))
        throw Refusal(notEnoughStockOnEdit);
    const RowValues values =
        valuesFor(warehouse.text(MaterialColumn::NetPrice), warehouse.text(MaterialColumn::VatRate), wanted);
    const QString newStock = StockBooking::bookOut(available, wanted);

    moveStock(newStock,
              [&] { m_job.writeRow(DbfTable::RowChange::Edit, [&] { setRowValues(m_job, values); }); });
}

void JobWorkspace::deleteCurrentRow(bool returnToStock)
{
    requireCurrentRow();
    if (!returnToStock) {
        m_job.remove();
        return;
    }
    requireCurrentRowInWarehouse();
    const QString newStock = StockBooking::bookIn(warehouse().text(MaterialColumn::Quantity),
                                                  m_job.text(JobMaterialColumn::Quantity));
    moveStock(newStock, [&] { m_job.remove(); });
}

JobWorkspace::Totals JobWorkspace::totals() const
{
    Totals sums;
    if (!m_job.isOpen())
        return sums;
    const int net = m_job.fieldIndex(JobMaterialColumn::NetValue);
    const int gross = m_job.fieldIndex(JobMaterialColumn::GrossValue);
    const int name = m_job.fieldIndex(JobMaterialColumn::Name);
    const QList<DbfTable::Bookmark> rows = m_job.visibleRecords();
    for (qsizetype row = 0; row < rows.size(); ++row) {
        const DbfTable::Bookmark record = rows[row];
        try {
            sums.net += ParseMoney(m_job.textAt(record, net));
            sums.gross += ParseMoney(m_job.textAt(record, gross));
        } catch (const AppError& e) {
            // Say which row, so that it can be found and put right.
            throw AppError(QStringLiteral("Nie można zsumować wartości roboty: wpis %1 (%2): %3")
                               .arg(row + 1)
                               .arg(m_job.textAt(record, name), e.message()));
        }
    }
    return sums;
}
