#pragma once

// A chat session under a schedule of storage faults, and what the file must hold once they stop. Shared by the
// storage tests (seeded schedules) and the fuzz target (schedules read from its input); it asserts nothing itself.

#include "FaultyFileSystem.hpp"

#include <RuvoPersistence/AppStorageFactory.hpp>
#include <RuvoPersistence/DatabaseAppStorage.hpp>

#include <RuvoDomain/Cards/ConfirmationCard.hpp>
#include <RuvoDomain/Chat/AnyChatMessage.hpp>

#include <RuvoLoggingCore/Logger.hpp>

#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Foundation/JSONCoding.hpp>
#include <Platform/Foundation/URL.hpp>
#include <Platform/SQLite/Database.hpp>

#include <fmt/format.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace RuvoPersistence::Testing {

/// One step of a session: a write or read of the chat, or something that befalls its file.
enum class ScheduleStep : std::uint8_t {
    askInFirstChat,
    askInSecondChat,
    answerInFirstChat,
    answerInSecondChat,
    cardInFirstChat,
    voteInSecondChat,
    read,
    noFault,
    diskFull,
    readErrors,
    writeErrors,
    syncErrors,
    cannotOpen,
    readOnly,
    busy,
    unreachable,
    dropped,
    removeFile,
    renameFolderAndMakeItAnew,
    replaceByAnotherDatabase,
    damage,
    reopen,
    timerTries,
    stopsAnswering,
    count
};

/// A seeded schedule of `length` steps, mostly writes, with faults coming and going among them.
inline std::vector<ScheduleStep> seededSchedule(std::uint32_t seed, std::size_t length) {
    std::mt19937 random(seed);
    // Writes first and most often: a fault lasts for some writes before the next one comes.
    const std::vector<std::pair<ScheduleStep, int>> weights = {
        {ScheduleStep::askInFirstChat, 30},
        {ScheduleStep::askInSecondChat, 20},
        {ScheduleStep::answerInFirstChat, 20},
        {ScheduleStep::answerInSecondChat, 10},
        {ScheduleStep::cardInFirstChat, 6},
        {ScheduleStep::voteInSecondChat, 4},
        {ScheduleStep::read, 4},
        {ScheduleStep::noFault, 14},
        {ScheduleStep::diskFull, 2},
        {ScheduleStep::readErrors, 1},
        {ScheduleStep::writeErrors, 1},
        {ScheduleStep::syncErrors, 1},
        {ScheduleStep::cannotOpen, 1},
        {ScheduleStep::readOnly, 1},
        {ScheduleStep::busy, 1},
        {ScheduleStep::unreachable, 1},
        {ScheduleStep::dropped, 1},
        {ScheduleStep::removeFile, 1},
        {ScheduleStep::renameFolderAndMakeItAnew, 1},
        {ScheduleStep::replaceByAnotherDatabase, 1},
        {ScheduleStep::damage, 1},
        {ScheduleStep::reopen, 1},
        {ScheduleStep::timerTries, 2},
        {ScheduleStep::stopsAnswering, 1},
    };
    std::vector<int> shares;
    for (const auto& [step, weight] : weights) {
        shares.push_back(weight);
    }
    std::discrete_distribution<std::size_t> pick(shares.begin(), shares.end());
    std::vector<ScheduleStep> steps;
    for (std::size_t n = 0; n < length; ++n) {
        steps.push_back(weights[pick(random)].first);
    }
    return steps;
}

/// A schedule read from bytes, one step a byte.
inline std::vector<ScheduleStep> scheduleFromBytes(std::span<const std::uint8_t> bytes) {
    std::vector<ScheduleStep> steps;
    for (const std::uint8_t byte : bytes) {
        steps.push_back(static_cast<ScheduleStep>(byte % static_cast<std::uint8_t>(ScheduleStep::count)));
    }
    return steps;
}

/// The fault of the file system that a step of the kind that sets one sets.
inline FaultyFileSystem::Fault faultOf(ScheduleStep step) {
    using Fault = FaultyFileSystem::Fault;
    switch (step) {
    case ScheduleStep::diskFull:
        return Fault::full;
    case ScheduleStep::readErrors:
        return Fault::readError;
    case ScheduleStep::writeErrors:
        return Fault::writeError;
    case ScheduleStep::syncErrors:
        return Fault::syncError;
    case ScheduleStep::cannotOpen:
        return Fault::cannotOpen;
    case ScheduleStep::readOnly:
        return Fault::readOnly;
    case ScheduleStep::busy:
        return Fault::busy;
    case ScheduleStep::unreachable:
    case ScheduleStep::stopsAnswering:
        return Fault::unreachable;
    case ScheduleStep::dropped:
        return Fault::dropped;
    default:
        return Fault::none;
    }
}

