#pragma once

#include "store/DbfTable.h"

// Brings a table made with an older, shorter layout to the current one, rows and order kept.
// When the open table has fewer than `columnCount` columns, or a character column narrower than
// the layout's column of that name (a number or address that would be cut), it is rebuilt through the
// temporary table `tempFileName` in the same folder, each column copied by name (a column that cannot be
// copied stays empty), then reopened under its own name. The old files are moved aside first and
// restored if any later step fails; they are removed only when all succeeded.
void SchemaUpgrade(DbfTable& table, int columnCount, const QString& tempFileName, const FieldList& layout);
