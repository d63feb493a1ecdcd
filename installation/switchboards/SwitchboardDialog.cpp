/*
 * Builds the switchboard line dialog's four text inputs and two lists, and sets up an OkRule that
 * enables OK from their contents. setLine moves a line into the dialog and line moves it out. The
 * type list drives the count list: choosing the first item enables the counts, and choosing the
 * second empties and disables them. Each type change re-runs the OK check. clear and setLine both
 * leave the count list matching the type before the rule is evaluated again.
 */
#include "installation/switchboards/SwitchboardDialog.h"

#include "common/DialogButtons.h"
#include "common/InputRules.h"
#include "common/LabelledInput.h"
#include "common/OkRule.h"
#include "store/SwitchboardLayouts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

SwitchboardDialog::SwitchboardDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("switchboardDialog"));
    setWindowTitle(QStringLiteral("Rozdzielnica elektryczna"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowTitleHint);

    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    const FieldList columns = TableLayouts::moduleDescriptions();
    // Each text input is limited to its column in the module-description layout, given an object
    // name for lookups, and added to the form under its label with its hint as tool tip.
    auto field = [&](const char* name, QLatin1StringView column, const QString& label, const QString& hint) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        InputRules::fitColumn(edit, columns, column);
        edit->setToolTip(hint);
        addLabelledRow(form, label, edit);
        return edit;
    };
    m_marking = field("markingField", ModuleColumn::Mark, QStringLiteral("Oznaczenie"),
                      QStringLiteral("Oznaczenie modułu w rozdzielnicy elektrycznej"));
    m_circuit = field("circuitField", ModuleColumn::Circuit, QStringLiteral("Numer obwodu"),
                      QStringLiteral("Numer obwodu elektrycznego"));
    m_description = field("descriptionField", ModuleColumn::Description, QStringLiteral("Opis"),
                          QStringLiteral("Opis modułu w rozdzielnicy elektrycznej"));
    m_parameters =
        field("parametersField", ModuleColumn::Parameters, QStringLiteral("Parametrty modułu"),
              QStringLiteral("Parametry zamontowanego modułu w rozdzielnicy elektrycznej (np. L1 L2 L3 "
                             "N, U=napięcie, I=prąd)"));
    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("typeList"));
    m_type->setToolTip(QStringLiteral("Typ zajmowanego pola"));
    m_type->addItems({QStringLiteral("Moduł"), QStringLiteral("ZUG")});
    // Index -1 shows no choice, so a new dialog has neither a type nor a count. The count list
    // stays disabled until the first type is chosen.
    m_type->setCurrentIndex(-1);
    addLabelledRow(form, QStringLiteral("Typ pola"), m_type);
    m_count = new QComboBox(this);
    m_count->setObjectName(QStringLiteral("countList"));
    m_count->addItems(moduleCounts);
    m_count->setCurrentIndex(-1);
    m_count->setEnabled(false);
    addLabelledRow(form, QStringLiteral("Ilość zajmowanych pól przez moduł"), m_count);

    const DialogButtons buttons =
        addDialogButtons(this, layout, QStringLiteral("&OK"), QStringLiteral("&Anuluj"));
    m_okButton = buttons.ok;
    m_cancelButton = buttons.cancel;

    // The rule re-runs on edits of the four texts listed here. The count list is added to it
    // below, and type changes reach it through onTypeChosen.
    m_okRule = new OkRule(m_okButton,
                          [this] {
                              // A choice in either list satisfies the last term. For example, type
                              // "ZUG" with no count passes, and so does "Moduł" with no count.
                              return !m_marking->text().isEmpty() && !m_circuit->text().isEmpty() &&
                                     !m_description->text().isEmpty() && !m_parameters->text().isEmpty() &&
                                     (m_type->currentIndex() >= 0 || m_count->currentIndex() >= 0);
                          },
                          {m_marking, m_circuit, m_description, m_parameters});
    m_okRule->watch(m_count, &QComboBox::currentIndexChanged);
    connect(m_type, &QComboBox::currentIndexChanged, this, &SwitchboardDialog::onTypeChosen);
    resize(318, 227);
}

void SwitchboardDialog::onTypeChosen()
{
    // Index 0 is "Moduł" and index 1 is "ZUG". With -1 (no type chosen) the count list keeps
    // whatever state it has.
    if (m_type->currentIndex() == 0) {
        m_count->setEnabled(true);
    } else if (m_type->currentIndex() == 1) {
        m_count->setCurrentIndex(-1);
        m_count->setEnabled(false);
    }
    // The type alone changes the rule's result, and the type list is not among the rule's watched
    // inputs, so the check is re-run here.
    m_okRule->reevaluate();
}

void SwitchboardDialog::clear()
{
    m_marking->clear();
    m_circuit->clear();
    m_description->clear();
    m_parameters->clear();
    m_type->setCurrentIndex(-1);
    m_count->setCurrentIndex(-1);
    m_count->setEnabled(false);
    m_okRule->reevaluate();
}

void SwitchboardDialog::setLine(const Line& line)
{
    m_marking->setText(line.marking);
    m_circuit->setText(line.circuit);
    m_description->setText(line.description);
    m_parameters->setText(line.parameters);
    // findText returns -1 for a text not in the list, which chooses nothing. A stored "zug"
    // matches neither item because the match is exact and case sensitive.
    m_type->setCurrentIndex(m_type->findText(line.type, Qt::MatchExactly | Qt::MatchCaseSensitive));
    m_count->setCurrentIndex(m_count->findText(line.count, Qt::MatchExactly | Qt::MatchCaseSensitive));
    // Called directly because setCurrentIndex emits no change signal when the index is already the
    // one shown, yet the count list must still follow the type.
    onTypeChosen();
}

SwitchboardDialog::Line SwitchboardDialog::line() const
{
    // Type comes back as currentText, which is empty with no choice. The count is empty unless a
    // count is chosen.
    return {m_marking->text(),     m_circuit->text(),
            m_description->text(), m_parameters->text(),
            m_type->currentText(), m_count->currentIndex() >= 0 ? m_count->currentText() : QString()};
}
