#pragma once

#include <RuvoModule/ToolLines/ToolLineAction.hpp>

#include <Platform/Foundation/Hasher.hpp>

#include <cstddef>
#include <functional>
#include <string>

namespace RuvoModule {

/// The words of a tool call's progress row: the verbs by state and what the call works on.
struct ToolLine {
    ToolLineAction action;
    std::string subject;

    friend bool operator==(const ToolLine&, const ToolLine&) = default;
};

} // namespace RuvoModule

template <> struct std::hash<RuvoModule::ToolLine> {
    std::size_t operator()(const RuvoModule::ToolLine& line) const {
        return Platform::Foundation::hashValues(std::hash<RuvoModule::ToolLineAction>{}(line.action), line.subject);
    }
};
