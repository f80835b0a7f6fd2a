/*
 * Compares and archives a whole map-frame template, with storing and loading sharing one fixed
 * sequence of parts.
 */
#include "frames/core/KartenRahmenData.h"

#include "frames/core/FrameArchive.h"
#include "platform/mfc/Archive.h"

using namespace ov::frames;

bool CKartenRahmenData::operator==(const CKartenRahmenData& o) const {
  return designation == o.designation && information == o.information && viewport == o.viewport &&
         mapArea == o.mapArea && raster == o.raster && externBorder == o.externBorder && texts == o.texts &&
         layoutName == o.layoutName;
}

void CKartenRahmenData::Serialize(CArchive& ar) {
  archiveString(ar, designation);
  archiveString(ar, information);
  if (ar.IsStoring()) {
    archiveString(ar, layoutName);
  } else {
    // A failed read of the name is not passed on: the template gets "Layout1" and loading
    // continues with the map area.
    try {
      archiveString(ar, layoutName);
    } catch (...) {
      layoutName = "Layout1";
    }
  }
  mapArea.Serialize(ar);
  externBorder.Serialize(ar);
  raster.Serialize(ar);
  texts.Serialize(ar);
  viewport.Serialize(ar);
}
