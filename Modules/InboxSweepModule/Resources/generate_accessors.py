#!/usr/bin/env python3
"""Writes the module's typed string and image accessors from the tables in Resources/.

The lists below are the catalogue the module's screens promise: every table "Localizable/<language>.json" must hold
exactly these keys, each text keeping the format rule ("%%", and for a format case one placeholder per argument:
"%lld" for an integer, "%@" for a string, in argument order or numbered as "%1$lld" and "%2$@" so that a
translation may reorder them), and Images/ exactly these SVG files. Any breach stops the build with one line per
fault, naming the key or the image, on standard error and exit status 1.

    generate_accessors.py --resources <folder> --output <folder>
"""

import argparse
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[3] / "cmake"))
from resource_accessors import (  # noqa: E402  the shared generator
    INTEGER, STRING, Faults, check_images, check_keys, check_string_tables, cpp_string, header_comment, identifier,
    lower_camel, write_if_changed)

# The format cases in declaration order: key and its argument kinds in order. They come first.
FORMAT_CASES = [
    ("email_cleanup_confirm_archive_title_format", [INTEGER, INTEGER]),
    ("email_cleanup_confirm_drafts_title_format", [INTEGER]),
    ("email_cleanup_confirm_mixed_body_format", [STRING, STRING]),
    ("email_cleanup_confirm_remove_title_format", [INTEGER, INTEGER]),
    ("email_cleanup_confirm_unsubscribe_archive_title_format", [INTEGER, INTEGER]),
    ("email_cleanup_confirm_unsubscribe_remove_title_format", [INTEGER, INTEGER]),
    ("email_cleanup_confirm_unsubscribe_title_format", [INTEGER]),
    ("email_cleanup_connected_message_format", [STRING]),
    ("email_cleanup_manager_counter_flat_format", [INTEGER, STRING]),
    ("email_cleanup_manager_counter_grouped_format", [INTEGER, INTEGER, STRING]),
    ("email_cleanup_manager_insight_archived_emails_detail_format", [STRING]),
    ("email_cleanup_manager_insight_archived_emails_lead_format", [STRING]),
    ("email_cleanup_manager_insight_automated_emails_detail_format", [STRING]),
    ("email_cleanup_manager_insight_automated_emails_lead_format", [STRING]),
    ("email_cleanup_manager_insight_context_automated_emails_format", [INTEGER]),
    ("email_cleanup_manager_insight_context_forgotten_emails_format", [INTEGER]),
    ("email_cleanup_manager_insight_context_old_promotions_format", [INTEGER]),
    ("email_cleanup_manager_insight_forgotten_emails_lead_format", [STRING, INTEGER]),
    ("email_cleanup_manager_insight_large_emails_lead_format", [STRING, STRING]),
    ("email_cleanup_manager_insight_not_sent_directly_lead_format", [STRING]),
    ("email_cleanup_manager_insight_old_promotions_detail_format", [STRING]),
    ("email_cleanup_manager_insight_old_promotions_lead_format", [STRING]),
    ("email_cleanup_manager_insight_social_and_forums_lead_format", [STRING]),
    ("email_cleanup_manager_insight_top_senders_detail_format", [STRING]),
    ("email_cleanup_manager_insight_top_senders_lead_format", [STRING]),
    ("email_cleanup_manager_sender_count_format", [INTEGER]),
    ("email_cleanup_manager_unread_badge_thousands_format", [STRING]),
    ("email_cleanup_permission_message_format", [STRING]),
    ("email_cleanup_preview_recipient_format", [STRING]),
    ("email_cleanup_preview_sender_format", [STRING, STRING]),
    ("email_cleanup_progress_row_emails_format", [STRING, STRING]),
    ("email_cleanup_progress_row_senders_format", [INTEGER]),
    ("email_cleanup_progress_row_size_format", [STRING, STRING]),
    ("email_cleanup_scan_counter_format", [INTEGER, INTEGER]),
    ("email_cleanup_scan_eta_format", [INTEGER]),
    ("email_cleanup_scan_found_format", [INTEGER, INTEGER]),
    ("email_cleanup_success_caption_mixed_format", [STRING]),
    ("email_cleanup_success_stats_headline_mails_format", [INTEGER, STRING]),
    ("email_cleanup_success_stats_headline_mails_senders_format", [INTEGER, INTEGER, STRING]),
    ("email_cleanup_success_stats_headline_senders_format", [INTEGER]),
]

