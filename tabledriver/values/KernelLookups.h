// What recordsets and view requests ask the storage modules through the
// kernel's dispatch: an alias by database, an alias's information, a table's
// definition, and the driver's texts. The kernel's side installs them (the
// values layer cannot call up into it); while none are installed a request
// is completed from what it and its recordset hold.
#pragma once

#include <string>

#include "platform/kernel/KbxInterface.h"

struct KernelLookups {
  int (*findDsmDatabase)(CString* alias, const char* dsm, const char* db) = nullptr;
  int (*getAliasInfo)(CStringList* tables, CString* db, CString* text, int* flags, const char* dsm,
                      const char* alias) = nullptr;
  int (*getTableDefinition)(DsmTableDef** table, int* rowCount, const char* dsm, const char* alias,
                            const char* tableName) = nullptr;
  std::string (*driverText)(const char* key) = nullptr;
};

// Installs the lookups (an empty set removes them).
void SetKernelLookups(const KernelLookups& lookups);
const KernelLookups& InstalledKernelLookups();
