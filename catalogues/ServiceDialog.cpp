#include "catalogues/ServiceDialog.h"

#include "catalogues/CatalogueActions.h"
#include "catalogues/rules/PriceRules.h"
#include "common/DialogButtons.h"
#include "common/InputRules.h"
#include "common/LabelledInput.h"
#include "common/OkRule.h"
#include "common/Prompts.h"
#include "common/rules/Money.h"
#include "store/TableLayouts.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString defaultRate = QStringLiteral("23");

} // namespace

ServiceDialog::ServiceDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Nowa usługa"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("serviceNameInput"));
    m_name->setMinimumWidth(360);
    m_vat = new QLineEdit(defaultRate, this);
    m_vat->setObjectName(QStringLiteral("vatRateInput"));
    m_net = new QLineEdit(InputRules::defaultAmount, this);
    m_net->setObjectName(QStringLiteral("netPriceInput"));
    m_gross = new QLineEdit(InputRules::defaultAmount, this);
    m_gross->setObjectName(QStringLiteral("grossPriceInput"));
    m_gross->setEnabled(false);
    for (QLineEdit* amount : {m_vat, m_net, m_gross})
        amount->setAlignment(Qt::AlignRight);

    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    addLabelledRow(form, QStringLiteral("Nazwa usługi"), m_name);
    addLabelledRow(form, QStringLiteral("Stawka VAT"), m_vat, withUnit(this, m_vat, QStringLiteral("%")));
    addLabelledRow(form, QStringLiteral("Cena netto"), m_net, withUnit(this, m_net, QStringLiteral("zł")));
    addLabelledRow(form, QStringLiteral("Cena brutto"), m_gross,
                   withUnit(this, m_gross, QStringLiteral("zł")));
    layout->addLayout(form);

    const DialogButtons buttons = addDialogButtons(this, layout);
    m_okButton = buttons.ok;
    m_cancelButton = buttons.cancel;
    layout->setSizeConstraint(QLayout::SetFixedSize);

    InputRules::capitals(m_name);
    const FieldList columns = TableLayouts::services();
    InputRules::fitColumn(m_name, columns, ServiceColumn::Name);
    InputRules::fitColumn(m_vat, columns, ServiceColumn::VatRate);
    InputRules::fitColumn(m_net, columns, ServiceColumn::NetPrice);
    InputRules::fitColumn(m_gross, columns, ServiceColumn::GrossPrice);
    InputRules::digits(m_vat, defaultRate, [this] { recomputeGross(); });
    InputRules::amount(m_net, [this] { recomputeGross(); });
    InputRules::DecimalKeyFilter(m_gross);
    m_vat->installEventFilter(this);
    new OkRule(m_okButton, [this] { return !m_name->text().isEmpty(); }, {m_name});
}

void ServiceDialog::prepareNew(const QString& name)
{
    m_name->setText(name);
    m_net->setText(InputRules::defaultAmount);
    m_vat->setText(defaultRate);
    // Net and rate may already hold these texts, so no change reaction would run: the gross
    // price of the last service shown would stay.
    recomputeGross();
}

void ServiceDialog::setValues(const QString& name, const QString& netPrice, const QString& vatRate,
                              const QString& grossPrice)
{
    // The stored gross price is shown as it is; working it out on the way would also report a
    // bad rate left in the input by the service shown before.
    const QScopedValueRollback<bool> loading(m_loadingValues, true);
    m_name->setText(name);
    m_net->setText(netPrice);
    m_vat->setText(vatRate);
    m_gross->setText(grossPrice);
}

QString ServiceDialog::name() const
{
    return m_name->text();
}
QString ServiceDialog::netPrice() const
{
    return m_net->text();
}
QString ServiceDialog::vatRate() const
{
    return m_vat->text();
}
QString ServiceDialog::grossPrice() const
{
    return m_gross->text();
}

void ServiceDialog::recomputeGross()
{
    // A price still being typed (a lone comma) is no number yet: the gross price waits for it.
    FixedMoney net;
    if (m_loadingValues || !TryParseMoney(m_net->text(), &net) || m_vat->text().isEmpty())
        return;
    m_gross->setText(PriceRules::grossPrice(m_net->text(), m_vat->text()));
}

void ServiceDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_name->setFocus();
}

bool ServiceDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_vat && event->type() == QEvent::FocusOut && m_vat->text() == QStringLiteral("0"))
        // After the focus change has settled, so that taking the focus back sticks.
        QTimer::singleShot(0, this, &ServiceDialog::refuseZeroRate);
    return QDialog::eventFilter(watched, event);
}

void ServiceDialog::done(int result)
{
    // "OK" clicked or Enter pressed in the rate: the rate is left only now, and a 0 must not
    // slip through to the table before the deferred check runs.
    if (result == QDialog::Accepted && m_vat->text() == QStringLiteral("0")) {
        refuseZeroRate();
        return;
    }
    // Likewise a net price that is no amount, which the line dialog could not read back.
    if (result == QDialog::Accepted && !CatalogueActions::pricesAreAmounts(this, {m_net}))
        return;
    // And a rate that the line dialog would refuse when the service is picked.
    if (result == QDialog::Accepted && !CatalogueActions::vatRateIsUsable(this, m_vat))
        return;
    QDialog::done(result);
}

void ServiceDialog::refuseZeroRate()
{
    if (m_vat->text() != QStringLiteral("0"))
        return;
    m_vat->setText(defaultRate);
    m_vat->selectAll();
    Prompts::warn(this, QStringLiteral("Wartość nie może być 0"));
    m_vat->setFocus();
}
