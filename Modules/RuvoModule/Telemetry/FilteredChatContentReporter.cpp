/*
 * Carries chat text from report to the host's send function, one event at a time on a queue. Core
 * reads the switches, turns the event into a telemetry event and reads the switches again before
 * sending. Two bounded lists decide what may go: the state of each recent chat and the turns still
 * waiting for an answer. A started turn has to be handled before its answer, because it opens the
 * turn and records the chat. Filtering works on the whole text and cutting comes after it, so a
 * secret beyond the limit is still found.
 */
#include <RuvoModule/Telemetry/FilteredChatContentReporter.hpp>

#include <RuvoModule/Telemetry/NFRAgentTelemetryReporter.hpp>

#include <RuvoPIIDetection/ChatTextFilter.hpp>
#include <RuvoPIIDetection/PIIEditor.hpp>

#include <Platform/Concurrency/SerialExecutor.hpp>
#include <Platform/Foundation/Coding.hpp>
#include <Platform/Foundation/Unicode.hpp>
#include <Platform/NFRTelemetry/ChatTextType.hpp>

#include <algorithm>

namespace RuvoModule {

using RuvoDomain::ChatContentEvent;
using RuvoModuleInterface::NFRTelemetryEvent;
using RuvoModuleInterface::RuvoRemoteSettings;
namespace Unicode = Platform::Foundation::Unicode;

namespace {

// Serves both as the text sent in place of a withheld one and as the value by which filter
// recognises that the text filter withheld everything.
constexpr std::string_view placeholder = RuvoPIIDetection::ChatTextFilter::withheld;

// Judges a character by its first scalar, so a CR LF pair counts as white space by its CR; an
// empty character does not count.
bool isWhiteSpace(std::string_view character) {
    const auto scalars = Unicode::scalars(character);
    return !scalars.empty() && Unicode::isWhitespaceOrNewline(scalars.front());
}

// An empty rest matches too, so a text that ends in a bare "[" is caught. After "[SECR" the rest
// is "SECR" and matches; after "[SECRET]" it does not, because "]" is outside the set.
bool isPlaceholderFragment(std::string_view rest) {
    return std::all_of(rest.begin(), rest.end(), [](char c) { return c == '_' || (c >= 'A' && c <= 'Z'); });
}

} // namespace

// MARK: the state

std::optional<FilteredChatContentReporter::ChatState>
FilteredChatContentReporter::Chats::state(const ChatID& chat) const {
    // Asked before the list, because a withheld chat may already have been evicted from it.
    if (withheld_.contains(chat)) {
        return ChatState::withheld;
    }
    for (auto entry = chats_.rbegin(); entry != chats_.rend(); ++entry) {
        if (entry->first == chat) {
            return entry->second;
        }
    }
    return std::nullopt;
}

void FilteredChatContentReporter::Chats::set(const ChatID& chat, ChatState state) {
    // Nothing is ever taken out of this set, so a later call with another state cannot lift the
    // withholding: state answers from the set first.
    if (state == ChatState::withheld) {
        withheld_.insert(chat);
    }
    // Dropping the old entry first keeps one entry per chat and orders the list by latest change.
    // When a 65th chat arrives, the one unchanged for longest goes.
    std::erase_if(chats_, [&](const auto& entry) { return entry.first == chat; });
    chats_.emplace_back(chat, state);
    if (chats_.size() > limit) {
        chats_.erase(chats_.begin(), chats_.begin() + std::ptrdiff_t(chats_.size() - limit));
    }
}

// Adding a turn again makes it the newest instead of listing it twice. A turn pushed out by 64
// newer ones counts as not open, so its answer is not sent.
void FilteredChatContentReporter::OpenTurns::add(const TurnID& turn) {
    std::erase(turns_, turn);
    turns_.push_back(turn);
    if (turns_.size() > limit) {
        turns_.erase(turns_.begin(), turns_.begin() + std::ptrdiff_t(turns_.size() - limit));
    }
}

// Gives true once per added turn, so a repeated answer finds nothing.
bool FilteredChatContentReporter::OpenTurns::remove(const TurnID& turn) {
    const auto found = std::find(turns_.begin(), turns_.end(), turn);
    if (found == turns_.end()) {
        return false;
    }
    turns_.erase(found);
    return true;
}

// MARK: texts

FilteredChatContentReporter::TextFilter FilteredChatContentReporter::TextFilter::standard() {
    // The lambdas use this static without capturing it, and the language makes its first
    // initialization safe between threads.
    static const auto shared =
        std::make_shared<const RuvoPIIDetection::ChatTextFilter>(std::make_shared<const RuvoPIIDetection::PIIEditor>());
    return TextFilter{[](std::string_view text) { return shared->mentionsSecret(text); },
                      [](std::string_view text) { return shared->filtered(text); }};
}

std::int64_t FilteredChatContentReporter::textLimit(const RuvoRemoteSettings& settings) {
    // A setting of 20000 gives 16000 and one of -5 gives 0. With 0 the event still goes out with
    // its length, but without text.
    return settings.chatTextLimit ? std::clamp<std::int64_t>(*settings.chatTextLimit, 0, largestTextLimit)
                                  : standardTextLimit;
}

FilteredChatContentReporter::Text FilteredChatContentReporter::filter(const TextFilter& filter, std::string_view text) {
    // Comes before the length check, so an overlong text that mentions a secret is reported as
    // withheld and not merely as omitted.
    if (filter.mentionsSecret(text)) {
        return Text{std::string(placeholder), Mode::withheld};
    }
    if (Unicode::graphemeCount(text) > longestFilteredText) {
        return Text{std::nullopt, Mode::omitted};
    }
    auto output = filter.filtered(text);
    // The text filter can also withhold a text on its own; that must give the same mode as the
    // check above, since build decides the chat's state by the mode.
    if (output == placeholder) {
        return Text{std::move(output), Mode::withheld};
    }
    return Text{std::move(output), Mode::filtered};
}

// Counts graphemes, not bytes, so no character is split. "hello world" with limit 8 would end
// inside "world"; the search goes back to the space at index 5 and keeps "hello". A text without
// white space before the cut is cut inside the word.
FilteredChatContentReporter::Text FilteredChatContentReporter::cut(Text text, std::int64_t limit) {
    if (!text.text) {
        return text;
    }
    const auto characters = Unicode::graphemes(*text.text);
    // Raised to 0 before the conversion, as a negative limit would become a huge unsigned number
    // and keep everything.
    const auto keep = std::size_t(std::max<std::int64_t>(limit, 0));
    if (characters.size() <= keep) {
        return text;
    }
    std::size_t end = keep;
    // When the first dropped character is white space, the kept part already ends with a whole
    // word: "hello world" with limit 5 keeps "hello" without a search.
    if (!isWhiteSpace(characters[keep])) {
        for (std::size_t index = keep; index > 0; --index) {
            if (isWhiteSpace(characters[index - 1])) {
                end = index - 1;
                break;
            }
        }
    }
    std::string kept;
    for (std::size_t index = 0; index < end; ++index) {
        kept += characters[index];
    }
    // Again while a fragment ends the text: a placeholder inside brackets ("[[SECRET]]") leaves a bare "[" after
    // the first pass.
    for (auto bracket = kept.rfind('[');
         bracket != std::string::npos && isPlaceholderFragment(std::string_view(kept).substr(bracket + 1));
         bracket = kept.rfind('[')) {
        // With "[[SECRET]]" and limit 6 the kept "[[SECR" shrinks to "[" and then to nothing, so
        // the result has no text. Each pass removes at least the bracket, so the loop ends.
        kept.resize(bracket);
    }
    // A shortened placeholder stays withheld; calling it truncated would present it as part of the
    // real text.
    return Text{kept.empty() ? std::nullopt : std::optional<std::string>(std::move(kept)),
                text.mode == Mode::filtered ? Mode::truncated : text.mode};
}

std::optional<std::string> FilteredChatContentReporter::modelName(const std::optional<std::string>& model) {
    if (!model) {
        return std::nullopt;
    }
    // The name is joined into the details unescaped: "m;source=x" would read as two pairs. Such a
    // name is dropped whole rather than repaired.
    for (const char32_t scalar : Unicode::scalars(*model)) {
        if (scalar == U';' || scalar == U'=' || Unicode::isWhitespaceOrNewline(scalar)) {
            return std::nullopt;
        }
    }
    return model;
}

std::string_view FilteredChatContentReporter::reason(Mode mode) {
    switch (mode) {
    case Mode::filtered:
        return "filtered";
    case Mode::truncated:
        return "truncated";
    case Mode::withheld:
        return "withheld";
    case Mode::omitted:
        return "omitted";
    }
    // Reached only by a value outside the enumerators.
    return "withheld";
}

// MARK: events

struct FilteredChatContentReporter::Core {
    // Called anew for each check, so a changed setting takes effect without a new reporter.
    RemoteSettings remoteSettings;
    IsSharingConversations isSharingConversations;
    Send send;
    TextFilter filter;
    // Read and written on the queue only, one event at a time.
    Chats chats;
    OpenTurns turns;

