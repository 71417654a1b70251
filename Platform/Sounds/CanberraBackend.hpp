#pragma once

#include <Platform/Sounds/EventSoundBackend.hpp>

#include <memory>
#include <mutex>

struct ca_context;

namespace Platform::Sounds {

/// Event sounds through libcanberra, on one context made on the first play. A context that cannot be opened (no
/// sound server, no driver) is dropped, and the next play tries again. libcanberra honours `CANBERRA_DRIVER`.
class CanberraBackend final : public EventSoundBackend {
public:
    CanberraBackend();
    ~CanberraBackend() override;
    CanberraBackend(const CanberraBackend&) = delete;
    CanberraBackend& operator=(const CanberraBackend&) = delete;

    [[nodiscard]] std::expected<void, std::string> play(std::string_view eventID) override;

private:
    struct ContextDeleter {
        void operator()(ca_context* context) const;
    };

    std::mutex mutex_;
    std::unique_ptr<ca_context, ContextDeleter> context_; // guarded by mutex_
};

} // namespace Platform::Sounds
