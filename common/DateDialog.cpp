#include "common/DateDialog.h"

#include "common/DialogButtons.h"
#include "store/PolishFormat.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

DateDialog::DateDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Data rozpoczęcia roboty"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* layout = new QVBoxLayout(this);
    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(QStringLiteral("calendar"));
    m_calendar->setAccessibleName(QStringLiteral("Kalendarz"));
    // The keyboard works in the calendar's own grid of days: a screen reader names that one.
    if (auto* days = m_calendar->findChild<QAbstractItemView*>())
        days->setAccessibleName(QStringLiteral("Kalendarz"));
    // Month and day names in Polish whatever the machine's language.
    m_calendar->setLocale(QLocale(QLocale::Polish, QLocale::Poland));
    m_calendar->setFirstDayOfWeek(Qt::Monday);
    // The day the program started; afterwards the calendar keeps the last date shown.
    m_calendar->setSelectedDate(QDate::currentDate());
    layout->addWidget(m_calendar);

    const DialogButtons buttons = addDialogButtons(this, layout);
    m_okButton = buttons.ok;
    m_cancelButton = buttons.cancel;
    // The calendar takes Enter itself (activated); it confirms the dialog as OK would.
    connect(m_calendar, &QCalendarWidget::activated, this, &QDialog::accept);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QDate DateDialog::date() const
{
    return m_calendar->selectedDate();
}

QString DateDialog::dateText() const
{
    return PolishFormat::formatDate(date());
}

void DateDialog::setDate(const QDate& date)
{
    m_calendar->setSelectedDate(date);
}
