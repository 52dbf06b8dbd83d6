/*
 * Keeps a tree of owned components: each joins its owner's list when built, and deleting an owner
 * deletes what it still owns.
 */
#include "vcl/Component.h"

#include <algorithm>

TComponent::TComponent(TComponent* owner, const std::string& name) : name_(name), owner_(owner) {
  if (owner_) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
  // Newest first, so that what was built on earlier components goes before them.
  while (!components_.empty()) {
    TComponent* c = components_.back();
    components_.pop_back();
    // Already off the list, the child needs no owner: its destructor then skips the search among
    // siblings.
    c->owner_ = nullptr;
    delete c;
  }
  if (owner_) {
    auto& siblings = owner_->components_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
}

TComponent* TComponent::FindComponent(const std::string& name) const {
  if (name.empty()) return nullptr;
  for (TComponent* c : components_)
    if (c->name_ == name) return c;
  // Only after all direct components, so a near one wins over a deeper namesake.
  for (TComponent* c : components_)
    if (TComponent* found = c->FindComponent(name)) return found;
  return nullptr;
}
