/*
 * Holds the Zs L-N range used for random drawing in the shock-protection dialog: two decimal
 * inputs for start and end, a single OK button and a fixed size. The owner reads the inputs
 * directly, so whatever they hold is the range, whether the dialog was confirmed or closed.
 */
#include "installation/points/ZsRangeDialog.h"

#include "common/InputRules.h"
#include "common/LabelledInput.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

ZsRangeDialog::ZsRangeDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("zsRangeDialog"));
    setWindowTitle(QStringLiteral("Ustaw zakres Zs L-N [Ω]"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // Start and end begin with these texts; later edits stay in the inputs.
    m_start = new QLineEdit(QStringLiteral("0,65"), this);
    m_start->setObjectName(QStringLiteral("rangeStartInput"));
    m_end = new QLineEdit(QStringLiteral("0,92"), this);
    m_end->setObjectName(QStringLiteral("rangeEndInput"));
    auto* grid = new QGridLayout;
    int row = 0;
    // Both inputs get the same centring, key filter, tied label and Ω unit, on grid rows 0 and 1.
    for (auto [label, input] :
         {std::pair{QStringLiteral("Początek"), m_start}, {QStringLiteral("Koniec"), m_end}}) {
        input->setAlignment(Qt::AlignCenter);
        InputRules::DecimalKeyFilter(input);
        auto* caption = new QLabel(label, this);
        tieLabel(caption, input);
        grid->addWidget(caption, row, 0);
        grid->addWidget(input, row, 1);
        grid->addWidget(new QLabel(QStringLiteral("Ω"), this), row, 2);
        ++row;
    }

    auto* buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    m_ok->setObjectName(QStringLiteral("okButton"));
    m_ok->setDefault(true);
    // OK is the only button; it accepts the dialog.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    // The window takes the size of its layout and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
