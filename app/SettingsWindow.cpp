/*
 * Edits the program's settings on five pages, each opened by its own checkable button, and also
 * manages the company logo file and a table of stored PDF documents. The inputs are filled from
 * ProgramSettings::current() when the window is made and again after OK or Cancel; OK turns them
 * back into a ProgramSettings through settingsFromInputs and stores it. One Page value indexes the
 * page-button table, m_pages and the page stack at once, so the pages must be built in Page order.
 * The logo and document commands run inside ErrorBox::guarded and throw AppError with a Polish
 * message when a file step fails.
 */
#include "app/SettingsWindow.h"

#include "common/Collaborators.h"
#include "common/Command.h"
#include "common/CopyProgressWindow.h"
#include "common/ErrorBox.h"
#include "common/InputRules.h"
#include "common/LabelledInput.h"
#include "common/NameDialog.h"
#include "common/Prompts.h"
#include "common/TableModel.h"
#include "common/ToolBarKeys.h"
#include "store/AppDir.h"
#include "store/AppError.h"
#include "store/TableLayouts.h"

#include <QBuffer>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSaveFile>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <limits>

namespace {

// One file name in the program's directory: showLogo reads it, loadLogo replaces it and clearLogo
// deletes it.
const QString logoFile = QStringLiteral("logo.jpg");

// The logo as the window shows it. A camera-sized picture is read scaled down: at full size it
// may be past the image readers' memory limit, and the window shows it small anyway.
QImage readLogoPicture(QImageReader& reader)
{
    // Example: a 4000 x 3000 picture fits 704 x 260 by its height, so it is read at 346 x 260
    // (4000 * 260 / 3000, cut to a whole number).
    const QSize shown(704, 260);
    const QSize size = reader.size();
    // A size the reader cannot tell yet, or one already within 704 x 260, is read as it is; a
    // small picture is never scaled up.
    if (size.isValid() && (size.width() > shown.width() || size.height() > shown.height()))
        reader.setScaledSize(size.scaled(shown, Qt::KeepAspectRatio));
    return reader.read();
}

// The hint of the server inputs: two providers' settings to copy from.
const QString serverExamplesHint =
    QStringLiteral("Przykładowe ustawienia serwerów\n\n"
                   "Wirtualna Polska - Serwer SMTP \"smtp.wp.pl\", port 465, SSL\n"
                   "Interia - Serwer SMTP \"poczta.interia.pl\", port 587, Auto");

// Returns the new input so that the caller can keep it in a member and read it later.
QLineEdit* addInput(QFormLayout* form, const QString& label, const QString& objectName)
{
    auto* input = new QLineEdit;
    input->setObjectName(objectName);
    addLabelledRow(form, label, input);
    return input;
}

// A note on a light background; clicking it does nothing.
QLabel* makeNote(const QString& text)
{
    auto* note = new QLabel(text);
    note->setWordWrap(true);
    note->setMargin(6);
    note->setAutoFillBackground(true);
    QPalette palette = note->palette();
    // The colours are fixed rather than taken from the style, so the note looks the same under any
    // palette.
    palette.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xE1));
    palette.setColor(QPalette::WindowText, Qt::black);
    note->setPalette(palette);
    return note;
}

} // namespace

