/*
 * Copies, compares and archives the plan-frame template. Assignment, comparison and Serialize each
 * name their fields by hand, so a new stored field must be added to all three. Loading relies on
 * Serialize keeping its order.
 */
#include "frames/core/VeroduduvuData.h"

#include "frames/core/FrameArchive.h"
#include "platform/mfc/Archive.h"

using namespace ov::frames;

CVeroduduvuData& CVeroduduvuData::operator=(const CVeroduduvuData& o) {
  position = o.position;
  faltMarken = o.faltMarken;
  nordPfeil = o.nordPfeil;
  offsetInnen = o.offsetInnen;
  paperSize = o.paperSize;
  plankopf = o.plankopf;
  name = o.name;
  layoutName = o.layoutName;
  scaleText = o.scaleText;
  return *this;
}

bool CVeroduduvuData::operator==(const CVeroduduvuData& o) const {
  return name == o.name && faltMarken == o.faltMarken && nordPfeil == o.nordPfeil &&
         offsetInnen == o.offsetInnen && paperSize == o.paperSize && plankopf == o.plankopf &&
         layoutName == o.layoutName && scaleText == o.scaleText;
}

void CVeroduduvuData::Serialize(CArchive& ar) {
  archiveString(ar, name);
  if (ar.IsStoring()) {
    archiveString(ar, layoutName);
    archiveString(ar, scaleText);
  } else {
    // Files of older versions end after the name.
    try {
      archiveString(ar, layoutName);
    } catch (...) {
      layoutName = "Modell";
    }
    try {
      archiveString(ar, scaleText);
    } catch (...) {
      scaleText = "1:1";
    }
  }
  // Nothing from here on is guarded: an archive that ends after the name receives both substitute
  // texts and then throws out of this call, leaving the template partly loaded.
  faltMarken.Serialize(ar);
  nordPfeil.Serialize(ar);
  offsetInnen.Serialize(ar);
  paperSize.Serialize(ar);
  plankopf.Serialize(ar);
}
