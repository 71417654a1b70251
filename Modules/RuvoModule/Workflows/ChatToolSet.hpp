#pragma once

#include <RuvoModule/Workflows/ChatWorkflow.hpp>

#include <Platform/Foundation/Bundle.hpp>
#include <RuvoHarnessAdapter/Tools/SparrowickTools.hpp>
#include <RuvoModuleInterface/ChatToolSource.hpp>

namespace RuvoModule {

/// What every chat engine takes from the module's start-up: the host's capabilities as tools and the workflows.
/// Copies share the host's invoker and the queued-request source; nothing in it changes after `make`.
struct ChatToolSet {
    RuvoHarnessAdapter::SparrowickTools tools;
    ChatWorkflows workflows;

    /// The capability tools of `source` and the shipped workflows of `bundle`, checked and rewritten against the
    /// same catalog. Installing the queued-request reader is the caller's.
    [[nodiscard]] static ChatToolSet make(const RuvoModuleInterface::ChatToolSource& source,
                                          const Platform::Foundation::Bundle& bundle);
};

} // namespace RuvoModule
