/*
 * Holds what the point dialogs share: a grid of labelled inputs, and bindings from sheet columns
 * to line edits or combo boxes. It also holds the OK and Anuluj buttons and, in PointInputs,
 * helpers that create inputs. A subclass places and binds its inputs in its constructor, then sets
 * the Tab chain. addPoint and editPoint clear or load every binding and run the dialog modally. On
 * acceptance they write each binding's text into a new row or into the edited row. OK is enabled
 * only while at least one counted input is not empty; this is rechecked on every change outside
 * loading and once after each load.
 */
#include "installation/points/PointDialog.h"

#include "common/Command.h"
#include "common/DialogButtons.h"
#include "common/EnterReaction.h"
#include "common/ErrorBox.h"
#include "common/InputRules.h"
#include "common/LabelledInput.h"
#include "common/rules/EditedRecord.h"
#include "store/AppError.h"
#include "store/DbfTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The edited row, found by its physical number; a row deleted or filtered out meanwhile is not
// silently replaced by another.
void goToRow(DbfTable& sheet, DbfTable::Bookmark row)
{
    sheet.gotoBookmark(row);
    // gotoBookmark may leave the cursor on another row, so the position it reached is checked
    // before anything is loaded or written.
    if (sheet.currentRecord() != row)
        throw AppError(
            QStringLiteral("Edytowany wiersz nie jest już widoczny w tabeli „%1”.").arg(sheet.fileName()));
}

} // namespace

