#pragma once

#include "store/DbfTable.h"

#include <functional>

// Brings a table made with an older, shorter layout to the current one, rows and order kept.
// When the open table has fewer than `columnCount` columns, or a character column narrower than
// the layout's column of that name (a number or address that would be cut), it is rebuilt through
// the temporary table `tempFileName` in the same folder, each column copied by name (a column that
// cannot be copied stays empty), then reopened under its own name. The old files are moved aside (to
// "<name>.old") before the new ones take their names and are removed only when all succeeded;
// a failure on the way puts them back.
void SchemaUpgrade(DbfTable& table, int columnCount, const QString& tempFileName, const FieldList& layout);

// Finishes or rolls back an upgrade of `tableFileName` in `folder` that was interrupted (the
// program killed, the machine stopped) from the files it left, so that no table is made anew in
// place of one that was moved aside. Run at start, before any table is created. A table moved
// aside before its rebuilt copy took its name is put back (the next open upgrades it again); a
// rebuilt table already in place is kept and the old files are removed. Files in a state no
// upgrade leaves are left as they are. Throws AppError when a needed rename fails.
void RecoverInterruptedSchemaUpgrade(const QString& folder, const QString& tableFileName,
                                     const QString& tempFileName);

// For tests: called after each step of an upgrade that changes files, with the step's name; a
// hook that throws stops the upgrade there, leaving the files as a killed program would.
void SetSchemaUpgradeStepHook(std::function<void(const char* step)> hook);
