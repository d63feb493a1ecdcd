#include "catalogues/WarehouseWindow.h"

#include "catalogues/MaterialEditor.h"
#include "catalogues/rules/StockBooking.h"
#include "catalogues/rules/WebSearch.h"
#include "common/Collaborators.h"
#include "common/Command.h"
#include "common/ErrorBox.h"
#include "common/GridColumns.h"
#include "common/Prompts.h"
#include "common/QuantityDialog.h"
#include "common/ToolButtonMenu.h"
#include "common/report/ReportActions.h"
#include "common/rules/EditedRecord.h"
#include "store/AppError.h"
#include "store/MaterialKeyCounter.h"
#include "store/SchemaUpgrade.h"
#include "store/TableLayouts.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString pictureFilter = QStringLiteral("Grafika (*.jpeg *.jpg);;Grafika (*.png)");

// The current row's picture. A memo file that cannot give it back (damaged or cut short) counts
// as no picture, as a malformed picture does: `readable` tells the two apart.
MaterialPicture currentPicture(const DbfTable& table, bool* readable = nullptr)
{
    if (readable)
        *readable = true;
    if (!table.hasField(MaterialColumn::Picture))
        return {};
    try {
        return MaterialPicture::fromBlob(table.blob(MaterialColumn::Picture));
    } catch (const AppError&) {
        if (readable)
            *readable = false;
        return {};
    }
}

// Writes the editor's picture into the row being edited. A table still in its older layout
// (its upgrade failed) has no picture column: the material's other columns are written all the
// same, and only a picture actually loaded is refused, by the table's own error.
void storePicture(DbfTable& table, const MaterialPicture& picture)
{
    if (table.hasField(MaterialColumn::Picture) || !picture.isEmpty())
        table.setBlob(MaterialColumn::Picture, picture.toBlob());
}

} // namespace

WarehouseWindow::WarehouseWindow(const Collaborators& shared, MaterialEditor& editor, QWidget* parent)
    : CatalogueWindow({QStringLiteral("Dodaj do magazynu"), "addMaterialAction"},
                      {QStringLiteral("Usuń z magazynu"), "deleteMaterialAction"},
                      {QStringLiteral("Edycja"), "editMaterialAction"}, parent),
      m_shared(shared), m_editor(editor)
{
    setObjectName(QStringLiteral("warehouseWindow"));
    setWindowTitle(QStringLiteral("Magazyn"));
    resize(1240, 640); // the names, stock and prices in sight beside the picture
    grid()->setAccessibleName(QStringLiteral("Magazyn"));
    buildSidePane();
    buildCommands();
    Command::connectGuarded(&m_editor, &MaterialEditor::liveNameFilter, this,
                            [this](const QString& name) { filterByTypedName(name); });
    Command::connectGuarded(&m_editor, &MaterialEditor::filterOff, this, [this] {
        // Switching a filter off moves to the first row: without one on, the row stays current.
        // Another program's change found meanwhile is taken without a box over the editor: its
        // OK writes or refuses on the file as it is then, and says so itself.
        readFileQuietly();
        if (table()->isFiltered())
            switchFilterOff();
    });

    using Holds = TableModel::Column::Holds;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment centre = Qt::AlignCenter;
    // The editor turns every letter into a capital; the name is measured and takes the room left.
    setGridColumns({
        {.field = MaterialColumn::Symbol, .title = QStringLiteral("Symbol"), .holds = Holds::Capitals},
        {.field = MaterialColumn::CatalogueNumber,
         .title = QStringLiteral("Nr.katalogowy"),
         .holds = Holds::Capitals},
        {.field = MaterialColumn::Code, .title = QStringLiteral("Kod kreskowy"), .holds = Holds::Digits},
        {.field = MaterialColumn::Maker, .title = QStringLiteral("Producent"), .holds = Holds::Capitals},
        {.field = MaterialColumn::Name,
         .title = QStringLiteral("Nazwa towaru"),
         .alignment = left,
         .buttonFace = true,
         .holds = Holds::Capitals},
        {.field = MaterialColumn::Unit,
         .title = QStringLiteral("J.m."),
         .alignment = centre,
         .items = MaterialEditor::units},
        {.field = MaterialColumn::Quantity,
         .title = QStringLiteral("Ilość"),
         .alignment = right,
         .amount = true},
        {.field = MaterialColumn::NetPrice,
         .title = QStringLiteral("Cena netto za j.m."),
         .alignment = right,
         .amount = true},
        {.field = MaterialColumn::VatRate,
         .title = QStringLiteral("VAT %"),
         .alignment = centre,
         .holds = Holds::Digits,
         .characters = 2},
        {.field = MaterialColumn::GrossPrice,
         .title = QStringLiteral("Cena brutto za j.m."),
         .alignment = right,
         .amount = true},
        {.field = MaterialColumn::PriceDate,
         .title = QStringLiteral("Cena z dnia"),
         .holds = Holds::Digits,
         .characters = 10}, // dd.MM.yyyy
    });
    GridColumns::letNameGiveWay(grid());
    setSearchColumns({{QStringLiteral("Nr. katalogowy"), MaterialColumn::CatalogueNumber},
                      {QStringLiteral("Nazwa towaru"), MaterialColumn::Name},
                      {QStringLiteral("Symbol/Indeks"), MaterialColumn::Symbol},
                      {QStringLiteral("Kod kreskowy"), MaterialColumn::Code}},
                     0);
    m_report.setDataSet(QStringLiteral("materials"), *table());

    openDataTable(QStringLiteral("materiały.dbf"), [this] {
        table()->last();
        SchemaUpgrade(*table(), 15, QStringLiteral("convert_tmp.dbf"), TableLayouts::materials());
        table()->last(); // also after the upgrade opened the table again
    });
}

