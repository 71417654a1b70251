#pragma once

#include <Platform/Cleaning/CleanQueueProgressValue.hpp>
#include <Platform/Cleaning/QueueTasksProgressTransformerType.hpp>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace InboxSweepModule {

/// The cleaning queue's rows of one account's cleanup tasks.
class EmailCleanupQueueProgressTransformer final : public Platform::Cleaning::QueueTasksProgressTransformerType {
public:
    using ProgressLines = std::pair<std::optional<std::string>, std::optional<std::string>>;

    explicit EmailCleanupQueueProgressTransformer(std::string accountEmail) : accountEmail_(std::move(accountEmail)) {}

    [[nodiscard]] const std::string& accountEmail() const { return accountEmail_; }

    [[nodiscard]] std::vector<Platform::Cleaning::CleanTaskProgress>
    transform(const std::vector<Platform::Cleaning::QueuedTaskProgress>& records) const override;
    /// `title` unchanged.
    [[nodiscard]] std::string transformTitle(const std::string& title,
                                             const Platform::Cleaning::CleanTaskInfoType& info) const override;

    /// The first and second line a row shows for `value`: none for the indeterminate form, the sender count for
    /// the senders form, the mail counts and the byte sizes for the mail form.
    [[nodiscard]] static ProgressLines progressLines(const Platform::Cleaning::CleanQueueProgressValue& value);

private:
    const std::string accountEmail_;
};

} // namespace InboxSweepModule
