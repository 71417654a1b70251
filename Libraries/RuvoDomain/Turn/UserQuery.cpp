#include <RuvoDomain/Turn/ChatInputQuery.hpp>
#include <RuvoDomain/Turn/DirectToolCall.hpp>
#include <RuvoDomain/Turn/UserQuery.hpp>

namespace RuvoDomain {

namespace Foundation = Platform::Foundation;
using Foundation::Unicode::equivalent;

bool operator==(const UserQuery& a, const UserQuery& b) {
    return equivalent(a.text, b.text) && a.attachments == b.attachments && equivalent(a.workflow, b.workflow) &&
           a.source == b.source;
}

void UserQuery::encode(Foundation::Encoder& encoder) const {
    auto container = encoder.container();
    container.encode("text", text);
    container.encode("attachments", attachments);
    container.encodeIfPresent("workflow", workflow);
    container.encodeIfPresent("source", source);
}

UserQuery UserQuery::decode(const Foundation::Decoder& decoder) {
    const auto container = decoder.container();
    UserQuery query;
    query.text = container.decode<std::string>("text");
    query.attachments = container.decode<std::vector<FileSystemItem>>("attachments");
    query.workflow = container.decodeIfPresent<std::string>("workflow");
    query.source = container.decodeIfPresent<ChatRequestSource>("source");
    return query;
}

bool operator==(const DirectToolCall& a, const DirectToolCall& b) {
    return equivalent(a.toolName, b.toolName) && a.toolID == b.toolID && equivalent(a.query, b.query) &&
           a.attachments == b.attachments;
}

void DirectToolCall::encode(Foundation::Encoder& encoder) const {
    auto container = encoder.container();
    container.encode("toolName", toolName);
    container.encode("toolID", toolID);
    container.encodeIfPresent("query", query);
    container.encode("attachments", attachments);
}

DirectToolCall DirectToolCall::decode(const Foundation::Decoder& decoder) {
    const auto container = decoder.container();
    auto toolName = container.decode<std::string>("toolName");
    auto toolID = container.decode<RuvoToolID>("toolID");
    auto query = container.decodeIfPresent<std::string>("query");
    auto attachments = container.decode<std::vector<FileSystemItem>>("attachments");
    return DirectToolCall{std::move(toolName), std::move(toolID), std::move(query), std::move(attachments)};
}

void ChatInputQuery::encode(Foundation::Encoder& encoder) const {
    if (const auto* query = userQuery()) {
        Foundation::encodeUnionCase(encoder, "userQuery", *query);
    } else {
        Foundation::encodeUnionCase(encoder, "directToolCall", std::get<DirectToolCall>(value_));
    }
}

ChatInputQuery ChatInputQuery::decode(const Foundation::Decoder& decoder) {
    const auto unionCase = Foundation::decodeUnionCase(decoder, {"userQuery", "directToolCall"}, "ChatInputQuery");
    if (unionCase.index == 0) {
        return unionCase.value<UserQuery>();
    }
    return unionCase.value<DirectToolCall>();
}

} // namespace RuvoDomain
