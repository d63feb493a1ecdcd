/*
 * Builds what both protocol editors share. The constructor makes the tab control (main page first,
 * "Orzeczenie" second), the header inputs, the fill and print buttons and the number label. A
 * derived editor then calls addSheets, which appends one hidden sheet tab and one tick per sheet
 * in the record's order, and lays out its main page with the group helpers. A tick shows or hides
 * its tab. OK is enabled only while one of the texts up to Instruments is not empty. load and
 * header move a ProtocolHeader in and out, with loadExtra and readExtra for what a derived editor
 * adds.
 */
#include "installation/protocols/ProtocolEditor.h"

#include "common/Command.h"
#include "common/DateInput.h"
#include "common/DialogButtons.h"
#include "common/ErrorBox.h"
#include "common/InputRules.h"
#include "common/LabelledInput.h"
#include "common/ToolBarKeys.h"
#include "common/WrappedTabBar.h"
#include "installation/protocols/InstrumentChooser.h"
#include "store/ProgramSettings.h"
#include "store/TableLayouts.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The page control of an editor: its many long sheet captions wrap instead of scrolling away.
class PageControl : public QTabWidget
{
public:
    // The control keeps its WrappedTabBar pointer so keyPressEvent can ask it for the next
    // reachable tab.
    explicit PageControl(QWidget* parent) : QTabWidget(parent), m_bar(new WrappedTabBar(125, this))
    {
        setTabBar(m_bar);
        // A road the tab bar does not see (a screen reader's press on a tab) may still ask for a
        // hidden page: the page shown before comes back at once (the main page when that one was
        // hidden meanwhile).
        connect(this, &QTabWidget::currentChanged, this, [this](int page) {
            // A negative page (no tab left) or a visible one is recorded as the page to come back
            // to.
            if (page < 0 || isTabVisible(page)) {
                m_lastShown = page;
                return;
            }
            // Setting the index re-enters this handler with a visible page, which then becomes
            // m_lastShown; page 0 is the main page.
            setCurrentIndex(m_lastShown >= 0 && isTabVisible(m_lastShown) ? m_lastShown : 0);
        });
    }

protected:
    // Qt's own Ctrl+Tab steps onto hidden tabs too; the page of a test not made stays closed.
    void keyPressEvent(QKeyEvent* event) override
    {
        // Shift+Tab arrives as Key_Backtab, so both keys count as the Ctrl+Tab step.
        const bool ctrlTab = (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
                             event->modifiers().testFlag(Qt::ControlModifier);
        if (!ctrlTab) {
            QTabWidget::keyPressEvent(event);
            return;
        }
        const bool back = event->key() == Qt::Key_Backtab || event->modifiers().testFlag(Qt::ShiftModifier);
        // A negative answer leaves the page as it is; the event is accepted either way, so
        // QTabWidget never gets to step onto a hidden tab.
        const int page = m_bar->reachableTab(back ? -1 : 1, true);
        if (page >= 0)
            setCurrentIndex(page);
        event->accept();
    }

private:
    WrappedTabBar* m_bar;
    int m_lastShown = -1;
};

const QString numberCaption = QStringLiteral("Protokół numer: ");
const QString fillHint = QStringLiteral("Import danych z ustawień programu");
} // namespace

