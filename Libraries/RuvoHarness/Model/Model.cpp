/*
 * Hashes a model from the same three members that its defaulted equality compares.
 */
#include <RuvoHarness/Model/Model.hpp>

#include <Platform/Foundation/Hasher.hpp>

std::size_t std::hash<RuvoHarness::Model>::operator()(const RuvoHarness::Model& model) const noexcept {
    return Platform::Foundation::hashValues(model.vendor(), model.wireModelID(), model.contextWindow());
}
