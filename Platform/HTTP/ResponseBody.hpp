#pragma once

#include <memory>
#include <optional>
#include <string>

namespace Platform::HTTP {

namespace detail {
struct Transfer;
}

/// The body of a response as it arrives, in chunks of whatever size the network delivered. Dropping it, or
/// `cancel`, aborts the transfer at once and closes its connection.
class ResponseBody {
public:
    explicit ResponseBody(std::shared_ptr<detail::Transfer> transfer);
    ResponseBody(ResponseBody&&) noexcept = default;
    ResponseBody& operator=(ResponseBody&& other) noexcept;
    ResponseBody(const ResponseBody&) = delete;
    ResponseBody& operator=(const ResponseBody&) = delete;
    ~ResponseBody();

    /// The next chunk (never empty), or none at the end of the body. Throws `URLError` when the transfer failed
    /// (code `cancelled` after `cancel`) and `CancellationError` when the calling task is cancelled while waiting.
    [[nodiscard]] std::optional<std::string> next();
    /// As `next`, into `chunk`: its old contents are dropped first and its storage may be kept for a later chunk;
    /// false at the end of the body, `chunk` then empty. A reader that passes each chunk it is done with lets a fast
    /// body arrive without an allocation per chunk.
    [[nodiscard]] bool next(std::string& chunk);
    /// Aborts the transfer; safe from any thread, at any time, more than once.
    void cancel() const;

private:
    std::shared_ptr<detail::Transfer> transfer_;
};

} // namespace Platform::HTTP
