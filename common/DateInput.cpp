/*
 * A line edit for dates with a trailing calendar button. The calendar popup is made on the first
 * showCalendar. It opens under the input at the date the text holds, or today. Both its click and
 * its Enter go to pickDate, which hides it and writes the formatted date. When editing finishes, a
 * typed text that parses as day.month.year is rewritten the same way.
 */
#include "common/DateInput.h"

#include "common/Command.h"
#include "store/PolishFormat.h"

#include <QAction>
#include <QCalendarWidget>
#include <QStyle>
#include <QToolButton>

DateInput::DateInput(QWidget* parent) : QLineEdit(parent)
{
    // Adding the action at TrailingPosition makes the line edit create its own tool button for it;
    // nameCalendarAfter finds that button later.
    m_calendarAction = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    m_calendarAction->setObjectName(QStringLiteral("calendarAction"));
    m_calendarAction->setToolTip(QStringLiteral("Kalendarz"));
    // The calendar is a window of its own: it opens like a command, never while one waits.
    Command::connectGuarded(m_calendarAction, &QAction::triggered, this, [this] { showCalendar(); });
    connect(this, &QLineEdit::editingFinished, this, &DateInput::normalizeTypedDate);
}

void DateInput::showCalendar()
{
    // Made once and parented to the input, so it is destroyed with the input. Qt::Popup makes it
    // close on a click outside it.
    if (!m_calendar) {
        m_calendar = new QCalendarWidget(this);
        m_calendar->setWindowFlags(Qt::Popup);
        m_calendar->setGridVisible(true);
        connect(m_calendar, &QCalendarWidget::clicked, this, &DateInput::pickDate);
        connect(m_calendar, &QCalendarWidget::activated, this, &DateInput::pickDate);
    }
    // A text that does not parse, such as "abc" or an empty input, opens the calendar on today's
    // date.
    const QDate shown = PolishFormat::parseDate(text());
    m_calendar->setSelectedDate(shown.isValid() ? shown : QDate::currentDate());
    m_calendar->adjustSize();
    // The popup is a top-level window, so the input's bottom-left corner is mapped to screen
    // coordinates.
    m_calendar->move(mapToGlobal(QPoint(0, height())));
    m_calendar->show();
    m_calendar->setFocus();
}

void DateInput::pickDate(const QDate& date)
{
    if (m_calendar)
        m_calendar->hide();
    // An invalid date still hides the calendar but leaves the text as it was.
    if (date.isValid())
        setText(PolishFormat::formatDate(date));
}

void DateInput::nameCalendarAfter(const QString& inputName)
{
    // The button inside the input is the line edit's own; a text on its action would widen it.
    for (QToolButton* button : findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        if (button->defaultAction() == m_calendarAction)
            button->setAccessibleName(QStringLiteral("Kalendarz: ") + inputName);
}

void DateInput::normalizeTypedDate()
{
    // One- or two-digit day and month are accepted, so "1.2.2026" becomes 1 February 2026 and is
    // written back in the short format; text that does not match is kept.
    const QDate date = QDate::fromString(text().trimmed(), QStringLiteral("d.M.yyyy"));
    if (date.isValid())
        setText(PolishFormat::formatDate(date));
}