PointDialog::PointDialog(const QString& caption, const FieldList& sheet, QWidget* parent)
    : QDialog(parent), m_sheet(sheet)
{
    setWindowTitle(caption);
    // Removes the context-help button from the title bar.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    m_grid = new QGridLayout;
    m_grid->setHorizontalSpacing(6);
    layout->addLayout(m_grid);
    // At first the stretch sits at index 1. lowerArea later inserts its layout at that index,
    // between the grid and the stretch.
    layout->addStretch(1);
    const DialogButtons buttons =
        addDialogButtons(this, layout, QStringLiteral("&OK"), QStringLiteral("&Anuluj"));
    m_okButton = buttons.ok;
    m_cancelButton = buttons.cancel;
    // Qt lets the box stand for its first button in the Tab chain, and the box keeps its place
    // there when tabThrough() moves the buttons after the inputs: Tab from "Anuluj" would reach
    // the box and go back to "OK" instead of on to the first input.
    buttons.box->setFocusProxy(nullptr);
    // OK starts disabled; runOkRule sets its state for each addPoint and editPoint call.
    m_okButton->setEnabled(false);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// The caption is set on each call, since one dialog object may be run many times.
bool PointDialog::addPoint(DbfTable& sheet, const QString& caption)
{
    setWindowTitle(caption);
    {
        // While m_loading is true, the change handlers skip updateOkButton for every input being
        // cleared. The rollback restores the flag even if prepareNew throws.
        const QScopedValueRollback<bool> loading(m_loading, true);
        clearInputs();
        prepareNew();
    }
    // One check of the OK rule, once every input holds its starting text.
    runOkRule();
    // Cancelling returns false and leaves the sheet untouched.
    if (exec() != QDialog::Accepted)
        return false;
    // storeInputs runs inside writeRow with RowChange::Append, so the values go into the appended
    // row.
    sheet.writeRow(DbfTable::RowChange::Append, [&] { storeInputs(sheet); });
    return true;
}

bool PointDialog::editPoint(DbfTable& sheet, const QString& caption, int record)
{
    // A negative record means the current row. When there is none either, nothing is shown and
    // false is returned. Example: record 12 edits row 12; record -1 with the cursor on row 5 edits
    // row 5.
    const DbfTable::Bookmark row = record >= 0 ? record : sheet.currentRecord();
    if (row < 0)
        return false;
    // Throws AppError before loading if the row is gone.
    goToRow(sheet, row);
    // Taken before the modal run, so after acceptance it can bring the cursor back to the row the
    // edit started on.
    EditedRecord started(sheet);
    setWindowTitle(caption);
    {
        const QScopedValueRollback<bool> loading(m_loading, true);
        loadInputs(sheet);
        prepareEdit(sheet);
    }
    runOkRule();
    if (exec() != QDialog::Accepted)
        return false;
    // The row the edit started on, wherever the cursor went meanwhile.
    if (!started.returnToUnchangedRow())
        goToRow(sheet, row); // says why
    sheet.writeRow(DbfTable::RowChange::Edit, [&] { storeInputs(sheet); });
    return true;
}

// Limits the input to the width the column has in m_sheet. In each binding exactly one of line and
// combo is set; textOf, clearInputs and loadInputs rely on that.
void PointDialog::bind(const QString& column, QLineEdit* input)
{
    InputRules::fitColumn(input, m_sheet, column);
    m_bindings.append({column, input, nullptr});
}

void PointDialog::bind(const QString& column, QComboBox* input)
{
    // Only an editable list has a line edit to limit; a pick list's text always comes from its
    // items.
    if (input->isEditable())
        InputRules::fitColumn(input->lineEdit(), m_sheet, column);
    m_bindings.append({column, nullptr, input});
}

void PointDialog::bindCounted(const QString& column, QLineEdit* input)
{
    bind(column, input);
    countForOk(input);
}

void PointDialog::bindCounted(const QString& column, QComboBox* input)
{
    bind(column, input);
    countForOk(input);
}

// Returns the first binding for the column. It gives nullptr when the column is unbound, and also
// when it is bound to a list, since that binding's line is null.
QLineEdit* PointDialog::lineInput(const QString& column) const
{
    for (const Binding& binding : m_bindings)
        if (binding.column == column)
            return binding.line;
    return nullptr;
}

QComboBox* PointDialog::listInput(const QString& column) const
{
    for (const Binding& binding : m_bindings)
        if (binding.column == column)
            return binding.combo;
    return nullptr;
}

// The list is taken by value, so adding the buttons does not change the caller's list. OK and
// Anuluj always end the chain.
void PointDialog::tabThrough(QList<QWidget*> inputs)
{
    inputs << m_okButton << m_cancelButton;
    // Each widget placed right after the one before: one run through the whole list.
    for (qsizetype i = 1; i < inputs.size(); ++i)
        setTabOrder(inputs[i - 1], inputs[i]);
}

void PointDialog::tabThroughBoundInputs(const QList<QWidget*>& after)
{
    QList<QWidget*> inputs;
    // Follows the order of the bind calls.
    for (const Binding& binding : m_bindings)
        inputs << (binding.line ? static_cast<QWidget*>(binding.line) : binding.combo);
    tabThrough(inputs << after);
}

void PointDialog::countForOk(QLineEdit* input)
{
    m_counted.append(input);
    // During loading the handler does nothing; runOkRule makes the single check afterwards.
    Command::connectGuarded(input, &QLineEdit::textChanged, this, [this] {
        if (!m_loading)
            updateOkButton();
    });
}

void PointDialog::countForOk(QComboBox* input)
{
    m_counted.append(input);
    Command::connectGuarded(input, &QComboBox::currentTextChanged, this, [this] {
        if (!m_loading)
            updateOkButton();
    });
}

// A pick list with no choice has an empty currentText, so it does not count as filled.
bool PointDialog::anyCountedFilled() const
{
    for (QWidget* input : m_counted) {
        if (auto* line = qobject_cast<QLineEdit*>(input); line && !line->text().isEmpty())
            return true;
        if (auto* combo = qobject_cast<QComboBox*>(input); combo && !combo->currentText().isEmpty())
            return true;
    }
    return false;
}

void PointDialog::runOkRule()
{
    ErrorBox::guarded(this, [this] { updateOkButton(); });
}

void PointDialog::updateOkButton()
{
    m_okButton->setEnabled(anyCountedFilled());
}

// defaultText is called at each Enter, so it reads the default as it is then. With the box
// unticked, Enter leaves the input's text as it is.
void PointDialog::fillOnEnter(QLineEdit* input, QCheckBox* enabled, std::function<QString()> defaultText)
{
    EnterReaction::attach(input, [input, enabled, defaultText] {
        if (enabled->isChecked())
            input->setText(defaultText());
    });
}

// A field at grid position (row, column) takes grid columns column × 2 for its label and column ×
// 2 + 1 for its input. Field column 2 uses grid columns 4 and 5. The input stretches, and the unit
// label stays to its right.
void PointDialog::placeInput(int row, int column, const QString& label, QWidget* input, const QString& unit,
                             const QString& toolTip)
{
    auto* caption = new QLabel(label, this);
    tieLabel(caption, input);
    if (!toolTip.isEmpty())
        input->setToolTip(toolTip);
    auto* box = new QHBoxLayout;
    box->setSpacing(4);
    box->addWidget(input, 1);
    if (!unit.isEmpty())
        box->addWidget(new QLabel(unit, this));
    // Each field takes a label column and an input column.
    m_grid->addWidget(caption, row, column * 2, Qt::AlignRight);
    m_grid->addLayout(box, row, column * 2 + 1);
}

// The layout is created on the first call. withLine counts only then; later calls return the same
// layout, whatever they pass.
QVBoxLayout* PointDialog::lowerArea(bool withLine)
{
    if (!m_lowerArea) {
        // The constructor installed a QVBoxLayout, so this cast holds.
        auto* layout = static_cast<QVBoxLayout*>(this->layout());
        m_lowerArea = new QVBoxLayout;
        // Above the stretch and the buttons.
        layout->insertLayout(1, m_lowerArea);
        if (withLine) {
            auto* separator = new QFrame(this);
            separator->setFrameShape(QFrame::HLine);
            separator->setFrameShadow(QFrame::Sunken);
            m_lowerArea->addWidget(separator);
        }
    }
    return m_lowerArea;
}

void PointDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Gives focus only to the first bound input; the loop breaks after one pass. With no bindings,
    // focus is left unchanged.
    for (const Binding& binding : m_bindings) {
        QWidget* first = binding.line ? static_cast<QWidget*>(binding.line) : binding.combo;
        first->setFocus(Qt::OtherFocusReason);
        break;
    }
}

