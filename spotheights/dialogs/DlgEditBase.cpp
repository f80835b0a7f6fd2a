/*
 * Keeps the edit fields, lock pictures and preview of a value dialog in step with its list of
 * points, and turns typed values back into point positions. Points are stored in world coordinates
 * and shown in the user coordinate system, so values are converted on the way out and on the way
 * back. The fixed flags decide which fields accept input and which end of a connection a typed
 * slope or height difference moves. The apply functions act only on fields whose modify flag is
 * set, and coordinate changes pass through one check that keeps fixed parts and refuses
 * overlapping points.
 */
#include "spotheights/dialogs/DlgEditBase.h"

#include <cstdio>
#include <string>

#include "platform/cad/ads/CoordinateSystems.h"
#include "platform/mfc/Edit.h"
#include "platform/win/Window.h"
#include "spotheights/dialogs/CtlBitmapButton.h"
#include "spotheights/dialogs/NumEdit.h"
#include "spotheights/dialogs/Preview.h"
#include "spotheights/dialogs/TxtEdit.h"
#include "spotheights/dialogs/WindowText.h"
#include "spotheights/model/IniFile.h"
#include "spotheights/model/PaletteServices.h"
#include "spotheights/model/PickRun.h"
#include "spotheights/model/PickSession.h"
#include "spotheights/model/SlopeCalc.h"
#include "spotheights/model/SlopeConnection.h"
#include "spotheights/model/SlopeModel.h"
#include "spotheights/model/SlopePoint.h"
#include "spotheights/model/SlopeSettings.h"
#include "spotheights/model/Texts.h"

using namespace editids;

namespace {

AcGePoint3d toUcs(const AcGePoint3d& p) {
  const ads_point in = {p.x, p.y, p.z};
  ads_point out = {p.x, p.y, p.z};
  // The false marks the input as a point and not a displacement, so the origin of the user
  // coordinate system counts too. out starts as a copy of p, so it holds a defined value from the
  // start.
  acdbWcs2Ucs(in, out, false);
  return AcGePoint3d(out[0], out[1], out[2]);
}

// The inverse of toUcs(), needed before a position built from typed coordinates is stored in a
// point.
AcGePoint3d toWcs(const AcGePoint3d& p) {
  const ads_point in = {p.x, p.y, p.z};
  ads_point out = {p.x, p.y, p.z};
  acdbUcs2Wcs(in, out, false);
  return AcGePoint3d(out[0], out[1], out[2]);
}

// A null window or one that is not an edit counts as unmodified, so callers can pass the result of
// GetDlgItem() directly and use the pointer once this returns true.
bool isModified(CWnd* edit) {
  auto* e = dynamic_cast<CEdit*>(edit);
  return e && e->GetModify();
}

}  // namespace

IMPLEMENT_DYNAMIC(cDlgEditBase, CDialog)

cDlgEditBase::cDlgEditBase(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

// Defined here, where CIniFile is a complete type, because the unique_ptr member needs that to
// delete it. The points in m_points are left alone.
cDlgEditBase::~cDlgEditBase() = default;

// These lookups find a control only after the derived dialog has subclassed it. Before that
// GetDlgItem() gives a plain temporary CWnd, the cast fails and the result is null, which callers
// must test.
CNumEdit* cDlgEditBase::numEdit(int id) const { return dynamic_cast<CNumEdit*>(GetDlgItem(id)); }
CTxtEdit* cDlgEditBase::txtEdit(int id) const { return dynamic_cast<CTxtEdit*>(GetDlgItem(id)); }
CCtlBitmapButton* cDlgEditBase::pictureButton(int id) const {
  return dynamic_cast<CCtlBitmapButton*>(GetDlgItem(id));
}
CPreview* cDlgEditBase::preview() const { return dynamic_cast<CPreview*>(GetDlgItem(kPreview)); }

void cDlgEditBase::showPicture(int id, unsigned bitmap, bool stretch) {
  CCtlBitmapButton* button = pictureButton(id);
  if (!button) return;
  button->setBitmap(bitmap, stretch);
  button->Invalidate();
}

void cDlgEditBase::setReadOnly(int id, bool readOnly) {
  if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(id))) edit->SetReadOnly(readOnly ? TRUE : FALSE);
}

void cDlgEditBase::enable(int id, bool on) {
  if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on ? TRUE : FALSE);
}

// Before OnInitDialog() has opened the message file the default is returned. def must not be null,
// since a std::string is made from it.
std::string cDlgEditBase::editText(const char* key, const char* def) const {
  return m_texts ? m_texts->readText("EDIT_VALUES", key, def) : def;
}

