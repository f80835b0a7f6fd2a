/*
 * Turns a model's records into a flat sequence of heading and variable rows, and supplies the
 * colours, image position and drawing of one such row. arrangeVariableRows picks the grouping
 * passes for the arrangement; a pass walks the records in model order and emits its heading once a
 * record qualifies. The rows hold plain pointers to the model's records, so they serve only while
 * those records live. When a row is drawn, its colours and indent are worked out first and handed
 * to drawVariableRowCells.
 */
#include "sysvars/VariableRows.h"

#include <optional>

#include "platform/mfc/DeviceContext.h"
#include "platform/mfc/ImageList.h"
#include "platform/win/SystemInfo.h"
#include "sysvars/EnvReportTexts.h"
#include "sysvars/SysVarModel.h"

namespace {

const std::string kLevel1(7, ' '), kLevel2(14, ' '), kLevel3(21, ' ');
// Positions in kVariableRowIcons; reordering that array changes which picture a row gets.
constexpr int kImageDrawing = 0, kImageGlobal = 1, kImageLetter = 4, kImageTopic = 5;

using Filter = std::function<bool(const SysVarRecord&)>;

// Keeps references to the model and the filter, so it must not outlive the call that made it.
class RowBuilder {
 public:
  RowBuilder(const SysVarList& model, const Filter& filter) : model_(model), filter_(filter) {}

  // One group: the records that pass and `belongs`, under a heading that
  // appears before the first of them (and the pending outer heading first).
  void group(const std::string& heading, int image, const std::string& indent,
             const std::function<bool(const SysVarRecord&)>& belongs) {
    bool headed = false;
    for (const auto& r : model_.records()) {
      if (!filter_(*r) || !belongs(*r)) continue;
      if (!headed) {
        if (pendingOuter_) {
          rows.push_back(*pendingOuter_);
          pendingOuter_.reset();
        }
        rows.push_back({heading, image, nullptr});
        headed = true;
      }
      rows.push_back(
          {indent + r->name, r->has(sysvarflag::DrawingSpecific) ? kImageDrawing : kImageGlobal, r.get()});
    }
  }
  // Walks the records once per letter and compares the first character with capitals only.
  void letters(const std::string& headingIndent, const std::string& indent,
               const std::function<bool(const SysVarRecord&)>& inPass) {
    for (char letter = 'A'; letter <= 'Z'; ++letter)
      group(headingIndent + letter, kImageLetter, indent,
            [&](const SysVarRecord& r) { return inPass(r) && !r.name.empty() && r.name[0] == letter; });
  }
  void topics(const std::string& headingIndent, const std::string& indent,
              const std::function<bool(const SysVarRecord&)>& inPass) {
    for (int t = model_.firstTopicNumber(); t != 0; t = model_.nextTopicNumber(t)) {
      std::string name;
      model_.topicName(t, name);
      group(headingIndent + name, kImageTopic, indent,
            [&](const SysVarRecord& r) { return inPass(r) && r.topicNumber == t; });
    }
    // Records whose topic the model does not know come last under the default heading, so they are
    // not lost from the list.
    group(headingIndent + etx("TxDefaultTheme"), kImageTopic, indent,
          [&](const SysVarRecord& r) { return inPass(r) && !model_.topicExists(r.topicNumber); });
  }
  // Replaces a pending heading that no group used: with no global variable passing, the global
  // heading gives way to the drawing-specific one and never appears.
  void setOuter(const std::string& heading, int image) {
    pendingOuter_ = VariableRow{heading, image, nullptr};
  }
  void dropOuter() { pendingOuter_.reset(); }

  std::vector<VariableRow> rows;

 private:
  const SysVarList& model_;
  const Filter& filter_;
  std::optional<VariableRow> pendingOuter_;
};

}  // namespace

std::vector<VariableRow> arrangeVariableRows(const SysVarList& model, int arrangement, const Filter& filter) {
  RowBuilder b(model, filter);
  const auto any = [](const SysVarRecord&) { return true; };
  const auto global = [](const SysVarRecord& r) { return !r.has(sysvarflag::DrawingSpecific); };
  const auto drawing = [](const SysVarRecord& r) { return r.has(sysvarflag::DrawingSpecific); };
  switch (arrangement) {
    case 0:
      b.letters(kLevel1, kLevel2, any);
      break;
    case 1:
      b.topics(kLevel1, kLevel2, any);
      break;
    case 2:
    case 3:
      b.setOuter(kLevel1 + etx("TxGlobal"), kImageGlobal);
      if (arrangement == 2)
        b.letters(kLevel2, kLevel3, global);
      else
        b.topics(kLevel2, kLevel3, global);
      b.setOuter(kLevel1 + etx("TxDrawSpecific"), kImageDrawing);
      if (arrangement == 2)
        b.letters(kLevel2, kLevel3, drawing);
      else
        b.topics(kLevel2, kLevel3, drawing);
      b.dropOuter();
      break;
    default:
      break;
  }
  return b.rows;
}

// Later steps override earlier ones: window colours, then grey and blue, then the highlight. The
// column count must not exceed 3, the size of the colour arrays.
RowColours variableRowColours(const SysVarRecord* record, bool selected, int columns) {
  RowColours c;
  for (int i = 0; i < 3; ++i) {
    c.background[i] = GetSysColor(COLOR_WINDOW);
    c.text[i] = GetSysColor(COLOR_WINDOWTEXT);
  }
  if (record) {
    if (record->has(sysvarflag::ReadOnly))
      for (int i = 0; i < columns; ++i) c.background[i] = RGB(192, 192, 192);
    if (!record->has(sysvarflag::DrawingSpecific)) c.text[0] = RGB(0, 0, 255);
  }
  if (selected)
    for (int i = 0; i < 3; ++i) {
      c.background[i] = GetSysColor(COLOR_HIGHLIGHT);
      c.text[i] = GetSysColor(COLOR_HIGHLIGHTTEXT);
    }
  return c;
}

// In arrangements 2 and 3 the outer heading stands at 0, the letter or topic at 20 and the
// variable at 40; in 0 and 1 a heading stands at 0 and a variable at 20.
int rowImageIndent(int arrangement, bool variableRow, int image) {
  const bool twoLevels = arrangement == 2 || arrangement == 3;
  if (variableRow) return twoLevels ? 40 : 20;
  if (twoLevels && (image == kImageLetter || image == kImageTopic)) return 20;
  return 0;
}

void drawVariableRowCells(CDC& dc, CImageList& images, const RECT& row, const int* widths, int columns,
                          const std::string* texts, const RowColours& colours, int image, int indent,
                          int textDrop) {
  int left = row.left - 1;
  for (int c = 0; c < columns; ++c) {
    // Each cell is filled one pixel wider than its column. With the row at 0 and widths 200 and
    // 100, the fills run from -1 to 200 and from 199 to 300; the text of the first is then clipped
    // at 199.
    CRect cell(left, row.top, left + widths[c] + 1, row.bottom);
    left += widths[c];
    dc.FillSolidRect(&cell, colours.background[c]);
    cell.right -= 1;
    cell.left += 6;
    if (c == 0) images.Draw(&dc, image, CPoint(cell.left + indent, cell.top), ILD_TRANSPARENT);
    dc.SetTextColor(colours.text[c]);
    dc.SetBkMode(TRANSPARENT);
    dc.ExtTextOut(cell.left, cell.top + textDrop, ETO_CLIPPED, &cell, texts[c].c_str(),
                  static_cast<UINT>(texts[c].size()), nullptr);
  }
}
