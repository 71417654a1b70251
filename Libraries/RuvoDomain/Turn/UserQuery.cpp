/*
 * Encodes and decodes ChatInputQuery, a choice between a user query and a direct tool call, as a
 * one-key JSON union.
 */
#include <RuvoDomain/Turn/ChatInputQuery.hpp>
#include <RuvoDomain/Turn/DirectToolCall.hpp>
#include <RuvoDomain/Turn/UserQuery.hpp>

namespace RuvoDomain {

namespace Foundation = Platform::Foundation;
using Platform::Foundation::Unicode::equivalent;

void ChatInputQuery::encode(Foundation::Encoder& encoder) const {
    if (const auto* query = userQuery()) {
        Foundation::encodeUnionCase(encoder, "userQuery", *query);
    } else {
        // Reached when userQuery() returned null; std::get throws if the variant then holds
        // something other than a DirectToolCall.
        Foundation::encodeUnionCase(encoder, "directToolCall", std::get<DirectToolCall>(value_));
    }
}

ChatInputQuery ChatInputQuery::decode(const Foundation::Decoder& decoder) {
    const auto unionCase = Foundation::decodeUnionCase(decoder, {"userQuery", "directToolCall"}, "ChatInputQuery");
    // Index 0 is "userQuery", the first name in the list; swapping the names means swapping the
    // branches.
    if (unionCase.index == 0) {
        return unionCase.value<UserQuery>();
    }
    return unionCase.value<DirectToolCall>();
}

} // namespace RuvoDomain
