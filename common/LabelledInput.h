#pragma once

#include <QString>

class QFormLayout;
class QGroupBox;
class QLabel;
class QWidget;

// Ties a visible label to its input: the label becomes the input's buddy (its Alt key moves the
// focus there) and its text the input's accessible name, which a screen reader speaks. Without the
// name an input inside a box with its unit is announced as "text", and a combo box by its current
// value. A date input's calendar button is named after it ("Kalendarz: Data badania").
//
//     addLabelledRow(form, QStringLiteral("Ilość"), m_quantity, withUnit(this, m_quantity, {}));
//     tieLabel(caption, input); // labels placed by hand (grids)
void tieLabel(QLabel* label, QWidget* input);

// A form row "label: field", its label tied to `input`; `field` is the input itself (nullptr) or a
// box that holds it.
QLabel* addLabelledRow(QFormLayout* form, const QString& label, QWidget* input, QWidget* field = nullptr);

// The area of `box` its inputs and their labels stand in; the box's layout goes on it:
//
//     auto* form = new QFormLayout(groupArea(box));
//
// A screen reader takes the title of the group an input stands in directly as one more label of
// the input ("Odbiorca/Płatność" for "Termin płatności"); one level lower, an input is labelled
// by its own label only. The box looks as it would with the layout set on it.
QWidget* groupArea(QGroupBox* box);

// The name a screen reader speaks for a label's text: without the "&" of the Alt key.
QString accessibleLabelText(const QString& labelText);
