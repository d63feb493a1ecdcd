#pragma once

#include "common/mail/DocumentMail.h"
#include "store/MailAccount.h"
#include "store/RowIdentity.h"

#include <QString>
#include <QStringList>
#include <functional>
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

// Where the open job's own row stands in the job register as the file holds it now (the row
// the job was opened from, found by what it is: JobWorkspace::findRegisterRow).
using JobRowFinder = std::function<RowIdentity::Place()>;

// "Wyślij" of the main window for the open job (`clientName`, `jobName`): reads the job register
// (datafile/roboty.dbf) anew and finds the job's own row by `findJobRow`, whatever row is current
// there, checks the client's address, asks whether to send, finds the row again after the question
// and sends the body with the row's `_stat_send` as its status. Another row that holds the job's
// names lends it nothing: no address, no "sent before", no status. Returns the send's outcome, or
// nothing when it stopped before sending (row gone, no or bad address, answer not Yes). A register
// that cannot be read, or several rows each of which may be the job, throw AppError saying so.
std::optional<MailSendResult> SendJobMaterialsList(QWidget* parent, DbfTable& jobRegister,
                                                   const QString& clientName, const QString& jobName,
                                                   const JobRowFinder& findJobRow, DbfTable& materials,
                                                   const QString& netTotal, const QString& grossTotal,
                                                   const MailSettings& settings,
                                                   const MailTransport& transport = {});