ProtocolEditor::ProtocolEditor(const ProtocolRecord& record, InstrumentChooser& chooser, QWidget* parent)
    : QDialog(parent), m_record(record), m_chooser(chooser)
{
    // Only a title, a system menu and a close box, so there is no context-help button, plus the
    // fixed-size hint for Windows.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    m_pages = new PageControl(this);
    m_pages->setObjectName(QStringLiteral("protocolPages"));
    m_mainPage = new QWidget(m_pages);
    m_pages->addTab(m_mainPage, QStringLiteral("Strona główna protokołu"));
    m_verdict = new QPlainTextEdit(m_pages);
    m_verdict->setObjectName(QStringLiteral("verdictEdit"));
    m_verdict->setAccessibleName(QStringLiteral("Orzeczenie"));
    m_verdict->setTabChangesFocus(true);
    m_pages->addTab(m_verdict, QStringLiteral("Orzeczenie"));
    layout->addWidget(m_pages, 1);
    const DialogButtons buttons = addDialogButtons(this, layout);
    m_okButton = buttons.ok;
    m_cancelButton = buttons.cancel;
    // OK starts disabled; UpdateOkButton turns it on once a watched text is filled in, and load
    // calls it too.
    m_okButton->setEnabled(false);

    // The register layout of the record's kind, from which fitColumn takes the column the record
    // names for each header text.
    const FieldList registerLayout =
        record.kind() == ProtocolKind::House ? TableLayouts::houseProtocols() : TableLayouts::pvProtocols();
    for (int i = 0; i < headerTextCount; ++i) {
        const auto t = HeaderText(i);
        // DateInput is held as a QLineEdit*, so both date fields are read and written through the
        // QLineEdit interface like the rest.
        m_texts[size_t(i)] = (t == HeaderText::Date || t == HeaderText::TestDate) ? new DateInput(m_mainPage)
                                                                                  : new QLineEdit(m_mainPage);
        m_texts[size_t(i)]->setObjectName(QStringLiteral("headerText%1").arg(i));
        InputRules::fitColumn(m_texts[size_t(i)], registerLayout, record.headerColumns().at(i));
        // The fourteen texts above the network row decide whether "OK" may be pressed.
        if (t <= HeaderText::Instruments)
            connect(m_texts[size_t(i)], &QLineEdit::textChanged, this, &ProtocolEditor::UpdateOkButton);
    }
    for (HeaderText t : {HeaderText::Frequency, HeaderText::AllowedVoltage, HeaderText::DisconnectTime,
                         HeaderText::NominalVoltage})
        textInput(t)->setAlignment(Qt::AlignRight);
    textInput(HeaderText::AllowedVoltage)->setToolTip(QStringLiteral("Napięcie warunków środowiskowych"));

    m_contractorButton = makeFillButton(fillHint, "contractorFillButton");
    m_placeButton = makeFillButton(fillHint, "placeFillButton");
    m_instrumentsButton =
        makeFillButton(QStringLiteral("Użyte przyrządy pomiarowe - import danych z ustawień programu"),
                       "instrumentsFillButton");
    // The fill buttons write straight into the header inputs; the instruments button runs the
    // chooser dialog.
    Command::connectGuarded(m_contractorButton, &QToolButton::clicked, this, [this] { fillContractor(); });
    Command::connectGuarded(m_placeButton, &QToolButton::clicked, this, [this] { fillPlace(); });
    Command::connectGuarded(m_instrumentsButton, &QToolButton::clicked, this,
                            [this] { chooseInstruments(); });

    m_printButton = new QToolButton(m_mainPage);
    m_printButton->setObjectName(QStringLiteral("printButton"));
    m_printButton->setText(QStringLiteral("Drukuj"));
    m_printButton->setToolTip(QStringLiteral("Drukuj protokół"));
    m_printButton->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    m_printButton->setIconSize(QSize(32, 32));
    m_printButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // The print handler is optional: until setPrintHandler is called, "Drukuj" does nothing.
    Command::connectGuarded(m_printButton, &QToolButton::clicked, this, [this] {
        if (m_print)
            m_print();
    });

    // The label shows the caption alone until setNumber appends a number.
    m_numberLabel = new QLabel(numberCaption, m_mainPage);
    m_numberLabel->setObjectName(QStringLiteral("numberLabel"));
    QFont bold = m_numberLabel->font();
    bold.setBold(true);
    m_numberLabel->setFont(bold);
}

// Defaulted out of line; the unique_ptrs in m_tables delete the sheet tables together with the
// editor.
ProtocolEditor::~ProtocolEditor() = default;