BOOL cDlgEditBase::OnInitDialog() {
  // The base call runs the data exchange that attaches the derived dialog's controls, so it comes
  // before any cast to them. m_points must be filled by then, because the loop labels one column
  // per point, up to three.
  CDialog::OnInitDialog();
  m_texts = std::make_unique<CIniFile>(g_settings.msgFilePath().c_str());
  for (int i = 0; i < static_cast<int>(m_points.size()) && i < 3; ++i) {
    showPicture(kPick + i, kBitmapPick);
    SetDlgItemText(kNameLabel + i, editText("Name", "name:").c_str());
    SetDlgItemText(kPositionLabel + i, editText("Position", "position:").c_str());
    SetDlgItemText(kXLabel + i, editText("X", "X:").c_str());
    SetDlgItemText(kYLabel + i, editText("Y", "Y:").c_str());
    SetDlgItemText(kZLabel + i, editText("Z", "Z:").c_str());
    SetDlgItemText(kFixedLabel + i, editText("Fixed", "fixed").c_str());
    const int decimals = static_cast<int>(g_settings.linearPrecision);
    for (int id : {kX + i, kY + i, kZ + i})
      if (CNumEdit* edit = numEdit(id)) edit->setup(0.0, decimals, true);
    // Point i closes connection i - 1, so the first point has no slope or height difference to
    // label.
    if (i < 1) continue;
    std::string unit;
    slopeUnitLabel(unit, g_settings.SlopeType);
    char label[512];
    std::snprintf(label, sizeof label, "%s %s", editText("Slope", "slope:").c_str(), unit.c_str());
    SetDlgItemText(kSlopeLabel + i - 1, label);
    SetDlgItemText(kDeltaHLabel + i - 1, editText("DeltaH", "delta h:").c_str());
    SetDlgItemText(kSetFixedLabel + i - 1, editText("Fixed", "fixed").c_str());
    applyConnectionReadOnly(i - 1);
  }
  SetWindowText(editText("Title", "Edit values").c_str());
  return TRUE;
}

// X and Y share one flag. The caller sets m_xyFixed[i] first; this only carries the state over to
// the controls.
void cDlgEditBase::applyXYFixed(int i) {
  setReadOnly(kX + i, m_xyFixed[i] != 0);
  setReadOnly(kY + i, m_xyFixed[i] != 0);
  applyFixedCommon(i);
}

void cDlgEditBase::applyFixedCommon(int i) {
  enable(kPick + i, !(m_xyFixed[i] && m_zFixed[i]));
  if (m_points.size() < 2) return;
  // Picks the connection that starts at point i, or for the last point the one that ends there.
  // With three points, 0 gives connection 0, while 1 and 2 give connection 1.
  const int a = i == static_cast<int>(m_points.size()) - 1 ? i - 1 : i;
  // A slope yields one height only if both plan positions are fixed and exactly one height is
  // free. The flags are compared as integers, so they must hold 0 or 1.
  const bool typable = m_zFixed[a] != m_zFixed[a + 1] && m_xyFixed[a] && m_xyFixed[a + 1];
  showPicture(kSlopeLock + a, typable ? kBitmapFree : kBitmapLocked);
  // Set before applyConnectionReadOnly(), which reads it. This also replaces a lock state chosen
  // earlier for the connection.
  m_slopeLocked[a] = typable ? 0 : 1;
  applyConnectionReadOnly(a);
  enable(kSlopeLock + a, typable);
}

void cDlgEditBase::applyZFixed(int i) {
  setReadOnly(kZ + i, m_zFixed[i] != 0);
  applyFixedCommon(i);
}

void cDlgEditBase::applyConnectionReadOnly(int j) {
  // Equal height flags leave either no height to move or no fixed end to measure from, so both
  // fields are closed even when the connection's lock is open.
  const bool readOnly = m_zFixed[j] == m_zFixed[j + 1] || m_slopeLocked[j];
  setReadOnly(kSlope + j, readOnly);
  setReadOnly(kDeltaH + j, readOnly);
}

void cDlgEditBase::showPoint(int i) {
  if (i < 0 || i >= static_cast<int>(m_points.size())) return;
  CSlopePoint* point = m_points[static_cast<std::size_t>(i)];
  const AcGePoint3d shown = toUcs(point->position());
  if (CNumEdit* e = numEdit(kX + i)) e->setValue(shown.x);
  if (CNumEdit* e = numEdit(kY + i)) e->setValue(shown.y);
  if (CNumEdit* e = numEdit(kZ + i)) e->setValue(shown.z);
  if (CPreview* picture = preview()) {
    picture->setPointRecord(i, point);
    picture->setPoint(i, &shown.x, &shown.y, &shown.z);
    picture->Invalidate();
    picture->UpdateWindow();
  }
  // A moved point changes the connections on both sides of it, so the slopes and height
  // differences of all of them are shown again.
  for (int j = 0; j < connectionCount(); ++j) {
    showSlope(j);
    showDeltaH(j);
  }
}

