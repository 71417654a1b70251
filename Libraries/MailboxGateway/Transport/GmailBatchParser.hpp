#pragma once

#include <MailboxGateway/Model/GmailMessageModel.hpp>

#include <Platform/Foundation/Data.hpp>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace MailboxGateway {

/// Reads multipart/mixed batch answers: splits them into embedded HTTP responses and classifies each. Pure
/// functions that never fail; what cannot be read makes parts disappear or turn into `unreadable`.
class GmailBatchParser {
public:
    GmailBatchParser() = delete;

    /// Why one part of a detail batch gave no message.
    enum class PartFailure { rateLimited, gone, unreadable };

    /// One embedded response.
    struct SubResponse {
        std::optional<std::int64_t> index;
        std::optional<std::int64_t> status;
        std::optional<std::string> json;
        friend bool operator==(const SubResponse&, const SubResponse&) = default;
    };

    struct MessagesResult {
        std::vector<GmailMessageModel> messages;
        std::map<std::int64_t, PartFailure> failures;
        bool rateLimited = false;
    };

    struct LabelIDsResult {
        std::unordered_map<std::string, std::vector<std::string>> labelIDs;
        bool rateLimited = false;
    };

    /// Bounds on outside input: a larger body, or a longer boundary (RFC 2046 allows 70 characters), has no parts;
    /// parts past the count are dropped; a longer Content-ID value gives no index.
    static constexpr std::size_t maximumBodyBytes = 64 * 1024 * 1024;
    static constexpr std::size_t maximumBoundaryLength = 70;
    static constexpr std::size_t maximumParts = 1000;
    static constexpr std::size_t maximumContentIDLength = 1024;

    [[nodiscard]] static std::string boundary(std::string_view contentType);
    [[nodiscard]] static std::vector<SubResponse> subResponses(const Platform::Foundation::Data& body,
                                                               std::string_view contentType);
    /// The number after "msg" in the part's first Content-ID.
    [[nodiscard]] static std::optional<std::int64_t> contentIDIndex(std::string_view part);
    /// The status code of the part's embedded status line.
    [[nodiscard]] static std::optional<std::int64_t> partStatus(std::string_view part);
    /// The part's first complete JSON object, from its first "{".
    [[nodiscard]] static std::optional<std::string> jsonBody(std::string_view part);

    [[nodiscard]] static MessagesResult parseMessages(const Platform::Foundation::Data& body,
                                                      std::string_view contentType,
                                                      const std::optional<std::string>& accountEmail);
    [[nodiscard]] static LabelIDsResult parseLabelIDs(const Platform::Foundation::Data& body,
                                                      std::string_view contentType);
};

} // namespace MailboxGateway
