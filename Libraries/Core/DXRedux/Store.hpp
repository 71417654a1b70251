#pragma once

#include <DXRedux/BaseMiddleware.hpp>
#include <DXRedux/CurrentValueSubject.hpp>
#include <DXRedux/InitAction.hpp>
#include <DXRedux/StoreFunctions.hpp>
#include <DXRedux/StoreType.hpp>
#include <DXRedux/ThunkAction.hpp>
#include <DXRedux/TypeName.hpp>

#include <Platform/Concurrency/SerialExecutor.hpp>

#include <future>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace DXRedux {

/// Keeps one state value and runs every action, one at a time in dispatch order on the store's own serial queue,
/// through the chain: the thunk middleware, the given middlewares in order, the init guard, the root reducer. Every
/// state the reducer returns is published, changed or not.
///
/// Releasing the store leaves queued actions unprocessed; the functions of the chain hold the store weakly.
template <typename State> class Store final : public StoreType<State> {
public:
    /// Builds the chain and sends `InitAction` through it on the queue, returning when it has passed.
    Store(State initialState, Reducer<State> rootReducer, std::vector<MiddlewareFunction<State>> middlewares)
        : core_(std::make_shared<Core>(std::move(initialState), std::move(rootReducer),
                                       isolationQueueLabel(typeid(Store)))) {
        core_->start(std::move(middlewares));
    }

    /// Calls `mainReducer` once, first, for the root reducer; each middleware's `onInit` runs, in list order,
    /// before the constructor returns.
    Store(State initialState, const std::function<Reducer<State>()>& mainReducer,
          std::vector<std::shared_ptr<BaseMiddleware<State>>> middlewares)
        : Store(std::move(initialState), mainReducer(), functions(std::move(middlewares))) {}

    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    using StoreType<State>::dispatch;

    /// Queues `action` and returns at once.
    void dispatch(Action action) override { core_->enqueue(std::move(action)); }

    /// Waits on the queue for the state. Must not be called from the queue (a middleware, reducer, synchronous
    /// thunk), where it would wait on itself: that stops the program. Code there uses its state reader.
    [[nodiscard]] State getState() const override {
        if (core_->queue->isCurrent()) {
            stopOnMisuse("Store.getState() called on the store's own queue " + core_->queue->label() +
                         ", where it would wait on itself; use the state reader handed to the middleware or thunk");
        }
        std::promise<State> promise;
        auto future = promise.get_future();
        core_->queue->enqueue([promise = std::move(promise), subject = core_->subject]() mutable {
            promise.set_value(subject->value());
        });
        return future.get();
    }

    [[nodiscard]] Platform::Concurrency::AsyncStream<State> state() override { return core_->subject->subscribe(); }

    /// "Store<State>.isolationQueue.<UUID>".
    [[nodiscard]] const std::string& queueLabel() const { return core_->queue->label(); }

private:
    class Core : public std::enable_shared_from_this<Core> {
    public:
        Core(State initialState, Reducer<State> rootReducer, std::string label)
            : subject(std::make_shared<CurrentValueSubject<State>>(std::move(initialState))),
              rootReducer(std::move(rootReducer)),
              queue(std::make_shared<Platform::Concurrency::SerialExecutor>(std::move(label))) {}

        void start(std::vector<MiddlewareFunction<State>> middlewares) {
            std::weak_ptr<Core> weak = this->weak_from_this();
            StateReader<State> getState = [subject = subject] { return subject->value(); };
            ActionSink dispatch = [weak](Action action) {
                if (auto core = weak.lock()) {
                    core->enqueue(std::move(action));
                }
            };

            middlewares.insert(middlewares.begin(), thunkMiddleware());
            middlewares.push_back(initGuard());
            ActionSink chain = [weak](Action action) {
                if (auto core = weak.lock()) {
                    core->subject->send(core->rootReducer(core->subject->value(), *action));
                }
            };
            for (auto middleware = middlewares.rbegin(); middleware != middlewares.rend(); ++middleware) {
                chain = [middleware = std::move(*middleware), getState, dispatch,
                         next = std::move(chain)](Action action) { middleware(action, getState, dispatch, next); };
            }
            dispatchFunction = std::move(chain);

            std::promise<void> started;
            auto done = started.get_future();
            queue->enqueue([this, started = std::move(started)]() mutable {
                dispatchFunction(std::make_shared<const InitAction>(InitAction::Token{}));
                started.set_value();
            });
            done.wait();
        }

        void enqueue(Action action) {
            // The job keeps the queue alive until it has run, so releasing the store never waits for the queue.
            queue->enqueue([weak = this->weak_from_this(), queue = queue, action = std::move(action)] {
                if (auto core = weak.lock()) {
                    core->dispatchFunction(action);
                }
            });
        }

        const std::shared_ptr<CurrentValueSubject<State>> subject;
        const Reducer<State> rootReducer;
        const std::shared_ptr<Platform::Concurrency::SerialExecutor> queue;
        /// Set once, before the first job runs.
        ActionSink dispatchFunction;
    };

    static MiddlewareFunction<State> thunkMiddleware() {
        return [](const Action& action, const StateReader<State>& getState, const ActionSink& dispatch,
                  const ActionSink& next) {
            if (const auto* thunk = actionAs<ThunkAction<State>>(*action)) {
                thunk->thunk(getState, dispatch);
                return;
            }
            next(action);
        };
    }

    static MiddlewareFunction<State> initGuard() {
        return [](const Action& action, const StateReader<State>&, const ActionSink&, const ActionSink& next) {
            if (actionAs<InitAction>(*action) == nullptr) {
                next(action);
            }
        };
    }

    static std::vector<MiddlewareFunction<State>>
    functions(std::vector<std::shared_ptr<BaseMiddleware<State>>> middlewares) {
        std::vector<MiddlewareFunction<State>> result;
        result.reserve(middlewares.size());
        for (auto& middleware : middlewares) {
            result.push_back(BaseMiddleware<State>::function(std::move(middleware)));
        }
        return result;
    }

    std::shared_ptr<Core> core_;
};

} // namespace DXRedux
