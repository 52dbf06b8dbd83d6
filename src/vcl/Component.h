#pragma once
#include <string>
#include <vector>

#include "vcl/Types.h"

// A named object owned by another; owners find their components by name.
class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* owner, const std::string& name = "");
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  const std::string& Name() const { return name_; }
  void setName(const std::string& name) { name_ = name; }
  TComponent* Owner() const { return owner_; }
  const std::vector<TComponent*>& Components() const { return components_; }
  int ComponentCount() const { return int(components_.size()); }

  // Searches the owned components, and theirs, by name (case-sensitive).
  TComponent* FindComponent(const std::string& name) const;
  template <class T>
  T* find(const std::string& name) const {
    return dynamic_cast<T*>(FindComponent(name));
  }

  int Tag = 0;

 private:
  std::string name_;
  TComponent* owner_;
  std::vector<TComponent*> components_;
};
