#pragma once

#include "store/ProgramSettings.h"

#include <QDialog>
#include <array>
#include <optional>

class QCheckBox;
class QPushButton;

// The measuring instruments chooser: one box per instrument line of the settings. A box whose
// line is empty reads "Brak" and cannot be ticked. On "OK" the ticked lines, in line order,
// joined with ", ", become the protocol's instruments text (empty when nothing is ticked).
//
//     if (const auto chosen = chooser->choose())
//         instrumentsEdit->setText(*chosen);
class InstrumentChooser : public QDialog
{
    Q_OBJECT
public:
    explicit InstrumentChooser(QWidget* parent = nullptr);

    // A run: resets every box from the settings the program holds now, shows the chooser
    // modally; the joined choice on "OK", nothing on "Anuluj" or the close box.
    std::optional<QString> choose();

    // The steps of a run, apart for tests that drive the shown window.
    void prepare();
    QString choice() const; // the InstrumentChoice entries that are not empty, joined

    QCheckBox* box(int line) const { return m_boxes.at(size_t(line)); } // 0-based
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

private:
    void onBoxToggled(int line, bool ticked);

    std::array<QCheckBox*, ProgramSettings::instrumentCount> m_boxes{};
    std::array<QString, ProgramSettings::instrumentCount> m_choice; // InstrumentChoice
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
