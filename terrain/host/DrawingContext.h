// The surfaces in memory, per drawing. Every terrain command works on the
// surface list and the current surface of the drawing it runs in; before a
// command starts, the dispatcher switches in that drawing's context, found by
// the drawing's path and name (DWGPREFIX + DWGNAME). A drawing saved under a
// new name therefore starts with a new, empty context; its old one stays.
#pragma once

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "terrain/tin/DtmSurface.h"

namespace ov::terrain {

// One drawing's surfaces in memory: the list (newest first) and the
// surface the commands work on (one of the list, or none).
struct SurfaceState {
  std::vector<std::unique_ptr<DtmSurface>> surfaces;
  DtmSurface* current = nullptr;
  // The identifiers of the drawing's surface definition block (its
  // attribute definitions), read with the block; each drawing has its own.
  std::vector<DtmAttributeTemplate> attribute_templates;

  // Frees every surface and forgets the current one.
  void clear();
};

struct DrawingContext {
  std::string key;  // DWGPREFIX followed by DWGNAME
  SurfaceState state;
};

// Every drawing context the module made, newest first, and the current one.
class DrawingContexts {
 public:
  static DrawingContexts& instance();

  // The surfaces every handler works on: the current context's, or, before
  // any command ran, a context of its own.
  SurfaceState& working();
  const DrawingContext* current() const { return current_; }
  const std::string& current_key() const { return current_key_; }
  // Contexts newest first.
  const std::list<DrawingContext>& contexts() const { return contexts_; }

  // Makes the context of the drawing with this key current, creating an
  // empty one for a drawing not met before. True when the current context
  // changed.
  bool switch_to(const std::string& key);
  // Frees the surfaces of the current context (those of other drawings stay).
  void free_current_surfaces();
  // Forgets every context (the module is unloaded; tests).
  void reset();

 private:
  std::list<DrawingContext> contexts_;
  DrawingContext* current_ = nullptr;
  std::string current_key_;
  SurfaceState detached_;
};

// The working surfaces of the drawing a command runs in. (Not inline: a
// module's code must reach its own contexts, never a copy in the program.)
SurfaceState& working_surfaces();

// Reads DWGPREFIX and DWGNAME and switches to that drawing's context: 1 when
// the context changed, 0 when it did not or the variables are unreadable
// (the command then runs on the context current before).
int switch_drawing_context();

}  // namespace ov::terrain
