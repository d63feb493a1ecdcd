#pragma once

#include <QLineEdit>

class QCalendarWidget;

// A date input that takes free text and has a calendar drop-down button. A date picked in the
// calendar is written in the short date format (dd.MM.yyyy); when the user leaves the input or
// presses Enter in it, a typed text that reads as a date (1.2.2026, 01.02.2026) is rewritten in
// that format, and any other text is left as typed. The text is what the input holds: nothing
// else is stored.
class DateInput : public QLineEdit
{
    Q_OBJECT
public:
    explicit DateInput(QWidget* parent = nullptr);

    QAction* calendarAction() const { return m_calendarAction; }
    QCalendarWidget* calendar() const { return m_calendar; } // the drop-down, made on first use
    void showCalendar();
    void pickDate(const QDate& date); // as a click on a day of the calendar does
    // The calendar button's name for a screen reader: "Kalendarz: " and the input's name.
    void nameCalendarAfter(const QString& inputName);

private:
    void normalizeTypedDate();

    QAction* m_calendarAction = nullptr;
    QCalendarWidget* m_calendar = nullptr;
};
