#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// The service dialog (caption "Nowa usługa" until a caller sets it): the service's name, VAT
// rate and net price, and the gross price worked out of them. Used by ServicesWindow, which
// fills it and, on OK, writes `_service`, `_cena_nett`, `_vat`, `_cena_brut` from it.
class ServiceDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ServiceDialog(QWidget* parent = nullptr);

    // A new service: the name given, net price "0,00", VAT "23" and the gross price for them.
    void prepareNew(const QString& name);
    // An existing service, its stored gross price shown as stored.
    void setValues(const QString& name, const QString& netPrice, const QString& vatRate,
                   const QString& grossPrice);

    QString name() const;
    QString netPrice() const;
    QString vatRate() const;
    QString grossPrice() const;

    QLineEdit* nameInput() const { return m_name; }
    QLineEdit* vatInput() const { return m_vat; }
    QLineEdit* netInput() const { return m_net; }
    QLineEdit* grossInput() const { return m_gross; }
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void recomputeGross();
    void refuseZeroRate();

    QLineEdit* m_name = nullptr;
    QLineEdit* m_vat = nullptr;
    QLineEdit* m_net = nullptr;
    QLineEdit* m_gross = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    bool m_loadingValues = false;
};
