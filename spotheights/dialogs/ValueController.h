// The value controllers of the point value dialogs. CValueController is
// the base every controller derives from and, on its own, the controller of
// the one-point dialog: a state code of two-bit fields says which values
// are open (writable, open padlock) or closed (read-only, closed padlock);
// the nine virtual steps are what the dialog calls; the helpers read and
// write the dialog's controls by id, check typed heights and slopes
// against the limits, pick in the drawing, and solve the plan and height
// relations the larger controllers need.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/cad/ge/Point3d.h"
#include "spotheights/dialogs/EditGeometry.h"
#include "spotheights/model/SlopeCalc.h"

class CEditDlg;
class CPreview;
class CSlopePoint;

// The two-bit field values of a state code.
namespace fieldcode {
inline constexpr std::uint32_t kNone = 0;    // the field does not apply
inline constexpr std::uint32_t kOpen = 1;    // writable; a lock: on
inline constexpr std::uint32_t kClosed = 2;  // read-only; a lock: off
// The field of code at bit position shift (0, 2, 4, ...).
constexpr std::uint32_t at(std::uint32_t code, int shift) { return (code >> shift) & 3u; }
}  // namespace fieldcode

class CValueController {
 public:
  explicit CValueController(CEditDlg* dialog);
  virtual ~CValueController();
  CValueController(const CValueController&) = delete;
  CValueController& operator=(const CValueController&) = delete;

  // The nine steps the dialog calls, in this order of slots.
  // Sets the field under mask to bits and asks applyState; a refusal shows
  // "Illegal state." and puts the field back.
  virtual bool setState(std::uint32_t bits, std::uint32_t mask);
  // Accepts a code the controller knows (after the status questions) and
  // sets every control from it; false and nothing changed otherwise.
  virtual bool applyState(std::uint32_t code);
  virtual void initState();
  // Flips the field of a fix or lock button.
  virtual bool onFixButton(int id);
  // Takes an edited or picked value and computes what follows from it.
  virtual bool recalculate(int id);
  virtual bool fillDialog();
  // OK: status questions, names and positions into the points.
  virtual bool apply();
  // Checks a committed name edit.
  virtual void validateName(int id);
  // The first showing: focus (one point), height limits (more points).
  virtual bool updateControls();

  // Helpers on the dialog's controls.
  void setLockButton(int id, bool on);
  void setTriStateButton(int id, int mode);
  void setFieldOpen(int editId, int buttonId, bool open);
  void setPairOpen(int editId1, int editId2, int buttonId, bool open);
  void enableControl(int id, bool enable);
  bool setEditValue(int id, double value);
  bool setEditText(int id, const std::string& text);
  bool readEditFloat(int id, float& out);
  bool negateEdit(int id);
  bool isWritable(int editId) const;
  // X, Y or Z of an edit into p (a height with the limit check unless the
  // dialog has not shown yet or skipHeightCheck is set; it clears the flag).
  bool readCoordinate(int id, AcGePoint3d& p);
  // A typed slope (slope-limit check) as a ratio.
  bool readSlope(int id, double& ratio);
  // Plan length of preview segment 0 or 1 between a and b (an arc
  // connection's length along the arc; the dialog's length override).
  double segmentLength(const AcGePoint3d& a, const AcGePoint3d& b, int segment);
  // b->z := a.z + (falls ? -1 : +1) * slope * length; answers b->z.
  double heightAlong(const AcGePoint3d& a, AcGePoint3d* b, double slope, bool falls, int segment);
  // The height reached from a towards b: up when a is lower, else down.
  double heightAlongDir(const AcGePoint3d& a, AcGePoint3d* b, double slope, int segment);
  static double deltaHeightOf(const AcGePoint3d& a, const AcGePoint3d& b) { return a.z - b.z; }
  // (falls ? +1 : -1) * (a.z - b.z) / length, formatted in the slope unit;
  // empty when a and b coincide in plan (no slope defined).
  void slopeText(std::string& out, const AcGePoint3d& a, const AcGePoint3d& b, int falls, int segment);
  // The slope rays of a and b meeting; "NoIntersect" alert and false when
  // they do not.
  bool intersectSlopeRays(const AcGePoint3d& a, const AcGePoint3d& b, AcGePoint3d& out, double slopeA,
                          double slopeB, bool flag);
  // A pick in the drawing for point n (1-3): mode 0 takes X and Y, 1 Z, 2
  // all three; a cancelled pick or one on the dialog's own points leaves p.
  void selectEditPoint(AcGePoint3d& p, int mode, int point);
  // The one-point status question before a working flag changes.
  bool confirmFixChange(bool zOpen, bool xyOpen);

  // Shared by the controllers' name handling.
  // Why a name for name edit id is refused (an ERR index), kErrOK when it
  // is not: it needs more than the prefix and suffix, and it must be unique
  // in the drawing and unlike the other name edits of the dialog.
  int nameRefusal(int id, const std::string& text);
  // validateName's work for one name edit: takes an acceptable text as
  // committed (and into preview label), else the box and the old text.
  void checkNameEdit(int id);
  // apply's name step: a changed name reaches the point only when it is
  // acceptable; otherwise the box, and the point keeps its name.
  void applyName(int id, CSlopePoint* point);
  // apply's status step for point i (0-2): the XYFixed and ZFixed questions.
  void applyStatus(int i, CSlopePoint* point);
  // A Yes/No status question over the dialog (MSG text index, caption
  // "FixedCaption"); true for Yes.
  bool askStatusQuestion(int msgIndex);
  // Sends the dialog a click of button id, handled before this returns.
  void clickButton(int id);
  // Repaints the preview at once.
  void repaintPreview();
  void previewPoint(int i);

  CEditDlg* dialog;
  std::uint32_t state = 0;
  std::uint32_t appliedState = 0;
  CSlopeCalc calc;
  CPreview* preview = nullptr;
  std::array<AcGePoint3d, 3> pos{};
  // Working values of the two- and three-point controllers: the previous X
  // and Y of a point a pick moves, the slopes last read, and the height
  // differences last read in single precision.
  double previousX = 0.0, previousY = 0.0;
  std::array<double, 2> slopeRatio{};
  std::array<float, 2> deltaHeight{};
  bool lockIR1 = false;
  bool lockIR2 = false;
  std::array<bool, 3> xyVariable{};
  std::array<bool, 3> zVariable{};
  bool skipHeightCheck = false;
};

// The controller of the open value dialog; null while none is open.
extern CValueController* currentController;
