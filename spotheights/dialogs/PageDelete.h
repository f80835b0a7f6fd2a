// The DELETE page of the palette: deletes spot-height points and
// connections picked in the drawing with everything that belongs to them,
// and (on request) the points a deletion leaves without any connection.
// Selections repeat until Enter; the keyword takes back the latest one.
// Deleted entities are erased, so the keyword can un-erase them; at the end
// of the run the deleted records leave the model.
#pragma once

#include <cstdint>

#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/db/ObjectId.h"
#include "platform/mfc/PropertySheet.h"

class CPageDelete : public CPropertyPage {
  DECLARE_DYNAMIC(CPageDelete)

 public:
  static constexpr UINT kTemplateId = 133;
  enum : int {
    kGroup = 3289,
    kDeletePoints = 3286,
    kResult = 3287,
    kDeleteFreePoints = 3288,
  };

  // Empties the module's deletion lists.
  CPageDelete();
  ~CPageDelete() override = default;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  void OnDeletePoints();
  void OnDeleteFreePoints();
  bool runDeletion();
  void deleteObject(AcDbObjectId id);
  bool deleteConnection(AcDbObjectId curveId, AcDbObjectId pointBlockId);
  bool commitDeletion();

 private:
  void showResult();
};

// The keyword handler of the repeated selection: takes back the deletions
// of the latest selection; answers no result buffer.
resbuf* undoLastDeletionSelection(const char* keyword);
