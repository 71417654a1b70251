#include <InboxSweepModule/Common/Sources/Scan/MailReadMarker.hpp>

namespace InboxSweepModule {

using InboxSweepModuleDomain::Mail;
using InboxSweepModuleDomain::MailActionError;

namespace {

constexpr std::string_view source = "InboxSweepModule/MailReadMarker";

} // namespace

MailReadMarker::MailReadMarker(InboxSweepModuleDomain::EmailAccount account,
                               std::shared_ptr<InboxSweepModuleDomain::MailActionPerformerType> actionPerformer,
                               ApplyMailStates applyMailStates, Platform::Publishers::AnyScheduler scheduler,
                               Platform::LogKit::LogCategory category)
    : account_(std::move(account)), actionPerformer_(std::move(actionPerformer)),
      applyMailStates_(std::move(applyMailStates)), scheduler_(std::move(scheduler)), category_(std::move(category)) {}

void MailReadMarker::markAsRead(const Mail& mail) {
    if (!mail.isUnread()) {
        return;
    }
    Platform::LogKit::logInfo(
        category_, [] { return std::string("Email Preview: marking the previewed mail read"); }, 0, true, source);

    // The completion may run inside `sink`, before the subscription is stored: it then must leave no entry.
    auto ended = std::make_shared<bool>(false);
    std::weak_ptr<MailReadMarker> weak = weak_from_this();
    const auto id = mail.id();
    auto subscription =
        actionPerformer_->markAsRead(id, account_)
            .receive(scheduler_)
            .sink(
                [weak, ended, id, category = category_](const Platform::Publishers::Completion<MailActionError>& end) {
                    if (end.isFailure()) {
                        Platform::LogKit::logError(
                            category,
                            [description = end.error().description()] {
                                return "Email Preview: marking the mail read failed (" + description + ")";
                            },
                            0, true, source);
                    }
                    *ended = true;
                    if (const auto self = weak.lock()) {
                        self->inFlight_.erase(id);
                    }
                },
                [apply = applyMailStates_, mail](const std::optional<Mail>& reported) {
                    if (apply) {
                        apply({reported ? *reported : mail.markedRead()});
                    }
                });
    if (!*ended) {
        // Replacing an earlier entry releases, and so cancels, its request.
        inFlight_.insert_or_assign(id, std::move(subscription));
    }
}

std::vector<InboxSweepModuleDomain::MailID> MailReadMarker::inFlightMailIDs() const {
    std::vector<InboxSweepModuleDomain::MailID> ids;
    ids.reserve(inFlight_.size());
    for (const auto& entry : inFlight_) {
        ids.push_back(entry.first);
    }
    return ids;
}

} // namespace InboxSweepModule
