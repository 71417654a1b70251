#pragma once

#include <string>
#include <variant>

namespace CapabilityFront {

/// A cleanup tool or host module that can do something about a folder, with a short reason for the model.
class RelatedTool {
public:
    class Target {
    public:
        /// A capability identifier: the tool name the model sees.
        struct Tool {
            std::string name;
        };
        /// The display name of a module of the host cleaner.
        struct Module {
            std::string name;
        };
        using Value = std::variant<Tool, Module>;

        [[nodiscard]] static Target tool(std::string name) { return Target(Tool{std::move(name)}); }
        [[nodiscard]] static Target module(std::string name) { return Target(Module{std::move(name)}); }

        [[nodiscard]] const Value& value() const { return value_; }
        friend bool operator==(const Target& a, const Target& b);

    private:
        explicit Target(Value value) : value_(std::move(value)) {}
        Value value_;
    };

    RelatedTool(Target target, std::string reason) : target_(std::move(target)), reason_(std::move(reason)) {}

    [[nodiscard]] const Target& target() const { return target_; }
    [[nodiscard]] const std::string& reason() const { return reason_; }

    friend bool operator==(const RelatedTool& a, const RelatedTool& b);

private:
    Target target_;
    std::string reason_;
};

} // namespace CapabilityFront
