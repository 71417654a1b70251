/*
 * Defines the tool that moves rows of an earlier scan result to another place, for the skill host
 * only. A call needs the scan_id, the node_ids and a destination, so a scan has to come first.
 */
#include <AgentAbilitiesCore/Definitions/MoveItemsTool.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>

namespace AgentAbilitiesCore {

namespace Catalog = SparrowickCapabilityCatalog;

const ToolDefinition& MoveItemsTool::definition() {
    // The values are matched by position, so their order must follow the struct's fields. The
    // effect is moves, not readOnly, and the result kind is the one for cleaning. All three
    // parameters appear again in the required list; a renamed or added one has to be updated in
    // both places.
    static const ToolDefinition definition{
        CapabilityID::moveItems,
        CapabilityEffect::moves,
        ResultSchemaV2::Kind::clean,
        true,
        ToolHostVariant{
            "Move rows of a scan result to another place, after Ruvo asks the user; nothing is removed. applications "
            "puts an app back where apps live, such as an app from the Trash. Returns, per row, whether it moved and "
            "why not.",
            CapabilitySchema(
                {
                    {std::string(Catalog::parameterScanID),
                     CapabilityParameter::string("The scan_id of the scan result the rows are in.")},
                    {std::string(Catalog::parameterNodeIDs),
                     CapabilityParameter::stringArray(1, Catalog::maxMoveItems, "node_ids of the rows to move.")},
                    {std::string(Catalog::parameterTo),
                     CapabilityParameter::oneOf(Catalog::strings(Catalog::moveDestinations),
                                                "Where to move the rows.")},
                },
                {std::string(Catalog::parameterNodeIDs), std::string(Catalog::parameterScanID),
                 std::string(Catalog::parameterTo)}),
            {},
            false},
        std::nullopt,
        {},
        {},
        ScanSpeed::quick()};
    return definition;
}

} // namespace AgentAbilitiesCore
