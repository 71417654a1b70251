#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <string_view>

namespace RuvoHarnessGateway {

/// An event's name, read as a `std::optional<std::string>`. The names a provider repeats on every event are shared
/// constants, so naming an event takes no allocation; any other name is held by value.
class SSEEventName {
public:
    SSEEventName() = default;
    SSEEventName(std::nullopt_t) {}
    SSEEventName(std::string_view name) : shared_(known(name)) {
        if (shared_ == nullptr) {
            own_.emplace(name);
        }
    }
    SSEEventName(const char* name) : SSEEventName(std::string_view(name)) {}
    SSEEventName(std::string name) : shared_(known(name)) {
        if (shared_ == nullptr) {
            own_.emplace(std::move(name));
        }
    }
    SSEEventName(std::optional<std::string> name) {
        if (name) {
            *this = SSEEventName(std::move(*name));
        }
    }

    [[nodiscard]] const std::optional<std::string>& optional() const { return shared_ != nullptr ? *shared_ : own_; }
    operator const std::optional<std::string>&() const { return optional(); }

    [[nodiscard]] bool has_value() const { return optional().has_value(); }
    explicit operator bool() const { return has_value(); }
    [[nodiscard]] const std::string& operator*() const { return *optional(); }
    [[nodiscard]] const std::string* operator->() const { return &*optional(); }
    [[nodiscard]] const std::string& value() const { return optional().value(); }
    [[nodiscard]] std::string value_or(std::string_view fallback) const {
        return has_value() ? **this : std::string(fallback);
    }
    void reset() {
        shared_ = nullptr;
        own_.reset();
    }

    friend bool operator==(const SSEEventName& a, const SSEEventName& b) { return a.optional() == b.optional(); }
    template <typename Other>
        requires(!std::same_as<Other, SSEEventName>) &&
                requires(const std::optional<std::string>& name, const Other& other) { name == other; }
    friend bool operator==(const SSEEventName& a, const Other& b) {
        return a.optional() == b;
    }

private:
    friend class SSEAssembler;

    explicit SSEEventName(const std::optional<std::string>* shared) : shared_(shared) {}
    /// The shared constant for `name`, or null.
    [[nodiscard]] static const std::optional<std::string>* known(std::string_view name);

    const std::optional<std::string>* shared_ = nullptr;
    std::optional<std::string> own_;
};

/// One server-sent event: the name of its block's last "event:" line, if any, and its data lines joined by LF.
struct SSEEvent {
    SSEEventName event;
    std::string data;

    friend bool operator==(const SSEEvent&, const SSEEvent&) = default;
};

/// An event read where it lies, valid while the one who hands it over allows: its data may be a view into the
/// bytes of the read it came in.
struct SSEEventView {
    SSEEventView(const SSEEvent& event) : event(event.event), data(event.data) {}
    SSEEventView(const SSEEventName& event, std::string_view data) : event(event), data(data) {}

    const SSEEventName& event;
    std::string_view data;
};

} // namespace RuvoHarnessGateway
