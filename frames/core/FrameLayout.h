// The layout a frame action draws on: the plan and map insertions, the
// viewport button and the text-height button all remember the active
// layout, find or create the template's layout, make it current and make
// the remembered one current again when they are done.
#pragma once

#include <string>

#include "platform/cad/db/ObjectId.h"

// The layout name of a template without its outer blanks; empty when the
// template names no layout.
std::string frameLayoutName(const std::string& name);

class CFrameLayoutSwitch {
 public:
  // Remembers the active layout (the model tab counts) and finds the layout
  // of the name (outer blanks left off, letter case ignored), creating a
  // paper layout of that name when the drawing has none. "Modell", the
  // model tab's name in the product's language, is the model tab whatever
  // the drawing calls it, unless a layout bears that very name. An empty
  // name finds nothing: Enter then leaves the active layout current.
  explicit CFrameLayoutSwitch(const std::string& name);
  // Makes the remembered layout current again.
  ~CFrameLayoutSwitch();
  CFrameLayoutSwitch(const CFrameLayoutSwitch&) = delete;
  CFrameLayoutSwitch& operator=(const CFrameLayoutSwitch&) = delete;

  // Makes the found layout current.
  void Enter();
  AcDbObjectId Target() const { return target_; }

 private:
  std::string previous_;
  AcDbObjectId target_;
};
