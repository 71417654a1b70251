/*
 * Builds a user message from a request by chaining the parts through a builder; the calls run in
 * the order the blocks are to appear.
 */
#include <RuvoHarness/Skills/SubmissionMessage.hpp>

#include <RuvoHarness/Engine/RuvoHarnessVersion.hpp>
#include <RuvoHarness/Model/ConversationMessageBuilder.hpp>

namespace RuvoHarness {

ConversationMessage makeSubmissionMessage(const MessageRequest& request,
                                          const std::optional<DeviceInformation>& device) {
    // Stays empty when the engine has no device, so the origin then carries none; otherwise the
    // platform goes in as its raw value.
    std::optional<DeviceContext> deviceContext;
    if (device) {
        deviceContext = DeviceContext{device->deviceID, device->displayName, device->platform.rawValue};
    }
    return ConversationMessageBuilder(ConversationMessage::Role::user)
        .addSkill(request.skill)
        .addText(request.text)
        .addAttachments(request.attachments)
        .addOrigin(MessageOrigin{std::move(deviceContext), std::nullopt, std::string(RuvoHarnessVersion::current),
                                 MessageOrigin::Source::user})
        .build();
}

} // namespace RuvoHarness
