// Reading a table's rows into recordset lines. Every line and cell made is
// unmodified (it holds what the drawing holds) and carries its row's mark
// (RowIdentity.h), so a write of the recordset writes only what was edited
// in it, to the rows it was read from.
#pragma once

#include "platform/kernel/KbxInterface.h"
#include "platform/mfc/StringCollections.h"

// Reads the rows 0, 1, 2... up to the first missing key, the selected
// columns (names or host wildcards, case ignored) in definition order, as
// row-form lines appended after last, or as column-form lines. 1, or 0 on
// failure. The drawing's modification flag stays as it was.
int LoadRowsData(KbxRecordLine** first, KbxRecordLine** last, int* rowCount, const char* dsm,
                 const char* alias, const char* table, const CStringList& selection);
int LoadColumnsData(KbxRecordLine** first, int* rowCount, const char* dsm, const char* alias,
                    const char* table, const CStringList& selection);
// Appends the rows whose value in the filter column passes the filter
// (CompareValues) to the lines; 1, 0 when the dictionary cannot be opened,
// -1 for a missing argument or alias.
int LoadRowsRecords(KbxRecordLine** first, KbxRecordLine** last, int* count, const char* dsm,
                    const char* alias, const char* table, const char* filterColumn, const char* filterText,
                    int flags);