void cDlgEditBase::showName(int i) {
  if (i < 0 || i >= static_cast<int>(m_points.size())) return;
  const std::string name = m_points[static_cast<std::size_t>(i)]->annotationText(1, false);
  if (CTxtEdit* edit = txtEdit(kName + i)) edit->setText(name);
  if (CPreview* picture = preview()) {
    picture->setPointName(i, name);
    picture->Invalidate();
    picture->UpdateWindow();
  }
}

// The sign is set so that the shown value counts from the fixed end to the free one, as
// applyDeltaHEdit() reads it. With a fixed at 100.00 and b at 98.50, a - b is positive, the sign 1
// is turned to -1, and a difference of 1.50 shows as -1.50.
void cDlgEditBase::showDeltaH(int j) {
  if (j < 0 || j + 1 >= static_cast<int>(m_points.size())) return;
  const CSlopePoint& a = *m_points[static_cast<std::size_t>(j)];
  const CSlopePoint& b = *m_points[static_cast<std::size_t>(j + 1)];
  double d = 0.0;
  heightDifference(a, b, d);
  if (m_zFixed[j] == m_zFixed[j + 1]) {
    m_dhSign[j] = 1;
  } else {
    m_dhSign[j] = a.position().z - b.position().z < 0 ? -1 : 1;
    if (m_zFixed[j]) m_dhSign[j] = -m_dhSign[j];
  }
  if (CNumEdit* edit = numEdit(kDeltaH + j)) edit->setValue(m_dhSign[j] * d);
}

void cDlgEditBase::showSlope(int j) {
  if (j < 0 || j + 1 >= static_cast<int>(m_points.size())) return;
  CSlopePoint* a = m_points[static_cast<std::size_t>(j)];
  CSlopePoint* b = m_points[static_cast<std::size_t>(j + 1)];
  // Two fixed heights start from the plain sign. Otherwise the sign follows a - b, turned when a
  // is the fixed end, and a reversed direction turns it once more in every case.
  if (m_zFixed[j] && m_zFixed[j + 1]) {
    m_slopeSign[j] = 1;
  } else {
    m_slopeSign[j] = a->position().z - b->position().z < 0 ? -1 : 1;
    if (m_zFixed[j]) m_slopeSign[j] = -m_slopeSign[j];
  }
  if (m_reversed[j]) m_slopeSign[j] = -m_slopeSign[j];
  CNumEdit* edit = numEdit(kSlope + j);
  if (!edit) return;
  CSlopeCalc calc;
  double s = 0.0;
  if (!calc.slopeBetweenPoints(a, b, s)) {
    edit->setText("NAN");
    return;
  }
  std::string text;
  // The slope is formatted in the chosen unit and precision and then read back, because the field
  // is set from a number.
  formatSlope(m_slopeSign[j] * s, text, static_cast<int>(g_settings.linearPrecision));
  double shown = 0.0;
  CSlopeCalc::parseValue(text, shown);
  edit->setValue(shown);
}

void cDlgEditBase::applyCoordinateEdits(int i) {
  CWnd* edits[3] = {GetDlgItem(kX + i), GetDlgItem(kY + i), GetDlgItem(kZ + i)};
  if (!isModified(edits[0]) && !isModified(edits[1]) && !isModified(edits[2])) return;
  // Starts from the stored position and replaces only the typed parts, so an untouched coordinate
  // is not cut to its displayed digits: an X of 12.3456 shown as 12.35 is not taken back as 12.35
  // when Y is typed.
  AcGePoint3d p = toUcs(m_points[static_cast<std::size_t>(i)]->position());
  double* parts[3] = {&p.x, &p.y, &p.z};
  for (int k = 0; k < 3; ++k) {
    if (!isModified(edits[k])) continue;
    double v = 0.0;
    if (CSlopeCalc::parseValue(windowText(edits[k]), v)) *parts[k] = v;
    // Cleared even when the text did not parse, so the same entry is not worked in twice. The cast
    // cannot fail after isModified().
    dynamic_cast<CEdit*>(edits[k])->SetModify(FALSE);
  }
  setPointPosition(i, toWcs(p));
}

void cDlgEditBase::applyName(int i) {
  CWnd* edit = GetDlgItem(kName + i);
  if (!isModified(edit)) return;
  m_points[static_cast<std::size_t>(i)]->setAnnotationText(1, nameWithoutAffixes(windowText(edit)));
  enable(IDOK, true);
}

