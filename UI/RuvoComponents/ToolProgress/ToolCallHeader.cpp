#include <RuvoComponents/ToolProgress/ToolCallHeader.hpp>

#include <RuvoComponents/Strings/RuvoComponentsStrings.hpp>

#include <algorithm>
#include <cstdint>

namespace RuvoComponents {

namespace {

using Status = ToolCallRow::Status;
namespace Header = RuvoComponentsStrings::Chat::ToolCallProgress::Header;

constexpr std::string_view joiner = ", ";
constexpr std::string_view ellipsis = "\u2026";

std::string joined(const std::vector<const ToolCallRow*>& rows) {
    std::string text;
    for (const auto* row : rows) {
        if (!text.empty()) {
            text += joiner;
        }
        text += row->text();
    }
    return text;
}

std::int64_t failedCount(const std::vector<ToolCallRow>& rows) {
    return std::ranges::count_if(rows, [](const ToolCallRow& row) { return row.status == Status::failed; });
}

std::string withFailures(std::string text, std::int64_t failed) {
    return failed > 0 ? Header::withOutcome(text, Header::Outcome::failed(failed)) : text;
}

} // namespace

std::string ToolCallRow::text() const {
    return verb ? *verb + " " + title : title;
}

std::optional<std::string> ToolCallHeader::runningText(const std::vector<ToolCallRow>& rows) {
    std::vector<const ToolCallRow*> running;
    for (const auto& row : rows) {
        if (row.status == Status::inProgress && running.size() < 3) {
            running.push_back(&row);
        }
    }
    if (running.empty()) {
        return std::nullopt;
    }
    return joined(running) + std::string(ellipsis);
}

std::string ToolCallHeader::summaryText(const std::vector<ToolCallRow>& rows) {
    std::vector<const ToolCallRow*> kept;
    for (const auto& row : rows) {
        if (row.status != Status::failed) {
            kept.push_back(&row);
        }
    }
    if (kept.empty() || kept.size() > 3) {
        return Header::performedActions(std::int64_t(rows.size()));
    }
    return joined(kept);
}

std::string ToolCallHeader::plainText(const std::vector<ToolCallRow>& rows, bool isTurnFinished) {
    const bool allCancelled = !rows.empty() && std::ranges::all_of(rows, [](const ToolCallRow& row) {
        return row.status == Status::cancelled;
    });
    if (isTurnFinished && allCancelled) {
        return RuvoComponentsStrings::Chat::ActivityGroup::cancelled();
    }
    if (!isTurnFinished) {
        if (auto running = runningText(rows)) {
            return *running;
        }
    }
    return withFailures(summaryText(rows), failedCount(rows));
}

ToolCallHeader::Phrase ToolCallHeader::phrase(const std::vector<ToolCallRow>& rows, bool isTurnFinished) {
    const bool allHaveVerbs =
        !rows.empty() && std::ranges::all_of(rows, [](const ToolCallRow& row) { return row.verb.has_value(); });
    if (allHaveVerbs) {
        const ToolCallRow* focal = nullptr;
        for (const auto& row : rows) {
            if (row.status == Status::inProgress) {
                focal = &row;
            }
        }
        if (!focal) {
            for (const auto& row : rows) {
                if (row.status != Status::failed) {
                    focal = &row;
                }
            }
        }
        if (focal) {
            std::string text = focal->title;
            if (focal->status == Status::inProgress) {
                text += ellipsis;
            }
            return {focal->verb, withFailures(std::move(text), failedCount(rows))};
        }
    }
    return {std::nullopt, plainText(rows, isTurnFinished)};
}

bool ToolCallHeaderSwaps::offer(const ToolCallHeader::Phrase& phrase) {
    if (isSwapping) {
        if (phrase == shown) {
            waiting.reset();
        } else {
            waiting = phrase;
        }
        return false;
    }
    if (phrase == shown) {
        return false;
    }
    shown = phrase;
    isSwapping = true;
    return true;
}

std::string toolCallRowAccessibilityLabel(const ToolCallRow& row) {
    namespace Words = RuvoComponentsStrings::Chat::ToolCallProgress::Status;
    std::string status;
    switch (row.status) {
    case Status::inProgress:
        status = Words::running();
        break;
    case Status::success:
        status = Words::succeeded();
        break;
    case Status::failed:
        status = Words::failed();
        break;
    case Status::cancelled:
        status = RuvoComponentsStrings::Chat::ActivityGroup::cancelled();
        break;
    }
    return row.text() + std::string(joiner) + status;
}

std::vector<ToolCallRow> makeRows(const std::vector<ToolCallProgressItem>& items) {
    std::vector<std::vector<const ToolCallProgressItem*>> runs;
    for (const auto& item : items) {
        const bool joins = !runs.empty() && runs.back().front()->title() == item.title() &&
                           runs.back().front()->status() != Status::failed && item.status() != Status::failed;
        if (joins) {
            runs.back().push_back(&item);
        } else {
            runs.push_back({&item});
        }
    }
    std::vector<ToolCallRow> rows;
    rows.reserve(runs.size());
    for (const auto& run : runs) {
        const auto& first = *run.front();
        const ToolCallProgressItem* verbSource = run.back();
        for (const auto* item : run) {
            if (item->status() == Status::inProgress) {
                verbSource = item;
            }
        }
        Status status = first.status();
        if (run.size() > 1) {
            const auto any = [&](Status wanted) {
                return std::ranges::any_of(run, [&](const auto* item) { return item->status() == wanted; });
            };
            const bool allCancelled =
                std::ranges::all_of(run, [](const auto* item) { return item->status() == Status::cancelled; });
            status = any(Status::inProgress) ? Status::inProgress : allCancelled ? Status::cancelled : Status::success;
        }
        rows.push_back({first.id(), first.title(), verbSource->verb(), status, first.failureText()});
    }
    return rows;
}

} // namespace RuvoComponents
