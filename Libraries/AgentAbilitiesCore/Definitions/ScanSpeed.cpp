/*
 * Hashes a ScanSpeed by its case and parameter name, so equal speeds hash alike.
 */
#include <AgentAbilitiesCore/Definitions/ScanSpeed.hpp>

#include <Platform/Foundation/Hasher.hpp>

std::size_t
std::hash<AgentAbilitiesCore::ScanSpeed>::operator()(const AgentAbilitiesCore::ScanSpeed& speed) const noexcept {
    const auto* parameter = speed.slowWithoutParameter();
    // The index tells quick (0) from slow (1), as both contribute an empty name.
    return Platform::Foundation::BasicHasher<Platform::Foundation::TextEquality::exact>{}
        .combine(speed.value().index())
        .combine(parameter ? std::string_view(*parameter) : std::string_view{})
        .finalize();
}