void WarehouseWindow::buildSidePane()
{
    auto* pane = new QSplitter(Qt::Vertical, this);
    pane->setObjectName(QStringLiteral("sidePane"));
    m_pictureLabel = new QLabel(pane);
    m_pictureLabel->setObjectName(QStringLiteral("pictureLabel"));
    m_pictureLabel->setAlignment(Qt::AlignCenter);
    m_pictureLabel->setAccessibleName(QStringLiteral("Zdjęcie materiału"));
    auto* scroll = new QScrollArea(pane);
    scroll->setWidget(m_pictureLabel);
    scroll->setWidgetResizable(true);
    scroll->setFixedHeight(181);
    pane->addWidget(scroll);

    auto* descriptionBox = new QWidget(pane);
    auto* layout = new QVBoxLayout(descriptionBox);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* heading = new QLabel(QStringLiteral("Opis"), descriptionBox);
    m_descriptionLabel = new QLabel(descriptionBox);
    m_descriptionLabel->setObjectName(QStringLiteral("descriptionLabel"));
    m_descriptionLabel->setWordWrap(true);
    m_descriptionLabel->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    heading->setBuddy(m_descriptionLabel);
    layout->addWidget(heading);
    layout->addWidget(m_descriptionLabel, 1);
    pane->addWidget(descriptionBox);

    pane->setFixedWidth(240);
    gridSplitter()->addWidget(pane);
}

