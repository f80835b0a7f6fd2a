// The slope plan (relief-gefpl): every triangle of the current surface
// classed by its slope in percent and drawn as a filled triangle in its
// class colour or as a downhill arrow, the plan area of each class
// reported, and a legend block on request. The class list and its edits
// work on plain data; the dialog that edits them keeps them for the next
// run while the module stays loaded.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/mfc/Dialog.h"
#include "terrain/analysis/ClassListEditor.h"
#include "terrain/host/DialogText.h"

namespace ov::terrain {

// One boundary of the class list: the lower bound of its class in percent
// (negative: "*", no upper limit) and its colour (negative: "*", drawn as
// 255). A class runs from its bound to the next entry's; the last entry
// only closes the class before it.
struct SlopeClass {
  double bound = 0.0;
  short colour = -1;
  double area = 0.0;  // plan area counted in the last run
};

struct SlopePlanParams {
  std::vector<SlopeClass> classes{{0.0, -1, 0.0}, {-1.0, -1, 0.0}};
  short mode = 1;  // not 0: arrows; 0: filled triangles
  double arrow_size = 1.0;
  double total_area = 0.0;
};

// The record kept from the first confirmed dialog until the module unloads.
std::optional<SlopePlanParams>& slope_plan_params();

// The texts of the list: "%6.2lf" or "*" for a bound, "%d" or "*" for a
// colour.
std::string slope_bound_text(double bound);
std::string slope_colour_text(int colour);

// "hinzu" with the texts of the bound and colour fields: a bound with "*"
// is -1 (colour -1 then too), a negative one is raised to 0; an existing
// bound or a colour other than "*" or 1 to 255 adds nothing. False when
// nothing was added.
bool add_slope_class(std::vector<SlopeClass>& classes, const std::string& bound, const std::string& colour);
// "entfernen": every row but the first; false when nothing was removed.
bool remove_slope_class(std::vector<SlopeClass>& classes, int row);
// "zuweisen": the row takes the bound and the colour ("*" -1) in place,
// without sorting; a colour other than "*" or 1 to 255 changes nothing.
bool assign_slope_class(std::vector<SlopeClass>& classes, int row, const std::string& bound,
                        const std::string& colour);

// The entry whose class takes the slope, or -1: a "*" entry takes any
// slope it is reached with; an entry with bound b takes a slope above b
// when a next entry is "*" or lies above the slope.
int slope_class_of(const std::vector<SlopeClass>& classes, double slope);

class CGflDialog : public TerrainDialog {
 public:
  static constexpr UINT kTemplateId = 150;
  enum Control {
    kHelp = 1002,
    kLogo = 1376,
    kList = 1403,
    kBound = 1248,
    kColour = 1249,
    kAdd = 1261,
    kRemove = 1262,
    kAssign = 1263,
    kArrows = 1401,
    kFilled = 1400,
    kArrowSize = 1024,
    kRun = 1377,
  };

  CGflDialog(SlopePlanParams& params, CWnd* parent);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void DoDataExchange(CDataExchange* dx) override;

  int mode_radio = 0;  // 0 arrows, 1 filled
  double arrow_size = 1.0;

 private:
  void fill_list();

  SlopePlanParams& params_;
  ClassListEditor classes_{*this, kList};
};

// 1 after "Durchführen" (mode and arrow size stored), else 0; a record made
// for a cancelled call is not kept.
int choose_slope_classes(std::optional<SlopePlanParams>& params);

int cmd_slope_plan();  // relief-gefpl

}  // namespace ov::terrain
