/*
 * A dialog for entering or editing one warehouse material: the caller fills it with prepareNew()
 * or setFields(), runs it, and reads the result back with fields(). Text changes in the inputs
 * keep the OK button, the web-search commands and the gross price up to date, and the gross price
 * is worked out from the net price and VAT rate except while setFields() is loading stored values.
 * The producer box keeps a list of producers: leaving it stores a new name, and its context menu
 * removes one. done() refuses to accept prices that are not amounts or an unusable rate, and the
 * name input drives the caller's list through filterOff and liveNameFilter.
 */
#include "catalogues/MaterialEditor.h"

#include "catalogues/CatalogueActions.h"
#include "catalogues/rules/PriceRules.h"
#include "catalogues/rules/StockBooking.h"
#include "catalogues/rules/WebSearch.h"
#include "common/Collaborators.h"
#include "common/Command.h"
#include "common/DialogButtons.h"
#include "common/ErrorBox.h"
#include "common/InputRules.h"
#include "common/LabelledInput.h"
#include "common/Prompts.h"
#include "common/QuantityDialog.h"
#include "common/rules/Money.h"
#include "store/PolishFormat.h"
#include "store/TableLayouts.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The VAT input's starting text, also handed to its digits rule in wireRules().
const QString defaultRate = QStringLiteral("23");

// The first widget gets stretch 1 and the rest 0, so the input takes the spare width while its
// button or unit label keeps its size; zero margins keep the row aligned with the plain form rows.
QWidget* row(QWidget* parent, std::initializer_list<QWidget*> widgets)
{
    auto* box = new QWidget(parent);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    bool first = true;
    for (QWidget* w : widgets) {
        layout->addWidget(w, first ? 1 : 0);
        first = false;
    }
    return box;
}

QToolButton* toolButtonFor(QWidget* parent, QAction* action)
{
    auto* button = new QToolButton(parent);
    button->setDefaultAction(action);
    button->setAccessibleName(action->toolTip()); // the button shows only its icon
    return button;
}

} // namespace

