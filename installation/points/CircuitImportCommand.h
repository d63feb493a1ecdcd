#pragma once

class DbfTable;
class QWidget;
class SwitchboardsWindow;

// "Importuj" of the house protocol's insulation sheet: shows the switchboards window as it was
// left; on its "OK" appends a point per description line of the switchboard open there. Tells
// "no switchboard open" and "empty switchboard" in their own words and any other failure (a
// sheet that cannot be written) by its real error; points appended before a failure stay.
void ImportCircuitsFromSwitchboard(QWidget* parent, SwitchboardsWindow* switchboards,
                                   DbfTable* insulationSheet);
