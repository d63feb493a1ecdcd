#include "app/JobMaterialsMail.h"

#include "common/ErrorBox.h"
#include "common/Prompts.h"
#include "common/mail/DocumentMailHtml.h"
#include "store/AppError.h"
#include "store/DbfTable.h"
#include "store/RowIdentity.h"
#include "store/TableLayouts.h"

namespace {

const MailStatusWords jobListStatusWords{QStringLiteral("Wysyłanie zestawienia..."),
                                         QStringLiteral("Wysłane"), QStringLiteral("Nie wysłane")};

// Puts the register's cursor on one row for the send and gives the register back as it was
// (filter and current row) afterwards, whatever happens.
class RegisterPosition
{
public:
    explicit RegisterPosition(DbfTable& table) : m_table(table), m_filtered(table.isFiltered())
    {
        if (table.bookmark() >= 0)
            m_row.emplace(table, table.bookmark(), JobColumn::identity());
    }
    ~RegisterPosition()
    {
        if (!m_table.isOpen())
            return;
        try {
            if (m_table.isFiltered() != m_filtered)
                m_table.setFiltered(m_filtered);
            // The row the user stood on, wherever another program's pack or sort moved it during
            // the send; gone, the cursor stays where the send left it.
            if (m_row) {
                const RowIdentity::Place place = m_row->find(m_table);
                if (place.outcome == RowIdentity::Outcome::Found)
                    m_table.gotoBookmark(place.record);
            }
        } catch (const AppError&) {
        }
    }
    RegisterPosition(const RegisterPosition&) = delete;
    RegisterPosition& operator=(const RegisterPosition&) = delete;

    // Puts the cursor on `record`, past the register's search when it hides the row; true with
    // the cursor on it.
    bool moveTo(DbfTable::Bookmark record)
    {
        m_table.gotoBookmark(record);
        if (m_table.currentRecord() != record && m_table.isFiltered()) {
            m_table.setFiltered(false);
            m_table.gotoBookmark(record);
        }
        return m_table.currentRecord() == record;
    }

private:
    DbfTable& m_table;
    std::optional<RowIdentity> m_row;
    bool m_filtered;
};

// Puts the register's cursor on the job's own row. False, with the message shown, when no row is
// the job any more; several rows that may each be it refuse the send.
bool moveToJob(QWidget* parent, DbfTable& jobRegister, RegisterPosition& position,
               const JobRowFinder& findJobRow, const QString& clientName, const QString& jobName)
{
    const RowIdentity::Place job = findJobRow();
    if (job.outcome == RowIdentity::Outcome::NotUnique)
        throw AppError(RowIdentity::notUniqueMessage(jobRegister));
    if (job.outcome == RowIdentity::Outcome::Found && position.moveTo(job.record))
        return true;
    Prompts::warn(parent, QStringLiteral("Nie znaleziono roboty „") + jobName +
                              QStringLiteral("” klienta „") + clientName +
                              QStringLiteral("” w rejestrze robót. Zestawienie nie zostało wysłane."));
    return false;
}

} // namespace

QStringList JobMaterialsMailContent(const QString& jobName, DbfTable& materials, const QString& netTotal,
                                    const QString& grossTotal)
{
    QStringList lines{
        QStringLiteral("<h4><b>Zestawienie użytych materiałów elektrycznych robocie: ") +
            htmlEscape(jobName) + QStringLiteral("</b></h4>"),
        QStringLiteral(R"(<table class="styled-table">)"),
        QStringLiteral("<thead>"),
        QStringLiteral("<tr>"),
        QStringLiteral("<th>Nr. katalogowy</th>"),
        QStringLiteral("<th>Nazwa towaru</th>"),
        QStringLiteral("<th>J.m.</th>"),
        QStringLiteral("<th>Ilość</th>"),
        QStringLiteral("<th>Cena netto za j.m.</th>"),
        QStringLiteral("<th>Wartość netto</th>"),
        QStringLiteral("<th>VAT %</th>"),
        QStringLiteral("<th>Wartość brutto</th>"),
        QStringLiteral("</tr>"),
        QStringLiteral("</thead>"),
        QStringLiteral("<tbody>"),
    };

    // The rows the list shows, read without moving its cursor.
    lines += MailTableRows(materials, {{JobMaterialColumn::CatalogueNumber, mailCellLeft},
                                       {JobMaterialColumn::Name, mailCellLeft},
                                       {JobMaterialColumn::Unit, mailCellCentre},
                                       {JobMaterialColumn::Quantity, mailCellRight},
                                       {JobMaterialColumn::NetPrice, mailCellRight},
                                       {JobMaterialColumn::NetValue, mailCellRight},
                                       {JobMaterialColumn::VatRate, mailCellCentre},
                                       {JobMaterialColumn::GrossValue, mailCellRight}});

    lines += {
        QStringLiteral("<!-- and so on... --> "),
        QStringLiteral(" </tbody>"),
        QStringLiteral("<thead>"),
        QStringLiteral("<tr>"),
        QStringLiteral("<th></th>"),
        QStringLiteral("<th></th>"),
        QStringLiteral("<th></th>"),
        QStringLiteral("<th></th>"),
        QStringLiteral(R"(<th align="right">Razem:</th>)"),
        QStringLiteral(R"(<th align="right">)") + htmlEscape(netTotal) + QStringLiteral("</th>"),
        QStringLiteral("<th></th>"),
        QStringLiteral(R"(<th align="right">)") + htmlEscape(grossTotal) + QStringLiteral("</th>"),
        QStringLiteral("</tr>"),
        QStringLiteral("</thead>"),
        QStringLiteral(" </table>"),
    };
    return lines;
}