# The cases without arguments, in declaration order after the format cases.
PLAIN_CASES = [
    "cleanup_complete_failure_title", "cleanup_complete_review_remaining_button_title",
    "email_cleanup_action_just_archive", "email_cleanup_action_just_unsubscribe",
    "email_cleanup_action_move_to_trash", "email_cleanup_action_remove", "email_cleanup_action_unsubscribe",
    "email_cleanup_action_unsubscribe_archive", "email_cleanup_action_unsubscribe_move_to_trash",
    "email_cleanup_active_account_accessibility", "email_cleanup_back_alert_confirm",
    "email_cleanup_back_alert_message", "email_cleanup_badge_new", "email_cleanup_cancel_alert_cancel",
    "email_cleanup_cancel_alert_message", "email_cleanup_cancel_alert_title", "email_cleanup_cancel_alert_try_again",
    "email_cleanup_card_scan_cta", "email_cleanup_card_scanned_today", "email_cleanup_card_subtitle_not_connected",
    "email_cleanup_card_title", "email_cleanup_cleanup_failed_message", "email_cleanup_confirm_archive_body",
    "email_cleanup_confirm_cancel", "email_cleanup_confirm_continue", "email_cleanup_confirm_drafts_body",
    "email_cleanup_confirm_remove_body", "email_cleanup_confirm_unsubscribe_archive_body",
    "email_cleanup_confirm_unsubscribe_body", "email_cleanup_confirm_unsubscribe_remove_body",
    "email_cleanup_connect_cta", "email_cleanup_connected_scan", "email_cleanup_connected_title",
    "email_cleanup_context_show_preview", "email_cleanup_context_view_in_browser", "email_cleanup_dropdown_connect",
    "email_cleanup_dropdown_manage", "email_cleanup_empty_found_nothing_subtitle",
    "email_cleanup_empty_found_nothing_title", "email_cleanup_failed_message_archive",
    "email_cleanup_failed_message_remove", "email_cleanup_failed_message_unsubscribe",
    "email_cleanup_failed_message_unsubscribe_and_mails", "email_cleanup_manager_attachment_average",
    "email_cleanup_manager_attachment_large", "email_cleanup_manager_attachment_none",
    "email_cleanup_manager_attachment_small", "email_cleanup_manager_category_drafts",
    "email_cleanup_manager_category_newsletters", "email_cleanup_manager_category_senders",
    "email_cleanup_manager_category_smart_cleanup", "email_cleanup_manager_category_spam",
    "email_cleanup_manager_category_subscriptions", "email_cleanup_manager_desc_drafts",
    "email_cleanup_manager_desc_newsletters", "email_cleanup_manager_desc_senders",
    "email_cleanup_manager_desc_smart_cleanup", "email_cleanup_manager_desc_spam",
    "email_cleanup_manager_desc_subscriptions", "email_cleanup_manager_empty_drafts_description",
    "email_cleanup_manager_empty_drafts_title", "email_cleanup_manager_empty_newsletters_description",
    "email_cleanup_manager_empty_newsletters_title", "email_cleanup_manager_empty_senders_description",
    "email_cleanup_manager_empty_senders_title", "email_cleanup_manager_empty_spam_description",
    "email_cleanup_manager_empty_spam_title", "email_cleanup_manager_empty_subscriptions_description",
    "email_cleanup_manager_empty_subscriptions_title", "email_cleanup_manager_filter_active_in_30_days",
    "email_cleanup_manager_filter_all", "email_cleanup_manager_filter_all_emails_unread",
    "email_cleanup_manager_filter_by_attachment", "email_cleanup_manager_filter_by_kind",
    "email_cleanup_manager_filter_by_subscription_activity", "email_cleanup_manager_filter_by_year",
    "email_cleanup_manager_filter_inbox", "email_cleanup_manager_filter_many_emails",
    "email_cleanup_manager_filter_selected", "email_cleanup_manager_filter_sends_often",
    "email_cleanup_manager_filter_unread", "email_cleanup_manager_insight_context_archived_emails",
    "email_cleanup_manager_insight_context_large_emails", "email_cleanup_manager_insight_context_not_sent_directly",
    "email_cleanup_manager_insight_context_social_and_forums", "email_cleanup_manager_insight_context_top_senders",
    "email_cleanup_manager_insight_social_and_forums_detail", "email_cleanup_manager_insight_very_little",
    "email_cleanup_manager_kind_forums", "email_cleanup_manager_kind_no_reply", "email_cleanup_manager_kind_primary",
    "email_cleanup_manager_kind_promotions", "email_cleanup_manager_kind_social",
    "email_cleanup_manager_kind_updates", "email_cleanup_manager_loading_tooltip",
    "email_cleanup_manager_sender_unknown", "email_cleanup_manager_smart_cleanup_clean_mailbox_description",
    "email_cleanup_manager_smart_cleanup_clean_mailbox_title",
    "email_cleanup_manager_smart_cleanup_getting_ready_description",
    "email_cleanup_manager_smart_cleanup_getting_ready_title", "email_cleanup_manager_snippet_none",
    "email_cleanup_manager_subject_none", "email_cleanup_manager_suggestion_archived_emails",
    "email_cleanup_manager_suggestion_automated_emails", "email_cleanup_manager_suggestion_forgotten_emails",
    "email_cleanup_manager_suggestion_group_bulk_review", "email_cleanup_manager_suggestion_group_inbox_clutter",
    "email_cleanup_manager_suggestion_large_emails", "email_cleanup_manager_suggestion_not_sent_directly",
    "email_cleanup_manager_suggestion_old_promotions", "email_cleanup_manager_suggestion_social_and_forums",
    "email_cleanup_manager_suggestion_top_senders", "email_cleanup_manager_unread_badge_overflow",
    "email_cleanup_manager_year_older", "inbox_sweep_module_name", "email_cleanup_notify_dismiss_accessibility",
    "email_cleanup_onboarding_connect", "email_cleanup_onboarding_next", "email_cleanup_onboarding_page1_subtitle",
    "email_cleanup_onboarding_page1_title", "email_cleanup_onboarding_page2_subtitle",
    "email_cleanup_onboarding_page2_title", "email_cleanup_onboarding_page3_subtitle",
    "email_cleanup_onboarding_page3_title", "email_cleanup_permission_instruction",
    "email_cleanup_permission_message_generic", "email_cleanup_permission_reconnect",
    "email_cleanup_permission_report", "email_cleanup_permission_title", "email_cleanup_preauth_continue",
    "email_cleanup_preauth_paragraph_redirect", "email_cleanup_preauth_paragraph_revoke",
    "email_cleanup_preauth_title", "email_cleanup_preview_attachments_title",
    "email_cleanup_preview_button_accessibility", "email_cleanup_preview_error_message",
    "email_cleanup_preview_error_retry", "email_cleanup_preview_error_title", "email_cleanup_preview_loading",
    "email_cleanup_preview_open_in_browser", "email_cleanup_preview_title", "email_cleanup_progress_archiving",
    "email_cleanup_progress_deleting_drafts", "email_cleanup_progress_moving_to_trash",
    "email_cleanup_progress_removing_emails", "email_cleanup_progress_unsubscribe_archiving",
    "email_cleanup_progress_unsubscribe_removing", "email_cleanup_progress_unsubscribing",
    "email_cleanup_provider_coming_soon", "email_cleanup_provider_connect_gmail",
    "email_cleanup_provider_connect_icloud", "email_cleanup_provider_gmail", "email_cleanup_provider_notify_banner",
    "email_cleanup_provider_notify_confirmation", "email_cleanup_provider_notify_me", "email_cleanup_provider_title",
    "email_cleanup_scan_conflict_alert_message", "email_cleanup_scan_error_close",
    "email_cleanup_scan_error_final_manager_message", "email_cleanup_scan_error_final_scan_message",
    "email_cleanup_scan_error_final_title", "email_cleanup_scan_error_first_message",
    "email_cleanup_scan_error_first_title", "email_cleanup_scan_error_report", "email_cleanup_scan_error_retry",
    "email_cleanup_scan_error_screen_final_message", "email_cleanup_scan_fetched",
    "email_cleanup_scan_fetching_prefix", "email_cleanup_scan_review_cta", "email_cleanup_scan_review_guidance",
    "email_cleanup_scan_title", "email_cleanup_search_keywords", "email_cleanup_stalled_message",
    "email_cleanup_success_caption_archive", "email_cleanup_success_caption_cleaned_up",
    "email_cleanup_success_caption_moved_to_trash", "email_cleanup_success_caption_removed_permanently",
    "email_cleanup_success_caption_unsubscribe", "email_cleanup_success_caption_unsubscribed_moved_to_trash",
    "email_cleanup_success_disconnect", "email_cleanup_success_disconnect_tooltip",
    "email_cleanup_success_partial_title", "email_cleanup_success_reminder", "email_cleanup_success_title",
    "email_cleanup_success_title_archive", "email_cleanup_success_title_moved_to_trash",
    "email_cleanup_success_title_unsubscribe", "email_cleanup_success_title_unsubscribe_archive",
    "email_cleanup_success_title_unsubscribe_remove", "email_cleanup_success_view_log",
]

