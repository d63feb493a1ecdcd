#pragma once

#include <QIdentityProxyModel>

class QFileDialog;

// The file list of Qt's own file dialog writes its dates in the system's locale, which on a
// machine left in English shows "14 Dec 2026"; this view of the list writes them in the program's
// Polish one ("14.12.2026 03:23"). A native dialog shows its own dates and ignores it.
class FileDialogDates : public QIdentityProxyModel
{
    Q_OBJECT
public:
    // Puts the Polish dates into `dialog`, which owns them from then on.
    static void attach(QFileDialog& dialog);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    using QIdentityProxyModel::QIdentityProxyModel;
};
