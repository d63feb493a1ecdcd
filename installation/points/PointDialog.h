#pragma once

#include "store/FieldDef.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <functional>

class DbfTable;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class QPushButton;
class QWidget;

// The dialog of one row of a protocol sheet (a measured point, an inverter, a tested switch):
// its inputs are bound to the sheet's columns, and it carries the two commands of the sheet's
// tool bar. Every column holds exactly the text of its input when the dialog was confirmed.
//
//     if (dialog->addPoint(sheetTable, caption)) ...   // "Dodaj nowy": appends a row on OK
//     dialog->editPoint(sheetTable, caption);          // "Edycja": rewrites the current row on OK
//
// Both throw AppError when the row cannot be written; callers run them in ErrorBox::guarded.
// The dialog lives for the whole run; inputs that are not bound (default values, check boxes)
// keep what the user left in them.
class PointDialog : public QDialog
{
    Q_OBJECT
public:
    // Empties the bound inputs, shows the dialog and on OK appends a row with them and posts it.
    // True when a row was written.
    bool addPoint(DbfTable& sheet, const QString& caption);
    // Loads the bound inputs from row `record` (the current row when -1), shows the dialog and on
    // OK writes them into that same row (its place in the list stays), wherever the cursor went
    // meanwhile. True when the row was written.
    bool editPoint(DbfTable& sheet, const QString& caption, int record = -1);

    QPushButton* okButton() const { return m_okButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    // The input bound to a sheet column (nullptr when it is not that kind of input).
    QLineEdit* lineInput(const QString& column) const;
    QComboBox* listInput(const QString& column) const;

protected:
    // `sheet` is the layout of the dialog's sheet: each bound input takes no more than its column holds.
    PointDialog(const QString& caption, const FieldList& sheet, QWidget* parent);

    // Binds an input to a sheet column. A pick-only list loads the item equal to the stored text
    // (none when no item is equal); a list that also takes typing shows the stored text.
    void bind(const QString& column, QLineEdit* input);
    void bind(const QString& column, QComboBox* input);
    // Inputs of the OK rule: "OK" is enabled while one of them holds a text. A change of any of
    // them runs updateOkButton().
    void countForOk(QLineEdit* input);
    void countForOk(QComboBox* input);
    // bind() and countForOk() at once.
    void bindCounted(const QString& column, QLineEdit* input);
    void bindCounted(const QString& column, QComboBox* input);
    // Tab order through `inputs` in the order given, then "OK" and "Anuluj".
    void tabThrough(QList<QWidget*> inputs);
    // tabThrough() the bound inputs in the order they were bound, then `after` (the inputs that
    // stand below them).
    void tabThroughBoundInputs(const QList<QWidget*>& after = {});
    bool anyCountedFilled() const;

    // Called after the bound inputs were emptied (new point) or loaded from the row (edit),
    // before the OK rule runs and the dialog is shown.
    virtual void prepareNew() {}
    virtual void prepareEdit(const DbfTable& /*sheet*/) {}
    // The OK rule; subclasses may add to it. It may throw: runOkRule() shows the error box.
    virtual void updateOkButton();
    void runOkRule();
    // True while the inputs are being emptied or loaded by a command (their change reactions
    // wait for the one updateOkButton() that follows).
    bool loadingInputs() const { return m_loading; }

    // Entering `input` (Tab, Backtab, mouse, shortcut) while `enabled` is ticked replaces its
    // whole text by `defaultText()`.
    void fillOnEnter(QLineEdit* input, QCheckBox* enabled, std::function<QString()> defaultText);

    // Layout helpers: the grid the inputs stand in, a labelled input with its unit and tooltip.
    QGridLayout* inputGrid() const { return m_grid; }
    void placeInput(int row, int column, const QString& label, QWidget* input, const QString& unit = {},
                    const QString& toolTip = {});
    // The area below the inputs (default values), under a line when `withLine`; made on first use.
    QVBoxLayout* lowerArea(bool withLine = true);

    void showEvent(QShowEvent* event) override;

private:
    struct Binding
    {
        QString column;
        QLineEdit* line = nullptr;
        QComboBox* combo = nullptr;
    };
    void clearInputs();
    void loadInputs(const DbfTable& sheet);
    void storeInputs(DbfTable& sheet) const;
    static QString textOf(const Binding& binding);

    QList<Binding> m_bindings;
    FieldList m_sheet;
    QList<QWidget*> m_counted;
    QGridLayout* m_grid = nullptr;
    QVBoxLayout* m_lowerArea = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    bool m_loading = false;
};

// Small shared pieces of the point dialogs.
namespace PointInputs {
QLineEdit* line(QWidget* parent, const QString& objectName, bool rightAligned = false);
// A list the user picks from (no typing), nothing picked at first.
QComboBox* pickList(QWidget* parent, const QString& objectName, const QStringList& items);
// A list that also takes typed text.
QComboBox* typedList(QWidget* parent, const QString& objectName, const QStringList& items,
                     const QString& text);
// A pick-only list whose typed keys are only digits (others are dropped without a message).
void digitKeys(QComboBox* list);
// Tooltips the insulation dialogs share (two blanks before the dash, as the program has always
// shown it).
inline const QString betweenConductorsTip = QStringLiteral("Rezystancja między żyłami  - [MΩ]");
inline const QString insulationRaTip = QStringLiteral("Ra [MΩ] - Wymagana wartość rezystancji izolacji");
inline const QString uisoTip = QStringLiteral("Uiso [V] - Napięcie probiercze prądu stałego");
// The verdict list of the measurement sheets.
inline const QStringList verdicts{QStringLiteral("Pozytywna"), QStringLiteral("Negatywna")};
// The other pick-only lists whose words the sheets store (their grids are as wide as the widest).
inline const QStringList rcdTypes{QStringLiteral("[AC]"), QStringLiteral("[A]"), QStringLiteral("[B]")};
inline const QStringList rcdChecks{QStringLiteral("Zadziałał"), QStringLiteral("Nie zadziałał")};
inline const QStringList continuityAnswers{QStringLiteral("Tak"), QStringLiteral("Nie")};
inline const QStringList disconnections{QStringLiteral("Rozłączył"), QStringLiteral("Nie rozłączył")};
inline const QStringList fireSwitchVerdicts{QStringLiteral("Sprawny"), QStringLiteral("Nie sprawny")};
inline const QStringList inverterVoltages{QStringLiteral("1x230"), QStringLiteral("3x230/400")};
} // namespace PointInputs