/// Runs `steps` on a chat storage in a folder of its own under `scratch`, then stops the faults, closes the storage
/// and reads the file afresh. Answers what the file does not hold that it must: every question and answer written
/// (each once, in its order in its chat), the last state of the card and of the vote, except what was written before
/// the file was damaged, removed, replaced or its folder renamed, which may be in the file or folder set aside; and
/// any write or read that failed.
inline std::vector<std::string> runStorageFaultSchedule(const std::filesystem::path& scratch,
                                                        const std::vector<ScheduleStep>& steps) {
    using namespace RuvoDomain;
    using Fault = FaultyFileSystem::Fault;
    using ChatID = Phantom<RuvoDomain::Chat, UUID>;
    using Vote = RuvoDomain::ReplyVote;
    using MessageID = Phantom<AnyChatMessage, UUID>;
    using TurnID = Phantom<TurnEvent, UUID>;

    std::vector<std::string> violations;
    const auto violated = [&](std::string what) {
        if (violations.size() < 20) {
            violations.push_back(std::move(what));
        }
    };
    const auto id = [](std::uint64_t n) { return *UUID::parse(fmt::format("00000000-0000-4000-8000-{:012}", n)); };
    const ChatID chats[] = {ChatID(id(1)), ChatID(id(2))};
    const ChatID othersChat(id(3));
    const TurnID turn(id(4));
    const auto data = scratch / "data";
    const auto folder = data / "RuvoChat";
    const auto path = folder / "ruvo-db.sqlite";
    std::filesystem::create_directories(folder);

    std::int64_t stamp = 1'700'000'000;
    const auto now = [&stamp] { return Platform::Foundation::Date::fromTimeIntervalSince1970(double(stamp)); };
    const auto clock = std::make_shared<Platform::Concurrency::ManualClock>();
    const auto open = [&] {
        return std::make_unique<DatabaseAppStorage>(
            Platform::Foundation::URL::fileURL(path), now,
            [](Platform::SQLite::Database& db) { db.execute("PRAGMA busy_timeout = 0"); }, clock);
    };
    const FileSystemFault fault(data, Fault::none);
    // A file that does not answer: each access waits a second before it fails.
    const auto answering = [&clock](bool answers) {
        FaultyFileSystem::shared().setOnAccess(answers ? std::function<void()>() : [clock] {
            clock->advance(Platform::Concurrency::Duration::seconds(std::int64_t{1}));
        });
    };

    // What was written: the texts of each chat in order, the last card and vote, and from which write on nothing may
    // be missing.
    std::uint64_t next = 100;
    std::vector<std::pair<std::uint64_t, std::string>> written[2];
    std::uint64_t mustHoldFrom = 0;
    // Writes before this one may lie in a damaged file set aside, which cannot be read.
    std::uint64_t damagedBefore = 0;
    std::optional<std::pair<std::uint64_t, std::string>> lastCard;
    std::optional<std::pair<std::uint64_t, Vote>> lastVote;
    std::vector<std::filesystem::path> setAside;
    const auto lost = [&] { mustHoldFrom = next; };
    static const ConfirmationCard shownCard = Platform::Foundation::JSONDecoder().decode<ConfirmationCard>(
        std::string(R"({"identifier":{"value":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F"},"totalSize":"12 MB","list":"",)"
                    R"("state":{"pending":{}},"rows":[],"canConfirm":true,"kind":"cleanup"})"));
    const MessageID cardID(id(90));

    auto storage = open();
    const auto guarded = [&](const char* what, auto&& body) {
        try {
            body();
        } catch (const std::exception& error) {
            violated(std::string(what) + " failed: " + error.what());
        }
    };
    guarded("creating the chats", [&] {
        for (const ChatID& chat : chats) {
            (void)storage->createChat(chat);
        }
        storage->setActiveChat(chats[0]);
    });
    const auto ask = [&](int chat, bool question) {
        const std::uint64_t n = next++;
        const std::string text = (question ? "question " : "answer ") + std::to_string(n);
        ++stamp;
        const AnyChatMessage message =
            question ? AnyChatMessage(ChatMessage<UserQuery>(MessageID(id(1000 + n)), chats[chat], turn,
                                                             UserQuery{text, {}, std::nullopt, std::nullopt}))
                     : AnyChatMessage(ChatMessage<AssistantReply>(MessageID(id(1000 + n)), chats[chat], turn,
                                                                  AssistantReply{text, {}}));
        guarded("a store", [&] { storage->store(message, chats[chat]); });
        written[chat].emplace_back(n, text);
    };
    const auto textOf = [](const AnyChatMessage& message) -> std::optional<std::string> {
        if (const auto* query = std::get_if<ChatMessage<UserQuery>>(&message.value())) {
            return query->content().text;
        }
        if (const auto* reply = std::get_if<ChatMessage<AssistantReply>>(&message.value())) {
            return reply->content().text;
        }
        return std::nullopt;
    };
    const auto anotherDatabase = [&] {
        const auto other = scratch / "other.sqlite";
        std::filesystem::remove(other);
        {
            DatabaseAppStorage copy(Platform::Foundation::URL::fileURL(other), now);
            (void)copy.createChat(othersChat);
            copy.store(AnyChatMessage(ChatMessage<UserQuery>(MessageID(id(7)), othersChat, turn,
                                                             UserQuery{"the other's", {}, std::nullopt, std::nullopt})),
                       othersChat);
        }
        return other;
    };

    int renamed = 0;
    for (const ScheduleStep step : steps) {
        switch (step) {
        case ScheduleStep::askInFirstChat:
            ask(0, true);
            break;
        case ScheduleStep::askInSecondChat:
            ask(1, true);
            break;
        case ScheduleStep::answerInFirstChat:
            ask(0, false);
            break;
        case ScheduleStep::answerInSecondChat:
            ask(1, false);
            break;
        case ScheduleStep::cardInFirstChat: {
            const std::uint64_t n = next++;
            const std::string size = std::to_string(n) + " MB";
            guarded("a card's store", [&] {
                storage->store(AnyChatMessage(ChatMessage<SystemMessageContent>(
                                   cardID, chats[0], turn,
                                   SystemMessageContent(SystemMessageContent::Kind::confirmationCard(
                                       shownCard.with(ConfirmationCard::State::cleaned(size)))))),
                               chats[0]);
            });
            lastCard.emplace(n, size);
            break;
        }
        case ScheduleStep::voteInSecondChat: {
            const std::uint64_t n = next++;
            const Vote vote = n % 2 == 0 ? Vote::up : Vote::down;
            guarded("a vote's store", [&] { storage->storeVote(vote, turn, chats[1]); });
            lastVote.emplace(n, vote);
            break;
        }
        case ScheduleStep::read:
            guarded("a read", [&] { (void)storage->loadMessages(chats[next % 2]); });
            break;
        case ScheduleStep::noFault:
        case ScheduleStep::diskFull:
        case ScheduleStep::readErrors:
        case ScheduleStep::writeErrors:
        case ScheduleStep::syncErrors:
        case ScheduleStep::cannotOpen:
        case ScheduleStep::readOnly:
        case ScheduleStep::busy:
        case ScheduleStep::unreachable:
        case ScheduleStep::dropped:
            answering(true);
            fault.set(faultOf(step));
            break;
        case ScheduleStep::removeFile: {
            // Kept under another name, so that what it held can be looked for: to the storage it is gone.
            const auto aside = data / ("removed-" + std::to_string(setAside.size()) + ".sqlite");
            if (::link(path.c_str(), aside.c_str()) == 0 && ::unlink(path.c_str()) == 0) {
                setAside.push_back(aside);
                lost();
            }
            break;
        }
        case ScheduleStep::renameFolderAndMakeItAnew: {
            const auto away = data / ("RuvoChat.renamed-" + std::to_string(++renamed));
            std::error_code failed;
            std::filesystem::rename(folder, away, failed);
            if (!failed) {
                std::filesystem::create_directory(folder);
                setAside.push_back(away / "ruvo-db.sqlite");
                lost();
            }
            break;
        }
        case ScheduleStep::replaceByAnotherDatabase: {
            const auto other = anotherDatabase();
            const auto aside = data / ("replaced-" + std::to_string(setAside.size()) + ".sqlite");
            std::error_code failed;
            std::filesystem::rename(path, aside, failed);
            if (!failed) {
                setAside.push_back(aside);
            }
            std::filesystem::rename(other, path);
            lost();
            break;
        }
        case ScheduleStep::damage: {
            // The schema's page overwritten past the file's header, and the change counter and the schema's cookie
            // moved so that every connection reads it again: no access of the file goes on unaware of the damage.
            std::error_code failed;
            if (std::filesystem::file_size(path, failed) < 4096 || failed) {
                break;
            }
            std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
            char header[100];
            if (!file.read(header, sizeof header)) {
                break;
            }
            const std::size_t pageSize = (std::uint8_t(header[16]) << 8 | std::uint8_t(header[17])) == 1
                                             ? 65536
                                             : (std::uint8_t(header[16]) << 8 | std::uint8_t(header[17]));
            const std::string garbage(pageSize - sizeof header, '\xff');
            file.seekp(sizeof header);
            file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
            file.seekp(24);
            file.write("\x7f\x7f\x7f\x7f", 4);
            // The schema's cookie too, so that every statement reads the schema again.
            file.seekp(40);
            file.write("\x7f\x7f\x7f\x7f", 4);
            lost();
            damagedBefore = next;
            break;
        }
        case ScheduleStep::reopen:
            // The faults stop for the close, which writes what waits; the next start may meet them again.
            {
                const Fault was = FaultyFileSystem::shared().current();
                fault.set(Fault::none);
                storage.reset();
                fault.set(was);
                storage = open();
                // As the chat does at a start: a chat the store does not know (its file could not be read) is
                // begun again.
                guarded("the chats' read at a start", [&] {
                    const auto known = storage->loadAllChats();
                    for (const ChatID& chat : chats) {
                        if (std::ranges::find(known, RuvoDomain::Chat(chat)) == known.end()) {
                            (void)storage->createChat(chat);
                        }
                    }
                });
            }
            break;
        case ScheduleStep::timerTries:
            clock->waitForSleepers(1);
            clock->advance(DatabaseManager::retryInterval);
            clock->waitForSleepers(1);
            break;
        case ScheduleStep::stopsAnswering:
            answering(false);
            fault.set(faultOf(step));
            break;
        case ScheduleStep::count:
            break;
        }
    }
    answering(true);
    fault.set(Fault::none);
    storage.reset();

    // What the file holds, read as the next start would.
    DatabaseAppStorage restarted(Platform::Foundation::URL::fileURL(path), now);
    std::set<std::string> elsewhere;
    for (const auto& file : setAside) {
        try {
            const auto db =
                Platform::SQLite::Database::openUnconfigured(file, Platform::SQLite::Database::OpenMode::readOnly);
            for (const auto& row : db->fetchAll(R"(SELECT "text" FROM "userMessage" UNION ALL
                                                   SELECT "text" FROM "assistantMessage")")) {
                elsewhere.insert(row.decode<std::string>("text"));
            }
        } catch (...) {
            // A file set aside that cannot be read holds nothing to count.
        }
    }
    for (int chat = 0; chat < 2; ++chat) {
        std::vector<AnyChatMessage> messages;
        guarded("the read after the restart", [&] { messages = restarted.loadMessages(chats[chat]); });
        std::map<std::string, std::uint64_t> order;
        for (const auto& [n, text] : written[chat]) {
            order.emplace(text, n);
        }
        std::set<std::string> seen;
        std::uint64_t last = 0;
        for (const auto& message : messages) {
            const auto text = textOf(message);
            if (!text) {
                continue;
            }
            const auto known = order.find(*text);
            if (known == order.end()) {
                violated("chat " + std::to_string(chat) + " holds \"" + *text + "\", never written to it");
                continue;
            }
            if (!seen.insert(*text).second) {
                violated("chat " + std::to_string(chat) + " holds \"" + *text + "\" twice");
            }
            if (known->second < last) {
                violated("chat " + std::to_string(chat) + " holds \"" + *text + "\" after a later write");
            }
            last = std::max(last, known->second);
        }
        for (const auto& [n, text] : written[chat]) {
            if (seen.contains(text)) {
                continue;
            }
            if (n >= mustHoldFrom) {
                violated("chat " + std::to_string(chat) + " lacks \"" + text + "\"");
            } else if (!elsewhere.contains(text) && n >= damagedBefore) {
                violated("\"" + text + "\" is neither in the file nor in any set aside");
            }
        }
    }
    guarded("the card's read", [&] {
        if (!lastCard || lastCard->first < mustHoldFrom) {
            return;
        }
        for (const auto& message : restarted.loadMessages(chats[0])) {
            if (const auto* system = std::get_if<ChatMessage<SystemMessageContent>>(&message.value())) {
                if (system->content().hostCard() &&
                    *system != ChatMessage<SystemMessageContent>(
                                   cardID, chats[0], turn,
                                   SystemMessageContent(SystemMessageContent::Kind::confirmationCard(
                                       shownCard.with(ConfirmationCard::State::cleaned(lastCard->second)))))) {
                    violated("the card is not in its last state, cleaned " + lastCard->second);
                }
                return;
            }
        }
        violated("the card is missing");
    });
    guarded("the vote's read", [&] {
        if (lastVote && lastVote->first >= mustHoldFrom) {
            const auto votes = restarted.loadVotes(chats[1]);
            if (const auto found = votes.find(turn); found == votes.end() || found->second != lastVote->second) {
                violated("the vote is not the last one given");
            }
        }
    });
    guarded("the chats' read", [&] {
        // A file put in place after the last write has not met the session since.
        if (next == mustHoldFrom) {
            return;
        }
        const auto stored = restarted.loadAllChats();
        for (const ChatID& chat : chats) {
            if (std::ranges::find(stored, RuvoDomain::Chat(chat)) == stored.end()) {
                violated("a chat is missing");
            }
        }
    });
    return violations;
}

} // namespace RuvoPersistence::Testing
