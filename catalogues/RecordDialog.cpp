/*
 * Builds a form dialog with one capitalised line edit per input, grouped by consecutive group
 * names, and moves its values to and from a table row. Values are positional: values, setValues,
 * loadFrom and storeTo all index the edits in the order the inputs were given. execAndWrite runs
 * the dialog modally. On OK it either appends a row or writes back onto the record that was
 * current when the dialog opened.
 */
#include "catalogues/RecordDialog.h"

#include "catalogues/CatalogueActions.h"
#include "common/DialogButtons.h"
#include "common/InputRules.h"
#include "common/LabelledInput.h"
#include "common/OkRule.h"
#include "common/rules/EditedRecord.h"
#include "store/DbfTable.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

RecordDialog::RecordDialog(const QString& caption, const FieldList& columns, const QList<Input>& inputs,
                           QWidget* parent)
    : QDialog(parent), m_inputs(inputs)
{
    setWindowTitle(caption);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* layout = new QVBoxLayout(this);
    QFormLayout* form = nullptr;
    QString group;
    for (const Input& in : m_inputs) {
        // A new form starts only when the group differs from the previous input's, so inputs that
        // share a group must be adjacent. An input with an empty group goes into a form without a
        // box.
        if (!form || in.group != group) {
            group = in.group;
            if (group.isEmpty()) {
                form = new QFormLayout;
                layout->addLayout(form);
            } else {
                auto* box = new QGroupBox(group, this);
                form = new QFormLayout(groupArea(box));
                layout->addWidget(box);
            }
        }
        auto* edit = new QLineEdit(this);
        // The object name drops the column's first character, so a column "_symbol" gives
        // "symbolInput".
        edit->setObjectName(in.column.mid(1) + QStringLiteral("Input"));
        edit->setMinimumWidth(320);
        InputRules::capitals(edit);
        InputRules::fitColumn(edit, columns, in.column);
        if (in.digitsAndDash)
            InputRules::DigitDashKeyFilter(edit);
        addLabelledRow(form, in.label, edit);
        m_edits.append(edit);
    }

    const DialogButtons buttons = addDialogButtons(this, layout);
    m_okButton = buttons.ok;
    m_cancelButton = buttons.cancel;
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // OK is enabled while at least one input holds text. reevaluate sets its state for the inputs
    // as they start, all empty.
    auto* rule = new OkRule(m_okButton, [this] {
        for (const QLineEdit* edit : std::as_const(m_edits))
            if (!edit->text().isEmpty())
                return true;
        return false;
    });
    for (QLineEdit* edit : std::as_const(m_edits))
        rule->watch(edit);
    rule->reevaluate();
}

QStringList RecordDialog::values() const
{
    QStringList list;
    for (const QLineEdit* edit : m_edits)
        list << edit->text();
    return list;
}

void RecordDialog::setValues(const QStringList& values)
{
    // Values that are missing empty their edits and extra values are ignored, so clearValues
    // empties every input.
    for (qsizetype i = 0; i < m_edits.size(); ++i)
        m_edits[i]->setText(i < values.size() ? values[i] : QString());
}

void RecordDialog::clearValues()
{
    setValues({});
}

// A table whose upgrade to the current layout failed lacks the newer columns: they read as
// empty, and only a value actually typed for one is refused, by the table's own error.
void RecordDialog::loadFrom(const DbfTable& table)
{
    QStringList list;
    for (const Input& in : std::as_const(m_inputs))
        list << (table.hasField(in.column) ? table.text(in.column) : QString());
    setValues(list);
}

void RecordDialog::storeTo(DbfTable& table) const
{
    // A column the table lacks is skipped when its input is empty. A typed value is still written,
    // so the table reports the missing column.
    for (qsizetype i = 0; i < m_inputs.size(); ++i)
        if (table.hasField(m_inputs[i].column) || !m_edits[i]->text().isEmpty())
            table.setText(m_inputs[i].column, m_edits[i]->text());
}

bool RecordDialog::execAndWrite(DbfTable& table, const QString& caption, bool append)
{
    setWindowTitle(caption);
    if (append) {
        if (exec() != QDialog::Accepted)
            return false;
        table.writeRow(DbfTable::RowChange::Append, [&] { storeTo(table); });
        return true;
    }
    // Taken before exec, so the values are written onto the record that was current when the
    // dialog opened.
    EditedRecord edited(table);
    if (exec() != QDialog::Accepted)
        return false;
    edited.write([&] { storeTo(table); });
    return true;
}

QLineEdit* RecordDialog::input(const QString& column) const
{
    for (qsizetype i = 0; i < m_inputs.size(); ++i)
        if (m_inputs[i].column == column)
            return m_edits[i];
    return nullptr;
}

void RecordDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_edits.isEmpty())
        m_edits.first()->setFocus();
}
