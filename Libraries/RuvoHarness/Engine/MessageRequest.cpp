/*
 * Hashes a request over the three fields its equality compares, so equal requests hash alike.
 */
#include <RuvoHarness/Engine/MessageRequest.hpp>

#include <Platform/Foundation/Hasher.hpp>

std::size_t
std::hash<RuvoHarness::MessageRequest>::operator()(const RuvoHarness::MessageRequest& request) const noexcept {
    return Platform::Foundation::hashValues(request.attachments, request.skill, request.text);
}
