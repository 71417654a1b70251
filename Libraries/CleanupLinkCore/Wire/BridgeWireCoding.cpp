/*
 * Turns bridge messages, calls and questions into JSON and back, hashes them, and builds failed
 * results. Writing starts at the message, whose members bring in the nested call, question or
 * result. Messages, calls and questions each carry a word for their case, taken from the
 * `rawValues` tables; reading looks that word up first and lets it choose which members are
 * decoded. The keys in an `encode` and its `decode` must therefore change together, and each hash
 * has to cover the cases and members that equality compares.
 */
#include <CleanupLinkCore/Wire/BridgeInvocationResult.hpp>
#include <CleanupLinkCore/Wire/BridgeQuestion.hpp>
#include <CleanupLinkCore/Wire/CleanupBridgeCall.hpp>
#include <CleanupLinkCore/Wire/CleanupBridgeMessage.hpp>

#include <RSkillContractCore/RSkillContractCoding.hpp>

#include <Platform/Foundation/Hasher.hpp>

#include <fmt/format.h>

#include <utility>

namespace CleanupLinkCore {

using Platform::Foundation::BasicHasher;
using Platform::Foundation::Decoder;
using Platform::Foundation::Encoder;
using Platform::Foundation::KeyedDecodingContainer;
using Platform::Foundation::TextEquality;
using Platform::Foundation::UUID;

namespace {

/// The discriminator under `key`: a string inside the case set, else "Unknown <what> `…`" against the key.
template <typename Kind>
Kind readDiscriminator(const KeyedDecodingContainer& container, std::string_view key, std::string_view what) {
    // A missing key or a value that is not a string already fails here, before the set is
    // consulted.
    const auto text = container.decode<std::string>(key);
    if (auto kind = Platform::Foundation::fromRawValue<Kind>(text)) {
        return *kind;
    }
    // For `what` "message type" and the word "ping" the text reads "Unknown message type `ping`".
    // The error is tied to `key`, so a bad word in a nested call is reported at the call's own
    // `type`.
    throw container.dataCorruptedError(key, fmt::format("Unknown {} `{}`", what, text));
}

using ExactHasher = BasicHasher<TextEquality::exact>;

} // namespace

// BridgeQuestion

std::size_t BridgeQuestion::hash() const {
    ExactHasher hasher;
    hasher.combine(value_.index());
    // The lambda accepts `QuitApps` alone, so a second alternative in `Value` will not compile
    // until it is handled here and in `encode`.
    std::visit([&](const QuitApps& question) { hasher.combine(question.apps); }, value_);
    return hasher.finalize();
}

void BridgeQuestion::encode(Encoder& encoder) const {
    auto container = encoder.container();
    container.encode("kind", Platform::Foundation::rawValue(kind()));
    std::visit([&](const QuitApps& question) { container.encode("apps", question.apps); }, value_);
}

BridgeQuestion BridgeQuestion::decode(const Decoder& decoder) {
    const auto container = decoder.container();
    switch (readDiscriminator<Kind>(container, "kind", "question kind")) {
    case Kind::quitApps:
        break;
    }
    return QuitApps{container.decode<std::vector<std::string>>("apps")};
}

// CleanupBridgeCall

std::string_view CleanupBridgeCall::kindWord() const noexcept {
    return Platform::Foundation::rawValue(kind());
}

std::size_t CleanupBridgeCall::hash() const {
    ExactHasher hasher;
    hasher.combine(value_.index());
    std::visit(
        [&](const auto& call) {
            if constexpr (std::is_same_v<std::decay_t<decltype(call)>, Invoke>) {
                hasher.combine(call.capability).combine(call.arguments);
            } else {
                // Takes whatever is not `Invoke`. A further alternative that also has an `id`
                // would compile and be treated as a cancel, here and in `encode`, so give it its
                // own branch.
                hasher.combine(call.id);
            }
        },
        value_);
    return hasher.finalize();
}

void CleanupBridgeCall::encode(Encoder& encoder) const {
    auto container = encoder.container();
    container.encode("type", kindWord());
    std::visit(
        [&](const auto& call) {
            if constexpr (std::is_same_v<std::decay_t<decltype(call)>, Invoke>) {
                container.encode("capability", call.capability);
                container.encode("arguments", call.arguments);
            } else {
                container.encode("id", call.id);
            }
        },
        value_);
}

CleanupBridgeCall CleanupBridgeCall::decode(const Decoder& decoder) {
    const auto container = decoder.container();
    switch (readDiscriminator<Kind>(container, "type", "call type")) {
    case Kind::invoke: {
        auto capability = container.decode<std::string>("capability");
        // Both members are required: a call that takes no arguments must still carry the
        // `arguments` key. `capability` is read first, so it is the one reported when both are
        // missing.
        return Invoke{std::move(capability), container.decode<RSkillContractCore::JSONValue>("arguments")};
    }
    case Kind::cancel:
        break;
    }
    return Cancel{container.decode<UUID>("id")};
}

// BridgeInvocationResult

BridgeInvocationResult BridgeInvocationResult::failure(std::string code, std::string message,
                                                       std::optional<std::string> text) {
    // `message` is copied, not moved, because the next line still needs it for the document.
    // `failure("busy", "Try later")` gives the text "Try later" and the document {"code": "busy",
    // "message": "Try later"}; a given `text` replaces only the former.
    std::string shown = text ? std::move(*text) : message;
    Platform::Foundation::JSONObject structured{{"code", std::move(code)}, {"message", std::move(message)}};
    return BridgeInvocationResult(std::move(shown), std::move(structured), true);
}

// CleanupBridgeMessage

CleanupBridgeMessage::Kind CleanupBridgeMessage::kind() const noexcept {
    // Maps by type because `Kind` and `Value` are ordered differently: `InvocationResult` has
    // index 3 in the variant, and casting that would yield `Kind::question`. The final branch
    // takes every remaining type as an answer, so a new case needs a branch before it.
    return std::visit(
        [](const auto& message) {
            using Case = std::decay_t<decltype(message)>;
            if constexpr (std::is_same_v<Case, Hello>) {
                return Kind::hello;
            } else if constexpr (std::is_same_v<Case, Request>) {
                return Kind::request;
            } else if constexpr (std::is_same_v<Case, Progress>) {
                return Kind::progress;
            } else if constexpr (std::is_same_v<Case, InvocationResult>) {
                return Kind::invocationResult;
            } else if constexpr (std::is_same_v<Case, Question>) {
                return Kind::question;
            } else {
                return Kind::answer;
            }
        },
        value_);
}

std::string CleanupBridgeMessage::encode() const& {
    return RSkillContractCore::RSkillContractCoding::makeEncoder().encode(*this);
}

std::string CleanupBridgeMessage::encode() && {
    auto* invocation = std::get_if<InvocationResult>(&value_);
    if (invocation == nullptr) {
        // Only results carry a document worth moving, so the other cases go through the copying
        // overload and the message stays unchanged.
        return std::as_const(*this).encode();
    }
    // A result's document is most of its message: the tree takes it in place of the null it was encoded as.
    RSkillContractCore::JSONValue document = std::exchange(invocation->result.structured, {});
    const auto encoder = RSkillContractCore::RSkillContractCoding::makeEncoder();
    // Encodes with `structured` already null. The next line finds its slot by the keys "result"
    // and "structured", so renaming either one in `encode` or in the result's field table must be
    // matched there.
    RSkillContractCore::JSONValue tree = encoder.encodeToValue(*this);
    *tree.objectValue()->find("result")->objectValue()->find("structured") = std::move(document);
    // Numbers and text inside the document are first checked here. If this throws, the message has
    // already given its document up and does not get it back.
    return encoder.encode(tree);
}

CleanupBridgeMessage CleanupBridgeMessage::decode(std::string_view payload) {
    return RSkillContractCore::RSkillContractCoding::makeDecoder().decode<CleanupBridgeMessage>(payload);
}

std::size_t CleanupBridgeMessage::hash() const {
    ExactHasher hasher;
    // The index keeps cases apart that share members: a question and an answer with the same `id`
    // still feed the hasher different input.
    hasher.combine(value_.index());
    std::visit(
        [&](const auto& message) {
            using Case = std::decay_t<decltype(message)>;
            if constexpr (std::is_same_v<Case, Hello>) {
                hasher.combine(message.contract);
            } else if constexpr (std::is_same_v<Case, Request>) {
                hasher.combine(message.id).combine(message.call);
            } else if constexpr (std::is_same_v<Case, Progress>) {
                hasher.combine(message.id).combine(message.fraction).combine(message.stage);
            } else if constexpr (std::is_same_v<Case, InvocationResult>) {
                hasher.combine(message.id).combine(message.result);
            } else if constexpr (std::is_same_v<Case, Question>) {
                hasher.combine(message.id).combine(message.question);
            } else {
                hasher.combine(message.id).combine(message.accepted);
            }
        },
        value_);
    return hasher.finalize();
}

void CleanupBridgeMessage::encode(Encoder& encoder) const {
    auto container = encoder.container();
    container.encode("type", Platform::Foundation::rawValue(kind()));
    std::visit(
        [&](const auto& message) {
            using Case = std::decay_t<decltype(message)>;
            if constexpr (std::is_same_v<Case, Hello>) {
                container.encode("contract", message.contract);
            } else {
                // Every case but `Hello` has an `id`, so it is written once here. A new case
                // without one needs its own branch beside `Hello`.
                container.encode("id", message.id);
                if constexpr (std::is_same_v<Case, Request>) {
                    container.encode("call", message.call);
                } else if constexpr (std::is_same_v<Case, Progress>) {
                    container.encode("fraction", message.fraction);
                    // An absent stage leaves the key out altogether, which `decodeIfPresent` reads
                    // back as absent. At fraction 0.5 such a message holds just `fraction`, `id`
                    // and `type`.
                    container.encodeIfPresent("stage", message.stage);
                } else if constexpr (std::is_same_v<Case, InvocationResult>) {
                    container.encode("result", message.result);
                } else if constexpr (std::is_same_v<Case, Question>) {
                    container.encode("question", message.question);
                } else {
                    container.encode("accepted", message.accepted);
                }
            }
        },
        value_);
}

CleanupBridgeMessage CleanupBridgeMessage::decode(const Decoder& decoder) {
    const auto container = decoder.container();
    const Kind kind = readDiscriminator<Kind>(container, "type", "message type");
    // Must come before `id` is read: a hello has none and would fail as a message with a missing
    // member.
    if (kind == Kind::hello) {
        return Hello{container.decode<std::int64_t>("contract")};
    }
    const auto id = container.decode<UUID>("id");
    switch (kind) {
    case Kind::request:
        return Request{id, container.decode<CleanupBridgeCall>("call")};
    case Kind::progress: {
        const auto fraction = container.decode<double>("fraction");
        return Progress{id, fraction, container.decodeIfPresent<std::string>("stage")};
    }
    case Kind::question:
        return Question{id, container.decode<BridgeQuestion>("question")};
    case Kind::answer:
        return Answer{id, container.decode<bool>("accepted")};
    case Kind::invocationResult:
        return InvocationResult{id, container.decode<BridgeInvocationResult>("result")};
    // Already returned above. Listing it keeps the switch complete without a default, so compilers
    // that warn about unhandled enumerators can point out a new kind; the return below only closes
    // the function.
    case Kind::hello:
        break;
    }
    return Hello{};
}

} // namespace CleanupLinkCore
