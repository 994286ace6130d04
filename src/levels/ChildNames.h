#pragma once
// A level's node look-ups as a table: where a level binds a run of scene-file nodes to its
// members, it names them once, member and name side by side, and binds them in one go.
//
//   findChildren(root, {{&dummy_, "dummy"}, {&soap_, "soap"}, {&smoke_, "rockSmoke"}});

#include <functional>
#include <initializer_list>
#include <string_view>

#include "engine/scene/Node.h"

// One entry: the member a node is bound to and the node's name. A member of a node type (a
// particle system) takes the node only when it is one (else null).
class ChildName {
public:
    template <class T>
    ChildName(T** member, std::string_view name)
        : name_(name), bind_([member](engine::Node* node) { *member = dynamic_cast<T*>(node); }) {}

    std::string_view name() const { return name_; }
    void bind(engine::Node* node) const { bind_(node); }

private:
    std::string_view name_;
    std::function<void(engine::Node*)> bind_;
};

// Binds each member, in the table's order, to findChild(root, name): a missing node is
// reported and leaves its member null.
inline void findChildren(const engine::Node* root, std::initializer_list<ChildName> names) {
    for (const ChildName& entry : names) entry.bind(engine::findChild(root, entry.name()));
}
