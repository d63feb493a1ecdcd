/*
 * Edits one invoice or offer line and keeps its amounts consistent in one of three modes. In Net
 * mode, quantity, unit net price and rate give the net value, VAT and gross. In Gross mode, the
 * gross gives the net and the unit net price. Otherwise, a unit gross price gives the gross. Focus
 * on an input picks the mode through the event filter, and each input's change callback
 * recalculates only in its own mode. OK is enabled while every input is filled and parses. done()
 * rounds the amounts and makes the VAT handed back match the shown values; callers fill the dialog
 * with setLine() and read it back with line().
 */
#include "commerce/LineDialog.h"

#include "common/Collaborators.h"
#include "common/Command.h"
#include "common/DialogButtons.h"
#include "common/ErrorBox.h"
#include "common/InputRules.h"
#include "common/LabelledInput.h"
#include "common/ListWindow.h"
#include "common/OkRule.h"
#include "common/rules/Money.h"
#include "store/AppError.h"
#include "store/DocumentLineLayouts.h"
#include "store/TableLayouts.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Start texts of a new line and of the dialog's inputs.
const QString defaultQuantity = QStringLiteral("1");
const QString defaultRate = QStringLiteral("23");

// Used both as a bare check (no value) and to read the text into a FixedMoney.
bool parses(const QString& text, FixedMoney* value = nullptr)
{
    return TryParseMoney(text, value);
}

} // namespace

// Every amount starts at InputRules::defaultAmount; vat is left empty.
LineValues LineValues::newLine()
{
    LineValues line;
    line.quantity = defaultQuantity;
    line.unitNetPrice = InputRules::defaultAmount;
    line.unitGrossPrice = InputRules::defaultAmount;
    line.netValue = InputRules::defaultAmount;
    line.vatRate = defaultRate;
    line.grossValue = InputRules::defaultAmount;
    return line;
}