QToolButton* ProtocolEditor::makeFillButton(const QString& hint, const char* name)
{
    auto* button = new QToolButton(m_mainPage);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(QStringLiteral("..."));
    button->setToolTip(hint);
    button->setAccessibleName(hint);
    // A fixed size policy keeps the "..." button from stretching inside a form row.
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

QWidget* ProtocolEditor::withRight(HeaderText t, QWidget* right)
{
    auto* box = new QWidget(m_mainPage);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(textInput(t), 1);
    row->addWidget(right);
    // With the focus proxy set, the box hands focus to the input, and formGroup ties the caption
    // to that proxy rather than to the box.
    box->setFocusProxy(textInput(t));
    return box;
}

QWidget* ProtocolEditor::withUnit(HeaderText t, const QString& unit)
{
    auto* label = new QLabel(unit, m_mainPage);
    // Every unit label gets the same minimum width, so inputs with "V", "Hz" or "s" after them end
    // level.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("Hz ")));
    return withRight(t, label);
}

QWidget* ProtocolEditor::formGroup(const QString& title, const QList<QPair<QString, QWidget*>>& rows)
{
    // An empty title gives a bare widget with no margins, as in the issue group; otherwise a
    // titled group box with its form placed in groupArea.
    QWidget* group = title.isEmpty() ? new QWidget(m_mainPage) : new QGroupBox(title, m_mainPage);
    auto* form = new QFormLayout(title.isEmpty() ? group : groupArea(static_cast<QGroupBox*>(group)));
    form->setVerticalSpacing(3);
    if (title.isEmpty())
        form->setContentsMargins(0, 0, 0, 0);
    else
        form->setContentsMargins(8, 4, 8, 4);
    for (const auto& [label, field] : rows) {
        auto* caption = new QLabel(label, group);
        // Fields built by withRight or withUnit have a focus proxy, so the caption's mnemonic
        // reaches the input inside them.
        tieLabel(caption, field->focusProxy() ? field->focusProxy() : field);
        form->addRow(caption, field);
    }
    return group;
}

void ProtocolEditor::addSheets(const QList<SheetList::Setup>& setups)
{
    const QList<ProtocolSheet>& sheets = m_record.sheets();
    // The loop runs over the record's sheets, so setups must hold at least as many entries, in the
    // same order.
    for (int i = 0; i < sheets.size(); ++i) {
        const ProtocolSheet& sheet = sheets.at(i);
        // Index i in m_tables, m_sheetLists and m_sheetTicks always refers to the same sheet;
        // sheetTable and the others rely on it.
        m_tables.push_back(std::make_unique<DbfTable>());
        auto* list = new SheetList(m_tables.back().get(), setups.at(i), m_pages);
        // The ".dbf" suffix is dropped from the object name, so a file "x.dbf" gives the list
        // "sheet_x" and the tick "tick_x".
        list->setObjectName(QStringLiteral("sheet_") +
                            QString(sheet.fileName).remove(QStringLiteral(".dbf")));
        list->grid()->setAccessibleName(sheet.caption);
        ToolBarKeys::name(list->toolBar(), sheet.caption);
        m_sheetLists << list;
        m_pages->addTab(list, sheet.caption);
        // Each new tab is hidden at once; only its tick shows it.
        m_pages->setTabVisible(m_pages->count() - 1, false);

        auto* tick = new QCheckBox(sheet.tickCaption(), m_mainPage);
        tick->setObjectName(QStringLiteral("tick_") + QString(sheet.fileName).remove(QStringLiteral(".dbf")));
        // i is captured by value, so each tick drives only its own sheet's tab.
        connect(tick, &QCheckBox::toggled, this, [this, i](bool ticked) { onSheetTicked(i, ticked); });
        m_sheetTicks << tick;
    }
}

void ProtocolEditor::setNumber(const QString& number)
{
    m_number = number;
    // m_number keeps the bare number for number(); the label shows it after the caption.
    m_numberLabel->setText(numberCaption + number);
}

void ProtocolEditor::showMainPage()
{
    m_pages->setCurrentIndex(0);
}

void ProtocolEditor::load(const ProtocolHeader& header)
{
    for (int i = 0; i < headerTextCount; ++i)
        m_texts[size_t(i)]->setText(header.texts[size_t(i)]);
    // setChecked(false) emits nothing for a tick that is already off, so every sheet tab is also
    // hidden directly. The ticks set next then start from a known state.
    for (QCheckBox* tick : m_sheetTicks)
        tick->setChecked(false);
    for (int i = 0; i < m_sheetLists.size(); ++i)
        m_pages->setTabVisible(m_pages->indexOf(m_sheetLists.at(i)), false);
    loadExtra(header);
    for (int i = 0; i < m_sheetTicks.size(); ++i)
        m_sheetTicks.at(i)->setChecked(header.sheets.value(i));
    m_verdict->setPlainText(header.verdict);
    // setText emits textChanged only when the text changes, so OK is re-evaluated here after
    // loading the same texts.
    UpdateOkButton();
}

ProtocolHeader ProtocolEditor::header() const
{
    ProtocolHeader header;
    for (int i = 0; i < headerTextCount; ++i)
        header.texts[size_t(i)] = m_texts[size_t(i)]->text();
    // One flag per tick in sheet order, the order load reads them back with value(i).
    for (QCheckBox* tick : m_sheetTicks)
        header.sheets << tick->isChecked();
    readExtra(header);
    header.verdict = m_verdict->toPlainText();
    return header;
}

DbfTable* ProtocolEditor::sheetTable(SheetKind kind) const
{
    // sheetIndex is negative for a kind this record has no sheet of, which yields null; sheetList
    // and sheetTick behave the same.
    const int index = m_record.sheetIndex(kind);
    return index < 0 ? nullptr : m_tables.at(size_t(index)).get();
}

SheetList* ProtocolEditor::sheetList(SheetKind kind) const
{
    const int index = m_record.sheetIndex(kind);
    return index < 0 ? nullptr : m_sheetLists.at(index);
}

QCheckBox* ProtocolEditor::sheetTick(SheetKind kind) const
{
    const int index = m_record.sheetIndex(kind);
    return index < 0 ? nullptr : m_sheetTicks.at(index);
}

bool ProtocolEditor::isSheetTabVisible(SheetKind kind) const
{
    const SheetList* list = sheetList(kind);
    // The tab is found by widget rather than by its position after the main and verdict pages.
    return list && m_pages->isTabVisible(m_pages->indexOf(list));
}

QList<DbfTable*> ProtocolEditor::sheetTables() const
{
    QList<DbfTable*> tables;
    for (const auto& table : m_tables)
        tables << table.get();
    return tables;
}

void ProtocolEditor::closeSheetTables()
{
    for (const auto& table : m_tables)
        table->close();
}

void ProtocolEditor::setPointEditor(SheetPointEditor* editor)
{
    // Every sheet list of this editor gets the same point editor.
    for (SheetList* list : m_sheetLists)
        list->setPointEditor(editor);
}

void ProtocolEditor::onSheetTicked(int index, bool ticked)
{
    // The sheet's table and rows stay as they are: unticking only hides the tab.
    m_pages->setTabVisible(m_pages->indexOf(m_sheetLists.at(index)), ticked);
    UpdateOkButton();
}

void ProtocolEditor::UpdateOkButton()
{
    bool any = false;
    // Scans indices 0 through Instruments, the same texts connected in the constructor; a single
    // space in any of them enables OK.
    for (int i = 0; i <= int(HeaderText::Instruments); ++i)
        any = any || !m_texts[size_t(i)]->text().isEmpty(); // untrimmed: one blank counts
    m_okButton->setEnabled(any);
}

void ProtocolEditor::fillContractor()
{
    const CompanyData& company = ProgramSettings::current().company;
    textInput(HeaderText::CompanyName)->setText(company.name);
    // The street and the house number are joined by one space, so with both empty the address
    // becomes a single space.
    textInput(HeaderText::Address)->setText(company.street + QLatin1Char(' ') + company.houseNumber);
    textInput(HeaderText::Postcode)->setText(company.postcode);
    textInput(HeaderText::PostTown)->setText(company.postTown);
    textInput(HeaderText::Nip)->setText(company.taxNumber);
}

void ProtocolEditor::fillPlace()
{
    // Place takes only the company's street, without the house number.
    textInput(HeaderText::Place)->setText(ProgramSettings::current().company.street);
}

void ProtocolEditor::chooseInstruments()
{
    // A cancelled chooser leaves the text as it was; OK with nothing ticked writes an empty text.
    if (const auto chosen = m_chooser.choose())
        textInput(HeaderText::Instruments)->setText(*chosen);
}

QWidget* ProtocolEditor::contractorGroup()
{
    // The company name input sits with its fill button on the right; the caption is tied to the
    // input through the box's focus proxy.
    return formGroup(QStringLiteral("Wykonawca"),
                     {{QStringLiteral("Nazwa firmy"), withRight(HeaderText::CompanyName, m_contractorButton)},
                      {QStringLiteral("Adres"), textInput(HeaderText::Address)},
                      {QStringLiteral("Kod pocztowy"), textInput(HeaderText::Postcode)},
                      {QStringLiteral("Poczta"), textInput(HeaderText::PostTown)},
                      {QStringLiteral("NIP"), textInput(HeaderText::Nip)}});
}

QWidget* ProtocolEditor::issueGroup()
{
    return formGroup({}, {{QStringLiteral("Miejscowość"), withRight(HeaderText::Place, m_placeButton)},
                          {QStringLiteral("Data"), textInput(HeaderText::Date)}});
}

QWidget* ProtocolEditor::testsGroup()
{
    // Only the instruments input carries a fill button; both dates are DateInput fields made in
    // the constructor.
    return formGroup(
        QStringLiteral("Informacje o badaniach"),
        {{QStringLiteral("Data przeprowadzonych badań"), textInput(HeaderText::TestDate)},
         {QStringLiteral("Miejsce przeprowadzonych badań"), textInput(HeaderText::TestPlace)},
         {QStringLiteral("Przyczyna pomiarów"), textInput(HeaderText::Reason)},
         {QStringLiteral("Właściciele obiektu"), textInput(HeaderText::Owners)},
         {QStringLiteral("Obiekt"), textInput(HeaderText::Object)},
         {QStringLiteral("Pogoda"), textInput(HeaderText::Weather)},
         {QStringLiteral("Przyrządy pomiarowe"), withRight(HeaderText::Instruments, m_instrumentsButton)}});
}
