#include "platform/mfc/Resources.h"

#include "platform/win/CodePage.h"

#include <map>
#include <string>
#include <utility>

namespace {

template <typename T>
using Table = std::map<std::pair<HINSTANCE, UINT>, T>;

struct ResourceStore {
  Table<std::string> strings;
  Table<ov::mfc::ResourceImage> bitmaps;
  Table<ov::mfc::ResourceImage> icons;
  Table<ov::mfc::ToolBarResource> toolBars;
  std::map<std::pair<HINSTANCE, std::string>, ov::mfc::ResourceImage> namedBitmaps;  // names upper-case
  HINSTANCE current = nullptr;
};

ResourceStore& store() {
  static ResourceStore s;
  return s;
}

template <typename T>
const T* lookUp(const Table<T>& table, UINT id) {
  const HINSTANCE current = store().current;
  for (const HINSTANCE module : {current, static_cast<HINSTANCE>(nullptr)}) {
    const auto it = table.find({module, id});
    if (it != table.end()) return &it->second;
  }
  for (const auto& [key, value] : table)
    if (key.second == id) return &value;
  return nullptr;
}

}  // namespace

namespace ov::mfc {

void setStringResource(UINT id, std::string text, HINSTANCE module) {
  store().strings[{module, id}] = std::move(text);
}
void setBitmapResource(UINT id, ResourceImage image, HINSTANCE module) {
  store().bitmaps[{module, id}] = std::move(image);
}
void setIconResource(UINT id, ResourceImage image, HINSTANCE module) {
  store().icons[{module, id}] = std::move(image);
}

void setToolBarResource(UINT id, ToolBarResource bar, HINSTANCE module) {
  store().toolBars[{module, id}] = std::move(bar);
}

void setNamedBitmapResource(const std::string& name, ResourceImage image, HINSTANCE module) {
  store().namedBitmaps[{module, ov::utf8Upper(name)}] = std::move(image);
}

const ResourceImage* findNamedBitmap(const std::string& name) {
  const std::string key = ov::utf8Upper(name);
  const auto& table = store().namedBitmaps;
  for (const HINSTANCE module : {store().current, static_cast<HINSTANCE>(nullptr)}) {
    const auto it = table.find({module, key});
    if (it != table.end()) return &it->second;
  }
  for (const auto& [k, value] : table)
    if (k.second == key) return &value;
  return nullptr;
}

const std::string* findString(UINT id) { return lookUp(store().strings, id); }
const ResourceImage* findBitmap(UINT id) { return lookUp(store().bitmaps, id); }
const ResourceImage* findIcon(UINT id) { return lookUp(store().icons, id); }
const ToolBarResource* findToolBar(UINT id) { return lookUp(store().toolBars, id); }

void clearResources() { store() = ResourceStore{}; }

}  // namespace ov::mfc

HINSTANCE AfxGetResourceHandle() { return store().current; }
void AfxSetResourceHandle(HINSTANCE module) { store().current = module; }
HINSTANCE AfxGetInstanceHandle() { return nullptr; }
