/*
 * Resolves a template's layout and switches to it for the life of one object: the constructor
 * finds or creates the target without showing it, Enter makes it current, and the destructor goes
 * back.
 */
#include "frames/core/FrameLayout.h"

#include "platform/cad/ed/Layouts.h"
#include "platform/mfc/String.h"
#include "platform/win/CodePage.h"

namespace {

// The model tab's name as the product's templates write it.
constexpr const char* kModelTabName = "Modell";

}  // namespace

std::string frameLayoutName(const std::string& name) {
  CString text(name);
  text.Trim(" \t");
  return text.str();
}

CFrameLayoutSwitch::CFrameLayoutSwitch(const std::string& name) {
  AcApLayoutManager* layouts = acedLayoutManager();
  layouts->getActiveLayoutName(previous_, true);
  const std::string layout = frameLayoutName(name);
  if (layout.empty()) return;
  target_ = layouts->findLayoutNamed(layout.c_str());
  if (target_.isNull() && ov::utf8EqualNoCase(layout, kModelTabName)) target_ = layouts->modelLayoutId();
  if (target_.isNull()) {
    AcDbObjectId blockId;
    layouts->createLayout(layout.c_str(), target_, blockId);
  }
}

// Goes back by name, not id, and runs even when Enter was not called, so the remembered layout
// must keep its name meanwhile.
CFrameLayoutSwitch::~CFrameLayoutSwitch() { acedLayoutManager()->setCurrentLayout(previous_.c_str()); }

void CFrameLayoutSwitch::Enter() {
  if (!target_.isNull()) acedLayoutManager()->setCurrentLayoutId(target_);
}
