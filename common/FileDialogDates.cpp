/*
 * Puts a proxy over the dialog's file list that passes every cell through unchanged, except the
 * modified-date text, which it writes with the default QLocale in short format.
 */
#include "common/FileDialogDates.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QLocale>

namespace {
constexpr int modifiedColumn = 3;
}

void FileDialogDates::attach(QFileDialog& dialog)
{
    dialog.setProxyModel(new FileDialogDates(&dialog));
}

QVariant FileDialogDates::data(const QModelIndex& index, int role) const
{
    auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
    if (files && role == Qt::DisplayRole && index.column() == modifiedColumn)
        return QLocale().toString(files->lastModified(mapToSource(index)), QLocale::ShortFormat);
    return QIdentityProxyModel::data(index, role);
}
