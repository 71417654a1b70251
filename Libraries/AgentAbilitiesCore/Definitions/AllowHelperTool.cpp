/*
 * Defines the tool that opens Sparrowick so the user can allow its helper, and the three answers
 * it can give. The answers for an allowed helper and for an opened app end with the same follow-up
 * rules, put together from two private functions, so the model continues the interrupted work in
 * the same way in both cases. The answer for a failed opening leaves those rules out, as the
 * helper is still not allowed.
 */
#include <AgentAbilitiesCore/Definitions/AllowHelperTool.hpp>

namespace AgentAbilitiesCore {

namespace {

// Tool names in these texts come from here, so they follow the catalog's ids instead of being
// typed into each sentence.
const CleanupToolNames& names() {
    return CleanupToolNames::bare;
}

/// What to do after a clean once the helper is allowed.
const std::string& afterCleanRule() {
    // The order matters: the new scan has new node_ids, so the user's own changes must be repeated
    // on those before the clean.
    static const std::string text =
        "After a clean, scan again with the same tool and arguments; if the user had changed the selection, make the "
        "same change with " +
        names().name(CapabilityID::selectItems) + " on the new scan's node_ids; then clean.";
    return text;
}

/// The after-clean rule, then what to do after the other two actions that need the helper.
std::string afterAllowedRules() {
    // These two actions have no scan to repeat; their own result already stated the call to make,
    // so the model is sent back to it.
    return afterCleanRule() + " After a maintenance run or a removal of items, do not scan: make the call that result "
                              "stated.";
}

} // namespace

const ToolDefinition& AllowHelperTool::definition() {
    // The effect is readOnly because the call itself removes nothing. An empty chat variant keeps
    // the tool to the skill host.
    static const ToolDefinition definition{
        .id = CapabilityID::allowHelper,
        .effect = CapabilityEffect::readOnly,
        .resultKind = ResultSchemaV2::Kind::message,
        .isEnabled = true,
        .rSkill =
            ToolHostVariant{.summary = "Open Sparrowick so the user can allow its helper, which does the work that "
                                       "needs administrator rights. Takes nothing; returns what to tell the user. "
                                       "Call it only after a clean, a maintenance run or a removal of items said "
                                       "the helper is not allowed and the user agreed.",
                            .inputSchema = CapabilitySchema::empty,
                            .traits = {},
                            .answersFailuresAsData = false},
        .chat = std::nullopt,
        .traits = {},
        .replaces = {},
        .speed = ScanSpeed::quick(),
    };
    return definition;
}

const std::string& AllowHelperTool::Texts::alreadyAllowed() {
    static const std::string text = "Sparrowick's helper is already allowed. " + afterAllowedRules();
    return text;
}

const std::string& AllowHelperTool::Texts::opened() {
    // The model must wait here: opening the app doesn't mean the password was given, and the rules
    // after "Then:" apply once the user says it is done.
    static const std::string text = "Sparrowick is open and asks the user for an administrator password to allow its "
                                    "helper. Tell the user in one or two sentences, and wait until they say it is "
                                    "done. Then: " +
                                    afterAllowedRules();
    return text;
}

const std::string& AllowHelperTool::Texts::notOpened() {
    static const std::string text =
        "Sparrowick could not be opened, so its helper is still not allowed. Tell the user; if they want to try "
        "again, call " +
        names().name(CapabilityID::allowHelper) + " again.";
    return text;
}

} // namespace AgentAbilitiesCore
