#pragma once

#include <RuvoHarness/Model/JSONValue.hpp>
#include <RuvoHarness/Tools/ToolOutcome.hpp>

#include <string>

namespace RuvoHarness {

class ToolExecutionContext;

/// The contract of every tool the model can call. Calls of one batch run concurrently, so every member must be
/// safe to call from several tasks at once.
class BaseTool {
public:
    virtual ~BaseTool() = default;

    /// The name the model calls the tool by; the registry's key.
    [[nodiscard]] virtual std::string name() const = 0;
    /// What the tool does and when to use it, for the model.
    [[nodiscard]] virtual std::string description() const = 0;
    /// A JSON Schema object describing the argument dictionary.
    [[nodiscard]] virtual JSONValue inputSchema() const = 0;

    /// Runs the tool once on the arguments as the model sent them, waiting as long as the work takes. An expected
    /// failure is a failed outcome; only errors the tool does not turn into an outcome itself (a missing required
    /// argument, a cancellation) are thrown.
    [[nodiscard]] virtual ToolOutcome execute(const JSONValue::Object& arguments,
                                              const ToolExecutionContext& context) const = 0;

    /// Whether this call only reads; false unless the tool says otherwise.
    [[nodiscard]] virtual bool isReadOnly(const JSONValue::Object& arguments) const;

    /// The tool's definition for a model request: {"name", "description", "input_schema"}.
    [[nodiscard]] JSONValue apiSchema() const;
};

} // namespace RuvoHarness
