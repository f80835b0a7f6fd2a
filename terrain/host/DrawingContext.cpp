/*
 * Keeps one set of surfaces per drawing and selects the set that commands work on. The key is
 * built from two host variables, and switching looks it up or adds an empty context. Until the
 * first switch, work goes to a detached state.
 */
#include "terrain/host/DrawingContext.h"

#include "terrain/host/HostUtilities.h"

namespace ov::terrain {

void SurfaceState::clear() {
  // The current pointer refers into the list, so it is dropped before the surfaces are freed.
  current = nullptr;
  surfaces.clear();
}

DrawingContexts& DrawingContexts::instance() {
  static DrawingContexts contexts;
  return contexts;
}

SurfaceState& DrawingContexts::working() { return current_ ? current_->state : detached_; }

bool DrawingContexts::switch_to(const std::string& key) {
  if (current_ && key == current_key_) return false;
  for (DrawingContext& context : contexts_) {
    if (context.key != key) continue;
    current_ = &context;
    current_key_ = key;
    return true;
  }
  // A drawing met for the first time starts without surfaces.
  detached_.clear();
  // Adding to a std::list does not move its elements, so pointers to older contexts stay valid.
  contexts_.push_front(DrawingContext{key, {}});
  current_ = &contexts_.front();
  current_key_ = key;
  return true;
}

void DrawingContexts::free_current_surfaces() { working().clear(); }

SurfaceState& working_surfaces() { return DrawingContexts::instance().working(); }

void DrawingContexts::reset() {
  current_ = nullptr;
  current_key_.clear();
  contexts_.clear();
  detached_.clear();
}

int switch_drawing_context() {
  std::string prefix;
  std::string name;
  if (!read_text_variable("DWGPREFIX", prefix) || !read_text_variable("DWGNAME", name)) return 0;
  return DrawingContexts::instance().switch_to(prefix + name) ? 1 : 0;
}

}  // namespace ov::terrain
