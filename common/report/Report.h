#pragma once

#include "common/report/ReportDocument.h"
#include "common/report/ReportTemplate.h"
#include "common/report/rules/ReportDataSet.h"

#include <QHash>
#include <QImage>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class DbfTable;

// An object of a template about to be drawn, as the object hook sees it.
struct ReportObject
{
    QString name;   // the template's name for it ("Picture1")
    QImage picture; // the hook may set it; a picture object without one draws nothing
};

// A printing window's report: the last loaded template and title, the data sets by name, the
// variable handler and the object hook. prepare() lays the pages out (see ReportActions.h for
// the preview and PDF operations that callers use).
class Report
{
public:
    // Answers a template variable by its exact name; an empty text for names it does not know.
    using Variables = std::function<QString(const QString& name)>;
    // Called for each picture object just before it is drawn, on every page.
    using ObjectHook = std::function<void(ReportObject& object)>;

    // Reads the template file anew, replacing the one held (with its emptied pages).
    void loadTemplate(const QString& path);
    bool hasTemplate() const { return m_template.has_value(); }
    const ReportTemplate& reportTemplate() const;
    // Removes every object of template page `index` (from 0) until the next load.
    void emptyPage(int index);

    void setTitle(const QString& title) { m_title = title; }
    const QString& title() const { return m_title; }

    void setDataSet(const QString& name, std::shared_ptr<ReportDataSet> dataSet);
    // The table's rows as its window shows them; the table must outlive the report's use.
    void setDataSet(const QString& name, const DbfTable& table);
    void setVariables(Variables variables) { m_variables = std::move(variables); }
    void setObjectHook(ObjectHook hook) { m_objectHook = std::move(hook); }

    // Lays out the held template; throws AppError (no template, a data set the template needs
    // is missing, a hook's error).
    ReportDocument prepare() const;

private:
    std::optional<ReportTemplate> m_template;
    QString m_title;
    QHash<QString, std::shared_ptr<ReportDataSet>> m_dataSets;
    Variables m_variables;
    ObjectHook m_objectHook;
};
