#pragma once

#include "installation/protocols/ProtocolEditor.h"

class QComboBox;

// The photovoltaic installation protocol editor: the header with its AC network group, the
// inverter list, six inspection items each with a result, six measurement sections with their
// sheets, and the verdict. An inspection item's tick only enables its result list; it never
// shows a tab nor counts for "OK".
class PvProtocolEditor : public ProtocolEditor
{
    Q_OBJECT
public:
    explicit PvProtocolEditor(InstrumentChooser& chooser, QWidget* parent = nullptr);

    QCheckBox* inspectionTick(int item) const { return m_inspections.at(item); } // 0..5
    QComboBox* inspectionResult(int item) const { return m_results.at(item); }

protected:
    void loadExtra(const ProtocolHeader& header) override;
    void readExtra(ProtocolHeader& header) const override;

private:
    QList<QCheckBox*> m_inspections;
    QList<QComboBox*> m_results;
};
