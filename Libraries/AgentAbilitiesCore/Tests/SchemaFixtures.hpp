/*
 * Provides a table that pairs golden file names with functions building the matching schemas, one
 * case for each parameter kind or variation it covers. A test walks schemaCases(), calls schema()
 * and compares the outcome with the named file. Everything is inline, so several test sources can
 * include the header without duplicate definitions.
 */
#pragma once

#include <AgentAbilitiesCore/Catalog/CapabilitySchema.hpp>

#include <functional>
#include <string>
#include <vector>

// The schemas behind the golden input schemas (Golden/Schema*.json), by file name.
namespace SchemaFixtures {

using namespace AgentAbilitiesCore;
using Kind = CapabilityParameter::Kind;

inline CapabilitySchema single(std::string name, CapabilityParameter parameter) {
    return CapabilitySchema({{std::move(name), std::move(parameter)}}, {});
}

struct SchemaCase {
    std::string file;
    // A function rather than a finished schema: it runs when the case is used, and every call
    // builds a new value that the caller owns.
    std::function<CapabilitySchema()> schema;
};

inline const std::vector<SchemaCase>& schemaCases() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Initialization of a local static is thread-safe.
    static const std::vector<SchemaCase> cases{
        {"SchemaEmpty.json", [] { return CapabilitySchema::empty; }},
        {"SchemaString.json", [] { return single("query", CapabilityParameter::string("What to look for.")); }},
        {"SchemaOneOf.json",
         [] {
             return single("view", CapabilityParameter::oneOf({"standard", "all", "selected"}, "Which leaves count."));
         }},
        {"SchemaOneOfEmpty.json", [] { return single("view", CapabilityParameter::oneOf({}, "Nothing is allowed.")); }},
        {"SchemaInteger.json", [] { return single("offset", CapabilityParameter(Kind::Integer{}, "Rows to skip.")); }},
        {"SchemaIntegerRange.json",
         [] {
             // Differs from the case before it only in having a range: Kind::Integer{} leaves the
             // number unbounded, while this one adds 1 to 50.
             return single("limit", CapabilityParameter(Kind::Integer{CapabilityParameter::IntegerRange{1, 50}},
                                                        "Rows to return."));
         }},
        {"SchemaBoolean.json", [] { return single("refresh", CapabilityParameter(Kind::Boolean{}, "Scan again.")); }},
        {"SchemaStringArray.json",
         [] { return single("ids", CapabilityParameter::stringArray(1, 20, "Row identifiers.")); }},
        {"SchemaObjectArray.json",
         [] {
             // The second list names the required keys of an item. note is absent from it, so an
             // item with only source and destination is complete.
             return single("moves", CapabilityParameter::objectArray({{"source", "Where the item is."},
                                                                      {"destination", "Where it goes."},
                                                                      {"note", "Why it moves."}},
                                                                     {"source", "destination"}, 10, "Items to move."));
         }},
        {"SchemaOneOfArray.json",
         [] {
             return single("categories", CapabilityParameter::oneOfArray({"system_junk", "trash_bins", "ai_clutter"},
                                                                         "Categories to scan."));
         }},
        {"SchemaOneKeyObject.json",
         [] {
             // Offers two keys of different kinds, an integer from 0 to 9 or a string, of which a
             // caller gives one.
             return single("target",
                           CapabilityParameter::oneKeyObject(
                               {{"index", CapabilityParameter(Kind::Integer{CapabilityParameter::IntegerRange{0, 9}},
                                                              "Position of the row.")},
                                {"name", CapabilityParameter::string("Name of the row.")}},
                               "The row, by position or by name."));
         }},
        {"SchemaRequired.json",
         [] {
             // Requires two of three parameters and leaves refresh optional. The required names
             // are given as scan_id, categories, which is not alphabetical.
             return CapabilitySchema(
                 {{"scan_id", CapabilityParameter::string("The scan to read.")},
                  {"categories", CapabilityParameter::oneOfArray({"duplicates", "downloads"}, "Categories.")},
                  {"refresh", CapabilityParameter(Kind::Boolean{}, "Scan again.")}},
                 {"scan_id", "categories"});
         }},
    };
    return cases;
}

} // namespace SchemaFixtures
