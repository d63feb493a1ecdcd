#pragma once

#include "common/TableModel.h"
#include "store/DbfTable.h"
#include "store/FieldDef.h"

#include <QDialog>
#include <QStyle>
#include <functional>

class QAction;
class QLabel;
class QSplitter;
class QTableView;
class QToolBar;
class QVBoxLayout;
struct DocumentSeries;

// The base of the windows that keep numbered documents as a register plus one line table per
// document (orders, quote requests, offers).
//
// The register (e.g. zamówienia/zamówienia.dbf) is opened when the window is made and stays
// open. A double click on a register row opens that document's lines from its numbered folder
// (zamówienia/Z7-2025/Z7-2025.dbf). Any move of the register's current row and any write to
// the register close the open lines, so the lines shown always belong to the current row.
//
// Layout, top to bottom: the tool bar, the strip "registerHeading", the register grid, a
// splitter, the strip "linesHeading", the lines grid, and an area for a subclass's extras.
class RegisterLinesWindow : public QDialog
{
    Q_OBJECT
public:
    struct Setup
    {
        QString caption;
        QString seriesFolder; // "zamówienia": the register and the documents' folders
        QString numberColumn; // "_zam_numer"
        QString registerHeading;
        QString linesHeading;
        QList<TableModel::Column> registerColumns;
        QList<TableModel::Column> lineColumns;
    };

    DbfTable* registerTable() { return &m_register; }
    DbfTable* lineTable() { return &m_lines; }
    const DbfTable* lineTable() const { return &m_lines; }
    QTableView* registerGrid() const { return m_registerGrid; }
    QTableView* linesGrid() const { return m_linesGrid; }
    QToolBar* toolBar() const { return m_toolBar; }

    bool linesOpen() const { return m_lines.isOpen(); }
    bool hasLines() const { return m_lines.isOpen() && !m_lines.isEmpty(); }
    bool registerHasRows() const { return m_register.isOpen() && !m_register.isEmpty(); }
    // The current register row's column ("" when there is none).
    QString registerValue(const QString& column) const;
    QString currentNumber() const { return registerValue(m_setup.numberColumn); }
    // The folder the open lines were opened from (the new document's, or the series folder).
    const QString& documentsDir() const { return m_documentsDir; }

    // A double click on a register row: opens the current document's lines. A number that is
    // no plain folder name, or a missing folder or table, is reported and nothing is made.
    void openCurrentDocument();

    // Gives a panel the colour of the heading strips (a subclass's own headed panels).
    static void paintAsHeading(QWidget* panel);

protected:
    RegisterLinesWindow(const Setup& setup, QWidget* parent);

    QVBoxLayout* extraArea() const { return m_extraArea; }
    // Widens the window so that the whole tool bar shows and lets Tab reach its buttons; call
    // once the commands stand.
    void fitToolBar();
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Made at start-up and kept: a window that opens shows the register, and the document left
    // open in it, as the files hold them now (TableModel::readFileAsWindowOpens).
    void showEvent(QShowEvent* event) override;

    // The steps of a "new" command after its pickers: the next number's folder, the document's
    // line table in it, the register row (`fillRow` sets its values for the number), the lines
    // opened, the counter written. When the folder stands, or a step fails, the error box says
    // so and whatever the command made is taken back (folder, table, register row).
    void createDocument(const DocumentSeries& series, const FieldList& lineLayout,
                        const std::function<void(const QString& number)>& fillRow);

    // Writes the current register row whole or not at all (closes the lines, as every write).
    void writeRegisterRow(const std::function<void()>& fill);
    // Closes the open lines (a no-op when none are open) and runs the line rules.
    void closeLines();

    // Enabling rules: of the register commands, on every change of the register; of the line
    // commands, on every change of the lines (opening and closing included).
    virtual void updateRegisterActions() = 0;
    virtual void updateLineActions() = 0;
    // After the lines were opened or closed (offers recompute their totals here).
    virtual void linesOpenedOrClosed() {}
    // A double click on a line, only while there are lines.
    virtual void editCurrentLine() {}

    const Setup& setup() const { return m_setup; }

private:
    void openLines(const QString& folder, const QString& number);
    void onRegisterMovedOrWritten();

    Setup m_setup;
    DbfTable m_register;
    DbfTable m_lines;
    TableModel* m_registerModel = nullptr;
    TableModel* m_linesModel = nullptr;
    QToolBar* m_toolBar = nullptr;
    QTableView* m_registerGrid = nullptr;
    QTableView* m_linesGrid = nullptr;
    QVBoxLayout* m_extraArea = nullptr;
    QString m_documentsDir;
};
