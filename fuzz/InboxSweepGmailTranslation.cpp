// Library messages into mails: the input is cut at 0x1E bytes into a From header, a subject, a snippet, an HTML
// body and attachment fields (each "content id 0x1F type selector 0x1F bytes"). Translation and inlining never
// throw, answer well-formed UTF-8, and leave no "cid:" reference to a part they wrote into the body.
#include "FuzzCheck.hpp"

#include <InboxSweepModule/Common/Sources/Gmail/GmailMailTranslation.hpp>

#include <Platform/Foundation/JSONWriter.hpp>
#include <Platform/Foundation/Unicode.hpp>
#include <Platform/LogKit/Testing/RecordingLogKit.hpp>

#include <algorithm>
#include <string>
#include <vector>

using MailboxGateway::GmailAttachmentModel;
using MailboxGateway::GmailMessageModel;
using Platform::Foundation::isValidUTF8;

namespace {

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const auto end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) {
            return parts;
        }
        start = end + 1;
    }
}

/// Well-formed UTF-8, as the message parser hands texts over.
std::string wellFormed(std::string_view text) {
    std::string out;
    for (const char32_t scalar : Platform::Foundation::Unicode::scalars(text)) {
        Platform::Foundation::Unicode::appendScalar(out, scalar);
    }
    return out;
}

std::string field(const std::vector<std::string_view>& parts, std::size_t index) {
    return index < parts.size() ? wellFormed(parts[index]) : std::string();
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool containsIgnoringCase(const std::string& text, const std::string& needle) {
    return std::search(text.begin(), text.end(), needle.begin(), needle.end(),
                       [](char a, char b) { return lower(a) == lower(b); }) != text.end();
}

void replaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parts = split(RuvoFuzz::text(data, size), '\x1E');
    static const std::vector<std::optional<std::string>> types{"image/png", "IMAGE/GIF", "text/plain", std::nullopt};
    std::vector<GmailAttachmentModel> attachments;
    for (std::size_t index = 4; index < parts.size() && attachments.size() < 8; ++index) {
        const auto pieces = split(parts[index], '\x1F');
        const auto contentID = field(pieces, 0);
        const auto selector = pieces.size() > 1 && !pieces[1].empty() ? static_cast<unsigned char>(pieces[1][0]) : 0;
        const auto bytes = pieces.size() > 2 ? std::string(pieces[2]) : std::string();
        attachments.emplace_back(std::to_string(index), std::nullopt, types[selector % types.size()],
                                 static_cast<std::int64_t>(bytes.size()), std::nullopt,
                                 contentID.empty() ? std::nullopt : std::optional(contentID),
                                 Platform::Foundation::Data::fromString(bytes));
    }
    const auto from = field(parts, 0);
    const GmailMessageModel message("m", "t", field(parts, 2), field(parts, 1), from, std::nullopt, std::nullopt,
                                    std::nullopt, std::nullopt, std::nullopt, std::nullopt, {"INBOX"}, false, 0, 0,
                                    attachments, std::nullopt, false, false, std::nullopt, false, std::nullopt,
                                    field(parts, 3), "me@example.org", from);

    const auto mail = InboxSweepModule::makeMail(message, std::string("Me@Example.org"));
    RUVO_FUZZ_CHECK(isValidUTF8(mail.subject()) && isValidUTF8(mail.snippet()) && isValidUTF8(mail.sender().address()));
    RUVO_FUZZ_CHECK(!mail.sender().displayName() || isValidUTF8(*mail.sender().displayName()));

    static const Platform::LogKit::LogCategory category(
        "email.cleanup",
        std::make_shared<Platform::LogKit::Testing::RecordingLogKit>(Platform::LogKit::LogLevel::error));
    const auto body = InboxSweepModule::htmlBodyWithInlineImages(message, category);
    RUVO_FUZZ_CHECK(body && isValidUTF8(*body));
    // What remains once the written data URIs are taken out holds no reference to a written part.
    std::vector<std::pair<std::string, std::string>> written;
    for (const auto& part : attachments) {
        if (!InboxSweepModule::inlineImageSkipReason(part)) {
            written.emplace_back("cid:" + *part.contentID(), "data:" + part.mimeType().value_or("image/png") +
                                                                 ";base64," + part.inlineData()->base64EncodedString());
        }
    }
    std::sort(written.begin(), written.end(),
              [](const auto& a, const auto& b) { return a.second.size() > b.second.size(); });
    std::string rest = *body;
    for (const auto& [reference, uri] : written) {
        replaceAll(rest, uri, "\xFF"); // never part of a well-formed content id
    }
    for (const auto& [reference, uri] : written) {
        RUVO_FUZZ_CHECK(!containsIgnoringCase(rest, reference));
    }
    return 0;
}
