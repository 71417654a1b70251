#pragma once

#include <Platform/ModuleKit/Results/SelectionControl.hpp>

#include <string>
#include <vector>

namespace InboxSweepModule {

/// Selects what the marked rows stand for (whole subscription rows, the visible mails of filtered sender rows).
class EmailCleanupSelectAllOption final : public Platform::ModuleKit::SelectionControlOptionType {
public:
    [[nodiscard]] std::string title() const override;
    [[nodiscard]] bool canPerform(const std::vector<Platform::ModuleKit::SelectableItem>& items) const override;
    [[nodiscard]] bool isInEffect(const std::vector<Platform::ModuleKit::SelectableItem>& items) const override;
    /// In one batch without a parent.
    void perform(const std::vector<Platform::ModuleKit::SelectableItem>& items) override;
};

/// Deselects what the marked rows stand for; in effect only while every marked node's own state is deselected too.
class EmailCleanupDeselectAllOption final : public Platform::ModuleKit::SelectionControlOptionType {
public:
    [[nodiscard]] std::string title() const override;
    [[nodiscard]] bool canPerform(const std::vector<Platform::ModuleKit::SelectableItem>& items) const override;
    [[nodiscard]] bool isInEffect(const std::vector<Platform::ModuleKit::SelectableItem>& items) const override;
    void perform(const std::vector<Platform::ModuleKit::SelectableItem>& items) override;
};

} // namespace InboxSweepModule
