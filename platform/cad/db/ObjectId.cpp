#include "platform/cad/db/ObjectId.h"

#include <cstring>

#include "platform/cad/db/Object.h"
#include "platform/cad/db/ObjectStub.h"
#include "platform/cad/dxf/DxfTag.h"

const AcDbObjectId AcDbObjectId::kNull;

AcDbHandle::AcDbHandle(const char* hex) {
  if (!hex || !*hex) return;
  std::uint64_t v = 0;
  int digits = 0;
  for (const char* p = hex; *p; ++p) {
    const char c = *p;
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      return;  // not a handle: stays null
    if (++digits > 16) return;
    v = (v << 4) | static_cast<std::uint64_t>(d);
  }
  value_ = v;
}

std::string AcDbHandle::text() const {
  char buf[20];
  getIntoAsciiBuffer(buf);
  return buf;
}

// The drawing file's handle text: a table's load reads every row's handle,
// and printf's machinery cost more than the row's own work.
void AcDbHandle::getIntoAsciiBuffer(char* buf) const { *ov::dxfFormatHandleTo(buf, value_) = '\0'; }

bool AcDbObjectId::isValid() const { return stub_ && stub_->object; }
bool AcDbObjectId::isErased() const { return stub_ && stub_->erased; }
AcDbHandle AcDbObjectId::handle() const { return stub_ ? AcDbHandle(stub_->handle) : AcDbHandle(); }
AcDbDatabase* AcDbObjectId::database() const { return stub_ ? stub_->database() : nullptr; }

const AcRxClass* AcDbObjectId::objectClass() const {
  return stub_ && stub_->object ? stub_->object->isA() : nullptr;
}

bool AcDbObjectId::operator<(const AcDbObjectId& other) const {
  if (stub_ && other.stub_ && stub_->database() == other.stub_->database())
    return stub_->handle < other.stub_->handle;
  return stub_ < other.stub_;
}