// Builds the page buttons, the heading and the page stack, then OK and Cancel. Only after that
// does it fill the inputs from the run's settings, show the logo and open the company page.
SettingsWindow::SettingsWindow(const Collaborators& shared, QWidget* parent)
    : QDialog(parent), m_shared(shared)
{
    setObjectName(QStringLiteral("settingsWindow"));
    setWindowTitle(QStringLiteral("Ustawienia"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* layout = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    layout->addLayout(body);

    // The page buttons come first, so that Tab goes from them into the page and on to "OK".
    struct PageButton
    {
        const char* objectName;
        QString caption;
        QString hint;
        QString heading;
    };
    // Indexed by Page: the loop below reads the entry at index `page` for each value from
    // CompanyPage to OtherPage, so the order here must match the enum.
    const PageButton pageButtons[] = {
        {"companyPageButton", QStringLiteral("Firma"),
         QStringLiteral("Dane firmy pozwalające na dałączanie ich do innych dokumetów"),
         QStringLiteral("Dane firmy")},
        {"mailPageButton", QStringLiteral("Serwer"),
         QStringLiteral(
             "Ustawienia serwera do łączenia aplikacji podczas wysyłania zamówień i próśb o wycenę do "
             "hurtowni w postaci e-mail"),
         QStringLiteral("Ustawienia serwera e-mail, sygnaturka")},
        {"instrumentsPageButton", QStringLiteral("Przyrządy pomiarowe"),
         QStringLiteral("Przyrządy pomiarowe"), QStringLiteral("Przyrządy pomiarowe")},
        {"documentsPageButton", QStringLiteral("Uprawnienia i certyfikaty"),
         QStringLiteral("Dokumenty (uprawnienia, certyfikaty itp)"),
         QStringLiteral("Uprawnienia elektryczne, certyfikaty, zaświadczenia, dokumenty itp.")},
        {"otherPageButton", QStringLiteral("Pozostałe"), QStringLiteral("Pozostałe ustawienia"),
         QStringLiteral("Pozostałe")},
    };
    auto* buttonColumn = new QVBoxLayout;
    body->addLayout(buttonColumn);
    m_pageButtons = new QButtonGroup(this);
    // Exclusive, so that when showPage checks one button, the one checked before is unchecked.
    m_pageButtons->setExclusive(true);
    for (int page = CompanyPage; page <= OtherPage; ++page) {
        const PageButton& info = pageButtons[page];
        auto* button = new QToolButton(this);
        button->setObjectName(QLatin1String(info.objectName));
        button->setText(info.caption);
        button->setToolTip(info.hint);
        button->setStatusTip(info.hint);
        button->setCheckable(true);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setMinimumHeight(40);
        // The button's id in the group is its Page value.
        m_pageButtons->addButton(button, page);
        // The lambda captures `page` by value, so each button opens its own page.
        connect(button, &QToolButton::clicked, this, [this, page] { showPage(Page(page)); });
        buttonColumn->addWidget(button);
        // m_pages keeps each button and heading so that showPage can switch both together.
        m_pages[page] = {button, info.heading};
    }
    buttonColumn->addStretch();

    auto* right = new QVBoxLayout;
    body->addLayout(right, 1);
    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("headingLabel"));
    m_heading->setMargin(6);
    m_heading->setAutoFillBackground(true);
    QFont headingFont = m_heading->font();
    headingFont.setBold(true);
    // The heading is bold and 1.2 times the default size; the width below is measured with this
    // same font.
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.2);
    m_heading->setFont(headingFont);
    // Wide enough for the longest heading, so that the window keeps its size from page to page.
    int headingWidth = 0;
    for (const PageInfo& info : m_pages)
        headingWidth = qMax(headingWidth, QFontMetrics(headingFont).horizontalAdvance(info.heading));
    // Example: if the widest heading measures 300 pixels, with a margin of 6 the minimum width is
    // 300 + 12 + 8 = 320.
    m_heading->setMinimumWidth(headingWidth + 2 * m_heading->margin() + 8);
    m_heading->setBackgroundRole(QPalette::Mid);
    right->addWidget(m_heading);
    // showPage and currentPage use a Page value directly as the stack index.
    m_stack = new QStackedWidget(this);
    right->addWidget(m_stack, 1);
    // In the order of the Page values.
    m_stack->addWidget(buildCompanyPage());
    m_stack->addWidget(buildMailPage());
    m_stack->addWidget(buildInstrumentsPage());
    m_stack->addWidget(buildDocumentsPage());
    m_stack->addWidget(buildOtherPage());

    // Made inside the window, so that "OK" is its default button for Enter from the start.
    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    auto* cancel = buttons->addButton(QStringLiteral("Anuluj"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    // accept and reject are this class's overrides, so OK stores the inputs and Cancel reloads
    // them.
    Command::connectGuarded(buttons, &QDialogButtonBox::accepted, this, [this] { accept(); });
    Command::connectGuarded(buttons, &QDialogButtonBox::rejected, this, [this] { reject(); });
    layout->addWidget(buttons);

    // A line edit keeps 32767 characters unless told otherwise; a longer value in data.ini
    // (written by hand or by other software) would come back cut by the next "OK".
    for (QLineEdit* input : findChildren<QLineEdit*>())
        input->setMaxLength(std::numeric_limits<int>::max());

    // The settings of the run, read from data.ini when nothing has read them yet.
    ErrorBox::guarded(this, [this] { showSettings(ProgramSettings::current()); });
    // When logo.jpg exists but cannot be read, showLogo shows its own error box; a missing file
    // just leaves the picture blank.
    showLogo();
    // Checks the first button, sets its heading and shows its page, so the window never opens with
    // no page chosen.
    showPage(CompanyPage);
}

SettingsWindow::~SettingsWindow() = default;

QWidget* SettingsWindow::buildCompanyPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);

    auto* data = new QGroupBox(QStringLiteral("Dane"));
    auto* form = new QFormLayout(groupArea(data));
    m_companyName = addInput(form, QStringLiteral("Nazwa firmy"), QStringLiteral("companyNameEdit"));
    m_street = addInput(form, QStringLiteral("Adres"), QStringLiteral("streetEdit"));
    m_houseNumber = addInput(form, QStringLiteral("Numer"), QStringLiteral("houseNumberEdit"));
    m_postcode = addInput(form, QStringLiteral("Kod pocztowy"), QStringLiteral("postcodeEdit"));
    m_postTown = addInput(form, QStringLiteral("Poczta"), QStringLiteral("postTownEdit"));
    m_taxNumber = addInput(form, QStringLiteral("NIP"), QStringLiteral("taxNumberEdit"));
    m_statisticalNumber = addInput(form, QStringLiteral("REGON"), QStringLiteral("statisticalNumberEdit"));
    m_bankName = addInput(form, QStringLiteral("Nazwa banku"), QStringLiteral("bankNameEdit"));
    m_bankAccount =
        addInput(form, QStringLiteral("Numer konta bankowego"), QStringLiteral("bankAccountEdit"));
    // Every company input except the house number gets the capitals rule.
    for (QLineEdit* input : {m_companyName, m_street, m_postcode, m_postTown, m_taxNumber,
                             m_statisticalNumber, m_bankName, m_bankAccount})
        InputRules::capitals(input);
    layout->addWidget(data);

    auto* logoGroup = new QGroupBox(QStringLiteral("Logo"));
    auto* logoLayout = new QVBoxLayout(logoGroup);
    m_logo = new QLabel;
    m_logo->setObjectName(QStringLiteral("logoPicture"));
    m_logo->setAccessibleName(QStringLiteral("Logo firmy"));
    m_logo->setFixedSize(352, 130); // half of the expected 704 x 260
    // The pixmap is stretched to the label, so a 704 x 260 logo shows at exactly half size and any
    // other proportions are distorted.
    m_logo->setScaledContents(true);
    m_logo->setFrameShape(QFrame::StyledPanel);
    logoLayout->addWidget(m_logo, 0, Qt::AlignHCenter);
    auto* logoButtons = new QHBoxLayout;
    auto* load = new QPushButton(QStringLiteral("Załaduj logo firmy (704px x 260px)"));
    load->setObjectName(QStringLiteral("loadLogoButton"));
    Command::connectGuarded(load, &QPushButton::clicked, this, [this] { loadLogo(); });
    auto* clear = new QPushButton(QStringLiteral("Wyczyść"));
    clear->setObjectName(QStringLiteral("clearLogoButton"));
    Command::connectGuarded(clear, &QPushButton::clicked, this, [this] { clearLogo(); });
    logoButtons->addWidget(load);
    logoButtons->addWidget(clear);
    logoLayout->addLayout(logoButtons);
    layout->addWidget(logoGroup);
    layout->addStretch();

    return page;
}

