// Writing a recordset back into a table's rows. A write changes what the
// recordset changed and nothing else: the cells edited in it, the rows it
// added, and in data form the rows it deleted and the order it gave its
// rows by sorting. Rows another recordset wrote since this one was read
// keep that write. Each line writes to the stored row it was read from
// (RowIdentity.h); a line whose row was deleted since refuses the whole
// write, as does a value no row can hold (an automatic number past the
// column's range, a real out of range): nothing is then changed.
#pragma once

#include "platform/kernel/KbxInterface.h"

// Data form (keys kept 0..n-1 by position) or record form (rows keep their
// numbers, gaps filled). 1 written; 0 when the alias or table is missing,
// the dictionary cannot be opened, the write is refused (see above) or a
// row could not be stored (the rows stored before stay).
int WriteRowsData(KbxRecordLine* first, const DsmAlias* alias, const char* table);
int WriteRowsRecords(KbxRecordLine* first, const DsmAlias* alias, const char* table);
