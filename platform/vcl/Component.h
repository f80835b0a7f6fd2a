// The class library's object model as the programs built on it use it:
// objects with a class name, components that own other components and find
// them by name, notification events, and the library's exception.
//
// Ownership: a component deletes the components it owns when it is deleted,
// each after its BeforeDestruction (so handlers still see a whole object).
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

class TObject {
 public:
  virtual ~TObject() = default;
  // The class name as the library reports it ("TButton").
  virtual std::string ClassName() const { return "TObject"; }
};

using TNotifyEvent = std::function<void(TObject* sender)>;

// The library's exception; Message is what a message box shows.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  std::string Message() const { return what(); }
};

class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;
  std::string ClassName() const override { return "TComponent"; }

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  TComponent* Owner() const { return owner_; }

  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int index) const { return components_.at(static_cast<std::size_t>(index)); }
  // A directly owned component by name (case-insensitive), or nullptr.
  TComponent* FindComponent(const std::string& name) const;

  // Called before the object is deleted by its owner or by Free.
  virtual void BeforeDestruction() {}
  // Moves a component from its owner to this one.
  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);

 private:
  TComponent* owner_;
  std::string name_;
  std::vector<TComponent*> components_;
};

// Deletes a component (or nothing for nullptr) after its BeforeDestruction.
void Free(TComponent* component);

// Makes a component owned by owner with the given name, as a form's designer
// does: T must take the owner as its only constructor argument.
template <class T>
T* MakeComponent(TComponent* owner, const std::string& name) {
  T* component = new T(owner);
  component->SetName(name);
  return component;
}