QWidget* SettingsWindow::buildMailPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);

    auto* server = new QGroupBox(QStringLiteral("Ustawienia serwera konta e-mail"));
    auto* form = new QFormLayout(groupArea(server));
    m_mailbox = addInput(form, QStringLiteral("Adres e-mail"), QStringLiteral("mailboxEdit"));
    m_smtpServer = addInput(form, QStringLiteral("Serwer SMTP"), QStringLiteral("smtpServerEdit"));
    m_password = addInput(form, QStringLiteral("Hasło"), QStringLiteral("passwordEdit"));
    // The password is kept in the input as plain text; only its display is masked.
    m_password->setEchoMode(QLineEdit::Password);
    // One "*" per character, whatever bullet the style would draw.
    m_password->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    m_port = addInput(form, QStringLiteral("Port"), QStringLiteral("portEdit"));
    m_encryption = new QComboBox;
    m_encryption->setObjectName(QStringLiteral("encryptionCombo"));
    m_encryption->addItems(
        {QStringLiteral("Auto"), QStringLiteral("SSL"), QStringLiteral("Brak szyfrowania")});
    addLabelledRow(form, QStringLiteral("Szyfrowanie"), m_encryption);
    m_useProgramMailSettings = new QCheckBox(QStringLiteral("Użyj ustawień programu"));
    m_useProgramMailSettings->setObjectName(QStringLiteral("useProgramMailSettingsCheck"));
    // A row with a single widget spans both columns of the form.
    form->addRow(m_useProgramMailSettings);
    InputRules::smallLetters(m_mailbox);
    InputRules::smallLetters(m_smtpServer);
    InputRules::DigitKeyFilter(m_port);
    // The examples hint goes only on the server, port and encryption inputs, not on the address or
    // the password.
    for (QWidget* input : std::initializer_list<QWidget*>{m_smtpServer, m_port, m_encryption})
        input->setToolTip(serverExamplesHint);
    // Ticking the box disables the account's own server inputs; see updateMailServerInputs.
    connect(m_useProgramMailSettings, &QCheckBox::toggled, this, &SettingsWindow::updateMailServerInputs);
    layout->addWidget(server);
    layout->addWidget(makeNote(QStringLiteral("Aplikacja nie współpracuje z kontami e-mail wymagającymi "
                                              "dwuetapowej weryfikacji jak np: Gmail")));

    auto* signature = new QGroupBox(QStringLiteral("Sygnaturka w wiadomości e-mail"));
    auto* signatureForm = new QFormLayout(groupArea(signature));
    m_signatureCompany =
        addInput(signatureForm, QStringLiteral("Nazwa firmy"), QStringLiteral("signatureCompanyEdit"));
    m_signaturePerson = addInput(signatureForm, QStringLiteral("Imię i nazwisko / stanowisko"),
                                 QStringLiteral("signaturePersonEdit"));
    m_signaturePhone =
        addInput(signatureForm, QStringLiteral("Telefon"), QStringLiteral("signaturePhoneEdit"));
    m_signatureEmail =
        addInput(signatureForm, QStringLiteral("E-mail"), QStringLiteral("signatureEmailEdit"));
    InputRules::DigitKeyFilter(m_signaturePhone);
    InputRules::smallLetters(m_signatureEmail);
    layout->addWidget(signature);
    layout->addWidget(makeNote(QStringLiteral("Sygnaturka będzie się pojawiała zawsze na końcu wysyłanych "
                                              "zamówień, ofert, wycen do hurtowni w postaci maila.")));
    layout->addStretch();

    return page;
}

