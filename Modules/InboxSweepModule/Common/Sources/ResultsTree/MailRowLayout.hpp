#pragma once

namespace InboxSweepModule {

/// Where a mail row is shown, which decides what it shows. Chosen when the row is made, never changed.
enum class MailRowLayout {
    /// On its own, directly under a category.
    standalone,
    /// Under a sender's row.
    nestedUnderSender,
    /// Under a subscription's row, to be looked at without a selection control.
    previewOnly,
};

} // namespace InboxSweepModule
