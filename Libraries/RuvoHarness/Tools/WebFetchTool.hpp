#pragma once

#include <RuvoHarness/Tools/BaseTool.hpp>

#include <Platform/Foundation/Date.hpp>
#include <Platform/Foundation/URL.hpp>
#include <Platform/HTTP/URLRequest.hpp>
#include <Platform/HTTP/URLSession.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace RuvoHarness {

/// Reads one https page for the model as plain text. Converted texts are kept whole in a disk cache for five
/// minutes per requested address and cut anew to each call's limit.
class WebFetchTool final : public BaseTool {
public:
    /// The wall clock cache freshness is judged by.
    using WallClock = std::function<Platform::Foundation::Date()>;

    static constexpr std::int64_t defaultMaxChars = 10000;
    static constexpr std::int64_t minimumMaxChars = 100;
    static constexpr double cacheLifetime = 300;
    static constexpr std::size_t defaultMaxBodyBytes = std::size_t{32} << 20;

    /// A null session is replaced by one made with `sessionConfiguration()`; an absent folder by the data folder's
    /// "cache"/"web_fetch", taken now. The folder is created only when a page is cached. A response body longer
    /// than `maxBodyBytes` is not read on: the fetch fails.
    explicit WebFetchTool(std::shared_ptr<const Platform::HTTP::URLSession> session = nullptr,
                          std::optional<Platform::Foundation::URL> cacheDirectory = std::nullopt,
                          WallClock now = &Platform::Foundation::Date::now,
                          std::size_t maxBodyBytes = defaultMaxBodyBytes);

    /// Nothing kept between requests; 30 s idle, 60 s in all; https alone for the request and every redirect.
    [[nodiscard]] static Platform::HTTP::URLSessionConfiguration sessionConfiguration();

    [[nodiscard]] std::string name() const override;
    [[nodiscard]] std::string description() const override;
    [[nodiscard]] JSONValue inputSchema() const override;
    /// Throws `ToolArgumentError` for a missing or non-string `url`; every other failure is an outcome.
    [[nodiscard]] ToolOutcome execute(const JSONValue::Object& arguments,
                                      const ToolExecutionContext& context) const override;
    [[nodiscard]] bool isReadOnly(const JSONValue::Object&) const override { return false; }

    [[nodiscard]] const Platform::Foundation::URL& cacheDirectory() const { return cacheDirectory_; }
    /// The SHA-1 of the address's absolute string in lower-case hexadecimal, with ".txt".
    [[nodiscard]] Platform::Foundation::URL cacheFileURL(const Platform::Foundation::URL& url) const;
    [[nodiscard]] static Platform::HTTP::URLRequest makeFetchRequest(const Platform::Foundation::URL& url);
    /// "RuvoHarness/<version> (Linux)", shared with the search provider.
    [[nodiscard]] static std::string userAgent();

    /// Named references of a fixed table, then decimal ones ("&#233;"); hexadecimal ones stay as written.
    [[nodiscard]] static std::string decodeEntities(std::string_view text);
    /// Script, style and noscript elements dropped, a line break before block tags, other tags blanked, entities
    /// decoded, lines trimmed, runs of blank lines cut to one.
    [[nodiscard]] static std::string htmlToText(std::string_view html);

private:
    [[nodiscard]] std::optional<std::string> readCache(const Platform::Foundation::URL& url) const;
    void writeCache(const std::string& text, const Platform::Foundation::URL& url) const;

    std::shared_ptr<const Platform::HTTP::URLSession> session_;
    Platform::Foundation::URL cacheDirectory_;
    WallClock now_;
    std::size_t maxBodyBytes_;
};

/// Body bytes as UTF-8 when they are well formed, else as ISO Latin-1.
[[nodiscard]] std::string decodedBody(std::string bytes);

} // namespace RuvoHarness