QWidget* SettingsWindow::buildInstrumentsPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* group = new QGroupBox(QStringLiteral("Przyrządy pomiarowe"));
    auto* form = new QFormLayout(groupArea(group));
    // Example: the third instrument gets the label "3: Nazwa, typ, numer seryjny" and the object
    // name instrument3Edit.
    for (int i = 0; i < ProgramSettings::instrumentCount; ++i)
        m_instruments[i] = addInput(form, QStringLiteral("%1: Nazwa, typ, numer seryjny").arg(i + 1),
                                    QStringLiteral("instrument%1Edit").arg(i + 1));
    layout->addWidget(group);
    layout->addStretch();
    return page;
}

QWidget* SettingsWindow::buildDocumentsPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);

    auto* toolBar = new QToolBar;
    toolBar->setObjectName(QStringLiteral("documentsToolBar"));
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ToolBarKeys::attach(toolBar); // reachable with Tab, so the page works without a mouse
    ToolBarKeys::name(toolBar, QStringLiteral("Dokumenty"));
    // Each command's action is kept so that updateDocumentActions can enable it or disable it.
    m_addDocument =
        Command::addTo(toolBar, this,
                       {"addDocumentAction", QStringLiteral("Dodaj"),
                        QStringLiteral("Dodaj nowy dokument, certyfikat, uprawnienia itp. w formacie PDF")},
                       [this] { addDocument(); });
    m_removeDocument = Command::addTo(
        toolBar, this,
        {"removeDocumentAction", QStringLiteral("Usuń"), QStringLiteral("Usuń dokument, certyfikat")},
        [this] { removeDocument(); });
    m_renameDocument = Command::addTo(toolBar, this,
                                      {"renameDocumentAction", QStringLiteral("Edycja"),
                                       QStringLiteral("Edycja nazwy dokumentu, certyfikatu")},
                                      [this] { renameDocument(); });
    m_viewDocument = Command::addTo(toolBar, this,
                                    {"viewDocumentAction", QStringLiteral("Podgląd"),
                                     QStringLiteral("Przeglądaj dokument, certyfikat w AdobeReader")},
                                    [this] { viewDocument(); });
    layout->addWidget(toolBar);

    m_documentsGrid = new QTableView;
    m_documentsGrid->setObjectName(QStringLiteral("documentsGrid"));
    m_documentsGrid->setAccessibleName(QStringLiteral("Uprawnienia i certyfikaty"));
    // Names are never edited in the grid; they change only through the "Edycja" command and the
    // name dialog.
    m_documentsGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_documentsGrid->verticalHeader()->hide();
    layout->addWidget(m_documentsGrid, 1);

    // The table stays open for the whole run; without it the page only shows that it is empty.
    ErrorBox::guarded(this, [this] {
        m_documentsTable.open(AppDir::file(QStringLiteral("dokumenty")), QStringLiteral("dokumenty.dbf"));
    });
    // The model is made even when opening the table failed; updateDocumentActions then disables
    // all four commands.
    m_documentsModel = new TableModel(
        &m_documentsTable, {{StoredDocuments::nameColumn, QStringLiteral("Nazwa dokumentu")}}, this);
    m_documentsModel->attach(m_documentsGrid);
    // Any change to the rows or to the current row re-checks which commands apply.
    for (auto changed : {&DbfTable::rowsChanged, &DbfTable::currentRowChanged})
        Command::connectGuarded(&m_documentsTable, changed, this, [this] { updateDocumentActions(); });
    // Sets the starting state, because neither signal has fired yet.
    updateDocumentActions();

    return page;
}

