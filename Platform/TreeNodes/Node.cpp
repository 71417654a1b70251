/*
 * Tells a node's properties, its own hooks and its subscribers, in that order, when children join
 * or leave. Subclasses store or drop the children first, then call didAddChildren or
 * didRemoveChildren, which keep the parent pointers in step. Subjects and the fixed property list
 * are built lazily, so a node that needs neither pays only for two null pointers.
 */
#include <Platform/TreeNodes/Node.hpp>

#include <Platform/Publishers/PassthroughSubject.hpp>
#include <Platform/TreeNodes/Selectable.hpp>
#include <Platform/TreeNodes/Sizeable.hpp>
#include <Platform/TreeNodes/TotalSizeable.hpp>

#include <algorithm>

namespace Platform::TreeNodes {

using Publishers::AnyPublisher;
using Publishers::Never;
using Publishers::PassthroughSubject;

struct Node::Subjects {
    PassthroughSubject<Nodes, Never> added;
    PassthroughSubject<Nodes, Never> removed;
};

void NodePropertyType::childrenAdded(const Node&, const std::vector<std::shared_ptr<Node>>&) {}
void NodePropertyType::childrenRemoved(const Node&, const std::vector<std::shared_ptr<Node>>&) {}

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() = default;

std::vector<std::shared_ptr<NodePropertyType>> Node::nodeProperties() const {
    return {};
}

std::string Node::searchableDescription() const {
    return name_;
}

const Selectable* Node::asSelectable() const {
    return dynamic_cast<const Selectable*>(this);
}

const Sizeable* Node::asSizeable() const {
    return dynamic_cast<const Sizeable*>(this);
}

const TotalSizeable* Node::asTotalSizeable() const {
    return dynamic_cast<const TotalSizeable*>(this);
}

Node::Nodes Node::children() const {
    return {};
}

void Node::removeChildNodes(const Nodes&) {}

AnyPublisher<Node::Nodes, Never> Node::onChildAdded() const {
    return subjects().added.eraseToAnyPublisher();
}

AnyPublisher<Node::Nodes, Never> Node::onChildRemoved() const {
    return subjects().removed.eraseToAnyPublisher();
}

Node::Subjects& Node::subjects() const {
    if (!subjects_) {
        subjects_ = std::make_unique<Subjects>();
    }
    return *subjects_;
}

// Compacts the list in place, dropping nulls and repeats while keeping first-seen order. For A, B,
// A, null, C the entries A and B stay put, C moves from index 4 to 2, and the list shrinks to 3.
// Without this a property listed twice would hear of each batch twice.
Node::Properties Node::distinctProperties() const {
    auto properties = nodeProperties();
    // A subclass may list a property its base already lists; the lists are short, so the first of each is kept in
    // place.
    std::size_t kept = 0;
    for (std::size_t index = 0; index < properties.size(); ++index) {
        auto& property = properties[index];
        if (!property || std::find(properties.begin(), properties.begin() + static_cast<std::ptrdiff_t>(kept),
                                   property) != properties.begin() + static_cast<std::ptrdiff_t>(kept)) {
            continue;
        }
        if (index != kept) {
            properties[kept] = std::move(property);
        }
        ++kept;
    }
    properties.resize(kept);
    return properties;
}

// The result may refer to scratch, so the caller must keep scratch alive and unchanged while it
// iterates.
const Node::Properties& Node::propertiesToTell(Properties& scratch) const {
    if (!nodePropertiesAreFixed()) {
        scratch = distinctProperties();
        return scratch;
    }
    if (!fixedProperties_) {
        fixedProperties_ = std::make_unique<const Properties>(distinctProperties());
    }
    return *fixedProperties_;
}

void Node::childrenDidJoin(const Nodes&) {}

void Node::childrenDidLeave(const Nodes&) {}

// Parents are set before anyone is told, so properties, the hook and subscribers can already call
// parent() on the new children.
void Node::didAddChildren(const Nodes& added) {
    for (const auto& child : added) {
        child->parent_ = this;
    }
    Properties scratch;
    for (const auto& property : propertiesToTell(scratch)) {
        property->childrenAdded(*this, added);
    }
    childrenDidJoin(added);
    // Tests the member instead of calling subjects(), which would allocate subjects for a node
    // nobody observes.
    if (subjects_) {
        subjects_->added.send(added);
    }
}

void Node::didRemoveChildren(const Nodes& removed) {
    Properties scratch;
    for (const auto& property : propertiesToTell(scratch)) {
        property->childrenRemoved(*this, removed);
    }
    // Cleared only after the properties have run, so they still see this node as the parent; the
    // hook and the subscribers see none.
    for (const auto& child : removed) {
        child->parent_ = nullptr;
    }
    childrenDidLeave(removed);
    if (subjects_) {
        subjects_->removed.send(removed);
    }
}

} // namespace Platform::TreeNodes