void WarehouseWindow::buildCommands()
{
    toolBar()->addSeparator();
    m_printAction = Command::make(this,
                                  {"printAction", QStringLiteral("Drukuj"),
                                   QStringLiteral("Drukuj zawartość magazynu"), QStyle::SP_DialogSaveButton},
                                  [this] { print(); });
    toolBar()->addAction(m_printAction);
    toolBar()->addSeparator();
    m_infoAction =
        Command::make(this, {"informationAction", QStringLiteral("Informacje"),
                             QStringLiteral("Znajdź więcej informacji w internecie na temat materiału"),
                             QStyle::SP_MessageBoxInformation});
    m_savePictureAction =
        Command::make(this,
                      {"savePictureAction", QStringLiteral("Zapisz zdjęcie"),
                       QStringLiteral("Zapisz zdjęcie towaru"), QStyle::SP_DialogSaveButton},
                      [this] { savePicture(); });
    toolBar()->addActions({m_infoAction, m_savePictureAction});

    // The grid's context menu, also dropped down by "Informacje".
    m_infoMenu = new QMenu(this);
    QMenu* web = m_infoMenu->addMenu(QStringLiteral("Znajdź w internecie"));
    auto searchFor = [this](const QString& column) {
        return [this, column] {
            if (hasRows())
                Prompts::instance().openUrl(WebSearch::pageSearch(table()->text(column)));
        };
    };
    m_webByCatalogueNumber =
        Command::addTo(web, this, {"searchByCatalogueNumberAction", QStringLiteral("Po numerze katalogowym")},
                       searchFor(MaterialColumn::CatalogueNumber));
    m_webByName = Command::addTo(web, this, {"searchByNameAction", QStringLiteral("Po nazwie materiału")},
                                 searchFor(MaterialColumn::Name));
    m_infoMenu->addSeparator();
    m_stockIn = Command::addTo(m_infoMenu, this,
                               {"stockInAction", QStringLiteral("Dodaj do aktualnego stanu w magazynie")},
                               [this] { bookStock(true); });
    m_stockOut = Command::addTo(m_infoMenu, this,
                                {"stockOutAction", QStringLiteral("Odejmij od aktualnego stanu w magazynie")},
                                [this] { bookStock(false); });
    m_infoMenu->addSeparator();
    m_purchasePrice =
        Command::addTo(m_infoMenu, this, {"purchasePriceAction", QStringLiteral("Cena zakupu netto")},
                       [this] { showPurchasePrice(); });
    setToolButtonMenu(toolBar(), m_infoAction, m_infoMenu);
    grid()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_infoMenu->popup(grid()->viewport()->mapToGlobal(at)); });

    for (QAction* rowAction : {m_printAction, m_infoAction})
        addRowAction(rowAction);
}

void WarehouseWindow::updateActions()
{
    ListWindow::updateActions();
    if (!m_savePictureAction)
        return; // still being built
    const bool rows = hasRows();
    // Read defensively: until the upgrade has run, an older table may lack a column.
    auto value = [&](const QString& column) {
        return rows && table()->hasField(column) ? table()->text(column) : QString();
    };
    m_picture = rows ? currentPicture(*table()) : MaterialPicture();
    const QImage image = m_picture.image();
    if (image.isNull())
        m_pictureLabel->clear();
    else
        m_pictureLabel->setPixmap(QPixmap::fromImage(image));
    m_savePictureAction->setEnabled(rows && !image.isNull());
    m_webByCatalogueNumber->setEnabled(!value(MaterialColumn::CatalogueNumber).isEmpty());
    m_webByName->setEnabled(!value(MaterialColumn::Name).isEmpty());
    m_purchasePrice->setEnabled(!value(MaterialColumn::PurchaseNetPrice).isEmpty());
    m_descriptionLabel->setText(value(MaterialColumn::Description));
}

void WarehouseWindow::filterByTypedName(const QString& name)
{
    // The list behind the editor shows the materials named like the one being added. The
    // search field carries the text so that emptying it afterwards ends this filter too.
    {
        const QSignalBlocker block(searchField());
        searchField()->setText(name);
    }
    // As when the filter goes off: no box over the editor, also not at every letter typed for a file
    // that cannot be read (the editor's OK is refused with its message).
    readFileQuietly();
    ApplySearchFilter();
}

void WarehouseWindow::addRecord()
{
    if (!table()->isOpen())
        return;
    m_editor.setWindowTitle(MaterialEditor::addCaption());
    columnChooser()->setCurrentIndex(1); // the name, so that the typed name narrows the list
    switchFilterOff();
    m_editor.prepareNew();
    const bool confirmed = m_editor.exec() == QDialog::Accepted;
    // The typed name narrowed the list: every row is shown again, also when the row could not
    // be written.
    auto showAll = [this] {
        clearSearch();
        ApplySearchFilter();
    };
    if (!confirmed) {
        showAll();
        return;
    }
    try {
        // The counter is written before the row: should it fail, no material is added, where
        // writing it afterwards would hand the same key to every following material.
        const qint64 number = MaterialKeyCounter::next(*table());
        MaterialKeyCounter::store(number);
        table()->writeRow(DbfTable::RowChange::Append, [&] {
            table()->setText(MaterialColumn::Key, MaterialKeyCounter::keyFor(number));
            m_editor.fields().writeTo(*table());
            storePicture(*table(), m_editor.picture());
        });
    } catch (...) {
        showAll();
        throw;
    }
    showAll();
    table()->last(); // the new material
}