QWidget* SettingsWindow::buildOtherPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* form = new QFormLayout;
    m_pdfViewer = new QLineEdit;
    m_pdfViewer->setObjectName(QStringLiteral("pdfViewerEdit"));
    m_pdfViewer->setToolTip(QStringLiteral("Scieżka do przeglądarki plików PDF AdobeReader"));
    auto* browse = new QPushButton(QStringLiteral("Przeglądaj..."));
    browse->setObjectName(QStringLiteral("browseViewerButton"));
    browse->setAccessibleName(QStringLiteral("Wybierz przeglądarkę PDF"));
    Command::connectGuarded(browse, &QPushButton::clicked, this, [this] { browseForViewer(); });
    auto* row = new QHBoxLayout;
    row->addWidget(m_pdfViewer, 1);
    row->addWidget(browse);
    auto* label = new QLabel(QStringLiteral("Ścieżka do przeglądarki PDF"));
    tieLabel(label, m_pdfViewer);
    form->addRow(label, row);
    layout->addLayout(form);
    layout->addStretch();
    return page;
}

// Called by each page button and by the constructor; it keeps the checked button, the heading and
// the shown page in step.
void SettingsWindow::showPage(Page page)
{
    m_pages[page].button->setChecked(true);
    m_heading->setText(m_pages[page].heading);
    m_stack->setCurrentIndex(page);
}