// buildLayout() must run before wireRules(), which connects to the widgets it makes. The producers
// load inside ErrorBox::guarded, so a failed load is reported but the dialog is still built.
MaterialEditor::MaterialEditor(const Collaborators& shared, QWidget* parent)
    : QDialog(parent), m_shared(shared)
{
    setObjectName(QStringLiteral("materialEditor"));
    setWindowTitle(QStringLiteral("Nowy materiał"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    buildLayout();
    wireRules();
    ErrorBox::guarded(this, [this] {
        m_producers.load();
        m_producer->addItems(m_producers.items());
        // Index -1 leaves the box empty instead of showing the first producer.
        m_producer->setCurrentIndex(-1);
    });
    // No textChanged has fired yet, so the commands and OK get their starting state here.
    updateSearchActions();
    updateOk();
}

void MaterialEditor::buildLayout()
{
    auto makeEdit = [this](const char* objectName) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(objectName));
        return edit;
    };
    m_symbol = makeEdit("symbolInput");
    m_catalogueNumber = makeEdit("catalogueNumberInput");
    m_barCode = makeEdit("barCodeInput");
    m_name = makeEdit("nameInput");
    m_description = makeEdit("descriptionInput");
    m_stock = makeEdit("stockInput");
    // The stock is changed only through the stock menu's add, subtract and zero commands.
    m_stock->setReadOnly(true);
    m_stock->setToolTip(QStringLiteral("Ilość, stan materiału w magazynie"));
    m_purchasePrice = makeEdit("purchasePriceInput");
    m_netPrice = makeEdit("netPriceInput");
    m_vat = makeEdit("vatInput");
    // Set before wireRules() connects the change reactions, so it triggers none.
    m_vat->setText(defaultRate);
    m_grossPrice = makeEdit("grossPriceInput");
    // The gross price is only ever written by updateGrossPrice() or setFields().
    m_grossPrice->setReadOnly(true);
    for (QLineEdit* amount : {m_stock, m_purchasePrice, m_netPrice, m_vat, m_grossPrice})
        amount->setAlignment(Qt::AlignRight);

    m_producer = new QComboBox(this);
    m_producer->setObjectName(QStringLiteral("producerBox"));
    m_producer->setEditable(true);
    // Typed text is not added to the list by the box itself; producers are added through
    // keepProducer().
    m_producer->setInsertPolicy(QComboBox::NoInsert);
    m_unit = new QComboBox(this);
    m_unit->setObjectName(QStringLiteral("unitBox"));
    m_unit->setEditable(true);
    m_unit->setInsertPolicy(QComboBox::NoInsert);
    m_unit->addItems(units);
    m_priceDate = new QDateEdit(this);
    m_priceDate->setObjectName(QStringLiteral("priceDateInput"));
    m_priceDate->setDisplayFormat(QLatin1String(PolishFormat::shortDatePattern));
    m_priceDate->setCalendarPopup(true);
    // The blank text shows at the minimum date, which setFields() uses for a stored date that does
    // not parse and fields() turns back into an empty string.
    m_priceDate->setSpecialValueText(QStringLiteral(" ")); // a stored date that is no date shows empty

    // Commands.
    auto searchFor = [this](QLineEdit* input, bool images) {
        return [input, images] {
            const QString text = input->text();
            if (!text.isEmpty())
                Prompts::instance().openUrl(images ? WebSearch::imageSearch(text)
                                                   : WebSearch::pageSearch(text));
        };
    };
    const QStyle::StandardPixmap search = QStyle::SP_FileDialogContentsView;
    m_searchCatalogueNumber =
        Command::make(this,
                      {"searchCatalogueNumberAction", QStringLiteral("Szukaj"),
                       QStringLiteral("Wyszukaj numer katalogowy w internecie"), search},
                      searchFor(m_catalogueNumber, false));
    m_searchBarCode = Command::make(this,
                                    {"searchBarCodeAction", QStringLiteral("Szukaj"),
                                     QStringLiteral("Wyszukaj kad kreskowy w internecie"), search},
                                    searchFor(m_barCode, false));
    m_searchName = Command::make(this,
                                 {"searchNameAction", QStringLiteral("Szukaj"),
                                  QStringLiteral("Wyszukaj nazwę materiału  w internecie"), search},
                                 searchFor(m_name, false));

    m_stockMenu = new QMenu(this);
    // Insert and Delete are the shortcuts for booking stock in and out.
    m_addStock = Command::addTo(m_stockMenu, this,
                                {"addStockAction",
                                 QStringLiteral("Dodaj do aktualnego stanu w magazynie"),
                                 {},
                                 QStyle::SP_CustomBase,
                                 Qt::Key_Insert},
                                [this] { changeStock(true); });
    m_subtractStock = Command::addTo(m_stockMenu, this,
                                     {"subtractStockAction",
                                      QStringLiteral("Odejmij od aktualnego stanu w magazynie"),
                                      {},
                                      QStyle::SP_CustomBase,
                                      Qt::Key_Delete},
                                     [this] { changeStock(false); });
    m_zeroStock =
        Command::addTo(m_stockMenu, this, {"zeroStockAction", QStringLiteral("Wyzerój stan materiału")},
                       [this] { m_stock->setText(QStringLiteral("0")); });
    m_stockButton = new QToolButton(this);
    m_stockButton->setObjectName(QStringLiteral("stockButton"));
    m_stockButton->setText(QStringLiteral("..."));
    m_stockButton->setToolTip(QStringLiteral("Dodaj/usuń ilość materiału"));
    m_stockButton->setAccessibleName(QStringLiteral("Dodaj/usuń ilość materiału"));

    m_imageMenu = new QMenu(this);
    m_imagesByCatalogueNumber = Command::addTo(
        m_imageMenu, this, {"imagesByCatalogueNumberAction", QStringLiteral("Po numerze katalogowym")},
        searchFor(m_catalogueNumber, true));
    m_imagesByName =
        Command::addTo(m_imageMenu, this, {"imagesByNameAction", QStringLiteral("Po nazwie materiału")},
                       searchFor(m_name, true));
    m_imagesByBarCode =
        Command::addTo(m_imageMenu, this, {"imagesByBarCodeAction", QStringLiteral("Po kodzie kreskowym")},
                       searchFor(m_barCode, true));
    m_imageSearchButton = new QToolButton(this);
    m_imageSearchButton->setObjectName(QStringLiteral("imageSearchButton"));
    m_imageSearchButton->setText(QStringLiteral("Wyszukaj zdjęcie w internecie"));
    m_loadPicture = Command::make(this, {"loadPictureAction", QStringLiteral("Załaduj obrazek")},
                                  [this] { loadPicture(); });

    m_producerMenu = new QMenu(this);
    m_removeProducer = Command::addTo(m_producerMenu, this, {"removeProducerAction", QStringLiteral("Usuń")},
                                      [this] { removeProducer(); });
    // The line edit's standard context menu is replaced by the producer menu, which wireRules()
    // pops up.
    m_producer->lineEdit()->setContextMenuPolicy(Qt::CustomContextMenu);

    // Form.
    auto* form = new QFormLayout;
    addLabelledRow(form, QStringLiteral("Symbol/Indeks"), m_symbol);
    addLabelledRow(form, QStringLiteral("Nr.katalogowy"), m_catalogueNumber,
                   row(this, {m_catalogueNumber, toolButtonFor(this, m_searchCatalogueNumber)}));
    addLabelledRow(form, QStringLiteral("Kod kreskowy"), m_barCode,
                   row(this, {m_barCode, toolButtonFor(this, m_searchBarCode)}));
    addLabelledRow(form, QStringLiteral("Producent"), m_producer);
    addLabelledRow(form, QStringLiteral("Nazwa materiału"), m_name);
    addLabelledRow(form, QStringLiteral("Opis"), m_description,
                   row(this, {m_description, toolButtonFor(this, m_searchName)}));
    addLabelledRow(form, QStringLiteral("J.m."), m_unit);
    addLabelledRow(form, QStringLiteral("Stan"), m_stock, row(this, {m_stock, m_stockButton}));

    auto* buying = new QGroupBox(QStringLiteral("Kupno"), this);
    auto* buyingForm = new QFormLayout(groupArea(buying));
    addLabelledRow(buyingForm, QStringLiteral("Cena zakupu netto"), m_purchasePrice,
                   row(this, {m_purchasePrice, new QLabel(QStringLiteral("zł."), this)}));
    auto* selling = new QGroupBox(QStringLiteral("Sprzedaż"), this);
    auto* sellingForm = new QFormLayout(groupArea(selling));
    addLabelledRow(sellingForm, QStringLiteral("Cena netto za j.m."), m_netPrice,
                   row(this, {m_netPrice, new QLabel(QStringLiteral("zł."), this)}));
    addLabelledRow(sellingForm, QStringLiteral("VAT"), m_vat,
                   row(this, {m_vat, new QLabel(QStringLiteral("%"), this)}));
    addLabelledRow(sellingForm, QStringLiteral("Cena brutto za j.m."), m_grossPrice,
                   row(this, {m_grossPrice, new QLabel(QStringLiteral("zł."), this)}));
    addLabelledRow(sellingForm, QStringLiteral("Cena z dnia"), m_priceDate);

    auto* left = new QVBoxLayout;
    left->addLayout(form);
    left->addWidget(buying);
    left->addWidget(selling);

    m_pictureLabel = new QLabel(this);
    m_pictureLabel->setObjectName(QStringLiteral("pictureLabel"));
    m_pictureLabel->setAlignment(Qt::AlignCenter);
    m_pictureLabel->setAccessibleName(QStringLiteral("Zdjęcie materiału"));
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(m_pictureLabel);
    scroll->setWidgetResizable(true);
    scroll->setMinimumSize(240, 181);
    auto* right = new QVBoxLayout;
    right->addWidget(scroll, 1);
    // Expanding horizontally makes the button as wide as the picture column.
    m_imageSearchButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed); // as wide as the picture
    right->addWidget(m_imageSearchButton);
    auto* loadButton = new QPushButton(m_loadPicture->text(), this);
    loadButton->setObjectName(QStringLiteral("loadPictureButton"));
    // The push button triggers the same action, so loading goes through one path.
    connect(loadButton, &QPushButton::clicked, m_loadPicture, &QAction::trigger);
    right->addWidget(loadButton);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    const DialogButtons buttons =
        addDialogButtons(this, layout, QStringLiteral("&OK"), QStringLiteral("&Anuluj"));
    m_okButton = buttons.ok;
    m_cancelButton = buttons.cancel;
    // Cancelling (the button, Esc or closing the window) also shows the whole warehouse list again.
    connect(this, &QDialog::rejected, this, &MaterialEditor::filterOff);

    // Tab in reading order: the inputs from the top, then the picture's buttons and OK.
    QWidget* order[] = {
        m_symbol,     m_catalogueNumber, m_barCode,           m_producer,      m_name,     m_description,
        m_unit,       m_stock,           m_stockButton,       m_purchasePrice, m_netPrice, m_vat,
        m_grossPrice, m_priceDate,       m_imageSearchButton, loadButton,      m_okButton, m_cancelButton};
    // Each widget is chained to the next, so Tab walks the array in order and ends at Cancel.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void MaterialEditor::wireRules()
{
    // The combo boxes are reached through their line edits, since these hold the typed text.
    for (QLineEdit* upper : {m_symbol, m_catalogueNumber, m_name, m_producer->lineEdit(), m_unit->lineEdit()})
        InputRules::capitals(upper);
    const FieldList layout = TableLayouts::materials();
    const std::pair<QLineEdit*, QLatin1StringView> columns[] = {
        {m_symbol, MaterialColumn::Symbol},
        {m_catalogueNumber, MaterialColumn::CatalogueNumber},
        {m_barCode, MaterialColumn::Code},
        {m_producer->lineEdit(), MaterialColumn::Maker},
        {m_name, MaterialColumn::Name},
        {m_description, MaterialColumn::Description},
        {m_unit->lineEdit(), MaterialColumn::Unit},
        {m_stock, MaterialColumn::Quantity},
        {m_purchasePrice, MaterialColumn::PurchaseNetPrice},
        {m_netPrice, MaterialColumn::NetPrice},
        {m_vat, MaterialColumn::VatRate},
        {m_grossPrice, MaterialColumn::GrossPrice},
    };
    // Each input is bound to its column of the materials layout.
    for (const auto& [input, column] : columns)
        InputRules::fitColumn(input, layout, column);
    InputRules::DecimalKeyFilter(m_stock);
    InputRules::DecimalKeyFilter(m_grossPrice);
    // The purchase price affects only whether OK is allowed; the net price and rate also refresh
    // the gross price.
    InputRules::amount(m_purchasePrice, [this] { updateOk(); });
    InputRules::amount(m_netPrice, [this] {
        updateOk();
        updateGrossPrice();
    });
    InputRules::digits(m_vat, defaultRate, [this] {
        updateOk();
        updateGrossPrice();
    });

    // The search commands follow the catalogue number, bar code and name inputs; these inputs,
    // with the stock, also decide OK.
    for (QLineEdit* watched : {m_symbol, m_catalogueNumber, m_barCode, m_stock})
        connect(watched, &QLineEdit::textChanged, this, [this] {
            updateOk();
            updateSearchActions();
        });
    connect(m_name, &QLineEdit::textChanged, this, &MaterialEditor::onNameChanged);
    connect(m_unit, &QComboBox::editTextChanged, this, &MaterialEditor::updateOk);
    // Removing needs a name in the box.
    connect(m_producer, &QComboBox::editTextChanged, this,
            [this](const QString& text) { m_removeProducer->setEnabled(!text.isEmpty()); });
    // The filter sits on the combo box rather than its line edit, since the box is the widget that
    // takes the focus.
    m_producer->installEventFilter(this); // the combo box takes the focus for its line edit
    connect(m_producer->lineEdit(), &QLineEdit::customContextMenuRequested, this,
            [this](const QPoint& at) { m_producerMenu->popup(m_producer->lineEdit()->mapToGlobal(at)); });
    m_removeProducer->setEnabled(false);

    connect(m_stockMenu, &QMenu::aboutToShow, this,
            [this] { m_zeroStock->setEnabled(!StockBooking::isZero(m_stock->text())); });
    Command::connectGuarded(m_stockButton, &QToolButton::clicked, this,
                            [this] { openMenuBelow(m_stockMenu, m_stockButton); });
    Command::connectGuarded(m_imageSearchButton, &QToolButton::clicked, this,
                            [this] { openMenuBelow(m_imageMenu, m_imageSearchButton); });
}

