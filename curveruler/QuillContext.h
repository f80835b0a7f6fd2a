// The curve ruler's contexts: the module context (where the module lies, the
// screen size, the user INI paths) and one document context per drawing with
// the curve being worked on, its colour, the parameters dialog's position
// and the running command's name. The settings live in shadowpen.ini and,
// mirrored, in the drawing entry "OVAX_SPLINES".
#pragma once

#include <string>

#include "curveruler/SplineCurve.h"
#include "framework/ColorValue.h"
#include "framework/Context.h"
#include "framework/DocContext.h"
#include "platform/cad/ads/ResBuf.h"

class AcRxClass;

class cQuillContext : public cContext {
 public:
  cQuillContext();
  // Module path and texts (shadowpen.msg beside the module).
  void Init();
  int ScreenWidth() const { return screenWidth_; }
  int ScreenHeight() const { return screenHeight_; }
  std::string IniFile;    // the user's shadowpen.ini
  std::string IniFolder;  // the folder of the user's INI files

 private:
  int screenWidth_ = 0;
  int screenHeight_ = 0;
};

class cQuillDocCntx : public cDocCntx {
 public:
  cQuillDocCntx();
  cSplineCurve Curve;
  cColorValue Colour;
  int DlgPosX = 50;
  int DlgPosY = 50;
  std::string CommandName;
};

cQuillContext& quillContext();
cDocCntxList& quillDocContexts();
// The current drawing's context; nullptr before the first document event.
cQuillDocCntx* currentQuillContext();
cSplineCurve& getDocCurve(cQuillDocCntx& context);

// The user INI paths from the product core (empty when it does not answer).
void updateSettingsPaths(cQuillContext& context);
// Section PARMS into the curve's sampling parameters (bounded to 1..100) and
// the curve colour; a drawing-store failure prints "Exception <code>".
void readCurveSettings(cQuillDocCntx& context);
void writeCurveSettings(cQuillDocCntx& context);
// Section SETTINGS: the parameters dialog's position, bounded on reading to
// the screen less 50 pixels.
void readDialogPosition(cQuillDocCntx& context);
void writeDialogPosition(cQuillDocCntx& context);

// The entity exactly of that class (a derived class does not count).
bool isEntityOfClass(const ads_name name, AcRxClass* classDescriptor);
// Gives the entity (with its vertices) the current drawing's curve colour.
void applyCurveColour(const ads_name name);

// "\nFehler bei: <what>" for a host call that failed.
void printCallFailure(const char* what);