LineDialog::LineDialog(const Collaborators& shared, QWidget* parent) : QDialog(parent), m_shared(shared)
{
    setObjectName(QStringLiteral("lineDialog"));
    setWindowTitle(QStringLiteral("Dodaj usługę do faktury"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    const auto lineEdit = [this](const char* objectName, const QString& text) {
        auto* input = new QLineEdit(text, this);
        input->setObjectName(QLatin1String(objectName));
        return input;
    };
    m_name = lineEdit("nameInput", {});
    m_name->setMinimumWidth(420);
    m_unit = new QComboBox(this);
    m_unit->setObjectName(QStringLiteral("unitInput"));
    m_unit->setEditable(true);
    m_unit->addItems({QStringLiteral("SZT."), QStringLiteral("MB."), QStringLiteral("KG.")});
    // No unit is chosen at first, and okAllowed() refuses an empty unit, so one must be picked or
    // typed; NoInsert keeps a typed unit out of the list.
    m_unit->setCurrentIndex(-1);
    m_unit->setInsertPolicy(QComboBox::NoInsert);
    m_quantity = lineEdit("quantityInput", defaultQuantity);
    m_unitNet = lineEdit("unitNetPriceInput", InputRules::defaultAmount);
    m_net = lineEdit("netValueInput", InputRules::defaultAmount);
    // The net value is never typed: it is always computed from the net side or the gross side.
    m_net->setEnabled(false);
    m_rate = lineEdit("vatRateInput", defaultRate);
    m_rate->setAlignment(Qt::AlignCenter);
    m_gross = lineEdit("grossValueInput", InputRules::defaultAmount);
    m_unitGross = lineEdit("unitGrossPriceInput", InputRules::defaultAmount);
    for (QLineEdit* amount : {m_quantity, m_unitNet, m_net, m_gross, m_unitGross})
        amount->setAlignment(Qt::AlignRight);

    m_servicesButton = new QToolButton(this);
    m_servicesButton->setObjectName(QStringLiteral("servicesButton"));
    m_servicesButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    m_servicesButton->setAccessibleName(QStringLiteral("Usługi"));
    m_servicesButton->setToolTip(QStringLiteral("Usługi"));

    auto* nameRow = new QWidget(this);
    auto* nameLayout = new QHBoxLayout(nameRow);
    nameLayout->setContentsMargins(0, 0, 0, 0);
    nameLayout->addWidget(m_name, 1);
    nameLayout->addWidget(m_servicesButton);

    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    const auto addRow = [&](const QString& label, QWidget* input, QWidget* field) {
        addLabelledRow(form, label, input, field);
    };
    const QString zl = QStringLiteral("zł");
    addRow(QStringLiteral("Nazwa usługi"), m_name, nameRow);
    addRow(QStringLiteral("J.m."), m_unit, withUnit(this, m_unit, {}));
    addRow(QStringLiteral("Ilość"), m_quantity, withUnit(this, m_quantity, {}));
    addRow(QStringLiteral("Cena za j.m. netto"), m_unitNet, withUnit(this, m_unitNet, zl));
    addRow(QStringLiteral("Cena za j.m. brutto"), m_unitGross, withUnit(this, m_unitGross, zl));
    addRow(QStringLiteral("Wartość netto"), m_net, withUnit(this, m_net, zl));
    addRow(QStringLiteral("Stawka podatku VAT"), m_rate, withUnit(this, m_rate, QStringLiteral("%")));
    addRow(QStringLiteral("Wartość brutto"), m_gross, withUnit(this, m_gross, zl));
    layout->addLayout(form);

    const DialogButtons buttons = addDialogButtons(this, layout);
    m_okButton = buttons.ok;
    m_cancelButton = buttons.cancel;
    layout->setSizeConstraint(QLayout::SetFixedSize);

    InputRules::capitals(m_name);
    InputRules::decimal(m_quantity, defaultQuantity, [this] { onQuantityChanged(); });
    // Unit net price and rate recalculate only in Net mode, so their changes made by a gross-mode
    // computation do not feed back.
    InputRules::amount(m_unitNet, [this] {
        if (m_mode == Mode::Net)
            RecalcFromNet();
    });
    InputRules::decimal(m_net, InputRules::defaultAmount);
    InputRules::digits(m_rate, defaultRate, [this] {
        if (m_mode == Mode::Net)
            RecalcFromNet();
    });
    // The gross drives the other figures only in Gross mode.
    InputRules::amount(m_gross, [this] {
        if (m_mode == Mode::Gross)
            NetFromGross();
    });
    // The unit gross price recalculates in every mode, through the same path a quantity change
    // takes outside Net mode.
    InputRules::decimal(m_unitGross, InputRules::defaultAmount, [this] { onUnitGrossPriceChanged(); });

    // Focus on these four inputs sets the mode in eventFilter().
    for (QLineEdit* input : {m_quantity, m_unitNet, m_rate, m_gross})
        input->installEventFilter(this);

    // OK is re-judged whenever one of these inputs changes; the unit combo is watched on its own
    // on the next line.
    m_okRule = new OkRule(m_okButton, [this] { return okAllowed(); },
                          {m_name, m_quantity, m_unitNet, m_net, m_rate, m_gross});
    m_okRule->watch(m_unit, &QComboBox::currentTextChanged);
    Command::connectGuarded(m_servicesButton, &QToolButton::clicked, this, [this] { pickService(); });

    // Invoice columns by default; setLineDialogCaller() switches to offer columns.
    fitColumns(TableLayouts::invoiceLines());

    // Typing on with Tab fills the inputs in the order they stand; the pick button comes after them.
    QWidget* order[] = {m_name, m_unit,  m_quantity,       m_unitNet,  m_unitGross,   m_net,
                        m_rate, m_gross, m_servicesButton, m_okButton, m_cancelButton};
    // Starts at 1 so that each input is chained to the one before it.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void LineDialog::setLineDialogCaller(int code)
{
    m_caller = code;
    // offersCaller picks the offer layout; any other code picks the invoice layout.
    fitColumns(code == offersCaller ? TableLayouts::offerLines() : TableLayouts::invoiceLines());
}

void LineDialog::fitColumns(const FieldList& layout)
{
    // The offer and invoice lines name their columns alike.
    const std::pair<QLineEdit*, QLatin1StringView> columns[] = {
        {m_name, InvoiceLineColumn::Name},           {m_unit->lineEdit(), InvoiceLineColumn::Unit},
        {m_quantity, InvoiceLineColumn::Quantity},   {m_unitNet, InvoiceLineColumn::UnitNet},
        {m_unitGross, InvoiceLineColumn::UnitGross}, {m_net, InvoiceLineColumn::NetValue},
        {m_rate, InvoiceLineColumn::VatRate},        {m_gross, InvoiceLineColumn::GrossValue},
    };
    for (const auto& [input, column] : columns)
        InputRules::fitColumn(input, layout, column);
}

void LineDialog::setLine(const LineValues& values)
{
    InputRules::setTextIfDifferent(m_name, values.name);
    // An empty unit clears both the selection and the edit text; a unit missing from the list
    // (findText gives -1) is shown as edit text with no item selected.
    if (values.unit.isEmpty()) {
        m_unit->setCurrentIndex(-1);
        m_unit->setEditText(QString());
    } else if (m_unit->currentText() != values.unit) {
        const int item = m_unit->findText(values.unit);
        m_unit->setCurrentIndex(item);
        if (item < 0)
            m_unit->setEditText(values.unit);
    }
    InputRules::setTextIfDifferent(m_unitGross, values.unitGrossPrice);
    InputRules::setTextIfDifferent(m_quantity, values.quantity);
    InputRules::setTextIfDifferent(m_unitNet, values.unitNetPrice);
    InputRules::setTextIfDifferent(m_net, values.netValue);
    InputRules::setTextIfDifferent(m_rate, values.vatRate);
    InputRules::setTextIfDifferent(m_gross, values.grossValue);
    // After a fill, the unit gross price is disabled and the net side is enabled, so focusing the
    // quantity then picks Net mode in eventFilter().
    m_unitGross->setEnabled(false);
    m_unitNet->setEnabled(true);
    m_rate->setEnabled(true);
    m_gross->setEnabled(true);
    // Needed even when no text changed, so that OK matches the values just set.
    m_okRule->reevaluate();
}

LineValues LineDialog::line() const
{
    LineValues line;
    line.name = m_name->text();
    line.unit = m_unit->currentText();
    line.quantity = m_quantity->text();
    line.unitNetPrice = m_unitNet->text();
    line.unitGrossPrice = m_unitGross->text();
    line.netValue = m_net->text();
    line.vatRate = m_rate->text();
    // The VAT is taken from the last computation or from done(), not from any input.
    line.vat = m_lineVatText;
    line.grossValue = m_gross->text();
    return line;
}

void LineDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_name->setFocus();
}

// Focus on the quantity picks Net when exactly one of the two unit prices is enabled, and then
// None when the unit net price is disabled; after setLine() (unit net price on, unit gross off)
// this gives Net. The event is always passed on, never consumed.
bool LineDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == m_unitNet || watched == m_rate) {
            setMode(Mode::Net);
        } else if (watched == m_gross) {
            setMode(Mode::Gross);
        } else if (watched == m_quantity) {
            if (m_unitNet->isEnabled() != m_unitGross->isEnabled())
                setMode(Mode::Net);
            if (!m_unitNet->isEnabled())
                setMode(Mode::None);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void LineDialog::done(int result)
{
    if (result == QDialog::Accepted) {
        // Amounts are stored with two decimals however the dialog was confirmed (Enter in an
        // input that was not left yet).
        for (QLineEdit* amount : {m_unitNet, m_gross}) {
            FixedMoney value;
            if (parses(amount->text(), &value))
                InputRules::setTextIfDifferent(amount, FormatMoney(value));
        }
        // A line that does not add up keeps the dialog open.
        if (!okAllowed())
            return;
        // The VAT handed back belongs to the values shown, also when nothing was recalculated
        // since a caller filled them: then it is what makes the shown net up to the shown gross.
        if (shownValuesKey() != m_vatValuesKey)
            m_lineVatText = FormatMoney(ParseMoney(m_gross->text()) - ParseMoney(m_net->text()));
    }
    QDialog::done(result);
}

void LineDialog::setMode(Mode mode)
{
    // The OK rule depends on the mode (Gross mode refuses a zero quantity), so it is re-judged
    // only on a real change.
    if (m_mode == mode)
        return;
    m_mode = mode;
    m_okRule->reevaluate();
}

void LineDialog::onQuantityChanged()
{
    // Outside Net mode the gross follows the unit gross price times the new quantity.
    if (m_mode == Mode::Net)
        RecalcFromNet();
    else
        onUnitGrossPriceChanged();
}

void LineDialog::onUnitGrossPriceChanged()
{
    // When either input fails to parse, nothing is touched.
    if (!parses(m_quantity->text()) || !parses(m_unitGross->text()))
        return;
    FixedMoney gross;
    try {
        gross = NetValue(m_unitGross->text(), m_quantity->text()); // the quantity as typed, exactly
    } catch (const AppError&) {
        // In Gross mode the net side also depends on this gross, so it is cleared too.
        if (m_mode == Mode::Gross)
            showUncomputable({m_gross, m_net, m_unitNet});
        else
            showUncomputable({m_gross});
        return;
    }
    InputRules::setTextIfDifferent(m_gross, FormatMoney(gross));
}

void LineDialog::RecalcFromNet()
{
    // A missing input clears the net and gross, which keeps OK disabled.
    if (!parses(m_quantity->text()) || !parses(m_unitNet->text()) || m_rate->text().isEmpty()) {
        showUncomputable({m_net, m_gross});
        return;
    }
    FixedMoney net;
    GrossResult result;
    try {
        net = NetValue(m_unitNet->text(), m_quantity->text()); // the quantity as typed, exactly
        result = GrossFromNet(net, m_rate->text());
    } catch (const AppError&) {
        showUncomputable({m_net, m_gross}); // beyond the range of an amount
        return;
    }
    // The VAT and the key are set together, so done() keeps this VAT as long as the shown values
    // stay the same.
    m_lineVatText = FormatMoney(result.vat);
    InputRules::setTextIfDifferent(m_net, FormatMoney(net));
    InputRules::setTextIfDifferent(m_gross, FormatMoney(result.gross));
    m_vatValuesKey = shownValuesKey();
}

void LineDialog::NetFromGross()
{
    FixedMoney gross;
    FixedMoney quantity;
    if (!parses(m_gross->text(), &gross) || !parses(m_quantity->text(), &quantity) ||
        m_rate->text().isEmpty()) {
        showUncomputable({m_net, m_unitNet});
        return;
    }
    // The net and the VAT are left as they were; okAllowed() refuses this case in Gross mode.
    if (quantity.isZero()) {
        // No unit price for no quantity: the line waits (OK stays disabled in gross mode).
        InputRules::setTextIfDifferent(m_unitNet, InputRules::defaultAmount);
        return;
    }
    NetResult result;
    FixedMoney unitNet;
    try {
        // Qualified with :: to call the free function, not this member of the same name.
        result = ::NetFromGross(gross, m_rate->text());
        // The unit net price is the net divided by the quantity: a net of 200,00 and a quantity of
        // 2 give 100,00.
        unitNet = FixedMoney::quotient(result.net, quantity);
    } catch (const AppError&) {
        showUncomputable({m_net, m_unitNet});
        return;
    }
    m_lineVatText = FormatMoney(result.vat);
    InputRules::setTextIfDifferent(m_net, FormatMoney(result.net));
    InputRules::setTextIfDifferent(m_unitNet, FormatMoney(unitNet));
    m_vatValuesKey = shownValuesKey();
}

// A figure that cannot be worked out from the values typed is shown as no figure at all, never as
// the one of an earlier keystroke; the empty inputs keep OK disabled until the line adds up again.
void LineDialog::showUncomputable(std::initializer_list<QLineEdit*> figures)
{
    for (QLineEdit* figure : figures)
        InputRules::clearFigure(figure);
}

void LineDialog::pickService()
{
    ListWindow& services = Collaborators::need(m_shared.services);
    services.setWindowTitle(QStringLiteral("Usługi"));
    // A cancelled picker changes nothing.
    if (services.exec() != QDialog::Accepted)
        return;
    // For any other caller code, the picker closes without filling the line.
    if (m_caller != invoiceEditorCaller && m_caller != offersCaller)
        return;
    // Net mode is set first because the rate and unit net price callbacks recalculate only in that
    // mode.
    setMode(Mode::Net);
    m_name->setText(services.currentValue(ServiceColumn::Name));
    m_rate->setText(services.currentValue(ServiceColumn::VatRate));
    m_unitNet->setText(services.currentValue(ServiceColumn::NetPrice));
}

bool LineDialog::okAllowed() const
{
    // Any empty required input, or an empty unit, refuses OK.
    for (const QLineEdit* input : {m_name, m_quantity, m_unitNet, m_net, m_rate, m_gross})
        if (input->text().isEmpty())
            return false;
    if (m_unit->currentText().isEmpty())
        return false;
    FixedMoney quantity;
    if (!parses(m_quantity->text(), &quantity) || !parses(m_unitNet->text()) || !parses(m_net->text()) ||
        !parses(m_gross->text()))
        return false;
    // Rate values outside the range VatRateInRange() accepts refuse OK.
    if (!VatRateInRange(m_rate->text()))
        return false;
    return !(m_mode == Mode::Gross && quantity.isZero());
}

// The shown values as numbers, so that "123" and "123,00" count as the same value.
QString LineDialog::shownValuesKey() const
{
    QStringList parts;
    for (const QLineEdit* input : {m_quantity, m_unitNet, m_net, m_gross}) {
        FixedMoney value;
        // Parsed amounts enter the key as counts, and unparsable text enters as it stands; the
        // rate is only trimmed.
        parts << (parses(input->text(), &value) ? QString::number(value.counts()) : input->text());
    }
    parts << m_rate->text().trimmed();
    return parts.join(QLatin1Char('|'));
}
