/*
 * Base dialog showing a register of documents above the lines of the open document, each grid a
 * TableModel over a DbfTable. The register file is seriesFolder.dbf in the series folder under
 * AppDir; opening a document reads number.dbf from the subfolder named by its number. Any move or
 * write of the register closes the open lines, and subclasses follow the changes through the
 * virtual updateRegisterActions, updateLineActions, linesOpenedOrClosed and editCurrentLine.
 * createDocument makes the folder, the table and the register row together, and on failure takes
 * back what it made.
 */
#include "commerce/RegisterLinesWindow.h"

#include "common/Command.h"
#include "common/ErrorBox.h"
#include "common/GridColumns.h"
#include "common/ToolBarKeys.h"
#include "common/documents/rules/YearlyDocumentCounter.h"
#include "store/AppDir.h"
#include "store/AppError.h"

#include <QAction>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

void RegisterLinesWindow::paintAsHeading(QWidget* panel)
{
    // Without autofill the palette's Window colour would not be painted behind a label.
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, QColor(216, 215, 255));
    palette.setColor(QPalette::WindowText, Qt::black);
    panel->setPalette(palette);
}

namespace {

// The coloured strip above each grid.
QLabel* headingStrip(const QString& text, QWidget* parent)
{
    auto* strip = new QLabel(text, parent);
    RegisterLinesWindow::paintAsHeading(strip);
    QFont font = strip->font();
    font.setBold(true);
    strip->setFont(font);
    strip->setMargin(3);
    return strip;
}

// A read-only grid under its strip, in a panel of the splitter; the strip names the grid.
QTableView* gridUnderStrip(const QString& objectName, const QString& heading, QSplitter* splitter)
{
    // Strip and grid sit flush in the panel, with no margins and no spacing.
    auto* panel = new QWidget(splitter);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* strip = headingStrip(heading, panel);
    auto* grid = new QTableView(panel);
    grid->setObjectName(objectName);
    grid->setAccessibleName(heading);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    // As buddy, the grid takes the focus when the strip's mnemonic is used.
    strip->setBuddy(grid);
    layout->addWidget(strip);
    layout->addWidget(grid);
    return grid;
}

} // namespace

RegisterLinesWindow::RegisterLinesWindow(const Setup& setup, QWidget* parent)
    : QDialog(parent), m_setup(setup)
{
    setWindowTitle(setup.caption);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Starting size only; fitToolBar widens it once the subclass has added its commands.
    resize(1036, 509);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_toolBar = new QToolBar(this);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    layout->addWidget(m_toolBar);
    ToolBarKeys::attach(m_toolBar);
    ToolBarKeys::name(m_toolBar, setup.caption);

    auto* splitter = new QSplitter(Qt::Vertical, this);
    m_registerGrid = gridUnderStrip(QStringLiteral("registerGrid"), setup.registerHeading, splitter);
    m_linesGrid = gridUnderStrip(QStringLiteral("linesGrid"), setup.linesHeading, splitter);
    // Room below the lines grid, inside its panel, for whatever a window shows under the lines.
    m_extraArea = new QVBoxLayout;
    static_cast<QVBoxLayout*>(m_linesGrid->parentWidget()->layout())->addLayout(m_extraArea);
    // The register gets the smaller share of the height, the lines the larger.
    splitter->setSizes({170, 330});
    layout->addWidget(splitter);

    // A register that fails to open is reported by ErrorBox and the window is still built.
    m_documentsDir = AppDir::file(setup.seriesFolder) + QLatin1Char('/');
    ErrorBox::guarded(this, [&] {
        m_register.open(AppDir::file(setup.seriesFolder), setup.seriesFolder + QStringLiteral(".dbf"));
    });

    m_registerModel = new TableModel(&m_register, setup.registerColumns, this);
    m_registerModel->attach(m_registerGrid);
    m_linesModel = new TableModel(&m_lines, setup.lineColumns, this);
    m_linesModel->attach(m_linesGrid);
    GridColumns::letNameGiveWay(m_linesGrid);

    // Both signals of each table are connected: any change on the register closes the lines, any
    // change on the lines updates the line commands.
    for (auto changed : {&DbfTable::rowsChanged, &DbfTable::currentRowChanged}) {
        Command::connectGuarded(&m_register, changed, this, [this] { onRegisterMovedOrWritten(); });
        Command::connectGuarded(&m_lines, changed, this, [this] { updateLineActions(); });
    }
    // The filters catch Enter on either grid (see eventFilter).
    m_registerGrid->installEventFilter(this);
    m_linesGrid->installEventFilter(this);
    Command::connectGuarded(m_registerGrid, &QTableView::doubleClicked, this,
                            [this] { openCurrentDocument(); });
    // A double click on an empty lines grid does nothing.
    Command::connectGuarded(m_linesGrid, &QTableView::doubleClicked, this, [this] {
        if (hasLines())
            editCurrentLine();
    });
}

