#pragma once

#include <QDialog>

// "Pomoc [Współczynnik korekcyjny]": the table of the correction factor kg of an earthing's
// measured resistance, by the kind and size of the earth, the soil's resistivity and its state at
// measuring time, with the notes that say which state is which. Stays on top, has no buttons
// (closed by its title bar) and is not scaled with the screen's pixel density.
class CorrectionFactorHelp : public QDialog
{
    Q_OBJECT
public:
    explicit CorrectionFactorHelp(QWidget* parent = nullptr);

    // The table as a picture, as the window shows it.
    static QImage tablePicture();
};