# The image catalogue: case and asset name (the file "Images/<name>.svg").
IMAGES = [
    ("attachmentArchive", "AttachmentArchive"),
    ("attachmentAudio", "AttachmentAudio"),
    ("attachmentDocument", "AttachmentDocument"),
    ("attachmentImage", "AttachmentImage"),
    ("attachmentOther", "AttachmentOther"),
    ("attachmentPdf", "AttachmentPdf"),
    ("attachmentVideo", "AttachmentVideo"),
    ("connectIllustration", "ConnectIllustration"),
    ("emailIllustration", "EmailIllustration"),
    ("notifyBannerIcon", "NotifyBannerIcon"),
    ("notifyConfirmationIcon", "NotifyConfirmationIcon"),
    ("permissionNeededIcon", "PermissionNeededIcon"),
    ("insightIcon", "InsightIcon"),
    ("managerMailIcon", "ManagerMailIcon"),
    ("emailCleanerIcon", "EmailCleanerIcon"),
    ("emailCleanupDisabled", "EmailCleanup_Disabled"),
    ("onboardingPage1", "OnboardingPage1"),
    ("onboardingPage2", "OnboardingPage2"),
    ("onboardingPage3", "OnboardingPage3"),
    ("mailPreviewIcon", "MailPreviewIcon"),
    ("previewErrorIllustration", "PreviewErrorIllustration"),
    ("previewOpenInBrowserArrow", "PreviewOpenInBrowserArrow"),
    ("gmailIcon", "GmailIcon"),
    ("gmailMark", "GmailMark"),
    ("icloudMark", "IcloudMark"),
    ("scanErrorIllustration", "ScanErrorIllustration"),
]

