// The list editor the colour dialogs share: a list view of rows, each a
// value and a colour; the fields of the value (1248) and the colour (1249)
// with "hinzu" (1261), "entfernen" (1262) and "zuweisen" (1263); and the
// colour palette over its placeholder (1247) with its sample (1246) and
// colour number (1227). The colour series, the slope classes and the
// exposition classes keep their rows in their own form; what the three
// buttons do to them is theirs (ClassRows).
#pragma once

#include <cstddef>
#include <string>

#include "platform/mfc/Dialog.h"
#include "terrain/commands/ColourSelection.h"

namespace ov::terrain {

// The rows an editor shows and changes.
class ClassRows {
 public:
  virtual ~ClassRows() = default;
  virtual std::size_t count() const = 0;
  // The texts of a row's two columns, and its colour for the palette.
  virtual std::string value_text(std::size_t row) const = 0;
  virtual std::string colour_text(std::size_t row) const = 0;
  virtual int colour(std::size_t row) const = 0;
  // What a "*" in the colour field stands for.
  virtual int star_colour() const = 0;
  // False when the typed value alone fixes the colour of a row added
  // ("hinzu") or assigned: the colour field is then not read.
  virtual bool colour_needed(const std::string& value, bool adding) const = 0;
  // The range the typed value is read in, whole, before "hinzu" or
  // "zuweisen" takes it (refused with the host's message otherwise); false
  // for a value that is no number to these rows ("*").
  virtual bool value_range(const std::string& value, double& low, double& high) const = 0;
  // The buttons, with the typed value and a colour that is "*" or 1 to 255.
  // remove and assign get a selected row.
  virtual void add(const std::string& value, int colour) = 0;
  virtual void remove(std::size_t row) = 0;
  virtual void assign(std::size_t row, const std::string& value, int colour) = 0;
};

class ClassListEditor {
 public:
  static constexpr int kValue = 1248;
  static constexpr int kColour = 1249;
  static constexpr int kAdd = 1261;
  static constexpr int kRemove = 1262;
  static constexpr int kAssign = 1263;

  ClassListEditor(CDialog& dialog, int list_id) : dialog_(dialog), list_id_(list_id) {}

  // The palette and its sample over their placeholders, the palette at
  // colour 0; the list in full-row select with its two columns. False when
  // the palette's placeholder is missing.
  bool init(const char* value_column, int value_width, int colour_width);
  // Shows the rows; none without rows.
  void fill(const ClassRows* rows);
  // The first selected row, or -1.
  int selected_row() const;
  // "hinzu", "entfernen" and "zuweisen" (true when the command was one of
  // them): the rows change and are shown again. A typed colour that is
  // neither "*" nor 1 to 255 changes nothing and is refused with a message
  // box. Without rows nothing changes.
  bool command(int id, int code, ClassRows* rows);
  // A click on a row: its two texts into the fields, its colour into the
  // palette. True when the notification was that click.
  bool notify(const NMHDR* header, const ClassRows* rows);

  CColSelCtrl& palette() { return palette_; }

 private:
  CDialog& dialog_;
  int list_id_;
  CColSelCtrl palette_;
  CColSelShow sample_;
};

}  // namespace ov::terrain
