#pragma once

#include "store/FieldDef.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class DbfTable;
class QLineEdit;
class QPushButton;

// A dialog of one-line inputs, each bound to a column of a catalogue row: every input turns
// typed letters into capitals, and "OK" is enabled while at least one input is filled. The
// client and wholesaler dialogs are made of it. The dialog writes nothing itself: the list
// window fills it from a row (loadFrom) and, on OK, writes it back (storeTo).
class RecordDialog : public QDialog
{
    Q_OBJECT
public:
    struct Input
    {
        QString column; // e.g. "_naz_klien"
        QString label;  // e.g. "Nazwa firmy/klienta"
        QString group;  // a framed group of inputs; empty: none
        bool digitsAndDash = false;
    };

    // `columns` is the table's: each input takes no more than its column holds.
    RecordDialog(const QString& caption, const FieldList& columns, const QList<Input>& inputs,
                 QWidget* parent = nullptr);

    QStringList values() const; // in input order
    void setValues(const QStringList& values);
    void clearValues();
    void loadFrom(const DbfTable& table); // the current row's columns
    void storeTo(DbfTable& table) const;  // into the row being edited or appended

    // Shows the dialog (modal) with `caption`, its inputs as the caller set them; on OK writes
    // them into a new row (append) or the row that was current when the dialog opened, and
    // posts. True when a row was written.
    bool execAndWrite(DbfTable& table, const QString& caption, bool append);

    QLineEdit* input(const QString& column) const;
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QList<Input> m_inputs;
    QList<QLineEdit*> m_edits;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