void PointDialog::clearInputs()
{
    for (const Binding& binding : m_bindings) {
        if (binding.line) {
            binding.line->clear();
        } else {
            // Index -1 removes the selection. An editable list also has its typed text cleared.
            binding.combo->setCurrentIndex(-1);
            if (binding.combo->isEditable())
                binding.combo->clearEditText();
        }
    }
}

void PointDialog::loadInputs(const DbfTable& sheet)
{
    for (const Binding& binding : m_bindings) {
        const QString text = sheet.text(binding.column);
        if (binding.line) {
            binding.line->setText(text);
            continue;
        }
        // Only an exact, case-sensitive match selects an item. Otherwise the index is -1: a pick
        // list then shows nothing, and an editable list still shows the stored text through
        // setEditText.
        binding.combo->setCurrentIndex(
            binding.combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
        if (binding.combo->isEditable())
            binding.combo->setEditText(text);
    }
}

// Every binding is written, even an empty one, so clearing an input empties its column.
void PointDialog::storeInputs(DbfTable& sheet) const
{
    for (const Binding& binding : m_bindings)
        sheet.setText(binding.column, textOf(binding));
}

QString PointDialog::textOf(const Binding& binding)
{
    // For an editable list, currentText returns the typed text.
    return binding.line ? binding.line->text() : binding.combo->currentText();
}

namespace PointInputs {

namespace {

// Swallows a key press whose printable text contains any character the Digit filter does not
// allow. Returning true drops the key.
class DigitKeys : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        // Keys with no text or with a non-printable first character pass through.
        if (typed.isEmpty() || !typed.at(0).isPrint())
            return false; // navigation, Backspace
        return !std::all_of(typed.begin(), typed.end(),
                            [](QChar c) { return InputRules::allows(InputRules::KeyFilter::Digit, c); });
    }
};

} // namespace

// The filter is parented to the list, so it is deleted together with it.
void digitKeys(QComboBox* list)
{
    list->installEventFilter(new DigitKeys(list));
}

QLineEdit* line(QWidget* parent, const QString& objectName, bool rightAligned)
{
    auto* input = new QLineEdit(parent);
    input->setObjectName(objectName);
    if (rightAligned)
        input->setAlignment(Qt::AlignRight);
    return input;
}

// Not editable. With index -1 it shows nothing, and its text stays empty until an item is chosen.
QComboBox* pickList(QWidget* parent, const QString& objectName, const QStringList& items)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(objectName);
    list->addItems(items);
    list->setCurrentIndex(-1);
    return list;
}

QComboBox* typedList(QWidget* parent, const QString& objectName, const QStringList& items,
                     const QString& text)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(objectName);
    list->setEditable(true);
    // Typed values are not added to the items.
    list->setInsertPolicy(QComboBox::NoInsert);
    list->addItems(items);
    // indexOf gives -1 when the text is not an item; setEditText shows the text anyway.
    list->setCurrentIndex(items.indexOf(text));
    list->setEditText(text);
    return list;
}

} // namespace PointInputs