void WarehouseWindow::editRecord()
{
    EditedRecord edited(*table(), {MaterialColumn::Key});
    m_editor.setWindowTitle(MaterialEditor::editCaption());
    bool pictureReadable = true;
    m_editor.setPicture(currentPicture(*table(), &pictureReadable));
    m_editor.setFields(MaterialFields::fromRow(*table()));
    // The editor's typing and "Anuluj" switch the filter off: the grid shows the search box's rows
    // again however the edit ended, a refused write included.
    try {
        if (m_editor.exec() == QDialog::Accepted)
            edited.write([&] {
                m_editor.fields().writeTo(*table());
                // A picture that could not be read stays as stored unless another one was loaded.
                if (pictureReadable || !m_editor.picture().isEmpty())
                    storePicture(*table(), m_editor.picture());
            });
    } catch (...) {
        followSearchField();
        throw;
    }
    followSearchField();
}

void WarehouseWindow::followSearchField()
{
    if (!searchField()->text().isEmpty()) {
        ApplySearchFilter();
        searchField()->end(false);
    }
}

void WarehouseWindow::deleteRecord()
{
    // The material asked about, wherever another program moved it while the question was up.
    EditedRecord asked(*table(), {MaterialColumn::Key});
    if (Prompts::ask(this, QStringLiteral("Czy chcesz usunąć ") + table()->text(MaterialColumn::Name) +
                               QStringLiteral(" z magazynu?")))
        asked.remove();
}

void WarehouseWindow::bookStock(bool in)
{
    if (!hasRows())
        return; // no material to book onto
    QuantityDialog& dialog = Collaborators::need(m_shared.quantityDialog);
    EditedRecord edited(*table(), {MaterialColumn::Key});
    dialog.setWindowTitle(in ? QStringLiteral("Ilość przyjmowanego materiału do magazynu")
                             : QStringLiteral("Ilość usuwanego materiału z magazynu"));
    dialog.setText(QStringLiteral("0"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // A row another program took out of the search is booked past the filter, which the grid then
    // takes up again however the booking ended; a row still in the search keeps the cursor.
    const auto followSearch = [this] {
        if (!table()->isFiltered())
            followSearchField();
    };
    try {
        edited.restore();
        // Booked onto the stock as the row holds it now, not as it was when the dialog opened.
        const QString stock = table()->text(MaterialColumn::Quantity);
        const QString booked =
            in ? StockBooking::bookIn(stock, dialog.text()) : StockBooking::bookOut(stock, dialog.text());
        table()->writeRow(DbfTable::RowChange::Edit,
                          [&] { table()->setText(MaterialColumn::Quantity, booked); });
    } catch (...) {
        followSearch();
        throw;
    }
    followSearch();
}

void WarehouseWindow::showPurchasePrice()
{
    if (!hasRows())
        return;
    Prompts::info(this, QStringLiteral("Cena zakupu netto: ") +
                            table()->text(MaterialColumn::PurchaseNetPrice) + QStringLiteral("zł za ") +
                            table()->text(MaterialColumn::Unit));
}

void WarehouseWindow::savePicture()
{
    if (m_picture.isEmpty())
        return;
    const QString file = Prompts::instance().saveFileName(this, QStringLiteral("Zapisz zdjęcie"), QString(),
                                                          pictureFilter, false);
    if (file.isEmpty())
        return;
    if (QFileInfo::exists(file) &&
        !Prompts::ask(this, QStringLiteral("Plik o nazwie ") + file + QStringLiteral(" już istnieje.\r") +
                                QStringLiteral("Czy chcesz go zamienić?")))
        return;
    m_picture.saveTo(file);
}

void WarehouseWindow::print()
{
    // The materials as the file holds them now, as every printout takes its rows: a file that cannot
    // be read ends it with its message; none left, nothing is printed. Another program's change is
    // told at once, before the preview opens, not on top of it.
    ErrorBox::readAnewAndTellChange(this, *table());
    if (!hasRows())
        return;
    PreviewReport(this, m_report, QStringLiteral("lrfs/magazyn.lrf"),
                  QStringLiteral("Wykaz materiałów w magazynie"));
}
