#include "common/LabelledInput.h"

#include "common/DateInput.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

QString accessibleLabelText(const QString& labelText)
{
    QString name = labelText;
    for (qsizetype i = 0; i < name.size(); ++i)
        if (name[i] == QLatin1Char('&'))
            name.remove(i, 1); // "&&" keeps one "&"
    return name.trimmed();
}

void tieLabel(QLabel* label, QWidget* input)
{
    label->setBuddy(input);
    const QString name = accessibleLabelText(label->text());
    input->setAccessibleName(name);
    // The editor of a combo box that takes typing is what has the focus while one types.
    if (auto* combo = qobject_cast<QComboBox*>(input); combo && combo->lineEdit())
        combo->lineEdit()->setAccessibleName(name);
    if (auto* date = qobject_cast<DateInput*>(input))
        date->nameCalendarAfter(name);
}

QLabel* addLabelledRow(QFormLayout* form, const QString& label, QWidget* input, QWidget* field)
{
    auto* caption = new QLabel(label, form->parentWidget());
    tieLabel(caption, input);
    form->addRow(caption, field ? field : input);
    return caption;
}

QWidget* groupArea(QGroupBox* box)
{
    auto* area = new QWidget(box);
    auto* frame = new QVBoxLayout(box);
    // The area's own layout keeps the margins the box's would have had.
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(area);
    return area;
}
