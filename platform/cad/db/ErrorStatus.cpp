#include "platform/cad/db/ErrorStatus.h"

namespace Acad {

const char* errorStatusName(ErrorStatus es) {
  switch (es) {
    // One table of names, kept as it reads.
    // clang-format off
#define OV_ES(NAME) \
  case NAME: return #NAME;
    OV_ES(eOk) OV_ES(eNotImplementedYet) OV_ES(eNotApplicable) OV_ES(eInvalidInput) OV_ES(eAmbiguousInput)
    OV_ES(eAmbiguousOutput) OV_ES(eOutOfMemory) OV_ES(eBufferTooSmall) OV_ES(eInvalidOpenState)
    OV_ES(eEntityInInactiveLayout) OV_ES(eHandleExists) OV_ES(eNullHandle) OV_ES(eBrokenHandle) OV_ES(eUnknownHandle)
    OV_ES(eHandleInUse) OV_ES(eNullObjectPointer) OV_ES(eNullObjectId) OV_ES(eNullBlockName) OV_ES(eContainerNotEmpty)
    OV_ES(eNullEntityPointer) OV_ES(eIllegalEntityType) OV_ES(eIllegalReplacement) OV_ES(eKeyNotFound)
    OV_ES(eDuplicateKey) OV_ES(eInvalidIndex) OV_ES(eDuplicateIndex) OV_ES(eAlreadyInDb) OV_ES(eOutOfDisk)
    OV_ES(eDeletedEntry) OV_ES(eNegativeValueNotAllowed) OV_ES(eInvalidExtents) OV_ES(eInvalidAdsName)
    OV_ES(eInvalidSymbolTableName) OV_ES(eInvalidKey) OV_ES(eWrongObjectType) OV_ES(eWrongDatabase)
    OV_ES(eObjectToBeDeleted) OV_ES(eInvalidDwgVersion) OV_ES(eAnonymousEntry) OV_ES(eNotInDatabase)
    OV_ES(eNoDatabase) OV_ES(eWasErased) OV_ES(ePermanentlyErased) OV_ES(eWasOpenForRead) OV_ES(eWasOpenForWrite)
    OV_ES(eWasOpenForUndo) OV_ES(eWasNotifying) OV_ES(eWasNotOpenForWrite) OV_ES(eNotOpenForRead)
    OV_ES(eNotOpenForWrite) OV_ES(eAtMaxReaders) OV_ES(eFileNotFound) OV_ES(eFilerError) OV_ES(eRegappIdNotFound)
    OV_ES(eXdataSizeExceeded) OV_ES(eBadDxfSequence) OV_ES(eNotThatKindOfClass) OV_ES(eNotAnEntity)
    OV_ES(eCannotBeErasedByCaller) OV_ES(eDegenerateGeometry) OV_ES(eNoActiveTransactions) OV_ES(eNotTopTransaction)
    OV_ES(eInvalidBlockName) OV_ES(eSelfReference) OV_ES(eNotInBlock) OV_ES(eInvalidLayer) OV_ES(eCannotExplodeEntity)
    OV_ES(eFileAccessErr) OV_ES(eInvalidDxfCode) OV_ES(eNotApplicableForThisObject) OV_ES(eOnLockedLayer)
    OV_ES(eCannotScaleNonUniformly)
#undef OV_ES
    // clang-format on
  }
  return "eUnknownStatus";
}

}  // namespace Acad
