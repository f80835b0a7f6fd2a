// The host's status codes and the small enumerations of the drawing
// database interface (open modes, intersection modes, text modes, polyline
// kinds, lineweights, cloning and group-code constants).
#pragma once

#include <limits>

namespace Acad {

// Status of every database operation. Callers compare by name; the values
// of the first ones are fixed because callers also compare with numbers
// (22 is "key not found").
enum ErrorStatus {
  eOk = 0,
  eNotImplementedYet = 1,
  eNotApplicable = 2,
  eInvalidInput = 3,
  eAmbiguousInput = 4,
  eAmbiguousOutput = 5,
  eOutOfMemory = 6,
  eBufferTooSmall = 7,
  eInvalidOpenState = 8,
  eEntityInInactiveLayout = 9,
  eHandleExists = 10,
  eNullHandle = 11,
  eBrokenHandle = 12,
  eUnknownHandle = 13,
  eHandleInUse = 14,
  eNullObjectPointer = 15,
  eNullObjectId = 16,
  eNullBlockName = 17,
  eContainerNotEmpty = 18,
  eNullEntityPointer = 19,
  eIllegalEntityType = 20,
  eIllegalReplacement = 21,
  eKeyNotFound = 22,
  eDuplicateKey = 23,
  eInvalidIndex = 24,
  eDuplicateIndex = 25,
  eAlreadyInDb = 26,
  eOutOfDisk = 27,
  eDeletedEntry = 28,
  eNegativeValueNotAllowed = 29,
  eInvalidExtents = 30,
  eInvalidAdsName = 31,
  eInvalidSymbolTableName = 32,
  eInvalidKey = 33,
  eWrongObjectType = 34,
  eWrongDatabase = 35,
  eObjectToBeDeleted = 36,
  eInvalidDwgVersion = 37,
  eAnonymousEntry = 38,
  eNotInDatabase = 39,
  eNoDatabase = 40,
  eWasErased = 41,
  ePermanentlyErased = 42,
  eWasOpenForRead = 43,
  eWasOpenForWrite = 44,
  eWasOpenForUndo = 45,
  eWasNotifying = 46,
  eWasNotOpenForWrite = 47,
  eNotOpenForRead = 48,
  eNotOpenForWrite = 49,
  eAtMaxReaders = 50,
  eFileNotFound = 51,
  eFilerError = 52,
  eRegappIdNotFound = 53,
  eXdataSizeExceeded = 54,
  eBadDxfSequence = 55,
  eNotThatKindOfClass = 56,
  eNotAnEntity = 57,
  eCannotBeErasedByCaller = 58,
  eDegenerateGeometry = 59,
  eNoActiveTransactions = 60,
  eNotTopTransaction = 61,
  eInvalidBlockName = 62,
  eSelfReference = 63,
  eNotInBlock = 64,
  eInvalidLayer = 65,
  eCannotExplodeEntity = 66,
  eFileAccessErr = 67,
  eInvalidDxfCode = 68,
  eNotApplicableForThisObject = 69,
  eOnLockedLayer = 70,
  eCannotScaleNonUniformly = 71,
};

// A short English name of the status ("eKeyNotFound"), for messages.
const char* errorStatusName(ErrorStatus es);

}  // namespace Acad

