#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class OkRule;
class QComboBox;
class QLineEdit;
class QPushButton;

// The description dialog of a switchboard line (caption "Rozdzielnica elektryczna"): marking,
// circuit number, description, module parameters, field type ("Moduł" or "ZUG") and, for a
// module, how many widths it takes. It writes nothing itself; the switchboards window fills it,
// shows it with exec() and reads it after OK. One dialog for the whole run: its inputs keep
// their values until a caller clears or fills them.
//
// "OK" is enabled while the four texts are all non-empty (blanks count) and a type or a count
// is chosen; so a "Moduł" line without a count passes (the module lists skip such a line).
class SwitchboardDialog : public QDialog
{
    Q_OBJECT
public:
    // The module widths a line may take ("Ilość zajmowanych pól przez moduł").
    inline static const QStringList moduleCounts{QStringLiteral("1"), QStringLiteral("2"),
                                                 QStringLiteral("3"), QStringLiteral("4")};

    struct Line
    {
        QString marking;     // _ozn
        QString circuit;     // _nr_obwodu
        QString description; // _opis
        QString parameters;  // _parametry
        QString type;        // _type: "Moduł", "ZUG" or empty
        QString count;       // _ilosc_pol: "1" .. "4" or empty
    };

    explicit SwitchboardDialog(QWidget* parent = nullptr);

    // Empty texts, no type and no count chosen, the count list disabled ("Dodaj opis").
    void clear();
    // Fills the inputs from a stored line ("Edycja opisu"): a type or count that is not one of
    // the items chooses none; the count list then follows the type.
    void setLine(const Line& line);
    Line line() const;

    QLineEdit* markingField() const { return m_marking; }
    QLineEdit* circuitField() const { return m_circuit; }
    QLineEdit* descriptionField() const { return m_description; }
    QLineEdit* parametersField() const { return m_parameters; }
    QComboBox* typeList() const { return m_type; }
    QComboBox* countList() const { return m_count; }
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

private:
    void onTypeChosen();

    QLineEdit* m_marking = nullptr;
    QLineEdit* m_circuit = nullptr;
    QLineEdit* m_description = nullptr;
    QLineEdit* m_parameters = nullptr;
    QComboBox* m_type = nullptr;
    QComboBox* m_count = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    OkRule* m_okRule = nullptr;
};