CPP_TYPES = {INTEGER: "std::int64_t", STRING: "std::string_view"}
HEADER = header_comment("generate_accessors.py")


def case_name(key):
    """The key read backwards by the name rule: lower snake case to lower camel case ("page1" stays one word)."""
    return identifier(lower_camel(key))


def check_catalogue(faults):
    """Guards the lists above, so an edit that breaks a promised count fails loudly."""
    keys = [key for key, _ in FORMAT_CASES] + PLAIN_CASES
    for what, have, want in [("format cases", len(FORMAT_CASES), 40), ("plain cases", len(PLAIN_CASES), 190),
                             ("images", len(IMAGES), 26)]:
        if have != want:
            faults.add("catalogue", f"{have} {what}, expected {want}")
    check_keys(keys, faults)


def strings_header():
    out = [HEADER, "#pragma once\n\n#include <Platform/Foundation/Locale.hpp>\n\n"
           "#include <cstddef>\n#include <cstdint>\n"
           "#include <functional>\n#include <optional>\n#include <span>\n#include <string>\n#include <string_view>\n"
           "#include <utility>\n#include <variant>\n#include <vector>\n\nnamespace InboxSweepModule {\n\n"
           "/// A text of the module's table \"Localizable\": one case per key, a format case holding its arguments\n"
           "/// in declaration order. `text` and `englishText` look it up and format it.\n"
           "class InboxSweepModuleStrings {\npublic:\n"
           "    /// A format argument: an integer for \"%lld\", a string for \"%@\".\n"
           "    using Argument = std::variant<std::int64_t, std::string>;\n\n"
           "    /// The cases without arguments.\n    enum Plain : std::uint16_t {\n"]
    for index, key in enumerate(PLAIN_CASES):
        out.append(f"        {case_name(key)} = {index + len(FORMAT_CASES)},\n")
    out.append("    };\n\n    InboxSweepModuleStrings(Plain plain) : index_(plain) {}\n\n")
    for key, kinds in FORMAT_CASES:
        parameters = ", ".join(f"{CPP_TYPES[kind]} argument{n}" for n, kind in enumerate(kinds, start=1))
        out.append(f"    [[nodiscard]] static InboxSweepModuleStrings {case_name(key)}({parameters});\n")
    out.append(
        "\n    static constexpr std::string_view table = \"Localizable\";\n"
        f"    static constexpr std::size_t caseCount = {len(FORMAT_CASES) + len(PLAIN_CASES)};\n\n"
        "    [[nodiscard]] std::string_view key() const;\n"
        "    [[nodiscard]] std::string_view caseName() const;\n"
        "    [[nodiscard]] const std::vector<Argument>& arguments() const { return arguments_; }\n\n"
        "    /// The text in the user's language, else English, else the key; formatted in the user's locale.\n"
        "    [[nodiscard]] static std::string text(const InboxSweepModuleStrings& string);\n"
        "    /// The English text, else the user's language's, else the key; formatted in the \"en\" locale.\n"
        "    [[nodiscard]] static std::string englishText(const InboxSweepModuleStrings& string);\n\n"
        "    /// Runs `body` once and answers its result. Texts keep following the user's locale: the host's\n"
        "    /// override has nothing to change here.\n"
        "    template <typename Body>\n"
        "    static decltype(auto) withOverriddenLocale(const Platform::Foundation::Locale& /*locale*/,\n"
        "                                               Body&& body) {\n"
        "        return std::forward<Body>(body)();\n    }\n"
        "    /// Does nothing; kept for the host, which installs its locale getter on every feature.\n"
        "    static void setOverriddenLocaleStrorage(\n"
        "        const std::function<std::optional<Platform::Foundation::Locale>()>& /*getter*/) {}\n\n"
        "    /// A case of the catalogue: its key, its name and its argument kinds (\"integer,string\").\n"
        "    struct KeyEntry {\n        std::string_view key;\n        std::string_view caseName;\n"
        "        std::string_view arguments;\n    };\n"
        "    /// Every case in declaration order.\n"
        "    [[nodiscard]] static std::span<const KeyEntry> keyEntries();\n\n"
        "    friend bool operator==(const InboxSweepModuleStrings&, const InboxSweepModuleStrings&) = default;\n\n"
        "private:\n    InboxSweepModuleStrings(std::uint16_t index, std::vector<Argument> arguments)\n"
        "        : index_(index), arguments_(std::move(arguments)) {}\n\n"
        "    std::uint16_t index_;\n    std::vector<Argument> arguments_;\n};\n\n"
        "} // namespace InboxSweepModule\n")
    return "".join(out)


