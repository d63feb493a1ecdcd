/*
 * Picks the source folder for copying photos: a text field, a browse button that opens the shared
 * directory prompt, and a read-only list of what PhotoDocumentation::folderPhotos finds in that
 * folder. Every change to the field, typed or chosen, runs onFolderChanged, which refills the list
 * and enables OK only for an existing directory. reset() empties the field and runs the same
 * check, so each showing starts with OK disabled.
 */
#include "installation/documentation/FolderChooser.h"

#include "common/Command.h"
#include "common/DialogButtons.h"
#include "common/LabelledInput.h"
#include "common/Prompts.h"
#include "installation/documentation/rules/PhotoDocumentation.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

FolderChooser::FolderChooser(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("folderChooser"));
    setWindowTitle(QStringLiteral("Wybierz folder do skopiowania"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);

    auto* folderLabel = new QLabel(QStringLiteral("Wybierz folder"), this);
    layout->addWidget(folderLabel);
    auto* folderRow = new QHBoxLayout;
    m_folderField = new QLineEdit(this);
    m_folderField->setObjectName(QStringLiteral("folderField"));
    m_folderField->setToolTip(QStringLiteral("Wybierz folder w którym są pliki do skopiowania"));
    tieLabel(folderLabel, m_folderField);
    m_browseButton = new QToolButton(this);
    m_browseButton->setObjectName(QStringLiteral("browseButton"));
    m_browseButton->setText(QStringLiteral("..."));
    m_browseButton->setAccessibleName(QStringLiteral("Wybierz folder"));
    m_browseButton->setToolTip(m_folderField->toolTip());
    folderRow->addWidget(m_folderField, 1);
    folderRow->addWidget(m_browseButton);
    layout->addLayout(folderRow);

    auto* listLabel = new QLabel(QStringLiteral("Zawartość folderu"), this);
    layout->addWidget(listLabel);
    m_fileList = new QListWidget(this);
    m_fileList->setObjectName(QStringLiteral("fileList"));
    m_fileList->setSelectionMode(QAbstractItemView::NoSelection);
    listLabel->setBuddy(m_fileList);
    layout->addWidget(m_fileList, 1);

    const DialogButtons buttons = addDialogButtons(this, layout);
    m_okButton = buttons.ok;

    // The field's textChanged drives every refresh, so chooseFolder only has to set the text.
    Command::connectGuarded(m_folderField, &QLineEdit::textChanged, this, [this] { onFolderChanged(); });
    Command::connectGuarded(m_browseButton, &QToolButton::clicked, this, [this] { chooseFolder(); });
    setFixedSize(686, 331);
    // Run once here so the dialog starts with an empty list and OK disabled for the empty field.
    onFolderChanged();
}

void FolderChooser::reset()
{
    m_folderField->clear();
    m_fileList->clear();
    // Called directly so OK ends up disabled after a reset whether or not clearing the field
    // emitted textChanged.
    onFolderChanged();
}

QString FolderChooser::folder() const
{
    return m_folderField->text();
}

void FolderChooser::chooseFolder()
{
    const QString chosen =
        Prompts::instance().existingDirectory(this, QStringLiteral("Wybierz folder"), m_folderField->text());
    // An empty result leaves the field, and with it the list and OK, as they were.
    if (!chosen.isEmpty())
        m_folderField->setText(chosen);
}

void FolderChooser::onFolderChanged()
{
    const QString folder = m_folderField->text();
    // An empty field, or a path to a file or to nothing, counts as no folder: the list stays empty
    // and OK stays disabled.
    const bool exists = !folder.isEmpty() && QFileInfo(folder).isDir();
    m_fileList->clear();
    if (exists)
        m_fileList->addItems(PhotoDocumentation::folderPhotos(folder));
    m_okButton->setEnabled(exists);
}
