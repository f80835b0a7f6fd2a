#include "framework/ModuleRes.h"

#include "platform/mfc/GdiObjects.h"
#include "platform/mfc/Resources.h"

void cModuleRes::Init(HINSTANCE instance) {
  instance_ = instance;
  saved_ = AfxGetResourceHandle();
}

void cModuleRes::SwitchToModule() { AfxSetResourceHandle(instance_); }

void cModuleRes::SwitchBack() { AfxSetResourceHandle(saved_); }

namespace {

// The class library looks resources up by the current resource handle
// first; a load from the module makes the module's handle current meanwhile.
class ResourceScope {
 public:
  explicit ResourceScope(HINSTANCE module) : previous_(AfxGetResourceHandle()) {
    AfxSetResourceHandle(module);
  }
  ~ResourceScope() { AfxSetResourceHandle(previous_); }
  ResourceScope(const ResourceScope&) = delete;
  ResourceScope& operator=(const ResourceScope&) = delete;

 private:
  HINSTANCE previous_;
};

}  // namespace

HICON cModuleRes::LoadIcon(UINT id) const {
  const ResourceScope scope(instance_);
  return ::LoadIcon(instance_, MAKEINTRESOURCE(static_cast<WORD>(id)));
}

HBITMAP cModuleRes::LoadBitmap(UINT id) const {
  const ResourceScope scope(instance_);
  CBitmap bitmap;
  if (!bitmap.LoadBitmap(id)) return nullptr;
  return static_cast<HBITMAP>(bitmap.Detach());
}