void RegisterLinesWindow::fitToolBar()
{
    // The width only grows: it becomes the tool bar's wanted width plus 8 when that is wider than
    // the window.
    resize(qMax(width(), m_toolBar->sizeHint().width() + 8), height());
}

void RegisterLinesWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A register another program changed closes the open lines (onRegisterMovedOrWritten).
    m_registerModel->readFileAsWindowOpens();
    m_linesModel->readFileAsWindowOpens();
}

bool RegisterLinesWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Enter does on a grid what a double click does, so the keyboard reaches every command.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == m_registerGrid) {
                openCurrentDocument();
                return true;
            }
            if (watched == m_linesGrid) {
                ErrorBox::guarded(this, [this] {
                    if (hasLines())
                        editCurrentLine();
                });
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString RegisterLinesWindow::registerValue(const QString& column) const
{
    // Empty when the register has no rows or no current record.
    if (!registerHasRows() || m_register.currentRecord() < 0)
        return {};
    return m_register.text(column);
}

void RegisterLinesWindow::openCurrentDocument()
{
    ErrorBox::guarded(this, [this] {
        // The folder is worked out again on each open, since createDocument sets it to the new
        // document's folder.
        m_documentsDir = AppDir::file(m_setup.seriesFolder) + QLatin1Char('/');
        if (!registerHasRows())
            return;
        const QString number = currentNumber();
        // Lines are closed before the name check, so a rejected number leaves no document open.
        closeLines();
        // The number comes from a table file: it becomes a path only as one plain name.
        if (!IsPlainDocumentName(number))
            throw AppError(
                QStringLiteral("Numer dokumentu „") + number +
                QStringLiteral("” nie jest prawidłową nazwą katalogu. Dokument nie może zostać otwarty."));
        openLines(m_documentsDir + number, number);
    });
}

void RegisterLinesWindow::openLines(const QString& folder, const QString& number)
{
    // Whatever was open is closed first, so the window only ever has one document's lines open.
    closeLines();
    const QString fileName = number + QStringLiteral(".dbf");
    const QString path = folder + QLatin1Char('/') + fileName;
    // Opening never makes anything: a document whose folder or table is gone stays closed.
    if (!QFileInfo(folder).isDir() || !QFileInfo(path).isFile())
        throw AppError(QStringLiteral("Nie znaleziono pliku ") + path + QStringLiteral(" dokumentu ") +
                       number + QStringLiteral(". Dokument nie może zostać otwarty."));
    m_lines.open(folder, fileName);
    // The commands and the subclass hear of the new lines only after the table is open.
    updateLineActions();
    linesOpenedOrClosed();
}

void RegisterLinesWindow::closeLines()
{
    // Closing what is already closed does nothing, so linesOpenedOrClosed is not called again.
    if (!m_lines.isOpen())
        return;
    m_lines.close();
    updateLineActions();
    linesOpenedOrClosed();
}

void RegisterLinesWindow::onRegisterMovedOrWritten()
{
    closeLines();
    updateRegisterActions();
}

void RegisterLinesWindow::writeRegisterRow(const std::function<void()>& fill)
{
    // The write changes the register, which closes the open lines through
    // onRegisterMovedOrWritten.
    m_register.writeRow(DbfTable::RowChange::Edit, fill);
}

void RegisterLinesWindow::createDocument(const DocumentSeries& series, const FieldList& lineLayout,
                                         const std::function<void(const QString& number)>& fillRow)
{
    NewDocumentFolder made(series); // the message when the number's folder stands
    const QString number = made.number().text;
    const QString fileName = number + QStringLiteral(".dbf");
    // The table file is handed to made, so it goes with the folder when the command fails.
    made.addFile(made.file(fileName));
    // -1 means no register row was added yet, so the catch has no row to take back.
    DbfTable::Bookmark row = -1;
    try {
        DbfTable::create(made.folder(), fileName, lineLayout);
        m_register.writeRow(DbfTable::RowChange::Append, [&] { fillRow(number); });
        row = m_register.currentRecord();
        // The row is posted before the lines open: the post closes whatever was open.
        openLines(made.folder(), number);
        m_documentsDir = made.folder() + QLatin1Char('/');
        // Only after the table, the register row and the open lines all succeeded does the folder
        // stay for good.
        made.commit();
    } catch (...) {
        // Take back what this command made; the folder and table go with `made`.
        closeLines();
        if (row >= 0) {
            try {
                m_register.gotoBookmark(row);
                // The row is removed only if the move really reached it.
                if (m_register.currentRecord() == row)
                    m_register.remove();
            } catch (const AppError&) {
                made.keep(); // the row stays: so do its folder and its number
            }
        }
        throw;
    }
}