QString BuildJobMaterialsHtml(const QString& jobName, DbfTable& materials, const QString& netTotal,
                              const QString& grossTotal, const MailSettings& settings)
{
    return BuildDocumentMailHtml(JobMaterialsMailContent(jobName, materials, netTotal, grossTotal), settings);
}

std::optional<MailSendResult> SendJobMaterialsList(QWidget* parent, DbfTable& jobRegister,
                                                   const QString& clientName, const QString& jobName,
                                                   const JobRowFinder& findJobRow, DbfTable& materials,
                                                   const QString& netTotal, const QString& grossTotal,
                                                   const MailSettings& settings,
                                                   const MailTransport& transport)
{
    // The register as the file holds it now: one that cannot be read ends the send with its own
    // message, not with the job's row not found; another program's change is told at once.
    ErrorBox::readAnewAndTellChange(parent, jobRegister);
    RegisterPosition position(jobRegister);
    if (!moveToJob(parent, jobRegister, position, findJobRow, clientName, jobName))
        return std::nullopt;

    const QString address = jobRegister.text(JobColumn::ClientEmail);
    const QString storedJobName = jobRegister.text(JobColumn::Name);
    if (address.isEmpty()) {
        Prompts::warn(parent, QStringLiteral("Brak adreau e-mail."));
        return std::nullopt;
    }
    if (!address.contains(QLatin1Char('@'))) {
        Prompts::warn(parent, QStringLiteral("Sprawdź poprawność adresu e-mail."));
        return std::nullopt;
    }
    const bool sentBefore = jobRegister.text(JobColumn::SendStatus) == jobListStatusWords.sent;
    const QString question =
        sentBefore ? QStringLiteral("Zestawienie materiałów dla roboty: ") + storedJobName +
                         QStringLiteral(
                             " zostało już wcześniej wysłane. Czy chcesz wysłać ponownie na adres e-mail: ") +
                         address + QStringLiteral("?")
                   : QStringLiteral("Czy chcesz wysłać zestawienie materiałów na robocie: ") + storedJobName +
                         QStringLiteral(" na adres e-mail: ") + address + QStringLiteral("?");
    if (!Prompts::ask(parent, question))
        return std::nullopt;
    // Another program may have moved the rows or given another row the job's names while the
    // question was up: the status goes to the job's own row as the file holds it now.
    ErrorBox::readAnewAndTellChange(parent, jobRegister);
    if (!moveToJob(parent, jobRegister, position, findJobRow, clientName, jobName))
        return std::nullopt;

    DocumentMail mail;
    mail.recipient = address;
    mail.subject = QStringLiteral("Zestawienie materiałów ") + storedJobName;
    mail.htmlBody = BuildJobMaterialsHtml(storedJobName, materials, netTotal, grossTotal, settings);
    mail.statusWords = jobListStatusWords;
    mail.successMessage = QStringLiteral(
        "Zestawienie zostało wysłane. Można powiadomić odbiorcę, że wiadomość może być w folderze SPAM.");
    return SendDocumentMail(
        parent, settings.account, mail,
        statusColumnOfCurrentRow(jobRegister, JobColumn::SendStatus, JobColumn::identity()), transport);
}
