/*
 * Turns the cleaning queue's task records into display rows for one mail account, one row per
 * record and in the same order. `transform` asks `progressLines` for a row's texts, which depend
 * on the form the progress value holds, then adds the account address, icon and state. The address
 * is fixed at construction and calls leave nothing behind, so a refresh simply rebuilds the rows
 * from the records passed in.
 */
#include <InboxSweepModule/Common/Sources/Cleanup/EmailCleanupQueueProgressTransformer.hpp>

#include <InboxSweepModule/Common/Sources/Formatting/MailDisplayFormatters.hpp>
#include <InboxSweepModule/Resources/InboxSweepModuleResources.hpp>
#include <InboxSweepModule/Resources/InboxSweepModuleStrings.hpp>

#include <Platform/ModuleKit/Texts/SizeFormatters.hpp>

namespace InboxSweepModule {

using Platform::Cleaning::CleanQueueProgressValue;
using Platform::Cleaning::CleanTaskProgress;

namespace {

// Looked up on the first call and kept for the rest of the process; a missing key gives an empty
// string.
const std::string& bundleIdentifier() {
    static const std::string identifier =
        InboxSweepModuleResources::bundle().infoText("CFBundleIdentifier").value_or(std::string());
    return identifier;
}

} // namespace

EmailCleanupQueueProgressTransformer::ProgressLines
EmailCleanupQueueProgressTransformer::progressLines(const CleanQueueProgressValue& value) {
    using Strings = InboxSweepModuleStrings;
    if (const auto* senders = std::get_if<CleanQueueProgressValue::Senders>(&value.form())) {
        return {Strings::text(Strings::emailCleanupProgressRowSendersFormat(senders->unsubscribedCount)), std::nullopt};
    }
    if (const auto* items = std::get_if<CleanQueueProgressValue::Items>(&value.form())) {
        const auto& bytes = Platform::ModuleKit::ByteSizeNodeFormatter::shared();
        return {Strings::text(Strings::emailCleanupProgressRowEmailsFormat(
                    formattedCount(integerFormatter(), items->processedCount),
                    formattedCount(integerFormatter(), items->totalCount))),
                Strings::text(Strings::emailCleanupProgressRowSizeFormat(bytes.string(items->processedBytes),
                                                                         bytes.string(items->totalBytes)))};
    }
    return {std::nullopt, std::nullopt};
}

std::vector<CleanTaskProgress> EmailCleanupQueueProgressTransformer::transform(
    const std::vector<Platform::Cleaning::QueuedTaskProgress>& records) const {
    std::vector<CleanTaskProgress> rows;
    rows.reserve(records.size());
    for (const auto& record : records) {
        auto [first, second] = progressLines(record.progressValue);
        // Keeps the rule that a second line appears only beneath a first one.
        if (!first) {
            second.reset();
        }
        // The values are positional, so their order must follow `CleanTaskProgress`. A record
        // without `info` still gets a row, with an empty task identifier, which keeps rows and
        // records aligned by index.
        rows.push_back(CleanTaskProgress{
            record.info ? record.info->taskIdentifier() : std::string(),
            accountEmail_,
            CleanTaskProgress::Icon{"GmailIcon", bundleIdentifier()},
            record.percentDone,
            0,
            record.progressValue,
            std::move(first),
            std::move(second),
            CleanTaskProgress::transform(record.state),
            false,
        });
    }
    return rows;
}

std::string EmailCleanupQueueProgressTransformer::transformTitle(const std::string& title,
                                                                 const Platform::Cleaning::CleanTaskInfoType&) const {
    return title;
}

} // namespace InboxSweepModule
