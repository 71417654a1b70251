#pragma once

#include <InboxSweepModuleDomain/Mail/MailAttachment.hpp>

#include <Platform/Foundation/FieldTable.hpp>
#include <Platform/Foundation/Unicode.hpp>

#include <optional>
#include <string>
#include <vector>

namespace InboxSweepModuleDomain {

/// The body of a loaded mail.
class MailBody {
public:
    enum class Case { html, plainText, none };

    [[nodiscard]] static MailBody html(std::string text) { return MailBody(Case::html, std::move(text)); }
    [[nodiscard]] static MailBody plainText(std::string text) { return MailBody(Case::plainText, std::move(text)); }
    [[nodiscard]] static MailBody none() { return MailBody(Case::none, {}); }

    /// The html text when it is not blank, else the plain text when that is not blank, else none; the chosen text
    /// is kept untrimmed.
    [[nodiscard]] static MailBody select(const std::optional<std::string>& html,
                                         const std::optional<std::string>& plain);

    [[nodiscard]] Case kind() const { return kind_; }
    /// The text of `html` and `plainText`; empty for `none`.
    [[nodiscard]] const std::string& text() const { return text_; }

    friend bool operator==(const MailBody& a, const MailBody& b) {
        return a.kind_ == b.kind_ && Platform::Foundation::Unicode::equivalent(a.text_, b.text_);
    }

private:
    MailBody(Case kind, std::string text) : kind_(kind), text_(std::move(text)) {}

    Case kind_;
    std::string text_;
};

/// A mail's loaded content, for the preview.
class MailContent {
public:
    MailContent(std::optional<std::string> recipient, MailBody body, std::vector<MailAttachment> attachments)
        : recipient_(std::move(recipient)), body_(std::move(body)), attachments_(std::move(attachments)) {}

    [[nodiscard]] const std::optional<std::string>& recipient() const { return recipient_; }
    [[nodiscard]] const MailBody& body() const { return body_; }
    [[nodiscard]] const std::vector<MailAttachment>& attachments() const { return attachments_; }

    [[nodiscard]] std::optional<std::string> identifiedRecipient() const;

private:
    std::optional<std::string> recipient_;
    MailBody body_;
    std::vector<MailAttachment> attachments_;

public:
    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::canonical>(field("recipient", &MailContent::recipient_).omittedWhenAbsent(),
                                                   field("body", &MailContent::body_),
                                                   field("attachments", &MailContent::attachments_));
    }();
    template <std::same_as<MailContent> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace InboxSweepModuleDomain
