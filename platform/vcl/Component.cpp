/*
 * Keeps the ownership tree of components: each owner lists its components, and each component
 * points back to its owner. InsertComponent and RemoveComponent change both sides together.
 * Deletion runs down the tree, with BeforeDestruction called ahead of each delete, while the
 * derived parts of the object still exist.
 */
#include "platform/vcl/Component.h"

#include <algorithm>

#include "platform/win/CodePage.h"

TComponent::TComponent(TComponent* owner) : owner_(nullptr) {
  if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
  // Deleting a child removes it from this list, so take them from the back.
  while (!components_.empty()) {
    TComponent* child = components_.back();
    components_.pop_back();
    // Without an owner, the child's destructor does not call back into this list.
    child->owner_ = nullptr;
    child->BeforeDestruction();
    delete child;
  }
  if (owner_) owner_->RemoveComponent(this);
}

TComponent* TComponent::FindComponent(const std::string& name) const {
  if (name.empty()) return nullptr;
  for (TComponent* c : components_)
    if (ov::utf8EqualNoCase(c->Name(), name)) return c;
  return nullptr;
}

void TComponent::InsertComponent(TComponent* component) {
  // Leaving the old owner first keeps a component from being listed, and later deleted, twice.
  if (component->owner_) component->owner_->RemoveComponent(component);
  components_.push_back(component);
  component->owner_ = this;
}

void TComponent::RemoveComponent(TComponent* component) {
  const auto it = std::find(components_.begin(), components_.end(), component);
  if (it != components_.end()) components_.erase(it);
  component->owner_ = nullptr;
}

void Free(TComponent* component) {
  if (!component) return;
  component->BeforeDestruction();
  delete component;
}
