#include <RuvoModule/Workflows/ChatToolSet.hpp>

namespace RuvoModule {

ChatToolSet ChatToolSet::make(const RuvoModuleInterface::ChatToolSource& source,
                              const Platform::Foundation::Bundle& bundle) {
    return ChatToolSet{.tools = RuvoHarnessAdapter::SparrowickTools(source.invoker, source.catalog),
                       .workflows = ChatWorkflows::load(bundle, ChatWorkflows::names(), source.catalog)};
}

} // namespace RuvoModule