void cDlgEditBase::applySlopeEdit(int j) {
  CWnd* edit = GetDlgItem(kSlope + j);
  if (!isModified(edit)) return;
  CSlopePoint* a = m_points[static_cast<std::size_t>(j)];
  CSlopePoint* b = m_points[static_cast<std::size_t>(j + 1)];
  const CSlopeConnection* shared = commonConnection(a, b);
  // For an arc connection its id goes into the calculations; otherwise the null id is passed.
  const AcDbObjectId arc = shared && shared->isArc() ? shared->arcId() : AcDbObjectId();
  CSlopeCalc calc;
  double current = 0.0;
  calc.partOfRise(a->position(), b->position(), m_reversed[j], current, arc);
  double slope = 0.0;
  // Text that is no slope is replaced by the present slope, the focus returns to the field and no
  // point moves.
  if (!CSlopeCalc::parseSlope(windowText(edit), slope)) {
    std::string text;
    formatSlope(current, text, static_cast<int>(g_settings.linearPrecision));
    if (CNumEdit* numeric = numEdit(kSlope + j)) numeric->setText(text);
    edit->SetFocus();
    return;
  }
  if (m_xyFixed[j] && m_xyFixed[j + 1]) {
    CSlopePoint* from = nullptr;
    CSlopePoint* to = nullptr;
    // from is the end with the fixed height and to the free one. If both heights are fixed or both
    // free, from stays null and the typed slope moves nothing.
    if (m_zFixed[j] && !m_zFixed[j + 1]) from = a, to = b;
    if (m_zFixed[j + 1] && !m_zFixed[j]) from = b, to = a;
    if (from) {
      AcGePoint3d flat = to->position();
      const double z = calc.heightAtLength(from->position(), flat, slope, m_reversed[j], arc);
      AcGePoint3d target = to->position();
      target.z = z;
      to->setPosition(target);
    }
  }
  enable(IDOK, true);
}

void cDlgEditBase::applyDeltaHEdit(int j) {
  CWnd* edit = GetDlgItem(kDeltaH + j);
  if (!isModified(edit)) return;
  double typed = 0.0;
  if (!CSlopeCalc::parseDouble(windowText(edit), typed)) {
    showDeltaH(j);
    edit->SetFocus();
    return;
  }
  CSlopePoint* a = m_points[static_cast<std::size_t>(j)];
  CSlopePoint* b = m_points[static_cast<std::size_t>(j + 1)];
  // A locked connection moves no point. Otherwise the typed value is added to the fixed height:
  // with b fixed at 100.00, typing 0.50 puts a at 100.50.
  if (!m_slopeLocked[j]) {
    if (m_zFixed[j] && !m_zFixed[j + 1]) {
      AcGePoint3d p = b->position();
      p.z = a->position().z + typed;
      b->setPosition(p);
    } else if (!m_zFixed[j] && m_zFixed[j + 1]) {
      AcGePoint3d p = a->position();
      p.z = b->position().z + typed;
      a->setPosition(p);
    }
  }
  enable(IDOK, true);
}

bool cDlgEditBase::setPointPosition(int i, const AcGePoint3d& position) {
  CSlopePoint* point = m_points[static_cast<std::size_t>(i)];
  AcGePoint3d p = position;
  const AcGePoint3d now = point->position();
  // Fixed parts are put back before the overlap test, so the test sees the position the point
  // would really take.
  if (m_xyFixed[i]) p.x = now.x, p.y = now.y;
  if (m_zFixed[i]) p.z = now.z;
  for (std::size_t k = 0; k < m_points.size(); ++k) {
    // The comparison includes the height, so two points may share a plan position at different
    // heights. The message number is the first overlap message plus k, which needs those messages
    // in point order.
    if (static_cast<int>(k) == i || !p.isEqualTo(m_points[k]->position(), g_settings.pointTolerance))
      continue;
    std::string text;
    showErrorBox(errText(text, kErrOverlaps1stPoint + static_cast<int>(k)));
    return false;
  }
  point->setPosition(p);
  enable(IDOK, true);
  return true;
}

bool cDlgEditBase::pickPosition(int i) {
  stepAside(this);
  CSlopePoint* point = m_points[static_cast<std::size_t>(i)];
  const AcGePoint3d at = point->position();
  setPointSysVar("LASTPOINT", at.x, at.y, at.z);
  CPickSession* session = getPickSession();
  std::string prompt;
  msgText(prompt, kMsgSelectPoint);
  const bool picked = session && session->pickPoint(prompt.c_str(), point);
  // The dialog returns before either exit, so a cancelled pick does not leave it aside and an
  // overlap message appears with the dialog back in place.
  bringBack(this);
  if (!picked) return false;
  return setPointPosition(i, session->lastPoint());
}