// Correct only while the stack holds its pages in Page order.
SettingsWindow::Page SettingsWindow::currentPage() const
{
    return Page(m_stack->currentIndex());
}

void SettingsWindow::showSettings(const ProgramSettings& s)
{
    m_companyName->setText(s.company.name);
    m_street->setText(s.company.street);
    m_houseNumber->setText(s.company.houseNumber);
    m_postcode->setText(s.company.postcode);
    m_postTown->setText(s.company.postTown);
    m_taxNumber->setText(s.company.taxNumber);
    m_statisticalNumber->setText(s.company.statisticalNumber);
    m_bankName->setText(s.company.bankName);
    m_bankAccount->setText(s.company.bankAccount);

    m_mailbox->setText(s.mail.mailbox);
    m_smtpServer->setText(s.mail.server);
    m_password->setText(s.mail.password);
    m_port->setText(s.mail.port);
    // The index follows the combo box's order: 0 "Auto", 1 "SSL", 2 "Brak szyfrowania".
    m_encryption->setCurrentIndex(s.mail.encryption);
    m_useProgramMailSettings->setChecked(s.mail.useProgramMailSettings);
    // This is called directly because setChecked emits toggled only when the state changes. If the
    // box already had the loaded value, the inputs' enabled state would otherwise not be
    // refreshed.
    updateMailServerInputs();

    m_signatureCompany->setText(s.signature.company);
    m_signaturePerson->setText(s.signature.person);
    m_signaturePhone->setText(s.signature.phone);
    m_signatureEmail->setText(s.signature.email);

    for (int i = 0; i < ProgramSettings::instrumentCount; ++i)
        m_instruments[i]->setText(s.instruments[i]);

    m_pdfViewer->setText(s.pdfViewerPath);
}

// Only reads the inputs; nothing is stored until accept passes the result to
// ProgramSettings::store.
ProgramSettings SettingsWindow::settingsFromInputs() const
{
    // Starts from the settings of the run, so what has no input here is kept.
    ProgramSettings s = ProgramSettings::current();
    // The braces fill the company fields by position, so this order must match the declared order
    // of the company members.
    s.company = {m_companyName->text(),       m_street->text(),   m_houseNumber->text(),
                 m_postcode->text(),          m_postTown->text(), m_taxNumber->text(),
                 m_statisticalNumber->text(), m_bankName->text(), m_bankAccount->text()};
    s.mail.mailbox = m_mailbox->text();
    s.mail.server = m_smtpServer->text();
    s.mail.password = m_password->text();
    s.mail.port = m_port->text();
    // The encryption is stored as the combo box's index, matching the order used in showSettings.
    s.mail.encryption = m_encryption->currentIndex();
    s.mail.useProgramMailSettings = m_useProgramMailSettings->isChecked();
    s.signature = {m_signatureCompany->text(), m_signaturePerson->text(), m_signaturePhone->text(),
                   m_signatureEmail->text()};
    for (int i = 0; i < ProgramSettings::instrumentCount; ++i)
        s.instruments[i] = m_instruments[i]->text();
    s.pdfViewerPath = m_pdfViewer->text();
    return s;
}

