#pragma once

// A chat session under a schedule of storage faults, and what the file must hold once they stop. Shared by the
// storage tests (seeded schedules) and the fuzz target (schedules read from its input); it asserts nothing itself.

#include "FaultyFileSystem.hpp"

#include <RuvoPersistence/AppStorageFactory.hpp>
#include <RuvoPersistence/DatabaseAppStorage.hpp>
#include <RuvoPersistence/DatabaseUUID.hpp>

#include <RuvoDomain/Cards/ConfirmationCard.hpp>
#include <RuvoDomain/Chat/AnyChatMessage.hpp>

#include <RuvoLoggingCore/Logger.hpp>

#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Foundation/JSONCoding.hpp>
#include <Platform/Foundation/Testing/ScopedEnvironmentVariable.hpp>
#include <Platform/Foundation/URL.hpp>
#include <Platform/SQLite/Database.hpp>
#include <Platform/SQLite/DatabaseValueConvertible.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <span>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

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
    // After the steps the fuzz target's seeds were written with, so that they keep their meaning.
    toolCallInSecondChat,
    attachmentInFirstChat,
    sessionInFirstChat,
    commitLost,
    chatInThirdChat,
    deleteThirdChat,
    withdrawVote,
    clockBack,
    clockForward,
    answersSlowly,
    reopenUnderTheFault,
    damagePages,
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
        {ScheduleStep::toolCallInSecondChat, 6},
        {ScheduleStep::attachmentInFirstChat, 4},
        {ScheduleStep::sessionInFirstChat, 6},
        {ScheduleStep::read, 6},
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
        {ScheduleStep::commitLost, 2},
        {ScheduleStep::chatInThirdChat, 3},
        {ScheduleStep::deleteThirdChat, 2},
        {ScheduleStep::withdrawVote, 2},
        {ScheduleStep::clockBack, 1},
        {ScheduleStep::clockForward, 1},
        {ScheduleStep::answersSlowly, 1},
        {ScheduleStep::reopenUnderTheFault, 1},
        {ScheduleStep::damagePages, 1},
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
    case ScheduleStep::commitLost:
        return Fault::commitLost;
    default:
        return Fault::none;
    }
}

/// How a message shows in a chat's history, for the oracle: its kind and what tells it apart (a card by its place
/// alone, its last state is checked on its own).
inline std::string shownAs(const RuvoDomain::AnyChatMessage& message) {
    using namespace RuvoDomain;
    return std::visit(
        [](const auto& envelope) -> std::string {
            using Content = std::decay_t<decltype(envelope.content())>;
            const auto& content = envelope.content();
            if constexpr (std::is_same_v<Content, UserQuery>) {
                std::string shown = content.text;
                for (const auto& item : content.attachments) {
                    shown += " +" + item.url.filePath().string();
                }
                return shown;
            } else if constexpr (std::is_same_v<Content, AssistantReply>) {
                return content.text;
            } else if constexpr (std::is_same_v<Content, ToolCallReply>) {
                return "call " + content.toolCall.identifier().value();
            } else if constexpr (std::is_same_v<Content, ToolCallResultReply>) {
                return "result " + content.toolCallResult.toolCallID.value() + " " + content.toolCallResult.rawOutput;
            } else if constexpr (std::is_same_v<Content, SystemMessageContent>) {
                return "card";
            } else {
                return "other";
            }
        },
        message.value());
}

