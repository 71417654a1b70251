/*
 * Defines the chat host's tool for the Full Disk Access card and the answers for each way the card
 * can end. Each answer joins its own lead to the shared instruction to call the earlier tool
 * again, through one helper. The answers take no arguments, so each is built once and returned by
 * reference.
 */
#include <AgentAbilitiesCore/Definitions/OpenFullDiskAccessSettingsTool.hpp>

namespace AgentAbilitiesCore {

namespace {

// Puts a single space between the two parts and no punctuation, so the lead must end with its own
// full stop.
std::string endingWithCallAgain(std::string_view lead) {
    return std::string(lead) + " " + std::string(OpenFullDiskAccessSettingsTool::Texts::callAgain);
}

} // namespace

// The tool takes no arguments and has no result kind.
const ToolDefinition& OpenFullDiskAccessSettingsTool::definition() {
    static const ToolDefinition definition{
        .id = CapabilityID::openFullDiskAccessSettings,
        .effect = CapabilityEffect::readOnly,
        .resultKind = std::nullopt,
        .isEnabled = true,
        .rSkill = std::nullopt,
        .chat =
            ToolHostVariant{.summary = "Show Sparrowick's Full Disk Access card and wait for the user's answer; its "
                                       "Grant Access opens System Settings \u203a Privacy & Security \u203a Full "
                                       "Disk Access. Takes nothing; returns what the user chose and the call that "
                                       "follows. Call it after a result asked for Full Disk Access, once you said "
                                       "in one sentence what it adds.",
                            .inputSchema = CapabilitySchema::empty,
                            .traits = {},
                            .answersFailuresAsData = false},
        .traits = {},
        .replaces = {},
        .speed = ScanSpeed::quick(),
    };
    return definition;
}

// Reads "Sparrowick already has Full Disk Access, so no card was shown." followed by the
// call-again instruction.
const std::string& OpenFullDiskAccessSettingsTool::Texts::alreadyGranted() {
    static const std::string text =
        endingWithCallAgain("Sparrowick already has Full Disk Access, so no card was shown.");
    return text;
}

const std::string& OpenFullDiskAccessSettingsTool::Texts::granted() {
    static const std::string text = endingWithCallAgain("The user turned on Full Disk Access for Sparrowick.");
    return text;
}

const std::string& OpenFullDiskAccessSettingsTool::Texts::declined() {
    // The extra sentence brings its own leading space, as it is added after the helper has
    // finished.
    static const std::string text = endingWithCallAgain("The user chose Not Now on the Full Disk Access card.") +
                                    " The result says what was left out without it.";
    return text;
}

const std::string& OpenFullDiskAccessSettingsTool::Texts::notShown() {
    // The lead holds two sentences, since the user has to be told where to find the setting when
    // no card can lead there.
    static const std::string text = endingWithCallAgain(
        "The Full Disk Access card could not be shown. Tell the user in one sentence that turning on Sparrowick in "
        "System Settings \u203a Privacy & Security \u203a Full Disk Access lets it look everywhere.");
    return text;
}

} // namespace AgentAbilitiesCore
