#include <Platform/TreeNodes/Node.hpp>

#include <Platform/Publishers/PassthroughSubject.hpp>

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

std::vector<std::shared_ptr<NodePropertyType>> Node::distinctProperties() const {
    auto properties = nodeProperties();
    std::vector<std::shared_ptr<NodePropertyType>> distinct;
    distinct.reserve(properties.size());
    for (auto& property : properties) {
        // A subclass may list a property its base already lists.
        if (property && std::find(distinct.begin(), distinct.end(), property) == distinct.end()) {
            distinct.push_back(std::move(property));
        }
    }
    return distinct;
}

void Node::didAddChildren(const Nodes& added) {
    for (const auto& child : added) {
        child->parent_ = this;
    }
    for (const auto& property : distinctProperties()) {
        property->childrenAdded(*this, added);
    }
    if (subjects_) {
        subjects_->added.send(added);
    }
}

void Node::didRemoveChildren(const Nodes& removed) {
    for (const auto& property : distinctProperties()) {
        property->childrenRemoved(*this, removed);
    }
    for (const auto& child : removed) {
        child->parent_ = nullptr;
    }
    if (subjects_) {
        subjects_->removed.send(removed);
    }
}

} // namespace Platform::TreeNodes
