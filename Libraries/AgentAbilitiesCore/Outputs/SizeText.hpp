#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace AgentAbilitiesCore {

// The standard size text: decimal units, whole kilobytes, one decimal place from megabytes up ("1 byte", "999 KB",
// "1.0 MB", "9.2 EB"). Negative counts read as 0.
namespace SizeText {
[[nodiscard]] std::string bytes(std::int64_t count);
} // namespace SizeText

/// How a host writes sizes: a function from a byte count to a text, shared and safe to call from any thread.
class SizeFormat {
public:
    using Format = std::function<std::string(std::int64_t)>;

    /// `format` must be thread-safe.
    explicit SizeFormat(Format format) : format_(std::make_shared<const Format>(std::move(format))) {}

    /// The format on `SizeText::bytes`, the skill host's.
    static const SizeFormat sizeText;

    [[nodiscard]] const Format& format() const noexcept { return *format_; }
    /// The function's text, unchanged.
    [[nodiscard]] std::string text(std::int64_t count) const { return (*format_)(count); }

private:
    std::shared_ptr<const Format> format_;
};

inline const SizeFormat SizeFormat::sizeText{SizeText::bytes};

} // namespace AgentAbilitiesCore
