/*
 * Puts a QueryEngine behind the ChatEngine interface: wrapping returns an adapter whose methods
 * forward directly to the engine. The adapter keeps no chat state, so changes made to the engine
 * through another owner show up here too.
 */
#include <RuvoHarnessAdapter/Chat/ChatEngine.hpp>

namespace RuvoHarnessAdapter {

namespace {

class QueryEngineChatEngine final : public ChatEngine {
public:
    explicit QueryEngineChatEngine(std::shared_ptr<RuvoHarness::QueryEngine> engine) : engine_(std::move(engine)) {}

    EventStream submit(RuvoHarness::MessageRequest request) override { return engine_->submit(std::move(request)); }
    void setMaxTurns(std::int64_t maxTurns) override { engine_->setMaxTurns(maxTurns); }
    void interrupt(bool force) override { engine_->interrupt(force); }
    std::vector<RuvoHarness::ConversationMessage> messages() const override { return engine_->messages(); }
    RuvoHarness::Model currentModel() const override { return engine_->currentModel(); }
    RuvoHarness::ContextWindowState contextState() override { return engine_->contextState(); }

private:
    // Must not be null, since the forwarding methods dereference it unchecked. Shared ownership
    // keeps the engine alive as long as the adapter.
    std::shared_ptr<RuvoHarness::QueryEngine> engine_;
};

} // namespace

std::shared_ptr<ChatEngine> ChatEngine::wrapping(std::shared_ptr<RuvoHarness::QueryEngine> engine) {
    return std::make_shared<QueryEngineChatEngine>(std::move(engine));
}

} // namespace RuvoHarnessAdapter
