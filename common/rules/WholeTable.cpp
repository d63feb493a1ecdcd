#include "common/rules/WholeTable.h"

WholeTable::WholeTable(DbfTable& table)
    : m_table(table), m_wasFiltered(table.isFiltered()), m_startRecord(table.currentRecord())
{
    if (m_wasFiltered)
        m_table.setFiltered(false);
}

WholeTable::~WholeTable()
{
    try {
        if (m_wasFiltered && m_table.isOpen())
            m_table.setFiltered(true);
        if (m_returnTo >= 0)
            m_table.gotoBookmark(m_returnTo);
        if (m_table.currentRecord() != m_returnTo && m_startRecord >= 0)
            m_table.gotoBookmark(m_startRecord);
    } catch (...) {
        // Only the view is being put back; the command's own outcome is what the user is told.
    }
}