void MaterialEditor::prepareNew()
{
    for (QLineEdit* edit : {m_symbol, m_catalogueNumber, m_barCode, m_name, m_description})
        edit->clear();
    m_producer->setEditText({});
    // A new material starts with this unit and a zero stock.
    m_unit->setEditText(QStringLiteral("SZT."));
    m_stock->setText(QStringLiteral("0"));
    m_purchasePrice->setText(InputRules::defaultAmount);
    m_netPrice->setText(InputRules::defaultAmount);
    // Not left to the net price's change reaction: the text may already be "0,00".
    updateGrossPrice();
    m_priceDate->setDate(QDate::currentDate());
    // Clearing the stored and loaded dates makes fields() format whatever date is picked, starting
    // with today.
    m_storedPriceDate.clear();
    m_loadedPriceDate = QDate();
    setPicture({});
}

void MaterialEditor::setFields(const MaterialFields& f)
{
    // The stored gross price is shown as it is; working it out on the way would also report a
    // bad rate left in the input by the material shown before.
    const QScopedValueRollback<bool> loading(m_loadingFields, true);
    m_symbol->setText(f.symbol);
    m_catalogueNumber->setText(f.catalogueNumber);
    m_barCode->setText(f.barCode);
    m_producer->setEditText(f.producer);
    m_name->setText(f.name);
    m_description->setText(f.description);
    m_unit->setEditText(f.unit);
    m_stock->setText(f.stock);
    m_purchasePrice->setText(f.purchasePrice);
    m_netPrice->setText(f.netPrice);
    m_vat->setText(f.vatRate);
    m_grossPrice->setText(f.grossPrice); // after net and rate: shown as stored
    const QDate date = PolishFormat::parseDate(f.priceDate);
    // A stored text that does not parse shows as the blank minimum date.
    m_priceDate->setDate(date.isValid() ? date : m_priceDate->minimumDate());
    // A stored date in another form (from other software) goes back as it came unless changed.
    m_storedPriceDate = f.priceDate;
    // Remembered so fields() can tell whether the user changed the date.
    m_loadedPriceDate = m_priceDate->date();
}

