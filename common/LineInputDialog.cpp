#include "common/LineInputDialog.h"

#include "common/DialogButtons.h"
#include "common/LabelledInput.h"
#include "common/OkRule.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

LineInputDialog::LineInputDialog(const QString& caption, const QString& label, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(caption);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_input = new QLineEdit(this);
    m_input->setMinimumWidth(300);
    addLabelledRow(form, label, m_input);
    layout->addLayout(form);

    const DialogButtons buttons = addDialogButtons(this, layout);
    m_okButton = buttons.ok;
    m_cancelButton = buttons.cancel;
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_okRule = new OkRule(m_okButton, [this] { return inputAcceptable(); }, {m_input});
}

bool LineInputDialog::inputAcceptable() const
{
    return !m_input->text().isEmpty();
}

void LineInputDialog::reevaluateOk()
{
    m_okRule->reevaluate();
}

QString LineInputDialog::text() const
{
    return m_input->text();
}

void LineInputDialog::setText(const QString& text)
{
    m_input->setText(text);
}

void LineInputDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The whole text is selected, so that the first key typed replaces what the caller preset
    // (a quantity of "0", the line's old quantity) instead of being appended to it.
    m_input->setFocus();
    m_input->selectAll();
}
