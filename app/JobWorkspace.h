#pragma once

#include "common/rules/Money.h"
#include "store/AppError.h"
#include "store/DbfTable.h"
#include "store/RowIdentity.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

// The open job and what may be done to it: the job's materials table in data/, booking
// materials between the warehouse and the job, and the totals of the rows shown.
// The main window wires its widgets to this class; the tests drive it without a window.
//
// The warehouse and job-register tables belong to their windows; this class works on their
// current rows (the picker protocol) and never keeps them filtered.
class JobWorkspace
{
public:
    struct Totals
    {
        FixedMoney net;
        FixedMoney gross;
    };

    // A booking the stock does not allow, or a material no longer in the warehouse: not an
    // error, the user is told why and nothing has changed.
    class Refusal : public AppError
    {
    public:
        using AppError::AppError;
    };

    // The warehouse's materials table and the job register's table (neither owned); they
    // may be handed over later, before the first job is created or opened.
    explicit JobWorkspace(DbfTable* warehouse = nullptr, DbfTable* jobRegister = nullptr);
    void setWarehouse(DbfTable* warehouse) { m_warehouse = warehouse; }
    void setJobRegister(DbfTable* jobRegister);

    DbfTable& jobTable() { return m_job; }
    const DbfTable& jobTable() const { return m_job; }
    bool isOpen() const;
    // "<client> <job>.dbf" of the open job; empty while none is open.
    QString tableFileName() const;
    // The open job's client name, a blank and the job's name. Kept when the job is closed.
    const QString& displayName() const { return m_displayName; }
    // The names the open (or last opened) job's table is named by.
    const QString& clientName() const { return m_clientName; }
    const QString& jobName() const { return m_jobName; }
    bool isEditable() const { return m_editable; }
    void setEditable(bool editable) { m_editable = editable; }

    // --- jobs ---
    // Creates the job's table (names as JobNaming normalises and checks them), appends its
    // register row (which becomes the register's current row) and opens the job. Returns false,
    // with nothing changed, when that job's table exists already. Throws AppError for a name
    // that cannot name a job table.
    bool createJob(const QString& client, const QString& clientEmail, const QString& job,
                   const QDate& startDate);
    // Opens the job of the register's current row; the job that was open is closed first.
    void openRegisterJob();
    void closeJob();
    // Opens the job's table again under the register row's names (after a rename in the
    // register closed it).
    void reopenAs(const QString& client, const QString& job);
    // The open job's own row in the register as the file holds it now: the row it was opened
    // from, found by what it is (its client and job name; where another program gave another
    // row those names, the one whose other columns are still as remembered), never by the first
    // row holding the names. Gone when no job is open or no register row was the job.
    RowIdentity::Place findRegisterRow();

    // While the job's search is on (the table's row filter), lookups and totals see only the
    // rows shown; the main window's SearchFilter drives the filter.
    bool isSearching() const { return m_job.isFiltered(); }

    // --- booking (each throws Refusal with the text to show when refused, AppError when a
    // value cannot be read) ---
    // Books `quantityText` of the warehouse's current material onto the job: merged into the
    // shown row of the same key, or a new row.
    void addMaterial(const QString& quantityText);
    // Looks the job's current row up in the warehouse (its current row then is that material).
    bool findCurrentRowInWarehouse();
    // The same, refusing with the text to show when the material is no longer there.
    void requireCurrentRowInWarehouse();
    // Sets the current row's quantity; the difference moves to or from the warehouse.
    void editQuantity(const QString& quantityText);
    // Deletes the current row; with `returnToStock` its quantity goes back to the material
    // found by findCurrentRowInWarehouse().
    void deleteCurrentRow(bool returnToStock);

    // Sums of the net and gross values of the rows shown.
    Totals totals() const;

private:
    struct RowValues
    {
        QString quantity, price, net, vat, gross;
    };
    static RowValues valuesFor(const QString& price, const QString& vat, const QString& quantity);
    static void setRowValues(DbfTable& table, const RowValues& v);
    void openTable(const QString& client, const QString& job);
    // Remembers what the open job's register row is: the register's current row when it holds
    // the job's names, else the one row that holds them; none or several, nothing.
    void rememberRegisterRow();
    void followRegisterWrites();
    void requireOpen() const;
    void requireCurrentRow() const;
    // Writes the warehouse's current material's stock, then runs `changeJob`; when that fails
    // the old stock is written back.
    void moveStock(const QString& newStock, const std::function<void()>& changeJob);

    DbfTable& warehouse() const;
    DbfTable& jobRegister() const;

    DbfTable* m_warehouse = nullptr;
    DbfTable* m_register = nullptr;
    DbfTable m_job;
    std::optional<RowIdentity> m_registerRow; // what the open job's register row is
    DbfTable::Bookmark m_registerRecord = -1; // where it stood when last found or written
    QMetaObject::Connection m_registerWrites;
    QString m_displayName;
    QString m_clientName;
    QString m_jobName;
    bool m_editable = false;
};