void SettingsWindow::accept()
{
    // When data.ini cannot be written the window stays open and the run keeps its settings.
    ErrorBox::guarded(this, [this] {
        // If store throws, the lines after it are skipped, including QDialog::accept.
        ProgramSettings::store(settingsFromInputs());
        showSettings(ProgramSettings::current()); // as saved
        QDialog::accept();
    });
}

void SettingsWindow::reject()
{
    // A cancelled change is never used: the inputs go back to what is saved.
    ErrorBox::guarded(this, [this] { showSettings(ProgramSettings::current()); });
    // This runs outside the guard, so the window closes even when reloading the settings fails.
    QDialog::reject();
}

// Example: with the box ticked, the address, server, password, port and encryption inputs are all
// disabled; the signature inputs are not affected.
void SettingsWindow::updateMailServerInputs()
{
    const bool ownAccount = !m_useProgramMailSettings->isChecked();
    for (QWidget* input :
         std::initializer_list<QWidget*>{m_mailbox, m_smtpServer, m_password, m_port, m_encryption})
        input->setEnabled(ownAccount);
}

// Adding needs only an open table; removing, renaming and viewing also need at least one row.
void SettingsWindow::updateDocumentActions()
{
    const bool open = m_documentsTable.isOpen();
    m_addDocument->setEnabled(open);
    const bool hasRows = open && !m_documentsTable.isEmpty();
    for (QAction* action : {m_removeDocument, m_renameDocument, m_viewDocument})
        action->setEnabled(hasRows);
}

// An unreadable file still leaves the label blank after its error box, because `picture` stays
// null.
void SettingsWindow::showLogo()
{
    const QString path = AppDir::file(logoFile);
    QImage picture;
    if (QFileInfo::exists(path)) {
        QImageReader reader(path);
        picture = readLogoPicture(reader);
        if (picture.isNull())
            ErrorBox::show(
                this, QStringLiteral("Nie można odczytać obrazu %1.").arg(QDir::toNativeSeparators(path)));
    }
    m_logo->setPixmap(QPixmap::fromImage(picture));
}

void SettingsWindow::loadLogo()
{
    ErrorBox::guarded(this, [this] {
        const QString source = Prompts::instance().openFileName(this, QStringLiteral("Załaduj logo firmy"),
                                                                {}, QStringLiteral("Grafika (*.jpg)"));
        // An empty name means the file dialog was cancelled; nothing changes.
        if (source.isEmpty())
            return;
        QFile in(source);
        QByteArray bytes;
        // If the file cannot be opened, `bytes` stays empty and the read below fails. The same
        // "cannot read" error then covers that case too.
        if (in.open(QIODevice::ReadOnly))
            bytes = in.readAll();
        // The picture is decoded from the bytes in memory, so the file that is checked and the
        // file that is saved are the same bytes.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        const QImage picture = readLogoPicture(reader);
        if (picture.isNull())
            throw AppError(
                QStringLiteral("Nie można odczytać obrazu %1.").arg(QDir::toNativeSeparators(source)));
        // The chosen file's own bytes: saving the picture again would cost it quality.
        const QString target = AppDir::file(logoFile);
        QSaveFile out(target);
        // QSaveFile writes to a temporary file and replaces logo.jpg only on commit, so a failed
        // write leaves the old logo in place.
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
            throw AppError(
                QStringLiteral("Nie można zapisać pliku %1.").arg(QDir::toNativeSeparators(target)));
        // The label changes only after the file is saved, so it never shows a logo that was not
        // kept.
        m_logo->setPixmap(QPixmap::fromImage(picture));
    });
}