def strings_source():
    out = [HEADER, "#include <InboxSweepModule/Resources/InboxSweepModuleStrings.hpp>\n\n#include <array>\n\n"
           "namespace InboxSweepModule {\n\nnamespace {\n\n"
           f"constexpr std::array<InboxSweepModuleStrings::KeyEntry, {len(FORMAT_CASES) + len(PLAIN_CASES)}> "
           "entries{{\n"]
    for key, kinds in FORMAT_CASES:
        out.append(f"    {{{cpp_string(key)}, {cpp_string(case_name(key))}, {cpp_string(','.join(kinds))}}},\n")
    for key in PLAIN_CASES:
        out.append(f"    {{{cpp_string(key)}, {cpp_string(case_name(key))}, \"\"}},\n")
    out.append("}};\n\n} // namespace\n\n")
    for index, (key, kinds) in enumerate(FORMAT_CASES):
        parameters = ", ".join(f"{CPP_TYPES[kind]} argument{n}" for n, kind in enumerate(kinds, start=1))
        values = ", ".join((f"Argument(argument{n})" if kind == INTEGER else f"Argument(std::string(argument{n}))")
                           for n, kind in enumerate(kinds, start=1))
        out.append(f"InboxSweepModuleStrings InboxSweepModuleStrings::{case_name(key)}({parameters}) {{\n"
                   f"    return InboxSweepModuleStrings({index}, {{{values}}});\n}}\n\n")
    out.append("std::string_view InboxSweepModuleStrings::key() const {\n    return entries[index_].key;\n}\n\n"
               "std::string_view InboxSweepModuleStrings::caseName() const {\n"
               "    return entries[index_].caseName;\n}\n\n"
               "std::span<const InboxSweepModuleStrings::KeyEntry> InboxSweepModuleStrings::keyEntries() {\n"
               "    return entries;\n}\n\n} // namespace InboxSweepModule\n")
    return "".join(out)


