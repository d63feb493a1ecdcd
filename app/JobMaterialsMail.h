#pragma once

#include "common/mail/DocumentMail.h"
#include "store/MailAccount.h"

#include <QString>
#include <QStringList>
#include <optional>

class DbfTable;
class QWidget;

// The job materials list sent to the client: its body and the main window's "Wyślij".

// The job list's content lines (heading, the materials table, the totals row) for `jobName`
// and the rows `materials` shows now (its filter applies); its current row is kept.
// `netTotal` and `grossTotal` are the texts of the status bar's sums.
QStringList JobMaterialsMailContent(const QString& jobName, DbfTable& materials, const QString& netTotal,
                                    const QString& grossTotal);

// The whole body: BuildDocumentMailHtml around the content above.
QString BuildJobMaterialsHtml(const QString& jobName, DbfTable& materials, const QString& netTotal,
                              const QString& grossTotal, const MailSettings& settings);

// "Wyślij" of the main window for the open job (`clientName`, `jobName`): finds the job's row in
// the job register (datafile/roboty.dbf) by those names, whatever row is current there, checks
// the client's address, asks whether to send, builds the body and sends it with the row's
// `_stat_send` as its status. Returns the send's outcome, or nothing when it stopped before
// sending (row not found, no or bad address, answer not Yes). A register that cannot be read
// throws AppError saying so.
std::optional<MailSendResult> SendJobMaterialsList(QWidget* parent, DbfTable& jobRegister,
                                                   const QString& clientName, const QString& jobName,
                                                   DbfTable& materials, const QString& netTotal,
                                                   const QString& grossTotal, const MailSettings& settings,
                                                   const MailTransport& transport = {});
