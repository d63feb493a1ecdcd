#pragma once

#include "installation/protocols/SheetList.h"
#include "installation/protocols/rules/ProtocolRecord.h"

#include <QDialog>
#include <array>
#include <functional>
#include <memory>

class InstrumentChooser;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class SheetPointEditor;

// What the house and the PV protocol editors share: the nineteen header inputs, the verdict,
// the number label, one tick and one sheet tab per sheet table, the three fill buttons, "Drukuj",
// the OK rule, and what the protocol register asks of an editor (fill it from a header, read the
// header back, the sheet tables to open). Each editor lays out its own main page.
class ProtocolEditor : public QDialog
{
    Q_OBJECT
public:
    ~ProtocolEditor() override;

    const ProtocolRecord& record() const { return m_record; }

    // For the protocol register.
    void setNumber(const QString& number); // "Protokół numer: " + number
    QString number() const { return m_number; }
    void showMainPage();
    // Fills the window from a header: texts, ticks (each unticked first, so its rule runs), the
    // PV inspection items and results, the verdict.
    void load(const ProtocolHeader& header);
    // The window's current state (also what a printout prints).
    ProtocolHeader header() const;
    DbfTable* sheetTable(SheetKind kind) const;
    SheetList* sheetList(SheetKind kind) const;
    QList<DbfTable*> sheetTables() const; // in the kind's sheet order
    void closeSheetTables();

    // Collaborators, not owned.
    void setPointEditor(SheetPointEditor* editor);
    void setPrintHandler(std::function<void()> print) { m_print = std::move(print); }

    // Commands and controls, for tests and the printouts.
    void UpdateOkButton();
    void fillContractor();
    void fillPlace();
    void chooseInstruments();
    QLineEdit* textInput(HeaderText t) const { return m_texts[size_t(t)]; }
    QCheckBox* sheetTick(SheetKind kind) const;
    QPlainTextEdit* verdictInput() const { return m_verdict; }
    QLabel* numberLabel() const { return m_numberLabel; }
    QTabWidget* pages() const { return m_pages; }
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    QToolButton* printButton() const { return m_printButton; }
    QToolButton* contractorButton() const { return m_contractorButton; }
    QToolButton* placeButton() const { return m_placeButton; }
    QToolButton* instrumentsButton() const { return m_instrumentsButton; }
    bool isSheetTabVisible(SheetKind kind) const;

protected:
    ProtocolEditor(const ProtocolRecord& record, InstrumentChooser& chooser, QWidget* parent);

    // Makes the sheet tabs (hidden) after the main page and "Orzeczenie"; `setups` in sheet order.
    void addSheets(const QList<SheetList::Setup>& setups);
    QWidget* mainPage() const { return m_mainPage; }
    // An input with a widget on its right (a unit label or a fill button), as one form field.
    QWidget* withRight(HeaderText t, QWidget* right);
    QWidget* withUnit(HeaderText t, const QString& unit);
    // A group of labelled header inputs (label, input or a field made by withRight/withUnit).
    QWidget* formGroup(const QString& title, const QList<QPair<QString, QWidget*>>& rows);
    // The header groups both kinds of protocol share: the contractor, the place and date of issue,
    // and the information on the tests.
    QWidget* contractorGroup();
    QWidget* issueGroup();
    QWidget* testsGroup();
    QToolButton* makeFillButton(const QString& hint, const char* name);

    // The PV editor's inspection items.
    virtual void loadExtra(const ProtocolHeader& header) { (void)header; }
    virtual void readExtra(ProtocolHeader& header) const { (void)header; }

    QToolButton* m_contractorButton = nullptr;
    QToolButton* m_placeButton = nullptr;
    QToolButton* m_instrumentsButton = nullptr;
    QToolButton* m_printButton = nullptr;
    QLabel* m_numberLabel = nullptr;
    std::array<QLineEdit*, headerTextCount> m_texts{};
    QList<QCheckBox*> m_sheetTicks; // in sheet order

private:
    void onSheetTicked(int index, bool ticked);

    const ProtocolRecord& m_record;
    QString m_number;
    QTabWidget* m_pages = nullptr;
    QWidget* m_mainPage = nullptr;
    QPlainTextEdit* m_verdict = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    std::vector<std::unique_ptr<DbfTable>> m_tables; // the sheet table components, in sheet order
    QList<SheetList*> m_sheetLists;
    InstrumentChooser& m_chooser;
    std::function<void()> m_print;
};