MaterialFields MaterialEditor::fields() const
{
    MaterialFields f;
    f.symbol = m_symbol->text();
    f.catalogueNumber = m_catalogueNumber->text();
    f.barCode = m_barCode->text();
    // For an editable box this is the typed text, whether or not it is in the list.
    f.producer = m_producer->currentText();
    f.name = m_name->text();
    f.description = m_description->text();
    f.unit = m_unit->currentText();
    f.stock = m_stock->text();
    f.purchasePrice = m_purchasePrice->text();
    f.netPrice = m_netPrice->text();
    f.vatRate = m_vat->text();
    f.grossPrice = m_grossPrice->text();
    // The date goes back as its stored text only when one was loaded and is unchanged. A material
    // loaded with an empty date shows the minimum date and, left alone, returns empty. A picked
    // date is formatted in the short-date pattern, and one left on the minimum date returns empty.
    if (m_loadedPriceDate.isValid() && m_priceDate->date() == m_loadedPriceDate)
        f.priceDate = m_storedPriceDate;
    else
        f.priceDate = m_priceDate->date() == m_priceDate->minimumDate()
                          ? QString()
                          : PolishFormat::formatDate(m_priceDate->date());
    return f;
}

void MaterialEditor::setPicture(const MaterialPicture& picture)
{
    m_picture = picture;
    const QImage image = picture.image();
    // A picture without an image clears the label instead of showing an empty pixmap.
    if (image.isNull())
        m_pictureLabel->clear();
    else
        m_pictureLabel->setPixmap(QPixmap::fromImage(image));
}

