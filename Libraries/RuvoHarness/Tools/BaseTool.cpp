/*
 * Supplies the tool contract's shared parts: calls count as writing by default, and definitions
 * combine the overrides.
 */
#include <RuvoHarness/Tools/BaseTool.hpp>

namespace RuvoHarness {

bool BaseTool::isReadOnly(const JSONValue::Object&) const {
    return false;
}

JSONValue BaseTool::apiSchema() const {
    return JSONValue::Object{
        {"name", name()},
        {"description", description()},
        {"input_schema", inputSchema()},
    };
}

} // namespace RuvoHarness