namespace AcDb {

enum OpenMode { kForRead = 0, kForWrite = 1, kForNotify = 2 };

// Which operands of intersectWith are extended beyond their ends.
enum Intersect { kOnBothOperands = 0, kExtendThis = 1, kExtendArg = 2, kExtendBoth = 3 };

enum Visibility { kVisible = 0, kInvisible = 1 };

enum LineWeight {
  kLnWt000 = 0,
  kLnWt005 = 5,
  kLnWt009 = 9,
  kLnWt013 = 13,
  kLnWt015 = 15,
  kLnWt018 = 18,
  kLnWt020 = 20,
  kLnWt025 = 25,
  kLnWt030 = 30,
  kLnWt035 = 35,
  kLnWt040 = 40,
  kLnWt050 = 50,
  kLnWt053 = 53,
  kLnWt060 = 60,
  kLnWt070 = 70,
  kLnWt080 = 80,
  kLnWt090 = 90,
  kLnWt100 = 100,
  kLnWt106 = 106,
  kLnWt120 = 120,
  kLnWt140 = 140,
  kLnWt158 = 158,
  kLnWt200 = 200,
  kLnWt211 = 211,
  kLnWtByLayer = -1,
  kLnWtByBlock = -2,
  kLnWtByLwDefault = -3,
};

enum TextHorzMode {
  kTextLeft = 0,
  kTextCenter = 1,
  kTextRight = 2,
  kTextAlign = 3,
  kTextMid = 4,
  kTextFit = 5
};
enum TextVertMode { kTextBase = 0, kTextBottom = 1, kTextVertMid = 2, kTextTop = 3 };

enum Poly2dType { k2dSimplePoly = 0, k2dFitCurvePoly = 1, k2dQuadSplinePoly = 2, k2dCubicSplinePoly = 3 };
enum Poly3dType { k3dSimplePoly = 0, k3dQuadSplinePoly = 1, k3dCubicSplinePoly = 2 };
enum Vertex2dType { k2dVertex = 0, k2dSplineCtlVertex = 1, k2dSplineFitVertex = 2, k2dCurveFitVertex = 3 };
enum Vertex3dType { k3dSimpleVertex = 0, k3dControlVertex = 1, k3dFitVertex = 2 };
enum PolyMeshType { kSimpleMesh = 0, kQuadSurfaceMesh = 5, kCubicSurfaceMesh = 6, kBezierSurfaceMesh = 8 };

enum DuplicateRecordCloning {
  kDrcNotApplicable = 0,
  kDrcIgnore = 1,
  kDrcReplace = 2,
  kDrcXrefMangleName = 3,
  kDrcMangleName = 4,
  kDrcUnmangleName = 5,
};

enum DeepCloneType {
  kDcCopy = 0,
  kDcExplode = 1,
  kDcBlock = 2,
  kDcXrefBind = 3,
  kDcSymTableMerge = 4,
  kDcInsert = 6,
  kDcWblock = 7,
  kDcObjects = 8,
  kDcXrefInsert = 9,
  kDcInsertCopy = 10,
  kDcWblkObjects = 11,
};

// Group codes by meaning, for building entity lists and extended data.
enum DxfCode {
  kDxfInvalid = -9999,
  kDxfXDictionary = -6,
  kDxfPReactors = -5,
  kDxfOperator = -4,
  kDxfXDataStart = -3,
  kDxfHeaderId = -2,
  kDxfFirstEntId = -2,
  kDxfEnd = -1,
  kDxfStart = 0,
  kDxfText = 1,
  kDxfXRefPath = 1,
  kDxfShapeName = 2,
  kDxfBlockName = 2,
  kDxfAttributeTag = 2,
  kDxfSymbolTableName = 2,
  kDxfMstyleName = 2,
  kDxfSymTableRecName = 2,
  kDxfAttributePrompt = 3,
  kDxfDimStyleName = 3,
  kDxfLinetypeProse = 3,
  kDxfTextFontFile = 3,
  kDxfDescription = 3,
  kDxfDimPostStr = 3,
  kDxfTextBigFontFile = 4,
  kDxfDimAPostStr = 4,
  kDxfCLShapeName = 4,
  kDxfSymTableRecComments = 4,
  kDxfHandle = 5,
  kDxfDimBlk = 5,
  kDxfLinetypeName = 6,
  kDxfTextStyleName = 7,
  kDxfLayerName = 8,
  kDxfCLShapeText = 9,
  kDxfXCoord = 10,
  kDxfYCoord = 20,
  kDxfZCoord = 30,
  kDxfElevation = 38,
  kDxfThickness = 39,
  kDxfReal = 40,
  kDxfTxtSize = 40,
  kDxfViewportHeight = 40,
  kDxfAngle = 50,
  kDxfColor = 62,
  kDxfVisibility = 60,
  kDxfInt16 = 70,
  kDxfInt32 = 90,
  kDxfControlString = 102,
  kDxfSubclass = 100,
  kDxfSoftPointerId = 330,
  kDxfHardPointerId = 340,
  kDxfSoftOwnershipId = 350,
  kDxfHardOwnershipId = 360,
  kDxfLineWeight = 370,
  kDxfColorRGB = 420,
  kDxfColorName = 430,
  kDxfComment = 999,
  kDxfXdAsciiString = 1000,
  kDxfRegAppName = 1001,
  kDxfXdControlString = 1002,
  kDxfXdLayerName = 1003,
  kDxfXdBinaryChunk = 1004,
  kDxfXdHandle = 1005,
  kDxfXdXCoord = 1010,
  kDxfXdWorldXCoord = 1011,
  kDxfXdWorldXDisp = 1012,
  kDxfXdWorldXDir = 1013,
  kDxfXdReal = 1040,
  kDxfXdDist = 1041,
  kDxfXdScale = 1042,
  kDxfXdInteger16 = 1070,
  kDxfXdInteger32 = 1071,
};

}  // namespace AcDb

namespace ov::db {

// The lineweights a drawing may hold (hundredths of a millimetre up to 2.11
// mm, or ByLayer, ByBlock, Default). Readers refuse other values, so every
// path that gives an entity or a layer a lineweight checks it by this rule.
constexpr bool isValidLineWeight(long long value) {
  return value >= AcDb::kLnWtByLwDefault && value <= AcDb::kLnWt211;
}

// Linetype scales must be positive and finite, by the same token.
constexpr bool isValidLinetypeScale(double value) {
  return value > 0 && value <= std::numeric_limits<double>::max();
}

}  // namespace ov::db
