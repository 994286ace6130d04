#pragma once
// Depends on: none.
//
// Shared ownership of nodes: the tree owns its nodes through Ref; screens, actions and callbacks
// that must not keep a node alive hold a Weak and check it before use.

#include <memory>

namespace engine {

template <class T> using Ref = std::shared_ptr<T>;
template <class T> using Weak = std::weak_ptr<T>;

}  // namespace engine
