/*
 * Keeps a scan's mails in a map by id, with `order_` recording first arrival. `append` and
 * `dropMails` change both under the lock, while `refresh` only replaces content, so positions in
 * `order_` move only through removals. Readers poll with a cursor, and `removalTotal_` lets
 * `mails(cursor)` correct an old position. Calls that change content reset `cachedMails_`, which
 * the next full read rebuilds.
 */
#include <InboxSweepModuleDomain/Scan/MailboxSnapshot.hpp>

#include <algorithm>
#include <unordered_set>

namespace InboxSweepModuleDomain {

std::vector<Mail> MailboxSnapshot::mails() const {
    std::lock_guard lock(mutex_);
    if (!cachedMails_) {
        std::vector<Mail> built;
        built.reserve(order_.size());
        for (const MailID& id : order_) {
            if (const auto found = mailsById_.find(id); found != mailsById_.end()) {
                built.push_back(found->second);
            }
        }
        cachedMails_ = std::move(built);
    }
    return *cachedMails_;
}

std::int64_t MailboxSnapshot::count() const {
    std::lock_guard lock(mutex_);
    return static_cast<std::int64_t>(mailsById_.size());
}

bool MailboxSnapshot::isComplete() const {
    std::lock_guard lock(mutex_);
    return complete_;
}

MailboxSnapshot::Read MailboxSnapshot::mails(ReadCursor cursor) const {
    std::lock_guard lock(mutex_);
    // Moves the old index back by the removals since. With 5 mails read, one removed and one
    // appended, `order_` again has 5 entries; shift 1 gives first 4, the new mail. Without it, the
    // read would start at 5 and miss that mail.
    const std::int64_t shift = removalTotal_ - cursor.removalsSeen;
    // More removals than mails read would give a negative index, so the read starts at 0 instead.
    const std::int64_t first = std::max<std::int64_t>(cursor.index - shift, 0);
    Read read;
    for (auto index = static_cast<std::size_t>(first); index < order_.size(); ++index) {
        if (const auto found = mailsById_.find(order_[index]); found != mailsById_.end()) {
            read.mails.push_back(found->second);
        }
    }
    read.next = {static_cast<std::int64_t>(order_.size()), removalTotal_};
    return read;
}

bool MailboxSnapshot::holds(const MailID& mailID) const {
    std::lock_guard lock(mutex_);
    return mailsById_.contains(mailID);
}

std::vector<Mail> MailboxSnapshot::append(const std::vector<Mail>& mails) {
    std::vector<Mail> accepted;
    // The filter touches only the argument and a const member, so it needs no lock.
    std::ranges::copy_if(mails, std::back_inserter(accepted),
                         [this](const Mail& mail) { return !excludedSenderDomains_.excludes(mail.sender()); });
    if (accepted.empty()) {
        return {};
    }
    std::lock_guard lock(mutex_);
    // Checked under the same lock as the insertion, so no mail can slip in after `markComplete`
    // returns.
    if (complete_) {
        return {};
    }
    for (const Mail& mail : accepted) {
        const auto [entry, inserted] = mailsById_.try_emplace(mail.id(), mail);
        if (inserted) {
            order_.push_back(mail.id());
        } else {
            // The id is already in `order_`; pushing it again would list the mail twice.
            entry->second = mail;
        }
    }
    cachedMails_.reset();
    return accepted;
}

std::vector<Mail> MailboxSnapshot::refresh(const std::vector<Mail>& mails) {
    std::vector<MailID> distinct;
    // Points into `mails`, which outlives this map, so repeated ids cost no copies of their
    // content.
    std::unordered_map<MailID, const Mail*> latest;
    for (const Mail& mail : mails) {
        const auto [entry, inserted] = latest.insert_or_assign(mail.id(), &mail);
        if (inserted) {
            distinct.push_back(mail.id());
        }
    }
    std::vector<Mail> changed;
    std::lock_guard lock(mutex_);
    for (const MailID& id : distinct) {
        const Mail& incoming = *latest.at(id);
        // Unknown ids are skipped, as are equal mails, so a refresh that changes nothing keeps the
        // cache.
        if (const auto held = mailsById_.find(id); held != mailsById_.end() && !(held->second == incoming)) {
            held->second = incoming;
            changed.push_back(incoming);
        }
    }
    if (!changed.empty()) {
        cachedMails_.reset();
    }
    return changed;
}

void MailboxSnapshot::markComplete() {
    std::lock_guard lock(mutex_);
    complete_ = true;
}

void MailboxSnapshot::dropMails(const std::vector<MailID>& ids) {
    const std::unordered_set<MailID> dropped(ids.begin(), ids.end());
    if (dropped.empty()) {
        return;
    }
    std::lock_guard lock(mutex_);
    // Counts entries actually removed, not ids asked for; counting unknown ids would push cursors
    // back too far.
    const auto removed = std::erase_if(order_, [&](const MailID& id) { return dropped.contains(id); });
    removalTotal_ += static_cast<std::int64_t>(removed);
    for (const MailID& id : dropped) {
        mailsById_.erase(id);
    }
    cachedMails_.reset();
}

} // namespace InboxSweepModuleDomain
