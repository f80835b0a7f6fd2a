// The auditor: walks a database and reports what is inconsistent, with
// numbered codes; with fix it repairs what it can. Findings are collected
// during the walk and fixes applied after it, so nothing changes while the
// objects are being visited.
#pragma once

#include <string>
#include <vector>

#include "platform/cad/db/ObjectId.h"

class AcDbDatabase;

namespace ov::db {

enum AuditCode {
  kAuditDanglingReference = 1,   // a reference to a handle no object has
  kAuditEntityWithoutLayer = 2,  // an entity on no layer (gets layer "0")
  kAuditOwnerMismatch = 3,       // a block lists an entity that names another owner
  kAuditDuplicateName = 4,       // two live records of one table share a name
  kAuditMissingSeqend = 5,       // a complex entity without its SEQEND
  kAuditHandleSeed = 6,          // the handle seed is not above every handle
  kAuditBlockCycle = 7,          // a block reference that leads back into its own block (erased)
  kAuditEntryOwner = 8,          // a dictionary entry whose owner is missing or does not own it
};

struct AuditFinding {
  int code = 0;
  AcDbHandle handle;  // the object the finding is about
  std::string text;
  bool fixed = false;
};

struct AuditReport {
  std::vector<AuditFinding> findings;
  int count(int code) const;
  // One line per finding: "code handle text [fixed]".
  std::string toString() const;
};

AuditReport audit(AcDbDatabase& db, bool fix);

}  // namespace ov::db
