// Layer descriptors: a layer of one command of the module as the product
// core's central layer system describes it. The descriptor asks the layer
// system (by LISP) for the layer of an object or a name, creates and sets
// the layer through it, offers its layer dialog and keeps the answer in a
// layer record.
//
// Names in the record: the layer key is what the layer system knows the
// layer by (what it is asked with); the layer name is the first text of the
// layer data, the name of the drawing layer entities go on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/ColorValue.h"
#include "platform/win/WinTypes.h"

class CWnd;
struct DRAWITEMSTRUCT;

class cLayerData {
 public:
  cLayerData() = default;
  cLayerData(const cLayerData& other) { *this = other; }
  // Copies every member; of the colour value only validity and code.
  cLayerData& operator=(const cLayerData& other);
  // Equal layer keys, ignoring case.
  bool operator==(const cLayerData& other) const;

  // Empties the texts, zeroes the shorts, display colour RGB(1,1,1).
  void Reset();

  std::string layerKey;   // the layer system's key of the layer
  std::string layerName;  // the drawing layer (first text of the layer data)
  cColorValue color;      // from the 32-bit colour code of the layer data
  std::string text1;      // texts 3 and 4 of the layer data
  std::string text2;
  short status1 = 0;  // first short of the layer data
  short status2 = 0;  // second short of the extended data
  std::string text3;  // third and fourth text of the extended data
  std::string text4;
  short status3 = 0;                     // third short of the extended data
  COLORREF displayColor = RGB(1, 1, 1);  // the colour painted in swatches
};

// The answer of the layer dialog.
struct cLayerChoice {
  std::string layerKey;
  std::string layerName;
  short flag = 0;             // first flag (dialog on an object only)
  short chosen = 0;           // 1 when a layer was chosen
  bool currentLayer = false;  // the user chose the current layer (dialog on an object only)
};

class cLayerDesc;

// The layer button of a dialog loop: the layer dialog on the descriptor;
// when a layer was chosen the name becomes its drawing layer name, or the
// empty text when the user chose the current layer; otherwise it stays.
void chooseLayerName(cLayerDesc& layer, std::string& name);

class cLayerDesc {
 public:
  cLayerDesc() { Reset(); }
  // The spot-height module's form: InitByObject at construction.
  cLayerDesc(std::string_view object, std::string_view objectClass, std::string_view directory,
             std::string_view commandKey, bool create);
  cLayerDesc(const cLayerDesc& other) { *this = other; }
  // Copies the record and the four texts.
  cLayerDesc& operator=(const cLayerDesc& other);

  // Empties the record.
  void Reset();
  // True when the layer system knows the command key ((ovax_befehl key) answers T).
  bool CheckCommand();

  // Each of the following first passes the command gate and fails without it.
  // (Ovax_newLayer key layer): true when it answered a number.
  bool NewLayer(std::string_view layerKey);
  // (Ovax_setLayer key record's layer mode): true when it answered a number.
  bool SetLayer(short mode);
  // (Ovax_getLayerName key text): the drawing layer of a layer key.
  bool GetLayerName(std::string_view text, std::string& layerName);
  // (Ovax_getLayerKey key text).
  bool GetLayerKey(std::string_view text, std::string& layerKey);
  // (Ovax_getObjektLayer key object class directory): layer key and layer name.
  bool GetObjectLayer(std::string_view object, std::string_view objectClass, std::string_view directory,
                      cLayerData& record);
  // (Ovax_getLayerData key layer): layer name, colour, two texts, a short.
  bool GetLayerData(std::string_view layerKey, cLayerData& record);
  // (Ovax_getLayerDataEx key layer): the 11 elements; on success the
  // record's layer key becomes the key asked for.
  bool GetLayerDataEx(std::string_view layerKey, cLayerData& record);
  // GetLayerDataEx into a temporary record that replaces the descriptor's on success.
  bool ReadLayerData(std::string_view layerKey);
  // (Ovax_getLayerFile key): the layer file; the default text without the gate.
  std::string GetLayerFile(std::string_view defaultText = {});

  // Resets, keeps the four texts, asks for the object's layer, creates it
  // when asked and reads its data. Any failure leaves the record reset.
  bool InitByObject(std::string_view object, std::string_view objectClass, std::string_view directory,
                    std::string_view commandKey, bool create);
  // The same for a layer given by its key.
  bool InitByKey(std::string_view layerKey, std::string_view commandKey, bool create);

  // The layer dialog (no gate): on the object when object, class and
  // directory are set, else the settings dialog on the record's layer.
  // True when the answer came in its full form.
  bool LayerDialog(cLayerChoice& choice);
  // The dialog; a chosen layer's data become the record. A plain drawing
  // layer (chosen without a layer key) gives the record only its colour as
  // display colour, when the drawing has that layer.
  bool Choose(cLayerChoice& choice);
  // The colour of the working drawing's layer of that name (any case) as a
  // GDI colour. Failures of the layer table are printed on the command line.
  static bool GetDrawingLayerColor(COLORREF& color, std::string_view layerName);
  // Prints the descriptor on the command line under a caption.
  void Dump(std::string_view caption) const;
  // Creates the record's layer and, with setCurrent, makes it current (mode 32).
  bool Make(bool setCurrent);

  // Puts the record's drawing layer name into a dialog control.
  void ShowName(CWnd* dialog, int controlId) const;
  // Paints the layer's colour swatch of an owner-drawn control: the item
  // white, moved one pixel right and down black, shrunk by one pixel in the
  // record's display colour. True.
  bool DrawColorSwatch(CWnd* dialog, int controlId, const DRAWITEMSTRUCT* item) const;

  void SetCommand(std::string_view commandKey) { commandKey_ = commandKey; }
  const std::string& Command() const { return commandKey_; }
  const std::string& Object() const { return object_; }
  const std::string& Class() const { return class_; }
  const std::string& Directory() const { return directory_; }

  const cLayerData& Record() const { return record_; }
  cLayerData& Record() { return record_; }
  std::string LayerKey() const { return record_.layerKey; }
  std::string LayerName() const { return record_.layerName; }
  const cColorValue& Color() const { return record_.color; }
  COLORREF& DisplayColor() { return record_.displayColor; }

 private:
  bool gate() { return CheckCommand(); }

  cLayerData record_;
  std::string commandKey_;
  std::string object_;
  std::string class_;
  std::string directory_;
};
