/*
 * Hashes an unknown block from its kind and payload, the same two texts equality compares.
 */
#include <RuvoHarness/Model/UnknownBlock.hpp>

#include <Platform/Foundation/Hasher.hpp>

std::size_t std::hash<RuvoHarness::UnknownBlock>::operator()(const RuvoHarness::UnknownBlock& block) const noexcept {
    return Platform::Foundation::hashValues(block.kind, block.payload);
}
