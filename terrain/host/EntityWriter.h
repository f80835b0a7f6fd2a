// Writing entities by the hundred thousand (a TIN's faces, a grid's survey
// points): each lands in the drawing as ads_entmake would put it there, but
// built as an object instead of being read from an entity list through the
// class's groups, which cost more than the entity itself. The first is
// made from its list and shows the layer and space the others take; the
// caller keeps their extended data as a list in the host's form and sets
// its values in place for each entity.
#pragma once

#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/db/ObjectId.h"

class AcDbEntity;

namespace ov::terrain {

class EntityWriter {
 public:
  EntityWriter() = default;
  EntityWriter(const EntityWriter&) = delete;
  EntityWriter& operator=(const EntityWriter&) = delete;

  // The space entity lists go to is the host's choice (the current space):
  // the writer learns it from an entity ads_entmake made, whose space and
  // layer then take the following ones. Until then placed() is false and
  // the caller makes its entities from lists.
  bool placed() const { return !space_.isNull(); }
  void follow(const ads_name made);

  // Appends the entity (made with new; the writer takes it) on that layer,
  // with the extended data (null for none; its texts in the host's form,
  // see host_xdata), into the space followed, and closes it. Its name goes
  // to `name`. False (the entity deleted) when the host refuses.
  bool append(AcDbEntity* entity, const resbuf* xdata, ads_name name);

 private:
  AcDbObjectId layer_;
  AcDbObjectId space_;
};

// Extended data with ANSI texts, converted once into the host's form for
// EntityWriter::append.
ResBufPtr host_xdata(ResBufPtr ansi);

}  // namespace ov::terrain