void MaterialEditor::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The cursor goes to the symbol each time the dialog is shown, not only the first.
    m_symbol->setFocus();
}

void MaterialEditor::done(int result)
{
    // A price that is no amount would go into the table and break every later sum with it.
    if (result == QDialog::Accepted &&
        !CatalogueActions::pricesAreAmounts(this, {m_purchasePrice, m_netPrice}))
        return;
    // A rate no document has a place for would be refused only when the material is offered.
    if (result == QDialog::Accepted && !CatalogueActions::vatRateIsUsable(this, m_vat))
        return;
    QDialog::done(result);
}

bool MaterialEditor::eventFilter(QObject* watched, QEvent* event)
{
    // Stores the typed producer only when the focus really leaves the box; the ErrorBox guard
    // reports a failing save without breaking the focus change.
    if (watched == m_producer && event->type() == QEvent::FocusOut) {
        // The box's own list, a menu or another window taking the focus is no leaving.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
            reason != Qt::MenuBarFocusReason && !QApplication::activePopupWidget())
            ErrorBox::guarded(this, [this] { keepProducer(); });
    }
    // The event always goes on to the base, so the box still loses focus normally.
    return QDialog::eventFilter(watched, event);
}

void MaterialEditor::onNameChanged()
{
    const QString name = m_name->text();
    // An empty name shows the whole list again.
    if (name.isEmpty())
        emit filterOff();
    else if (windowTitle() == addCaption())
        emit liveNameFilter(name);
    updateOk();
    updateSearchActions();
}