def asset_header():
    out = [HEADER, "#pragma once\n\n#include <InboxSweepModule/Resources/InboxSweepModuleImages.hpp>\n\n"
           "#include <cstddef>\n#include <cstdint>\n#include <functional>\n#include <span>\n"
           "#include <string_view>\n\nnamespace InboxSweepModule::InboxSweepModuleAsset::Images {\n\n"
           "/// The image catalogue: one case per image of the module bundle.\nclass Images {\npublic:\n"
           "    enum Case : std::uint8_t {\n"]
    for case, _ in IMAGES:
        out.append(f"        {identifier(case)},\n")
    out.append(
        "    };\n\n    constexpr Images(Case value) : value_(value) {}\n"
        "    constexpr operator Case() const { return value_; }\n\n"
        f"    static constexpr std::size_t caseCount = {len(IMAGES)};\n"
        "    [[nodiscard]] static std::span<const Images> allCases();\n\n"
        "    /// The asset name in the bundle (\"EmailCleanup_Disabled\" keeps its underscore).\n"
        "    [[nodiscard]] std::string_view assetName() const;\n"
        "    [[nodiscard]] std::string_view caseName() const;\n\n"
        "    /// The handle of the case's asset.\n"
        "    [[nodiscard]] static InboxSweepModuleImages image(Images image);\n\n"
        "    friend bool operator==(Images, Images) = default;\n\nprivate:\n    Case value_;\n};\n\n"
        "/// The handle of the case's asset.\n[[nodiscard]] InboxSweepModuleImages image(Images image);\n\n"
        "} // namespace InboxSweepModule::InboxSweepModuleAsset::Images\n\n"
        "namespace InboxSweepModule::InboxSweepModuleAsset {\n\n"
        "/// The handle of the case's asset.\n[[nodiscard]] InboxSweepModuleImages image(Images::Images image);\n\n"
        "} // namespace InboxSweepModule::InboxSweepModuleAsset\n\n"
        "template <> struct std::hash<InboxSweepModule::InboxSweepModuleAsset::Images::Images> {\n"
        "    std::size_t operator()(InboxSweepModule::InboxSweepModuleAsset::Images::Images image) const noexcept {\n"
        "        return static_cast<std::size_t>(image);\n    }\n};\n")
    return "".join(out)


def asset_source():
    out = [HEADER, "#include <InboxSweepModule/Resources/InboxSweepModuleAsset.hpp>\n\n#include <array>\n\n"
           "namespace InboxSweepModule::InboxSweepModuleAsset::Images {\n\nnamespace {\n\n"
           f"constexpr std::array<std::string_view, {len(IMAGES)}> assetNames{{\n"]
    out += [f"    {cpp_string(name)},\n" for _, name in IMAGES]
    out.append(f"}};\n\nconstexpr std::array<std::string_view, {len(IMAGES)}> caseNames{{\n")
    out += [f"    {cpp_string(case)},\n" for case, _ in IMAGES]
    out.append(f"}};\n\nconstexpr std::array<Images, {len(IMAGES)}> cases{{\n")
    out += [f"    Images::{identifier(case)},\n" for case, _ in IMAGES]
    out.append("};\n\n} // namespace\n\n"
               "std::span<const Images> Images::allCases() {\n    return cases;\n}\n\n"
               "std::string_view Images::assetName() const {\n    return assetNames[value_];\n}\n\n"
               "std::string_view Images::caseName() const {\n    return caseNames[value_];\n}\n\n"
               "InboxSweepModuleImages Images::image(Images image) {\n"
               "    return InboxSweepModuleImages(image.assetName());\n}\n\n"
               "InboxSweepModuleImages image(Images image) {\n    return Images::image(image);\n}\n\n"
               "} // namespace InboxSweepModule::InboxSweepModuleAsset::Images\n\n"
               "namespace InboxSweepModule::InboxSweepModuleAsset {\n\n"
               "InboxSweepModuleImages image(Images::Images image) {\n    return Images::Images::image(image);\n}\n\n"
               "} // namespace InboxSweepModule::InboxSweepModuleAsset\n")
    return "".join(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--resources", required=True, type=Path)
    parser.add_argument("--output", required=True, type=Path)
    arguments = parser.parse_args()

    faults = Faults()
    check_catalogue(faults)
    check_images(arguments.resources / "Images", [name for _, name in IMAGES], faults)
    keys = [key for key, _ in FORMAT_CASES] + PLAIN_CASES
    check_string_tables(arguments.resources / "Localizable", keys, dict(FORMAT_CASES), faults, numbered=True,
                        known=(INTEGER, STRING))
    if faults.report("generate_accessors"):
        return 1

    folder = arguments.output / "InboxSweepModule" / "Resources"
    for name, text in [("InboxSweepModuleAsset.hpp", asset_header()), ("InboxSweepModuleAsset.cpp", asset_source()),
                       ("InboxSweepModuleStrings.hpp", strings_header()),
                       ("InboxSweepModuleStrings.cpp", strings_source())]:
        write_if_changed(folder / name, text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
