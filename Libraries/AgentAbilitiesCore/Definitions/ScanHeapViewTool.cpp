/*
 * Builds the chat's definition of the Heap View module's scan, which looks for large and old
 * files, duplicates, similar images and downloads in the home folder or one folder of it. Nothing
 * is ticked by the scan itself: its stored result is the basis for ticking, and clean_up acts on
 * the ticked items after the user confirms. Much of the text settles which folder is meant before
 * a scan starts, so that a vague name does not send the scan to the wrong place.
 */
#include <AgentAbilitiesCore/Definitions/ScanHeapViewTool.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Definitions/ScanTool.hpp>
#include <AgentAbilitiesCore/Definitions/SelectionPolicy.hpp>

namespace AgentAbilitiesCore {

namespace Catalog = SparrowickCapabilityCatalog;

// Callers share one object that is built on the first call; they get a const reference and cannot
// adjust it for themselves.
const ToolDefinition& ScanHeapViewTool::definition() {
    // Here folder is the place of the scan for every category, whereas in scan_duplicates the home
    // folder is scanned and the groups are filtered afterwards; keep the two descriptions apart.
    // "My downloads" means the downloads category with no folder, while ~/Downloads given as a
    // full path means that folder. A bare name has to go through find_folders and the user's
    // confirmation first. The list before ScanSpeed names scanDuplicates, the skill host's scan
    // for one of the four categories offered here.
    static const ToolDefinition definition{
        CapabilityID::scanHeapView,
        CapabilityEffect::scans,
        ResultSchemaV2::Kind::scan,
        true,
        std::nullopt,
        ToolHostVariant{
            std::string("Scan with Sparrowick's Heap View module, in the background: large and old files, "
                        "duplicates, similar images and downloads, or only the categories given, in the home folder "
                        "or in one folder of it. Removes nothing and ticks nothing. Returns a stored scan: its "
                        "scan_id and what was found. ") +
                SelectionPolicy::Texts::howTicked(CleanupTreeKind::heapView) +
                " Only clean_up, after the user confirms on Sparrowick's card, removes the ticked items. A new Heap "
                "View scan replaces the stored one.",
            CapabilitySchema(
                {
                    {std::string(Catalog::parameterCategories),
                     CapabilityParameter::oneOfArray(
                         Catalog::strings(Catalog::heapViewModuleCategories),
                         "Optional: the categories to scan; without it all four. large_old_files: files of 50 MB or "
                         "more; duplicates: groups of identical files of 100 KB or more, the Photos library's too; "
                         "similar_images: sets of images that look alike, the Photos library's too; downloads: files "
                         "apps downloaded that are still on disk, grouped by the app. \"My downloads\" and \"clean up "
                         "my downloads\" are this category alone, with no folder; the Downloads folder is scanned as a "
                         "folder only when the user gives its full path (~/Downloads, /Users/<name>/Downloads).")},
                    {std::string(Catalog::parameterFolder),
                     CapabilityParameter::string(
                         "Optional: one folder in the home folder, by its path from the home folder (\"Projects\", "
                         "\"Pictures/2023\"): the place of the scan for every category, the folders inside it too, as "
                         "Sparrowick's Choose Folder; the Photos library only when it lies inside. Without it the home "
                         "folder. When the user gave a name without its path, find it with find_folders first and "
                         "scan only after the user confirms the folder. Not the home folder itself, not inside "
                         "Library, nor in iCloud Drive, nor an app or a library: such a folder answers unavailable "
                         "with the reason; one that does not exist, also with the folders of that name found "
                         "elsewhere.")},
                    {std::string(Catalog::parameterPermissionsAsked), ScanTool::permissionsAskedParameter()},
                },
                {}),
            {ToolTrait::startsWithNothingTicked},
            true},
        {ToolTrait::producesCardResults},
        {CapabilityID::scanDuplicates},
        ScanSpeed::quick()};
    return definition;
}

} // namespace AgentAbilitiesCore