void MaterialEditor::updateSearchActions()
{
    m_searchCatalogueNumber->setEnabled(!m_catalogueNumber->text().isEmpty());
    m_imagesByCatalogueNumber->setEnabled(!m_catalogueNumber->text().isEmpty());
    m_searchName->setEnabled(!m_name->text().isEmpty());
    m_imagesByName->setEnabled(!m_name->text().isEmpty());
    m_searchBarCode->setEnabled(!m_barCode->text().isEmpty());
    m_imagesByBarCode->setEnabled(!m_barCode->text().isEmpty());
}

void MaterialEditor::updateOk()
{
    // PriceRules decides from the identifying inputs, the name and the net price; the other fields
    // do not affect OK.
    m_okButton->setEnabled(PriceRules::materialCanBeSaved(
        m_symbol->text(), m_catalogueNumber->text(), m_barCode->text(), m_name->text(), m_netPrice->text()));
}

void MaterialEditor::updateGrossPrice()
{
    // A price still being typed (a lone comma) is no number yet: the gross price waits for it.
    FixedMoney net;
    // While loading, while the net price does not parse or while the rate is empty, the gross
    // price keeps its previous text.
    if (m_loadingFields || !TryParseMoney(m_netPrice->text(), &net) || m_vat->text().isEmpty())
        return;
    m_grossPrice->setText(PriceRules::grossPrice(m_netPrice->text(), m_vat->text()));
}

void MaterialEditor::changeStock(bool add)
{
    QuantityDialog& dialog = Collaborators::need(m_shared.quantityDialog);
    dialog.setWindowTitle(add ? QStringLiteral("Ilość przyjmowanego materiału")
                              : QStringLiteral("Ilość usuwanego materiału"));
    // The dialog starts from zero each time; cancelling leaves the stock as it was.
    dialog.setText(QStringLiteral("0"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString quantity = dialog.text();
    // The new stock is worked out from the current stock text and the entered quantity, added or
    // subtracted.
    m_stock->setText(add ? StockBooking::bookIn(m_stock->text(), quantity)
                         : StockBooking::bookOut(m_stock->text(), quantity));
}

void MaterialEditor::loadPicture()
{
    const QString file =
        Prompts::instance().openFileName(this, QStringLiteral("Załaduj obrazek"), QString(),
                                         QStringLiteral("Grafika (*.jpeg *.jpg);;Grafika (*.png)"));
    // An empty file name means the file dialog was cancelled.
    if (file.isEmpty())
        return;
    setPicture(MaterialPicture::fromFile(file));
}

void MaterialEditor::keepProducer()
{
    const QString name = m_producer->currentText();
    // add() returning true keeps a name from being added to the box twice.
    if (m_producers.add(name))
        m_producer->addItem(name);
}

void MaterialEditor::removeProducer()
{
    const QString name = m_producer->currentText();
    // When the list does not remove the name, the box is left unchanged.
    if (!m_producers.remove(name))
        return;
    const int at = m_producer->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (at >= 0) {
        m_producer->removeItem(at);
        // Removing the matching item can change the edit text, so the name is put back to keep
        // what the user sees.
        m_producer->setEditText(name);
    }
    // Removing is offered again only after the text changes.
    m_removeProducer->setEnabled(false);
}

void MaterialEditor::openMenuBelow(QMenu* menu, QWidget* button)
{
    // The menu opens one pixel right of the button's left edge and just below its bottom edge.
    menu->popup(button->mapToGlobal(QPoint(1, button->height() + 1)));
}
