#pragma once

#include "catalogues/OpenJobHost.h"
#include "catalogues/rules/JobNaming.h"

#include <QStringList>

// Stands in for the main window: records what the job register asked of it.
class FakeOpenJobHost : public OpenJobHost
{
public:
    QString openTable;
    QStringList calls;

    QString openJobTableName() const override { return openTable; }
    void closeOpenJob() override
    {
        calls << QStringLiteral("close");
        openTable.clear();
    }
    void reopenJob(const QString& client, const QString& job) override
    {
        calls << QStringLiteral("reopen ") + client + QLatin1Char('|') + job;
        openTable = JobNaming::tableFileName(client, job);
    }
    void openJobFinished() override { calls << QStringLiteral("finished"); }
};
