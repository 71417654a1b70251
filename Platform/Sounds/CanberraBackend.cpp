/*
 * Plays event sounds on a libcanberra context that is built on demand and reused while it works.
 * The mutex covers the whole call after the id is copied, so plays on one backend run one at a
 * time. A new context is stored only after it has opened, so `context_` is either null or opened.
 */
#include <Platform/Sounds/CanberraBackend.hpp>

#include <canberra.h>

#include <string>

namespace Platform::Sounds {

namespace {

std::string failure(std::string_view step, int code) {
    return std::string(step) + ": " + ca_strerror(code);
}

} // namespace

void CanberraBackend::ContextDeleter::operator()(ca_context* context) const {
    ca_context_destroy(context);
}

CanberraBackend::CanberraBackend() = default;
CanberraBackend::~CanberraBackend() = default;

std::expected<void, std::string> CanberraBackend::play(std::string_view eventID) {
    // libcanberra reads a null-terminated string, which a string_view does not promise.
    const std::string id(eventID);
    std::lock_guard lock(mutex_);
    if (!context_) {
        ca_context* made = nullptr;
        if (int code = ca_context_create(&made); code != CA_SUCCESS) {
            return std::unexpected(failure("cannot make a sound context", code));
        }
        // Owned before the open, so a failed open destroys it on return.
        std::unique_ptr<ca_context, ContextDeleter> context(made);
        if (int code = ca_context_open(context.get()); code != CA_SUCCESS) {
            return std::unexpected(failure("cannot open a sound context", code));
        }
        context_ = std::move(context);
    }
    // The null pointer ends the list of property and value pairs.
    const int code =
        ca_context_play(context_.get(), 0, CA_PROP_EVENT_ID, id.c_str(), CA_PROP_MEDIA_ROLE, "event", nullptr);
    if (code == CA_SUCCESS) {
        return {};
    }
    // A lost connection or a forked process leaves the context unusable; a missing sound does not.
    if (code == CA_ERROR_DISCONNECTED || code == CA_ERROR_STATE || code == CA_ERROR_FORKED ||
        code == CA_ERROR_DESTROYED) {
        context_.reset();
    }
    return std::unexpected(failure("cannot play " + id, code));
}

} // namespace Platform::Sounds
