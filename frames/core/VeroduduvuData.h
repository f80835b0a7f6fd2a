// The plan-frame template: sheet, inner border, fold marks, title block and
// north arrow, with the template's name, layout name and scale text. The
// builder (Insert) draws a frame from it; the fold-mark lists are working
// data of the builder and the preview, never stored, copied or compared.
#pragma once

#include <string>
#include <vector>

#include "frames/core/FaltMarkenData.h"
#include "frames/core/FrameGeometry.h"
#include "frames/core/OffsetInnen.h"
#include "frames/core/PaperSize.h"
#include "frames/core/PlankopfData.h"
#include "platform/cad/db/ObjectId.h"
#include "platform/cad/ge/Point3d.h"

class AcDbGroup;

class CVeroduduvuData : public CObject {
 public:
  CVeroduduvuData() = default;
  CVeroduduvuData(const CVeroduduvuData& other) : CObject() { *this = other; }
  // Everything but the mark lists.
  CVeroduduvuData& operator=(const CVeroduduvuData& other);
  // Position and mark lists do not take part.
  bool operator==(const CVeroduduvuData& other) const;
  bool operator!=(const CVeroduduvuData& other) const { return !(*this == other); }

  CPaperSize& GetPaperSize() { return paperSize; }
  COffsetInnen& GetOffsetInnen() { return offsetInnen; }
  CFaltMarkenData& GetFaltMarken() { return faltMarken; }
  CPlankopfData& GetPlankopf() { return plankopf; }
  CNordPfeilData& GetNordPfeil() { return nordPfeil; }

  // Name, layout name (older files: "Modell"), scale text (older: "1:1"),
  // then fold marks, north arrow, inner border, sheet, title block.
  void Serialize(CArchive& ar) override;

  // Fold-mark rules, every length times f. Width: true when the width-mark
  // list holds marks. Height: 1 when the height-mark list holds marks.
  bool CalcFoldMarksWidth(double f);
  int CalcFoldMarksHeight(double f);

  // Draws the frame into the current space; see the builder's notes.
  // Result 1 only after a completed interactive placement or turn.
  int Insert(CPoint2D& pickResult, double f, int withLayers, int dragFrame, int askKeep);
  // acdbAngToS of the angle in the given unit (-1: current) and precision.
  static std::string AngleToString(double angle, int unit);
  // Every entity of the block definition (sub-entities included) ByBlock.
  static void SetBlockColorByBlock(AcDbObjectId blockId);
  // A new group stored under "*" in the group dictionary, open for write;
  // nullptr when the dictionary cannot be opened.
  static AcDbGroup* CreateGroup();
  // "%s [%s/%s]:<%s> " keyword question; 1 only for the exact Yes text.
  static int AskYesNo(const std::string& prompt);

  CPaperSize paperSize;
  COffsetInnen offsetInnen;
  CFaltMarkenData faltMarken;
  CPlankopfData plankopf;
  CNordPfeilData nordPfeil;
  std::vector<AcGePoint3d> widthMarks;
  std::vector<AcGePoint3d> heightMarks;
  CPoint2D position;
  std::string name;
  std::string layoutName;
  std::string scaleText;
};
