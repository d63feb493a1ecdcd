#pragma once

#include "common/ListWindow.h"
#include "store/FieldDef.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <initializer_list>

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
struct Collaborators;

// The texts of one service line of an invoice or an offer, as the line dialog shows them.
struct LineValues
{
    QString name;           // _naz_tow
    QString unit;           // _jm ("" = no item of the unit list chosen)
    QString quantity;       // _ilosc
    QString unitNetPrice;   // _jm_netto
    QString unitGrossPrice; // _jm_brutto: every caller shows "0,00", disabled
    QString netValue;       // _wart_nett
    QString vatRate;        // _st_podat, whole percent
    QString vat;            // _wart_pod: LineVatText on reading; ignored by setLine()
    QString grossValue;     // _wart_brut

    // What "Dodaj" shows: no name, no unit, quantity "1", prices and values "0,00", rate "23".
    static LineValues newLine();
};

// The line dialog of invoices and offers (caption set by the caller). Made once at start-up and
// kept: its inputs, NetMode/GrossMode and LineVatText persist between showings.
//
// Two ways to build a line. Net mode (entering the quantity, the unit net price or the rate):
// net = quantity × unit net price, VAT = net × rate, gross = net + VAT. Gross mode (entering the
// gross value): net and VAT worked back from the gross value (NetFromGross), unit net price =
// net / quantity. The services button fills name, rate and unit net price from the services
// catalogue (the shared services picker) and computes the line in net mode.
//
// Caller protocol (the invoice editor, the offers window):
//     dialog->setWindowTitle(QStringLiteral("Dodaj usługę do faktury"));
//     dialog->setLineDialogCaller(LineDialog::invoiceEditorCaller);
//     dialog->setLine(LineValues::newLine());      // or the stored line's columns
//     if (dialog->exec() == QDialog::Accepted) {
//         const LineValues line = dialog->line(); // line.vat is LineVatText
//         ... write the columns ...
//     }
//
// "OK" is enabled when name, unit, quantity, unit net price, net value, rate and gross value are
// filled, the amounts are numbers, the rate is a whole number from 0 to 99 (rates above have no
// entry in the totals per rate) and, in gross mode, the quantity is not 0. A text that is not a
// number (a lone comma) or a product beyond the range of an amount stops no recalculation with an
// error: the figures that depend on it are emptied (OK disabled) and the line waits for a number.
// On OK the VAT handed back is always that of the values shown.
class LineDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int invoiceEditorCaller = 8;
    static constexpr int offersCaller = 32;

    explicit LineDialog(const Collaborators& shared, QWidget* parent = nullptr);

    // Also fits the inputs to the columns of the caller's lines table.
    void setLineDialogCaller(int code);
    int LineDialogCaller() const { return m_caller; }

    // Sets the texts in the order name, unit, unit gross price, quantity, unit net price, net
    // value, rate, gross value - each text that differs from the one shown runs that input's
    // change reaction under the mode left by the last use - and enables the unit net price, the
    // rate and the gross value, disables the unit gross price.
    void setLine(const LineValues& values);
    // The inputs' texts and LineVatText; read after OK.
    LineValues line() const;
    const QString& LineVatText() const { return m_lineVatText; }

    bool NetMode() const { return m_mode == Mode::Net; }
    bool GrossMode() const { return m_mode == Mode::Gross; }

    QLineEdit* nameInput() const { return m_name; }
    QComboBox* unitInput() const { return m_unit; }
    QLineEdit* quantityInput() const { return m_quantity; }
    QLineEdit* unitNetPriceInput() const { return m_unitNet; }
    QLineEdit* netValueInput() const { return m_net; }
    QLineEdit* vatRateInput() const { return m_rate; }
    QLineEdit* grossValueInput() const { return m_gross; }
    QLineEdit* unitGrossPriceInput() const { return m_unitGross; }
    QToolButton* servicesButton() const { return m_servicesButton; }
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void fitColumns(const FieldList& layout);
    enum class Mode
    {
        None,
        Net,
        Gross
    };

    void setMode(Mode mode);
    void onQuantityChanged();
    void onUnitGrossPriceChanged();
    void RecalcFromNet();
    void NetFromGross();
    void showUncomputable(std::initializer_list<QLineEdit*> figures);
    void pickService();
    bool okAllowed() const;
    QString shownValuesKey() const;

    QLineEdit* m_name = nullptr;
    QComboBox* m_unit = nullptr;
    QLineEdit* m_quantity = nullptr;
    QLineEdit* m_unitNet = nullptr;
    QLineEdit* m_net = nullptr;
    QLineEdit* m_rate = nullptr;
    QLineEdit* m_gross = nullptr;
    QLineEdit* m_unitGross = nullptr;
    QToolButton* m_servicesButton = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    class OkRule* m_okRule = nullptr;

    int m_caller = 0;
    Mode m_mode = Mode::None;
    QString m_lineVatText;
    QString m_vatValuesKey;        // the shown values LineVatText was computed for
    const Collaborators& m_shared; // the services picker of the services button
};