void SettingsWindow::clearLogo()
{
    ErrorBox::guarded(this, [this] {
        // The picture goes only with the file: the printouts keep using a file that stays.
        const QString path = AppDir::file(logoFile);
        // A missing file is not an error: the label is still cleared.
        if (QFileInfo::exists(path) && !QFile::remove(path))
            throw AppError(QStringLiteral("Nie można usunąć pliku %1.").arg(QDir::toNativeSeparators(path)));
        m_logo->setPixmap(QPixmap());
    });
}

void SettingsWindow::browseForViewer()
{
    const QString program =
        Prompts::instance().openFileName(this, QStringLiteral("Ścieżka do przeglądarki PDF"), {}, {});
    // An empty answer means the dialog was cancelled, so the old path stays.
    if (!program.isEmpty())
        m_pdfViewer->setText(program);
}

// Returns nullopt when ask returns false; otherwise it returns the shared name dialog's text. The
// dialog uses the documents layout and its Name column.
std::optional<QString> SettingsWindow::askDocumentName(const QString& caption, const QString& text)
{
    NameDialog& names = Collaborators::need(m_shared.nameDialog);
    if (!names.ask(caption, text, TableLayouts::documents(), DocumentColumn::Name))
        return std::nullopt;
    return names.text();
}

void SettingsWindow::addDocument()
{
    ErrorBox::guarded(this, [this] {
        const QString source = Prompts::instance().openFileName(this, QStringLiteral("Dodaj dokument PDF"),
                                                                {}, QStringLiteral("PDF (*.pdf)"));
        // Cancelling the file choice or the name dialog ends the command without a message.
        if (source.isEmpty())
            return;
        const std::optional<QString> name = askDocumentName(QStringLiteral("Nazwa dokumentu PDF"), {});
        if (!name)
            return;
        {
            // Closed whatever happens: after an error nothing is being copied any more.
            auto closeProgress = qScopeGuard([] { CopyProgressWindow::shared().close(); });
            // The inner block limits the scope guard, so the progress window closes before the
            // completion message or when add throws.
            m_documents.add(source, *name, CopyFileWithProgress);
        }
        // Reached only when add returned normally.
        Prompts::info(this, QStringLiteral("Kopiowanie pliku ukończone."));
    });
}

void SettingsWindow::removeDocument()
{
    ErrorBox::guarded(this, [this] {
        // An empty table has no current document, so there is nothing to ask about.
        if (m_documents.isEmpty())
            return;
        // Only a "yes" removes the document; the question names it by its stored name.
        if (Prompts::ask(this, QStringLiteral("Czy chcesz usunąć dokument ") + m_documents.currentName() +
                                   QStringLiteral("?")))
            m_documents.removeCurrent();
    });
}

void SettingsWindow::renameDocument()
{
    ErrorBox::guarded(this, [this] {
        if (m_documents.isEmpty())
            return;
        const std::optional<QString> name =
            askDocumentName(QStringLiteral("Edycja nazwy dokumentu PDF"), m_documents.currentName());
        // A cancelled dialog keeps the old name.
        if (name)
            m_documents.renameCurrent(*name);
    });
}

void SettingsWindow::viewDocument()
{
    ErrorBox::guarded(this, [this] {
        if (m_documents.isEmpty())
            return;
        const QString viewer = m_pdfViewer->text();
        // A missing viewer path is reported as information, not as an error.
        if (viewer.isEmpty()) {
            Prompts::info(
                this,
                QStringLiteral("Brak ustawionej przeglądarki plików AdobeReader w Ustawienia/Pozostałe"));
            return;
        }
        // Started at exactly this path: a bare name is not looked for along the system's PATH.
        const QString program = QFileInfo(viewer).absoluteFilePath();
        // The current document's file path is the viewer's only argument; a false result becomes
        // an AppError that names the program.
        if (!Prompts::instance().runAndWait(program, {m_documents.currentFilePath()}))
            throw AppError(QStringLiteral("Nie można uruchomić przeglądarki plików PDF %1.")
                               .arg(QDir::toNativeSeparators(program)));
    });
}