/// Runs `steps` on a chat storage in a folder of its own under `scratch`, then stops the faults, closes the storage
/// and reads the file afresh. Answers every way the store broke its rules:
/// - every read during the faults shows, in order, what the session wrote to the chat, never less than the session
///   showed before, and nothing else;
/// - after a write while no fault is set, the file holds every question and answer written;
/// - images of the file taken at random points of its writes, as a crash would leave them, open whole and hold an
///   in-order prefix of what was written;
/// - a damaged file is kept aside as it was;
/// - once the faults stop, the file holds every record (messages of every kind, each once and in the order written,
///   whatever the clock said, the card in its place in its last state, the last vote, the session's messages), and
///   nothing deleted (a chat deleted stays deleted, a vote withdrawn stays withdrawn). Records may be missing only
///   where the session never read the file whole before it was damaged, removed, replaced or its folder renamed: those
///   must be in the file or folder set aside (a damaged file's schema is gone: it is kept as it was, not read).
inline std::vector<std::string> runStorageFaultSchedule(const std::filesystem::path& scratch,
                                                        const std::vector<ScheduleStep>& steps) {
    using namespace RuvoDomain;
    using Fault = FaultyFileSystem::Fault;
    using ChatID = Phantom<RuvoDomain::Chat, UUID>;
    using Vote = RuvoDomain::ReplyVote;
    using MessageID = Phantom<AnyChatMessage, UUID>;
    using TurnID = Phantom<TurnEvent, UUID>;
    using CallID = Phantom<RuvoDomain::ToolCall, std::string>;

    // The places a close keeps writes in are the session's own.
    std::filesystem::create_directories(scratch / "runtime");
    std::filesystem::permissions(scratch / "runtime", std::filesystem::perms::owner_all);
    const Platform::Foundation::Testing::ScopedEnvironmentVariable runtimeFolder("XDG_RUNTIME_DIR",
                                                                                 (scratch / "runtime").c_str());
    const Platform::Foundation::Testing::ScopedEnvironmentVariable stateFolder("XDG_STATE_HOME",
                                                                               (scratch / "state").c_str());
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

    // Several records a second: the history's order is the log's, not the clock's.
    std::int64_t stamp = 1'700'000'000;
    std::uint64_t records = 0;
    const auto now = [&stamp] { return Platform::Foundation::Date::fromTimeIntervalSince1970(double(stamp)); };
    const auto clock = std::make_shared<Platform::Concurrency::ManualClock>();
    const auto open = [&] {
        return std::make_unique<DatabaseAppStorage>(
            Platform::Foundation::URL::fileURL(path), now,
            [](Platform::SQLite::Database& db) { db.execute("PRAGMA busy_timeout = 0"); }, clock);
    };
    const FileSystemFault fault(data, Fault::none);
    // Whether a try of the file that did not answer may still be under way: a write need not wait for the file then.
    bool stalledThisSession = false;
    bool answeringNow = true;
    // A file that does not answer: each access waits a second before it fails.
    const auto answering = [&](bool yes) {
        answeringNow = yes;
        stalledThisSession = stalledThisSession || !yes;
        FaultyFileSystem::shared().setOnAccess(yes ? std::function<void()>() : [clock] {
            clock->advance(Platform::Concurrency::Duration::seconds(std::int64_t{1}));
        });
    };

    // Crash images: the file and its journal as they stand before a write, at random writes, while the file at the
    // path is not one the schedule damaged. The steps that move or damage the file hold the images' lock, so that an
    // image never pairs the file before such a step with the journal after it.
    std::mt19937 crashes(static_cast<std::uint32_t>(steps.size()));
    std::vector<std::filesystem::path> images;
    std::mutex imagesLock;
    std::optional<std::uintmax_t> damagedInode;
    const auto inodeOf = [](const std::filesystem::path& file) -> std::optional<std::uintmax_t> {
        struct stat status {};
        return ::stat(file.c_str(), &status) == 0 ? std::optional<std::uintmax_t>(status.st_ino) : std::nullopt;
    };
    FaultyFileSystem::shared().setOnWrite([&](const char* name) {
        const std::lock_guard guard(imagesLock);
        const std::string_view written(name);
        if ((written != path.native() && written != path.native() + "-journal") || images.size() >= 6 ||
            crashes() % 97 != 0 || (damagedInode && inodeOf(path) == damagedInode)) {
            return;
        }
        const auto image = scratch / ("crash-" + std::to_string(images.size()));
        std::filesystem::create_directories(image);
        std::error_code failed;
        std::filesystem::copy_file(path, image / "ruvo-db.sqlite", failed);
        if (!failed && std::filesystem::exists(path.native() + "-journal")) {
            std::filesystem::copy_file(path.native() + "-journal", image / "ruvo-db.sqlite-journal", failed);
        }
        if (failed) {
            // An image not taken whole leaves nothing that the next one would be taken with.
            std::filesystem::remove_all(image, failed);
        } else {
            images.push_back(image);
        }
    });
    const auto withoutImages = [&](auto&& change) {
        const std::lock_guard guard(imagesLock);
        return change();
    };

    // What was written to each chat, in order, as its history shows it, with the step of each; the card's and the
    // vote's last states; the session's messages.
    std::uint64_t next = 100;
    struct Written {
        std::uint64_t n;
        std::string shown;
    };
    std::vector<Written> written[2];
    std::set<std::string> writtenInSession[2];
    std::vector<std::string> lastShown[2];
    std::uint64_t mayLackBefore = 0;
    std::uint64_t lostToDamageBefore = 0; // written before a damage the session had not read the file whole for
    bool readWhole = true;                // this session's last reads showed every record
    std::optional<std::pair<std::uint64_t, std::string>> lastCard;
    std::optional<std::pair<std::uint64_t, std::optional<Vote>>> lastVote; // none: withdrawn
    const ChatID thirdChat(id(6));
    std::optional<bool> thirdChatStands; // as the session last left it
    std::vector<RuvoDomain::SessionMessage> sessionMessages;
    std::vector<std::filesystem::path> setAside;
    std::vector<std::string> damagedImages;
    std::uint64_t lastDamagedAt = 0; // the first record written after the last damage
    // Whether the file at the path is still the last damaged image: no try has found the damage yet.
    const auto standsDamaged = [&] {
        std::ifstream file(path, std::ios::binary);
        return !damagedImages.empty() && std::string(std::istreambuf_iterator<char>(file),
                                                     std::istreambuf_iterator<char>()) == damagedImages.back();
    };
    const auto lost = [&] {
        if (!readWhole) {
            mayLackBefore = next;
        }
    };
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
    // What the file at the path holds of a chat's questions and answers, read as another program would.
    const auto fileTexts = [&](int chat) {
        std::vector<std::string> texts;
        const auto db =
            Platform::SQLite::Database::openUnconfigured(path, Platform::SQLite::Database::OpenMode::readOnly);
        // The timer's tries may write meanwhile.
        db->execute("PRAGMA busy_timeout = 60000");
        for (const auto& row : db->fetchAll(
                 R"(SELECT COALESCE("userMessage"."text", "assistantMessage"."text") AS "shown" FROM "message"
                    LEFT JOIN "userMessage" ON "userMessage"."messageID" = "message"."id"
                    LEFT JOIN "assistantMessage" ON "assistantMessage"."messageID" = "message"."id"
                    WHERE "chatID" = ? AND "shown" IS NOT NULL
                    ORDER BY "message"."position", "message".rowid)",
                 Platform::SQLite::arguments(DatabaseUUID(chats[chat].value())))) {
            texts.push_back(row.decode<std::string>("shown"));
        }
        return texts;
    };
    const auto isText = [](const std::string& shown) {
        return shown.starts_with("question ") || shown.starts_with("answer ");
    };
    std::uint64_t writes = 0;
    const auto afterWrite = [&](int chat) {
        // Every third write is enough to find a file left behind, at a third of the cost.
        if (FaultyFileSystem::shared().current() != Fault::none || stalledThisSession || ++writes % 3 != 0) {
            return;
        }
        // The file answers: once it has had its try at the write, it holds the whole log.
        try {
            (void)storage->settled();
            std::vector<std::string> expected;
            for (const auto& w : written[chat]) {
                if (isText(w.shown) && w.n >= mayLackBefore) {
                    expected.push_back(w.shown);
                }
            }
            std::vector<std::string> held;
            for (const auto& text : fileTexts(chat)) {
                if (std::ranges::find(expected, text) != expected.end()) {
                    held.push_back(text);
                }
            }
            if (held != expected) {
                violated("after a write with no fault the file holds " + std::to_string(held.size()) + " of the " +
                         std::to_string(expected.size()) + " texts of chat " + std::to_string(chat) +
                         (held.size() == expected.size() ? ", out of their order" : ""));
            }
        } catch (const std::exception& error) {
            violated(std::string("the file could not be read after a write with no fault: ") + error.what());
        }
    };
    const auto wrote = [&](int chat, std::uint64_t n, const AnyChatMessage& message) {
        if (++records % 3 == 0) {
            ++stamp;
        }
        const std::string shown = shownAs(message);
        guarded("a store", [&] { storage->store(message, chats[chat]); });
        if (shown == "card") {
            if (std::ranges::none_of(written[chat], [](const Written& w) { return w.shown == "card"; })) {
                written[chat].push_back({n, shown});
            }
        } else {
            written[chat].push_back({n, shown});
        }
        writtenInSession[chat].insert(shown);
        afterWrite(chat);
    };
    const auto envelope = [&](std::uint64_t n, int chat, auto content) {
        return AnyChatMessage(
            ChatMessage<std::decay_t<decltype(content)>>(MessageID(id(1000 + n)), chats[chat], turn, content));
    };
    const auto ask = [&](int chat, bool question) {
        const std::uint64_t n = next++;
        const std::string text = (question ? "question " : "answer ") + std::to_string(n);
        wrote(chat, n,
              question ? envelope(n, chat, UserQuery{text, {}, std::nullopt, std::nullopt})
                       : envelope(n, chat, AssistantReply{text, {}}));
    };
    const auto readAll = [&](const char* when) {
        bool whole = true;
        for (int chat = 0; chat < 2; ++chat) {
            std::vector<std::string> shown;
            guarded(when, [&] {
                for (const auto& message : storage->loadMessages(chats[chat])) {
                    shown.push_back(shownAs(message));
                }
            });
            // In order, nothing that was not written, never less than the session showed or wrote. A card stored
            // while the file could not be read shows where this session stored it until the file is read.
            std::size_t at = 0;
            for (const auto& item : shown) {
                if (item == "card") {
                    continue;
                }
                while (at < written[chat].size() && written[chat][at].shown != item) {
                    ++at;
                }
                if (at == written[chat].size()) {
                    violated(std::string(when) + " of chat " + std::to_string(chat) + " shows \"" + item +
                             "\" out of its order or never written");
                    break;
                }
                ++at;
            }
            for (const auto& item : lastShown[chat]) {
                if (std::ranges::find(shown, item) == shown.end()) {
                    violated(std::string(when) + " of chat " + std::to_string(chat) + " lost \"" + item +
                             "\", shown before");
                    break;
                }
            }
            for (const auto& item : writtenInSession[chat]) {
                if (std::ranges::find(shown, item) == shown.end()) {
                    violated(std::string(when) + " of chat " + std::to_string(chat) + " lacks \"" + item +
                             "\", written in this session");
                    break;
                }
            }
            whole = whole && shown.size() == written[chat].size();
            lastShown[chat] = std::move(shown);
        }
        readWhole = whole;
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
            wrote(0, n,
                  AnyChatMessage(ChatMessage<SystemMessageContent>(
                      cardID, chats[0], turn,
                      SystemMessageContent(SystemMessageContent::Kind::confirmationCard(
                          shownCard.with(ConfirmationCard::State::cleaned(size)))))));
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
        case ScheduleStep::withdrawVote: {
            guarded("a vote's withdrawal", [&] { storage->storeVote(std::nullopt, turn, chats[1]); });
            lastVote.emplace(next++, std::nullopt);
            break;
        }
        case ScheduleStep::chatInThirdChat: {
            const std::uint64_t n = next++;
            guarded("the third chat", [&] {
                // As the chat does: one the store does not know (lost with a file, or never read) is begun again.
                if (const auto known = storage->loadAllChats();
                    std::ranges::find(known, RuvoDomain::Chat(thirdChat)) == known.end()) {
                    (void)storage->createChat(thirdChat);
                }
                storage->store(AnyChatMessage(ChatMessage<UserQuery>(
                                   MessageID(id(1000 + n)), thirdChat, turn,
                                   UserQuery{"third " + std::to_string(n), {}, std::nullopt, std::nullopt})),
                               thirdChat);
            });
            thirdChatStands = true;
            break;
        }
        case ScheduleStep::deleteThirdChat: {
            guarded("the third chat's deletion", [&] { storage->deleteChat(thirdChat); });
            thirdChatStands = false;
            break;
        }
        case ScheduleStep::toolCallInSecondChat: {
            // A tool call and its result, which refers to it.
            const std::uint64_t n = next++;
            const CallID call("call-" + std::to_string(n));
            wrote(
                1, n,
                envelope(n, 1, ToolCallReply{"", RuvoDomain::ToolCall(call, RuvoToolID("m", "c"), ToolParameters{})}));
            const std::uint64_t m = next++;
            wrote(1, m,
                  envelope(m, 1,
                           ToolCallResultReply{
                               RuvoDomain::ToolCallResult{call,
                                                          RuvoDomain::ToolCallResult::ExecutionStatus::success,
                                                          "output " + std::to_string(m),
                                                          ToolParameters{},
                                                          std::nullopt,
                                                          {},
                                                          std::nullopt}}));
            break;
        }
        case ScheduleStep::attachmentInFirstChat: {
            const std::uint64_t n = next++;
            wrote(0, n,
                  envelope(
                      n, 0,
                      UserQuery{"attached " + std::to_string(n),
                                {FileSystemItem{Platform::Foundation::URL::fileURL("/tmp/file-" + std::to_string(n))}},
                                std::nullopt,
                                std::nullopt}));
            break;
        }
        case ScheduleStep::sessionInFirstChat: {
            const std::uint64_t n = next++;
            const RuvoDomain::SessionMessage message{
                MessageID(id(5000 + n)), chats[0], Platform::Foundation::Date::fromTimeIntervalSince1970(double(stamp)),
                SessionMessageRole::user, "[\"" + std::to_string(n) + "\"]"};
            guarded("a session's store", [&] { storage->appendSessionMessages({message}, chats[0], now()); });
            sessionMessages.push_back(message);
            break;
        }
        case ScheduleStep::read:
            readAll("a read");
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
        case ScheduleStep::commitLost:
            answering(true);
            fault.set(faultOf(step));
            break;
        case ScheduleStep::removeFile: {
            // Kept under another name, so that what it held can be looked for: to the storage it is gone.
            const auto aside = data / ("removed-" + std::to_string(setAside.size()) + ".sqlite");
            if (withoutImages(
                    [&] { return ::link(path.c_str(), aside.c_str()) == 0 && ::unlink(path.c_str()) == 0; })) {
                setAside.push_back(aside);
                lost();
            }
            break;
        }
        case ScheduleStep::renameFolderAndMakeItAnew: {
            const auto away = data / ("RuvoChat.renamed-" + std::to_string(++renamed));
            std::error_code failed;
            withoutImages([&] {
                std::filesystem::rename(folder, away, failed);
                if (!failed) {
                    std::filesystem::create_directory(folder);
                }
            });
            if (!failed) {
                setAside.push_back(away / "ruvo-db.sqlite");
                lost();
            }
            break;
        }
        case ScheduleStep::replaceByAnotherDatabase: {
            const auto other = anotherDatabase();
            const auto aside = data / ("replaced-" + std::to_string(setAside.size()) + ".sqlite");
            std::error_code failed;
            withoutImages([&] {
                std::filesystem::rename(path, aside, failed);
                std::filesystem::rename(other, path);
            });
            if (!failed) {
                setAside.push_back(aside);
            }
            lost();
            break;
        }
        case ScheduleStep::damage:
        case ScheduleStep::damagePages: {
            // The schema's page overwritten past the file's header (or, for `damagePages`, the file's last page, which
            // holds records), and the change counter and the schema's cookie moved so that every connection reads it
            // again: no access of the file goes on unaware of the damage. A hot journal left by a COMMIT that failed
            // would mend it at the next opening. It comes between tries of the file, so that what is kept aside is
            // the image taken here.
            guarded("the try before the damage", [&] { (void)storage->settled(); });
            std::error_code failed;
            if (std::filesystem::file_size(path, failed) < 4096 || failed ||
                std::filesystem::exists(path.native() + "-journal")) {
                break;
            }
            // A file still as it was damaged (a fault kept it from being set aside) is not damaged over again: the
            // image it is to be kept as stays whole.
            if (standsDamaged()) {
                break;
            }
            {
                const std::lock_guard guard(imagesLock);
                std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
                char header[100];
                if (!file.read(header, sizeof header)) {
                    break;
                }
                const std::size_t pageSize = (std::uint8_t(header[16]) << 8 | std::uint8_t(header[17])) == 1
                                                 ? 65536
                                                 : (std::uint8_t(header[16]) << 8 | std::uint8_t(header[17]));
                const std::uintmax_t size = std::filesystem::file_size(path);
                const std::string garbage(step == ScheduleStep::damage ? pageSize - sizeof header : pageSize, '\xff');
                file.seekp(step == ScheduleStep::damage
                               ? std::streamoff(sizeof header)
                               : std::streamoff(size / pageSize - 1) * std::streamoff(pageSize));
                file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
                file.seekp(24);
                file.write("\x7f\x7f\x7f\x7f", 4);
                // The schema's cookie too, so that every statement reads the schema again.
                file.seekp(40);
                file.write("\x7f\x7f\x7f\x7f", 4);
                file.close();
                damagedInode = inodeOf(path);
            }
            if (step == ScheduleStep::damagePages) {
                // A page of records no try may meet before the file is written again, and the close reads back only
                // what the session wrote: what lay only on it may be lost, and the file set aside is not this image.
                lostToDamageBefore = mayLackBefore = next;
                break;
            }
            std::ifstream damaged(path, std::ios::binary);
            damagedImages.emplace_back(std::istreambuf_iterator<char>(damaged), std::istreambuf_iterator<char>());
            lastDamagedAt = next;
            if (!readWhole) {
                lostToDamageBefore = next;
            }
            lost();
            break;
        }
        case ScheduleStep::reopen:
        case ScheduleStep::reopenUnderTheFault:
            // The faults stop for the close, which writes what waits; the next start may meet them again. Under the
            // fault, the close keeps what waits for the next start.
            {
                const Fault was = FaultyFileSystem::shared().current();
                if (step == ScheduleStep::reopen) {
                    fault.set(Fault::none);
                }
                storage.reset();
                // A session that read the file whole and ended before any try met its damage took the records only
                // the damaged file held with it (the log holds the rest): the next one never read them, and the
                // file, kept aside, has no schema to read them by.
                if (standsDamaged()) {
                    lostToDamageBefore = std::max(lostToDamageBefore, lastDamagedAt);
                    mayLackBefore = std::max(mayLackBefore, lastDamagedAt);
                }
                fault.set(was);
                storage = open();
                // A file that still does not answer may hold the new session's first try as well.
                stalledThisSession = !answeringNow;
                for (auto& chat : writtenInSession) {
                    chat.clear();
                }
                for (auto& chat : lastShown) {
                    chat.clear();
                }
                readWhole = false;
                // As the chat does at a start: a chat the store does not know (its file could not be read) is
                // begun again.
                guarded("the chats' read at a start", [&] {
                    const auto known = storage->loadAllChats();
                    for (const ChatID& chat : chats) {
                        if (std::ranges::find(known, RuvoDomain::Chat(chat)) == known.end()) {
                            // A file that answers, however slowly, is read before anything is decided from it.
                            if (was == Fault::slow && mayLackBefore == 0) {
                                violated("the start found no chat in a file that answers slowly");
                            }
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
        case ScheduleStep::answersSlowly:
            // Every call answers, a fifth of a second late: a reading of the file takes seconds.
            answering(true);
            fault.set(Fault::slow);
            FaultyFileSystem::shared().setOnAccess(
                [clock] { clock->advance(Platform::Concurrency::Duration::milliseconds(std::int64_t{200})); });
            break;
        case ScheduleStep::clockBack:
            stamp -= 7200;
            break;
        case ScheduleStep::clockForward:
            stamp += 7200;
            break;
        case ScheduleStep::count:
            break;
        }
    }
    answering(true);
    fault.set(Fault::none);
    storage.reset();
    FaultyFileSystem::shared().setOnWrite({});

    // The reads after the faults wait for the file's first reading however long it takes: a clock no one moves.
    const auto settled = std::make_shared<Platform::Concurrency::ManualClock>();
    // A card first written before a loss may have lost its place with the file that held it: written again by a
    // session that never read that place, it stands where that session wrote it.
    const auto cardMayHaveMoved = [&](int chat) {
        return std::ranges::any_of(written[chat],
                                   [&](const Written& w) { return w.shown == "card" && w.n < mayLackBefore; });
    };
    // Every crash image opens whole and holds an in-order prefix of each chat's questions and answers.
    for (const auto& image : images) {
        try {
            const auto file = image / "ruvo-db.sqlite";
            {
                const auto db = Platform::SQLite::Database::open(file);
                const auto verdict = db->fetchAll("PRAGMA integrity_check");
                if (verdict.size() != 1 || verdict.front()[0].text() == nullptr || *verdict.front()[0].text() != "ok") {
                    violated(image.filename().string() + " is not whole");
                    continue;
                }
            }
            DatabaseAppStorage reopened(Platform::Foundation::URL::fileURL(file), now, {}, settled);
            for (int chat = 0; chat < 2; ++chat) {
                std::vector<std::string> shown;
                for (const auto& message : reopened.loadMessages(chats[chat])) {
                    shown.push_back(shownAs(message));
                }
                std::vector<std::string> whole;
                for (const auto& w : written[chat]) {
                    whole.push_back(w.shown);
                }
                if (cardMayHaveMoved(chat)) {
                    std::erase(shown, std::string("card"));
                    std::erase(whole, std::string("card"));
                }
                // Writes before a loss event may lie elsewhere: the image's history is a run of the written ones.
                const auto first = shown.empty() ? whole.end() : std::ranges::find(whole, shown.front());
                if (!shown.empty() &&
                    (first == whole.end() ||
                     !std::equal(shown.begin(), shown.end(), first,
                                 first + std::min<std::ptrdiff_t>(whole.end() - first, std::ssize(shown))) ||
                     whole.end() - first < std::ssize(shown))) {
                    violated(image.filename().string() + " of chat " + std::to_string(chat) +
                             " is no in-order run of what was written");
                }
            }
        } catch (const std::exception& error) {
            violated(image.filename().string() + " could not be read: " + error.what());
        }
    }

    // Each damaged file is kept aside as it was.
    std::set<std::string> kept;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data)) {
        if (entry.is_regular_file() && entry.path().filename().string().find("damaged") != std::string::npos) {
            std::ifstream file(entry.path(), std::ios::binary);
            kept.emplace(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }
    }
    for (const auto& entry : setAside) {
        std::ifstream file(entry, std::ios::binary);
        kept.emplace(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    for (std::size_t n = 0; n < damagedImages.size(); ++n) {
        if (!kept.contains(damagedImages[n])) {
            violated("damaged file " + std::to_string(n + 1) + " was not kept aside");
        }
    }

    // What the file holds, read as the next start would.
    DatabaseAppStorage restarted(Platform::Foundation::URL::fileURL(path), now, {}, settled);
    std::set<std::string> elsewhere;
    for (const auto& file : setAside) {
        try {
            // Written to, as a start would open it: a hot journal a lost COMMIT left beside it is rolled back first.
            const auto db = Platform::SQLite::Database::openUnconfigured(
                file, Platform::SQLite::Database::OpenMode::readWriteCreate);
            for (const auto& row : db->fetchAll(R"(SELECT "text" FROM "userMessage" UNION ALL
                                                   SELECT "text" FROM "assistantMessage")")) {
                elsewhere.insert(row.decode<std::string>("text"));
            }
        } catch (...) {
            // A file set aside that cannot be read holds nothing to count.
        }
    }
    for (int chat = 0; chat < 2; ++chat) {
        std::vector<std::string> shown;
        guarded("the read after the restart", [&] {
            for (const auto& message : restarted.loadMessages(chats[chat])) {
                shown.push_back(shownAs(message));
            }
        });
        // A card that may have moved stands once, in either place.
        const bool cardMoved = cardMayHaveMoved(chat);
        if (cardMoved) {
            if (std::ranges::count(shown, std::string("card")) > 1) {
                violated("chat " + std::to_string(chat) + " holds the card twice");
            }
            std::erase(shown, std::string("card"));
        }
        std::size_t at = 0;
        for (const auto& w : written[chat]) {
            if (cardMoved && w.shown == "card") {
                continue;
            }
            if (at < shown.size() && shown[at] == w.shown) {
                ++at;
            } else if (w.n >= mayLackBefore) {
                violated("chat " + std::to_string(chat) + " lacks \"" + w.shown + "\" in its place");
            } else if (isText(w.shown) && !elsewhere.contains(w.shown) && w.n >= lostToDamageBefore) {
                violated("\"" + w.shown + "\" is neither in the file nor in any set aside");
            }
        }
        if (at != shown.size()) {
            violated("chat " + std::to_string(chat) + " holds \"" + shown[at] + "\" out of its order or twice");
        }
    }
    guarded("the card's read", [&] {
        if (!lastCard || lastCard->first < mayLackBefore) {
            return;
        }
        for (const auto& message : restarted.loadMessages(chats[0])) {
            if (const auto* system = std::get_if<ChatMessage<SystemMessageContent>>(&message.value())) {
                if (*system != ChatMessage<SystemMessageContent>(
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
    guarded("the deletions' read", [&] {
        const auto stored = restarted.loadAllChats();
        if (thirdChatStands == false && (std::ranges::find(stored, RuvoDomain::Chat(thirdChat)) != stored.end() ||
                                         !restarted.loadMessages(thirdChat).empty())) {
            violated("the chat deleted is back");
        }
        if (lastVote && !lastVote->second && restarted.loadVotes(chats[1]).contains(turn)) {
            violated("the vote withdrawn is back");
        }
    });
    guarded("the vote's read", [&] {
        if (lastVote && lastVote->second && lastVote->first >= mayLackBefore) {
            const auto votes = restarted.loadVotes(chats[1]);
            if (const auto found = votes.find(turn); found == votes.end() || found->second != *lastVote->second) {
                violated("the vote is not the last one given");
            }
        }
    });
    guarded("the session's read", [&] {
        if (mayLackBefore > 0 || sessionMessages.empty()) {
            return;
        }
        const auto session = restarted.loadSession(chats[0]);
        if (!session || session->messages != sessionMessages) {
            violated("the session holds " + std::to_string(session ? session->messages.size() : 0) + " of its " +
                     std::to_string(sessionMessages.size()) + " messages");
        }
    });
    guarded("the chats' read", [&] {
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
