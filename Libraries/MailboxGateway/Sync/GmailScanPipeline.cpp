/*
 * Fills and refreshes the stored mail of one scan run. Detail fetching asks the store which ids it
 * lacks, loads them in chunks, persists each answer and queues rate-limited ids again until the
 * retry budget is spent. Refresh brings the labels of rows stored before the run up to date, by a
 * history delta or by reading each mail again, and finally saves the run's history position. Both
 * use the same chunk runner. They also share the run state: ids given up while fetching mark it,
 * and refresh reads a snapshot of it to decide whether the position may advance, so fetching
 * belongs before refresh.
 */
#include <MailboxGateway/Sync/GmailMessagesProvider.hpp>

#include <MailboxGateway/Transport/GmailMessagesError.hpp>

#include <Platform/Concurrency/Cancellation.hpp>
#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Concurrency/TaskGroup.hpp>

#include <algorithm>
#include <cstdio>
#include <set>
#include <unordered_set>

namespace MailboxGateway {

namespace {

std::vector<GmailMessageRef> refsOf(const std::vector<std::string>& ids) {
    std::vector<GmailMessageRef> refs;
    refs.reserve(ids.size());
    for (const auto& id : ids) {
        refs.push_back({id, ""});
    }
    return refs;
}

// Splits the references into runs of `size`, the last one possibly shorter: 5 references at size 2
// give 2, 2 and 1. A size below 1 counts as 1, since with a width of zero `start` would not
// advance. No references give no chunks.
std::vector<std::vector<GmailMessageRef>> chunked(const std::vector<GmailMessageRef>& refs, std::int64_t size) {
    const auto width = static_cast<std::size_t>(std::max<std::int64_t>(1, size));
    std::vector<std::vector<GmailMessageRef>> chunks;
    for (std::size_t start = 0; start < refs.size(); start += width) {
        const auto end = std::min(refs.size(), start + width);
        chunks.emplace_back(refs.begin() + static_cast<std::ptrdiff_t>(start),
                            refs.begin() + static_cast<std::ptrdiff_t>(end));
    }
    return chunks;
}

/// Runs `fetch` for every chunk in child tasks, at most `width` at once, and hands each answer to `process` on the
/// calling task in the order they finish; the next chunk starts only once an answer has been processed. An error
/// of a child or of `process` cancels and awaits the other children before it goes on.
template <typename Chunk, typename Fetch, typename Process>
void forEachChunkAnswer(const std::vector<Chunk>& chunks, std::int64_t width, Fetch fetch, Process process) {
    using Answer = std::pair<const Chunk*, std::invoke_result_t<Fetch&, const Chunk&>>;
    // The tasks hold pointers into `chunks`, so the vector must outlive the group. A temporary
    // passed by a caller does, as it lives until the call returns.
    Platform::Concurrency::TaskGroup<Answer> group;
    std::size_t next = 0;
    const auto start = [&](std::size_t index) {
        // `fetch` is copied into each task, so what it captures is used by several tasks at once.
        // `process` stays on the calling task and may change the caller's locals without a lock.
        group.addTask([fetch, chunk = &chunks[index]] { return Answer{chunk, fetch(*chunk)}; });
    };
    // A width below 1 still starts one task; with none, the loop below would end without fetching
    // anything. With 5 chunks and width 2, chunks 0 and 1 start here and the other three follow
    // one by one as answers are processed.
    const auto initial = std::min(chunks.size(), static_cast<std::size_t>(std::max<std::int64_t>(1, width)));
    for (; next < initial; ++next) {
        start(next);
    }
    while (auto answer = group.next()) {
        process(*answer->first, answer->second);
        if (next < chunks.size()) {
            start(next++);
        }
    }
}

std::string twoDecimals(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// Gives the ids a fixed order, as the iteration order of an unordered set is unspecified.
std::vector<std::string> sortedIDs(const std::unordered_set<std::string>& ids) {
    std::vector<std::string> list(ids.begin(), ids.end());
    std::ranges::sort(list);
    return list;
}

} // namespace

// MARK: Detail fetching

void GmailMessagesProvider::fetchDetails(const std::vector<std::string>& ids,
                                         const Subscriber<GmailScanProgress>& subscriber) {
    const auto total = static_cast<std::int64_t>(ids.size());
    // Stays null until the store has said what is cached, so `progress` must not run before that.
    // If that lookup throws, the handler at the end passes the null on to the telemetry.
    std::unique_ptr<FetchCounters> counters;
    std::int64_t requeued = 0;
    double delays = 0;
    bool budgetSpent = false;
    // Gone ids count as processed, but neither as loaded nor as failed. With 10 ids, 6 cached, 2
    // fetched, 1 unreadable and 1 gone, this sends 10 processed, 8 loaded, 1 failed and a total of
    // 10.
    const auto progress = [&](const char* message) {
        const auto counts = counters->counts();
        subscriber.send(GmailScanProgress(message, counters->processedCount(),
                                          counters->alreadyCached() + counts.fetched,
                                          counts.dropped + counts.retryBudget, total));
    };
    // The run is marked before the write, so the mark stands even if the write throws. The failure
    // itself is only logged, and the fetch goes on with the remaining ids.
    const auto recordOwed = [&](const std::vector<std::string>& owed) {
        markLeftMailUnfetched();
        try {
            storage_->recordOwedMail(owed, accountEmail_);
            markMailOwedWasRecorded();
        } catch (...) {
            warning("could not record " + std::to_string(owed.size()) +
                    " owed mails; the position is withheld instead");
        }
    };
    try {
        const auto stored = storage_->storedMessageIDs(ids, accountEmail_);
        std::vector<std::string> missing;
        for (const auto& id : ids) {
            if (!stored.contains(id)) {
                missing.push_back(id);
            }
        }
        counters = std::make_unique<FetchCounters>(total - static_cast<std::int64_t>(missing.size()));
        progress("Loading details...");
        auto refs = refsOf(missing);
        // Numbers the rounds from 0. With `maxRetries` at 2, rounds run at attempts 0, 1 and 2
        // with a wait after each of the first two, and ids still retriable after the third are
        // given up.
        std::int64_t attempt = 0;
        while (!refs.empty()) {
            Platform::Concurrency::checkCancellation();
            std::vector<std::string> retriable;
            forEachChunkAnswer(
                chunked(refs, policy_.detailChunkSize()), policy_.detailConcurrency(),
                [client = client_](const std::vector<GmailMessageRef>& chunk) {
                    return client->fetchMessageDetails(chunk, GmailQuotaPriority::background);
                },
                [&](const std::vector<GmailMessageRef>& chunk, const GmailDetailFetchResult& answer) {
                    // An answer that arrives after cancellation is discarded here, before it
                    // reaches the store.
                    Platform::Concurrency::checkCancellation();
                    std::unordered_set<std::string> parsed;
                    if (!answer.messages.empty()) {
                        // Storing comes before the counting and the progress below, so a message
                        // is reported as loaded only once the store has accepted it. A throw here
                        // ends the whole fetch.
                        storage_->persist(answer.messages, accountEmail_);
                        std::vector<std::string> stored;
                        for (const auto& message : answer.messages) {
                            parsed.insert(message.id());
                            stored.push_back(message.id());
                        }
                        // These messages are already stored, so a failure to clear their owed
                        // entries is ignored rather than made to fail the fetch.
                        try {
                            storage_->clearOwedMail(stored, accountEmail_);
                        } catch (...) {
                        }
                    }
                    retriable.insert(retriable.end(), answer.retriableIDs.begin(), answer.retriableIDs.end());
                    // A mail that is gone cannot be fetched later, so its id is no longer owed and
                    // is not queued again.
                    if (!answer.goneIDs.empty()) {
                        try {
                            storage_->clearOwedMail({answer.goneIDs.begin(), answer.goneIDs.end()}, accountEmail_);
                        } catch (...) {
                        }
                        info(std::to_string(answer.goneIDs.size()) + " mails the mailbox no longer holds");
                    }
                    // An id in none of the answer's three groups would otherwise vanish from the
                    // counts without a trace. It is not retried in this fetch but recorded as owed
                    // and counted as dropped.
                    std::vector<std::string> unreadable;
                    for (const auto& ref : chunk) {
                        if (!parsed.contains(ref.id) && !answer.retriableIDs.contains(ref.id) &&
                            !answer.goneIDs.contains(ref.id)) {
                            unreadable.push_back(ref.id);
                        }
                    }
                    if (!unreadable.empty()) {
                        recordOwed(unreadable);
                    }
                    counters->add(static_cast<std::int64_t>(answer.messages.size()),
                                  static_cast<std::int64_t>(unreadable.size()),
                                  static_cast<std::int64_t>(answer.goneIDs.size()));
                    progress("Loading details...");
                });
            if (retriable.empty()) {
                break;
            }
            if (attempt >= backoff_.maxRetries) {
                budgetSpent = true;
                counters->addRetryBudget(static_cast<std::int64_t>(retriable.size()));
                recordOwed(retriable);
                warning(std::to_string(retriable.size()) + " ids skipped after retry budget exhausted");
                break;
            }
            // The delay is taken before `attempt` is raised, so the first wait is `delay(0)` while
            // the log line calls it attempt 1.
            const double delay = backoff_.delay(attempt);
            requeued += static_cast<std::int64_t>(retriable.size());
            delays += delay;
            ++attempt;
            info("re-queueing " + std::to_string(retriable.size()) + " rate-limited ids" +
                 " (attempt=" + std::to_string(attempt) + ", delay=" + twoDecimals(delay) + "s)");
            sleepFor(delay);
            // Only the retriable ids go round again. They are chunked anew, so ids from different
            // chunks may now travel together.
            refs = refsOf(retriable);
        }
    } catch (...) {
        // Cancellation and failures are recorded too, before the error goes on to the caller.
        recordFetchTelemetry(counters.get(), requeued, false, delays);
        throw;
    }
    // Also reached when nothing was missing or when ids were given up, so it ends every fetch that
    // does not throw.
    progress("Details loaded");
    recordFetchTelemetry(counters.get(), requeued, budgetSpent, delays);
}

// MARK: Refresh

namespace {

// The way chosen to refresh the labels; `startHistoryID` is filled only for a history delta.
struct RefreshPlan {
    enum class Kind { nothing, historyDelta, perMailReRead } kind = Kind::nothing;
    std::string startHistoryID;

