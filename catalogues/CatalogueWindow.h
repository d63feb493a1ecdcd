#pragma once

#include "common/ListWindow.h"

class QAction;

// A list window whose tool bar starts with "Dodaj", "Usuń" and "Edytuj": the warehouse, the
// clients, wholesalers and services catalogues and the job register. The three commands run
// their handlers inside the error box; "Usuń" and "Edytuj" (and a double click on a row) only
// while the list shows a row.
class CatalogueWindow : public ListWindow
{
    Q_OBJECT
public:
    // What a catalogue says of each of the three: the caption and icon are the same everywhere.
    struct RecordCommand
    {
        QString hint;           // tool tip and status tip
        const char* objectName; // e.g. "addClientAction"
    };

    CatalogueWindow(const RecordCommand& add, const RecordCommand& remove, const RecordCommand& edit,
                    QWidget* parent = nullptr);

    QAction* addRecordAction() const { return m_addAction; }
    QAction* deleteRecordAction() const { return m_deleteAction; }
    QAction* editRecordAction() const { return m_editAction; }

protected:
    virtual void addRecord() = 0;
    virtual void deleteRecord() = 0; // called only while a row is shown
    virtual void editRecord() = 0;   // likewise
    void editCurrentRow() final;
    void showEvent(QShowEvent* event) override;

    // Asks "Czy chcesz usunąć <the row's column> z bazy danych?" and deletes the row on Yes.
    void askAndDeleteCurrent(const QString& nameColumn);
    // Opens datafile/<fileName>; an error is shown and leaves the window without a table.
    void openDataTable(const QString& fileName, const std::function<void()>& afterOpen = {});

private:
    QAction* m_addAction = nullptr;
    QAction* m_deleteAction = nullptr;
    QAction* m_editAction = nullptr;
};
