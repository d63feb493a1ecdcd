#pragma once

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

// "Wybierz folder do skopiowania": a folder field with a button for the folder dialog, the list
// of the folder's "*.jpg" files (letter case significant) and "OK", enabled only while the field
// names an existing folder. The caller empties it with reset() before each showing.
class FolderChooser : public QDialog
{
    Q_OBJECT
public:
    explicit FolderChooser(QWidget* parent = nullptr);

    void reset();
    QString folder() const;

    QLineEdit* folderField() const { return m_folderField; }
    QListWidget* fileList() const { return m_fileList; }
    QPushButton* okButton() const { return m_okButton; }

private:
    void chooseFolder();
    void onFolderChanged();

    QLineEdit* m_folderField = nullptr;
    QToolButton* m_browseButton = nullptr;
    QListWidget* m_fileList = nullptr;
    QPushButton* m_okButton = nullptr;
};
