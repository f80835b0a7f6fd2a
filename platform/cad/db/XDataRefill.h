// Extended data read again into a chain of result buffers made before. A
// reader that walks a million entities of one kind, each with a few numbers
// of one application, would otherwise make and release a chain per entity:
// it keeps the chain of the entity before and has it refilled in place
// while the data has the same shape.
#pragma once

struct resbuf;
class AcDbObject;

namespace ov::db {

struct XDataItems;

// Fills `chain`, which an earlier xData(app) answered, in place with the
// object's extended data of `app` (null, empty or "*": every application's):
// afterwards it holds what xData(app) would answer now. That works when the
// data has the chain's shape: the same applications spelled as the chain's
// (1001) groups spell them, each with as many items, every item a whole
// number or a real of an extended-data code (no texts, points or handles).
// False when the shapes differ: the chain is then left with values of no
// meaning (still a chain the caller releases) and xData makes the answer.
bool refillXData(const AcDbObject& object, const char* app, resbuf* chain);

// The packed items of one application written into the buffers behind
// `rb`, one each, rb left on the last; false at the first item or buffer
// that is not a whole number or real of an extended-data code.
bool refillItems(const XDataItems& items, resbuf*& rb);

}  // namespace ov::db