    void handle(const ChatContentEvent& event);
    [[nodiscard]] bool allowsSending(const RuvoRemoteSettings& settings) const {
        // The sharing switch is asked only when the remote setting allows sending.
        return settings.sendsChatText && isSharingConversations();
    }
    [[nodiscard]] std::optional<NFRTelemetryEvent> build(const ChatContentEvent::TurnStarted& started,
                                                         std::int64_t limit);
    [[nodiscard]] std::optional<NFRTelemetryEvent> build(const ChatContentEvent::AnswerSent& answer,
                                                         std::int64_t limit);
    // Records that a turn went by without its text being sent, so that later replies in that chat
    // are not sent as text.
    void markUnseen(const ChatContentEvent& event);
};

namespace {

NFRTelemetryEvent chatTextEvent(std::string name, const Platform::Foundation::Date& at,
                                FilteredChatContentReporter::Mode mode, std::string label, std::size_t length,
                                std::vector<std::pair<std::string, std::optional<std::string>>> pairs) {
    // An empty value counts as absent, so telemetryDetails leaves out the key instead of writing
    // "text=" with nothing after it.
    for (auto& [key, value] : pairs) {
        if (value && value->empty()) {
            value.reset();
        }
    }
    return NFRTelemetryEvent{.kind = std::string(Platform::NFRTelemetry::ruvoChatTextType),
                             .time = at.timeIntervalSince1970(),
                             .name = std::move(name),
                             .status = "ok",
                             .reason = std::string(FilteredChatContentReporter::reason(mode)),
                             .flag = true,
                             .label = std::move(label),
                             .code = std::nullopt,
                             .duration = 0,
                             .size = std::int64_t(length),
                             .details = telemetryDetails(pairs),
                             .count = std::nullopt};
}

} // namespace

// Records the chat and opens the turn even when the text is withheld, so the answer can still be
// reported with its length.
std::optional<NFRTelemetryEvent> FilteredChatContentReporter::Core::build(const ChatContentEvent::TurnStarted& started,
                                                                          std::int64_t limit) {
    const ChatID& chat = started.chat.value();
    // Measured on the request as it came: one of 5000 characters cut to 4000 still reports 5000.
    const std::size_t length = Unicode::graphemeCount(started.request);
    const auto recorded = chats.state(chat);
    // The strictest outcome is the default; only a chat not yet withheld gets to the filter.
    Text text{std::string(placeholder), Mode::withheld};
    ChatState state = ChatState::withheld;
    if (recorded != ChatState::withheld) {
        // A chat without a record counts as seen only when it has no earlier messages. Otherwise a
        // reply could repeat content from turns that were not checked here, so the chat starts as
        // unseenTurns. This also covers a chat that was evicted from the list.
        const ChatState prior =
            recorded.value_or(started.hasEarlierMessages ? ChatState::unseenTurns : ChatState::seen);
        text = FilteredChatContentReporter::filter(filter, started.request);
        // Only a withheld request changes the state; an omitted one, too long to filter, leaves
        // the chat as it was.
        state = text.mode == Mode::withheld ? ChatState::withheld : prior;
    }
    chats.set(chat, state);
    turns.add(started.turn.value());

    const std::string label = started.workflow && !started.workflow->empty() ? *started.workflow : "none";
    text = cut(std::move(text), limit);
    const auto source = started.source
                            ? std::optional<std::string>(std::string(Platform::Foundation::rawValue(*started.source)))
                            : std::nullopt;
    // The text may itself hold ";" or "=" and is joined unescaped, so it has to stay the last
    // pair, where nothing after it can be misread.
    return chatTextEvent("turn_started", started.at, text.mode, label, length,
                         {{"model", modelName(started.model)},
                          {"chat_id", chat.uuidString()},
                          {"turn_id", started.turn.value().uuidString()},
                          {"source", source},
                          {"text", text.text}});
}

std::optional<NFRTelemetryEvent> FilteredChatContentReporter::Core::build(const ChatContentEvent::AnswerSent& answer,
                                                                          std::int64_t limit) {
    // Closes the turn. An answer is dropped when its turn started while sending was off, was
    // pushed out of the list or has been answered already.
    if (!turns.remove(answer.turn.value())) {
        return std::nullopt;
    }
    const std::size_t length = Unicode::graphemeCount(answer.reply);
    Text text{std::string(placeholder), Mode::withheld};
    // In a chat with unseen turns, a withheld one or one no longer on record, the reply goes out
    // as the placeholder, with its real length.
    if (chats.state(answer.chat.value()) == ChatState::seen) {
        text = FilteredChatContentReporter::filter(filter, answer.reply);
    }
    text = cut(std::move(text), limit);
    return chatTextEvent("answer_sent", answer.at, text.mode, "none", length,
                         {{"model", modelName(answer.model)},
                          {"chat_id", answer.chat.value().uuidString()},
                          {"turn_id", answer.turn.value().uuidString()},
                          {"source", std::nullopt},
                          {"text", text.text}});
}

void FilteredChatContentReporter::Core::markUnseen(const ChatContentEvent& event) {
    const auto* started = std::get_if<ChatContentEvent::TurnStarted>(&event.value());
    // Only a seen chat is lowered. A withheld one must stay withheld, and a chat without a record
    // gets its state from hasEarlierMessages at its next reported turn.
    if (started && chats.state(started->chat.value()) == ChatState::seen) {
        chats.set(started->chat.value(), ChatState::unseenTurns);
    }
}

void FilteredChatContentReporter::Core::handle(const ChatContentEvent& event) {
    // One snapshot serves both the check and the text limit, so the two cannot disagree within an
    // event.
    const RuvoRemoteSettings settings = remoteSettings();
    if (!allowsSending(settings)) {
        // The turn is not opened on this path, so its answer will be dropped even if sending is
        // allowed by then.
        markUnseen(event);
        return;
    }
    const std::int64_t limit = textLimit(settings);
    const auto built = std::visit([&](const auto& value) { return build(value, limit); }, event.value());
    if (!built) {
        return;
    }
    // The switches may have turned while the text was filtered.
    if (allowsSending(remoteSettings())) {
        send(*built);
    } else {
        // Here build has already recorded the chat and opened the turn. Lowering the chat makes
        // the coming answer carry the placeholder, since its request was not sent.
        markUnseen(event);
    }
}

// A queue passed in must run one job at a time and in order: Core takes no lock, and its lists
// rely on that.
FilteredChatContentReporter::FilteredChatContentReporter(RemoteSettings remoteSettings,
                                                         IsSharingConversations isSharingConversations, Send send,
                                                         std::optional<TextFilter> filter,
                                                         std::shared_ptr<Platform::Concurrency::Executor> queue)
    : core_(std::make_shared<Core>(Core{std::move(remoteSettings),
                                        std::move(isSharingConversations),
                                        std::move(send),
                                        filter ? std::move(*filter) : TextFilter::standard(),
                                        {},
                                        {}})),
      queue_(queue ? std::move(queue)
                   : std::make_shared<Platform::Concurrency::SerialExecutor>(
                         std::string(queueLabel), Platform::Concurrency::QualityOfService::utility)) {}

void FilteredChatContentReporter::report(const ChatContentEvent& event) {
    // The job holds the core and a copy of the event, not the reporter, so it has what it needs
    // even after the reporter is gone.
    queue_->enqueue([core = core_, event] {
        try {
            core->handle(event);
        } catch (...) {
            // An error escaping a queue job would end the program; the event is dropped instead.
        }
    });
}

} // namespace RuvoModule
