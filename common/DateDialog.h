#pragma once

#include <QDate>
#include <QDialog>

class QCalendarWidget;
class QPushButton;

// The date dialog: a month calendar, "OK" (default) and "Anuluj", both always enabled.
// The calendar starts at the day the dialog was created (start-up) and afterwards keeps the
// last date shown, also after "Anuluj".
//
// Usage:
//     dateDialog->setWindowTitle("Data rozpoczęcia roboty");
//     if (dateDialog->exec() == QDialog::Accepted)
//         started = dateDialog->dateText(); // "dd.MM.yyyy"
class DateDialog : public QDialog
{
    Q_OBJECT
public:
    explicit DateDialog(QWidget* parent = nullptr);

    QDate date() const;
    QString dateText() const; // PolishFormat's short date
    void setDate(const QDate& date);

    QCalendarWidget* calendar() const { return m_calendar; }
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

private:
    QCalendarWidget* m_calendar = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