    [[nodiscard]] std::string label() const {
        switch (kind) {
        case Kind::nothing:
            return "nothing to refresh";
        case Kind::historyDelta:
            return "history delta";
        case Kind::perMailReRead:
            return "per-mail re-read";
        }
        return {};
    }
};

} // namespace

// Updates labels only for those given ids that the store held before the run began, and sends the
// ids whose labels really changed. The position is saved last, so an exception on the way leaves
// the stored one as it was.
void GmailMessagesProvider::refresh(const std::vector<std::string>& ids,
                                    const Subscriber<std::vector<std::string>>& subscriber) {
    const GmailRunState run = runStateSnapshot();
    // Rows fetched during this run carry labels read within it, so only older rows need a refresh.
    // Ids the store does not hold fall out here as well.
    const auto fetchedBefore = storage_->messageIDs(accountEmail_, run.startedAt);
    std::unordered_set<std::string> cached;
    for (const auto& id : ids) {
        if (fetchedBefore.contains(id)) {
            cached.insert(id);
        }
    }
    const auto stored = storage_->loadHistoryID(accountEmail_);
    RefreshPlan plan;
    // The order of the cases matters. Without older rows there is no work. After an applied delta
    // the run's own starting position is used, and if it is missing the plan stays at nothing.
    // Otherwise the stored position serves, and without one each mail is read again.
    if (cached.empty()) {
        plan.kind = RefreshPlan::Kind::nothing;
    } else if (run.listingAppliedDelta) {
        if (run.historyID && !run.historyID->empty()) {
            plan = {RefreshPlan::Kind::historyDelta, *run.historyID};
        }
    } else if (stored && !stored->empty()) {
        plan = {RefreshPlan::Kind::historyDelta, *stored};
    } else {
        plan.kind = RefreshPlan::Kind::perMailReRead;
    }
    const std::string refreshPrefix = "📧 Gmail refresh [" + accountTag_ + "]: ";
    Platform::LogKit::logInfo(environment_.scanCategory,
                              [line = refreshPrefix + plan.label() + " over " + std::to_string(cached.size()) +
                                      " cached rows"] { return line; });

    const auto sendChanged = [&](const std::unordered_set<std::string>& changed) {
        if (!changed.empty()) {
            subscriber.send(sortedIDs(changed));
        }
    };

    // Answers the ids left stale after the retry budget.
    const auto perMail = [&]() -> std::unordered_set<std::string> {
        auto pending = refsOf(sortedIDs(cached));
        // A negative `maxRetries` counts as 0, which gives a single round. With a budget of 2,
        // labels are requested at attempts 0, 1 and 2, and ids still retriable after the third
        // round are returned as stale.
        const std::int64_t budget = std::max<std::int64_t>(0, backoff_.maxRetries);
        std::int64_t attempt = 0;
        while (!pending.empty()) {
            Platform::Concurrency::checkCancellation();
            std::unordered_set<std::string> retry;
            forEachChunkAnswer(
                chunked(pending, policy_.detailChunkSize()), policy_.detailConcurrency(),
                [reader = stateReader_](const std::vector<GmailMessageRef>& chunk) {
                    return reader->fetchLabels(chunk, GmailQuotaPriority::background);
                },
                [&](const std::vector<GmailMessageRef>&, const GmailLabelFetchResult& answer) {
                    Platform::Concurrency::checkCancellation();
                    retry.insert(answer.retriableIDs.begin(), answer.retriableIDs.end());
                    // Labels are written answer by answer, so rows already updated stay updated
                    // when a later chunk fails or the refresh is cancelled.
                    sendChanged(storage_->updateLabels(answer.labelIDsByMessageID, accountEmail_));
                });
            if (retry.empty()) {
                return {};
            }
            if (attempt == budget) {
                Platform::LogKit::logWarning(environment_.scanCategory,
                                             [line = refreshPrefix + std::to_string(retry.size()) +
                                                     " ids left stale after retry budget exhausted"] { return line; });
                return retry;
            }
            sleepFor(backoff_.delay(attempt));
            ++attempt;
            pending = refsOf(sortedIDs(retry));
            Platform::Concurrency::checkCancellation();
        }
        return {};
    };

    std::size_t stale = 0;
    if (plan.kind == RefreshPlan::Kind::perMailReRead) {
        stale = perMail().size();
    } else if (plan.kind == RefreshPlan::Kind::historyDelta) {
        bool expired = false;
        try {
            Platform::Concurrency::checkCancellation();
            std::optional<std::string> token;
            while (true) {
                // Each page is applied to the store before the next one is requested, because the
                // next page's changes build on the labels this page left behind.
                const GmailHistoryPage page = stateReader_->listHistory(plan.startHistoryID, GmailHistoryScope::labels,
                                                                        token, GmailQuotaPriority::background);
                std::vector<std::string> touched;
                for (const auto& change : page.labelChanges) {
                    if (cached.contains(change.messageID)) {
                        touched.push_back(change.messageID);
                    }
                }
                if (!touched.empty()) {
                    GmailLabelSets labels;
                    for (const auto& message : storage_->loadMessages(touched, accountEmail_)) {
                        // Indexing creates the entry even for a message without labels, so the
                        // message is in the map when the changes are applied.
                        labels[message.id()].insert(message.labelIds().begin(), message.labelIds().end());
                    }
                    labels = applyLabelChanges(page.labelChanges, std::move(labels));
                    std::unordered_map<std::string, std::vector<std::string>> sorted;
                    for (const auto& [id, set] : labels) {
                        sorted.emplace(id, sortedIDs(set));
                    }
                    sendChanged(storage_->updateLabels(sorted, accountEmail_));
                }
                if (!page.nextPageToken) {
                    break;
                }
                Platform::Concurrency::checkCancellation();
                token = page.nextPageToken;
            }
        } catch (const GmailMessagesError& error) {
            // Only an expired start position has a fallback; other errors end the refresh. Pages
            // applied before the expiry stay in the store, and the re-read below asks again for
            // every cached row.
            if (error.value() != GmailMessagesError::Case::historyExpired) {
                throw;
            }
            expired = true;
        }
        if (expired) {
            stale = perMail().size();
        }
    }

    if (!run.historyID || run.historyID->empty()) {
        return;
    }
    std::optional<std::string> withheld;
    // With a newer position stored, a later listing runs incrementally from there and would not
    // bring up mail skipped now. Skipped mail that was not recorded as owed therefore holds the
    // position back.
    if (run.leftMailUnfetched && !run.mailOwedWasRecorded) {
        withheld = "mail was left unfetched";
    } else if (stale > 0 && !run.mailOwedWasRecorded) {
        withheld = std::to_string(stale) + " rows left stale";
    }
    if (withheld) {
        Platform::LogKit::logWarning(environment_.scanCategory,
                                     [line = refreshPrefix + "sync position withheld, " + *withheld] { return line; });
        return;
    }
    // This position was read when the run began, not now, so changes made on the server during the
    // scan fall into the next delta. It is saved even when the plan was to refresh nothing.
    storage_->saveHistoryID(*run.historyID, accountEmail_);
}

} // namespace MailboxGateway
