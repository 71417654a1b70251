#pragma once

#include <Platform/ModuleKit/Flow/CustomFlowResources.hpp>

namespace InboxSweepModule {

/// What the user chose on the scan error modal.
enum class ScanErrorChoice { tryAgain, reportIssue, dismissed };

/// The feature's custom flow ("email-cleanup"), made once.
[[nodiscard]] const Platform::ModuleKit::FlowID& emailCleanup();

} // namespace InboxSweepModule
