/*
 * Runs the instruments dialog. The constructor makes one box per settings line, and prepare resets
 * every box from the settings held now. Each toggle writes that line's text, or an empty string,
 * into its slot of m_choice, and choice joins the entries that are not empty. choose calls
 * prepare, exec and choice in that order, so ticks from an earlier run never carry over.
 */
#include "installation/protocols/InstrumentChooser.h"

#include "common/DialogButtons.h"

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>

InstrumentChooser::InstrumentChooser(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("instrumentChooser"));
    setWindowTitle(QStringLiteral("Dostępne przyrządy pomiarowe"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    for (int line = 0; line < ProgramSettings::instrumentCount; ++line) {
        auto* box = new QCheckBox(this);
        box->setObjectName(QStringLiteral("instrumentBox%1").arg(line + 1));
        // line is captured by value, so each box writes only its own m_choice slot.
        connect(box, &QCheckBox::toggled, this, [this, line](bool ticked) { onBoxToggled(line, ticked); });
        m_boxes[size_t(line)] = box;
        layout->addWidget(box);
    }
    layout->addStretch();
    const DialogButtons buttons = addDialogButtons(this, layout);
    m_okButton = buttons.ok;
    m_cancelButton = buttons.cancel;
    resize(336, 187);
}

void InstrumentChooser::prepare()
{
    for (QCheckBox* box : m_boxes) {
        // Unticking a ticked box emits toggled, which clears its slot; the fill below clears every
        // slot anyway.
        box->setEnabled(false);
        box->setChecked(false);
    }
    m_choice.fill(QString());
    const auto& lines = ProgramSettings::current().instruments;
    for (int line = 0; line < ProgramSettings::instrumentCount; ++line) {
        const QString& text = lines[size_t(line)];
        QCheckBox* box = m_boxes[size_t(line)];
        // A blank is an instrument line too: only an empty one holds nothing.
        box->setText(text.isEmpty() ? QStringLiteral("Brak")
                                    : QString(text).replace(QLatin1Char('&'), QStringLiteral("&&")));
        box->setEnabled(!text.isEmpty());
    }
}

QString InstrumentChooser::choice() const
{
    QStringList chosen;
    for (const QString& entry : m_choice)
        if (!entry.isEmpty())
            chosen << entry;
    return chosen.join(QStringLiteral(", "));
}

std::optional<QString> InstrumentChooser::choose()
{
    prepare();
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return choice();
}

void InstrumentChooser::onBoxToggled(int line, bool ticked)
{
    // The text is read from the settings at toggle time, not copied from the box caption, so a
    // doubled '&' never reaches the choice.
    m_choice[size_t(line)] = ticked ? ProgramSettings::current().instruments[size_t(line)] : QString();
}
