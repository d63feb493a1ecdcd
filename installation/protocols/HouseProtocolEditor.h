#pragma once

#include "installation/protocols/ProtocolEditor.h"

// The house electrical installation protocol editor: the header, the four tests with their
// sheets (insulation, shock protection, residual-current devices, earthing) and the verdict.
// The network row takes digits in "Częstotliwość" and "Napięcie długotrwałe dopuszczalne",
// digits and the comma in "Maksymalny czas wyłączenia", and capitals in "Układ sieci".
class HouseProtocolEditor : public ProtocolEditor
{
    Q_OBJECT
public:
    explicit HouseProtocolEditor(InstrumentChooser& chooser, QWidget* parent = nullptr);
};
