/*
 * Describes the scan of installed apps to two hosts and words the notices that go with its special
 * cases. The skill host gets an Uninstaller scan with many filters, which selects the apps it was
 * asked for; the chat host gets a scan by category that starts with nothing ticked. One definition
 * joins both variants, so they share an id, an effect and a speed rule. The notices cover a scan
 * that only looks, a reset that found no data, a request to uninstall the host itself, and apps
 * that the filters left out.
 */
#include <AgentAbilitiesCore/Definitions/ScanApplicationsTool.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Definitions/ScanTool.hpp>
#include <AgentAbilitiesCore/Definitions/ScanToolSummaries.hpp>
#include <AgentAbilitiesCore/Definitions/SelectionPolicy.hpp>

namespace AgentAbilitiesCore {

namespace Catalog = SparrowickCapabilityCatalog;

namespace {

// Builds the variant in which filters choose the apps. None of the arguments is required: without
// apps or filters the scan checks every app and selects nothing. Some arguments depend on others,
// such as reset and look_only, which need apps, or plugins, which can't go with unused_for_months.
// The schema built here holds these rules only as descriptions, so code that handles a call can't
// take a valid combination for granted.
ToolHostVariant skillVariant() {
    // Stores, vendors and the integer ranges come from the catalog, while examples in the prose,
    // such as 6 months for Unused or 1 GB for the largest apps, are plain text and don't follow a
    // change there. The summary's last literal ends in a space so that skillTail can follow
    // directly.
    return ScanTool::skillVariant(
        {std::string("Scan the installed apps with Sparrowick's Uninstaller, to uninstall, reset or see apps: named, "
                     "unused, the largest, by store or vendor. Each app has its size, version, last opened date and "
                     "source. Without apps or filters it checks every app and selects nothing. Without apps it can "
                     "take minutes. Named apps and the apps of the filters are selected: the user deselects what to "
                     "keep on Ruvo's card. Uninstalling removes an app with its related files for good, not to the "
                     "Trash. ")
             .append(ScanToolSummaries::skillTail),
         CapabilitySchema(
             {
                 {std::string(Catalog::parameterApps),
                  CapabilityParameter::stringArray(
                      1, Catalog::appsLimit,
                      "Optional: only these installed apps, each named as the user said it (\"Slack\", \"Final Cut "
                      "Pro\"), by bundle id, or by the path of a dropped app (\"/Applications/Slack.app\"); only they "
                      "are checked, and they are selected (with reset only their data, with look_only nothing). A "
                      "name no installed app has is reported; when none is found the scan answers unavailable, and so "
                      "does a name that stands for several apps (\"Microsoft\"): ask which. Apps that Steam, "
                      "Battle.net or JetBrains Toolbox installed are found only by a scan without apps.")},
                 {std::string(Catalog::parameterUnusedForMonths),
                  CapabilityParameter(CapabilityParameter::Kind::Integer{Catalog::unusedForMonthsRange},
                                      "Optional: only apps not opened for at least this many months \u2014 6 is the "
                                      "Uninstaller's Unused (\"apps I don't use\"), 60 is five years. Plugins, "
                                      "background and running apps never count as unused.")},
                 {std::string(Catalog::parameterSuspicious),
                  CapabilityParameter(CapabilityParameter::Kind::Boolean{},
                                      "Optional: true keeps only the apps the Uninstaller marks "
                                      "Suspicious (potentially harmful).")},
                 {std::string(Catalog::parameterStore),
                  CapabilityParameter::oneOf(Catalog::strings(Catalog::appStores()),
                                             "Optional: only the apps installed from this store, as the "
                                             "Uninstaller's Stores filters list them.")},
                 {std::string(Catalog::parameterVendor),
                  CapabilityParameter::oneOf(Catalog::strings(Catalog::appVendors()),
                                             "Optional: only the apps of this vendor, as the Uninstaller's Vendors "
                                             "filters list them; it knows no other vendor.")},
                 {std::string(Catalog::parameterPlugins),
                  CapabilityParameter(CapabilityParameter::Kind::Boolean{},
                                      "Optional: true keeps the Uninstaller's plugins (audio plugins) instead of its "
                                      "apps; removing one deletes it for good. Plugins are never unused, so not with "
                                      "unused_for_months.")},
                 {std::string(Catalog::parameterReset),
                  CapabilityParameter(CapabilityParameter::Kind::Boolean{},
                                      "Optional, with apps only: true resets the named apps instead of uninstalling "
                                      "them \u2014 only their data is selected (settings, caches, support files, "
                                      "logs), so the app stays with its Dock icon, helpers, plugins and login items, "
                                      "and the user is signed out of it; clean_up removes it for good.")},
                 {std::string(Catalog::parameterLookOnly),
                  CapabilityParameter(CapabilityParameter::Kind::Boolean{},
                                      "Optional, with apps only: true only looks at the named apps \u2014 how big "
                                      "each is and, through browse_scan of its row, its groups of files. Nothing is "
                                      "selected, and the scan can't be selected in or cleaned.")},
                 {std::string(Catalog::parameterLargest),
                  CapabilityParameter(CapabilityParameter::Kind::Integer{Catalog::largestRange},
                                      "Optional: only the largest apps, at most this many, each of 1 GB or more, "
                                      "listed largest first.")},
                 {std::string(Catalog::parameterPermissionsAsked), ScanTool::permissionsAskedParameter()},
             },
             {}),
         {},
         false});
}

// Builds the variant that works by category. It differs from the skill one in more than wording:
// an app must be given by bundle id or exact name, as list_installed_apps returns it, and the
// filters for unused, suspicious, store, vendor and plugin apps are no arguments here. Without
// categories it scans both, but with apps alone only the uninstaller.
ToolHostVariant chatVariant() {
    // The text of howTicked goes between two literals that bring their own spaces, one at the end
    // of the first and one at the start of the second, so it should have none at its ends.
    // startsWithNothingTicked belongs to this variant alone, because the skill scan selects the
    // named or filtered apps at once. The closing true sets answersFailuresAsData, which the skill
    // variant passes as false.
    return {std::string("Scan with Sparrowick's Applications module, in the background: the Uninstaller's apps and "
                        "plugins, each with all its files, and Leftovers \u2014 files of apps already removed, and "
                        "installer disk images \u2014 or only the categories or apps given. Removes nothing and ticks "
                        "nothing. Returns a stored scan: its scan_id and what was found. Unused, suspicious, store, "
                        "vendor, plugin and 32-bit apps are filters of the scan, not scans. ") +
                SelectionPolicy::Texts::howTicked(CleanupTreeKind::uninstaller) +
                " Only clean_up, after the user confirms on Sparrowick's card, removes the ticked items. A new "
                "Applications scan replaces the stored one.",
            CapabilitySchema(
                {
                    {std::string(Catalog::parameterCategories),
                     CapabilityParameter::oneOfArray(
                         Catalog::strings(Catalog::applicationsCategories),
                         "Optional: the categories to scan; without it both, but with apps only the uninstaller. "
                         "uninstaller: every app and plugin the Uninstaller lists, each with all its files; it checks "
                         "every app, so it takes a while. leftovers: its groups app_leftovers, the files apps already "
                         "removed left behind, and installers, the disk images in the home folder and "
                         "Applications.")},
                    {std::string(Catalog::parameterApps),
                     CapabilityParameter::stringArray(
                         1, Catalog::appsLimit,
                         "Optional: only these apps are scanned in the Uninstaller, as Sparrowick's own flow for apps "
                         "passed to it: each a bundle id or an exact name as list_installed_apps gives it, never a "
                         "part of a name or a misspelling; a name no installed app has is also looked for among the "
                         "apps in the Trash. A name no app has is reported with similar installed names; when no name "
                         "is found, or one name stands for different apps, nothing is scanned and the answer gives "
                         "the candidates.")},
                    {std::string(Catalog::parameterPermissionsAsked), ScanTool::permissionsAskedParameter()},
                },
                {}),
            {ToolTrait::startsWithNothingTicked},
            true};
}

} // namespace

// Returns the one definition both hosts use, built on the first call. A caller gets a reference to
// static storage and never owns it.
const ToolDefinition& ScanApplicationsTool::definition() {
    // The values are positional: skill variant, chat variant, traits, replaces, speed. Swapping
    // the two variants would still compile, as both have the same type, and would give each host
    // the other's schema. The replaces list names the leftovers and 32-bit scans. The speed is
    // tied to the apps argument, since a scan without it checks every app; both variants define
    // that argument under the same catalog name, so one rule serves both.
    static const ToolDefinition definition{CapabilityID::scanApplications,
                                           CapabilityEffect::scans,
                                           ResultSchemaV2::Kind::scan,
                                           true,
                                           skillVariant(),
                                           chatVariant(),
                                           {ToolTrait::producesCardResults},
                                           {CapabilityID::scanAppLeftovers, CapabilityID::scanApps32Bit},
                                           ScanSpeed::slowWithout(std::string(Catalog::parameterApps))};
    return definition;
}

// Tells the model to answer from the outline and not to clean. Tool names come from names, while
// host only picks the wording, and nothing here checks that the two belong together, so the caller
// has to pass a matching pair.
std::string ScanApplicationsTool::Texts::lookOnlyNotice(const CleanupToolNames& names, ToolHost host) {
    // Follows the vocabulary of the two summaries: the chat host ticks items, the skill host
    // selects them.
    const std::string_view nothing = host == ToolHost::chat ? "nothing is ticked" : "nothing is selected";
    // The notice forbids cleaning but still points to browse_scan, because an app's groups of
    // files are reached through the node_id of its row and are not part of the answer it
    // describes.
    return "This scan only looks at the apps, in the outline below: " + std::string(nothing) + ", and you never call " +
           names.name(CapabilityID::cleanUp) +
           " with this scan_id. Answer from it \u2014 each app's size \u2014 and, for what an app holds, " +
           names.name(CapabilityID::browseScan) + " with its row's node_id gives its groups of files.";
}

// For a reset that found no data to select. It takes no host because its wording mentions neither
// ticks nor selection; only the name of the cleaning tool varies. The ban on cleaning matters
// since what the scan did find is the app itself, which a reset has to keep.
std::string ScanApplicationsTool::Texts::nothingToResetNotice(const CleanupToolNames& names) {
    return "The scan found none of the app's data to reset \u2014 only the app itself and what keeps it installed, "
           "which a reset keeps. Tell the user so in one short sentence, without a table, and never call " +
           names.name(CapabilityID::cleanUp) + " with this scan_id.";
}

const std::string& ScanApplicationsTool::Texts::ownAppUninstallReason() {
    // The first entry of openSparrowickScreens is used as the uninstall screen, so that list must
    // not be empty, and reordering it would send the model to another screen. The question to the
    // user comes before the call in the text, which makes the user's yes the condition for opening
    // it.
    static const std::string reason = "Sparrowick is not uninstalled by a scan. Ask the user \"Uninstall "
                                      "Sparrowick?\"; on yes, call `" +
                                      CapabilityID::openSparrowick.rawValue() + "` with `" +
                                      std::string(Catalog::parameterScreen) + ": " +
                                      std::string(Catalog::openSparrowickScreens.front()) + "`.";
    return reason;
}

// Accounts for the apps that the filters excluded, so their size is not mistaken for part of the
// result. Both arguments arrive as finished phrases: "4 GB" and "12 apps" give "Apps that don't
// match — 4 GB in 12 apps, left out of this scan" and so on. Nothing is checked for being empty or
// zero, so the caller decides whether the line is worth printing.
std::string ScanApplicationsTool::Texts::unmatchedAppsLine(std::string_view size, std::string_view apps) {
    return "Apps that don't match \u2014 " + std::string(size) + " in " + std::string(apps) +
           ", left out of this scan and never cleaned by it; a scan without filters covers them.";
}

} // namespace AgentAbilitiesCore
