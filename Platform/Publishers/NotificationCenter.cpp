/*
 * Delivers posted notifications to the observers whose filters match, on the posting thread or
 * through an observer's queue. Registration puts a shared `Observer` in the list and returns a
 * token that knows it only by id and holds the centre weakly. Posting copies the matching
 * observers under the lock and calls them after releasing it, so a block may itself post, add or
 * remove. Because such a copy can outlast removal, the `active` flag is what stops a later call.
 */
#include <Platform/Publishers/NotificationCenter.hpp>

#include <atomic>
#include <utility>

namespace Platform::Publishers {

// Built by `make_shared` with its arguments in declaration order, so reordering the fields breaks
// `addObserver`; `active` is left to its default.
struct NotificationCenter::Observer {
    std::uint64_t id;
    std::optional<std::string> name;
    const void* object;
    Concurrency::Executor* queue;
    Block block;
    std::atomic<bool> active = true;

    [[nodiscard]] bool matches(const std::string& postedName, const void* postedObject) const {
        // An unset name or a null object acts as a wildcard: with name "saved" and a null object,
        // every post of "saved" matches, whatever its object.
        return (!name || *name == postedName) && (!object || object == postedObject);
    }
};

NotificationCenter::ObserverToken& NotificationCenter::ObserverToken::operator=(ObserverToken&& other) noexcept {
    if (this != &other) {
        // Drops the observer held so far; otherwise it would stay registered with no token left to
        // remove it.
        remove();
        center_ = std::move(other.center_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void NotificationCenter::ObserverToken::remove() {
    // Does nothing for an empty or moved-from token, or once the centre is gone, so repeated calls
    // are harmless.
    if (auto center = center_.lock(); center && id_ != 0) {
        center->remove(id_);
    }
    id_ = 0;
    center_.reset();
}

NotificationCenter& NotificationCenter::defaultCenter() {
    static const std::shared_ptr<NotificationCenter> center = make();
    return *center;
}

std::shared_ptr<NotificationCenter> NotificationCenter::make() {
    auto center = std::make_shared<NotificationCenter>(MakeKey());
    // A weak reference to itself, which tokens and publishers copy; a strong one would keep the
    // centre alive for ever.
    center->self_ = center;
    return center;
}

void NotificationCenter::post(const std::string& name, const void* object) {
    std::vector<std::shared_ptr<Observer>> matching;
    {
        std::lock_guard lock(mutex_);
        for (const auto& observer : observers_) {
            if (observer->matches(name, object)) {
                matching.push_back(observer);
            }
        }
    }
    const Notification notification{name, object};
    for (const auto& observer : matching) {
        if (observer->queue) {
            observer->queue->enqueue([observer, notification] {
                // Checked when the job runs, since the observer may have been removed while it
                // waited in the queue.
                if (observer->active.load()) {
                    observer->block(notification);
                }
            });
        } else if (observer->active.load()) {
            observer->block(notification);
        }
    }
}

NotificationCenter::ObserverToken NotificationCenter::addObserver(std::optional<std::string> name, const void* object,
                                                                  Concurrency::Executor* queue, Block block) {
    std::lock_guard lock(mutex_);
    const std::uint64_t id = nextID_++;
    observers_.push_back(std::make_shared<Observer>(id, std::move(name), object, queue, std::move(block)));
    return ObserverToken(self_, id);
}

void NotificationCenter::remove(std::uint64_t id) {
    std::shared_ptr<Observer> removed;
    {
        std::lock_guard lock(mutex_);
        for (auto it = observers_.begin(); it != observers_.end(); ++it) {
            if ((*it)->id == id) {
                // Taken out of the list so that the block, with whatever it captured, is not
                // destroyed while the mutex is held: a destructor there could call back into the
                // centre and deadlock.
                removed = std::move(*it);
                observers_.erase(it);
                break;
            }
        }
    }
    if (removed) {
        removed->active.store(false);
    }
}

AnyPublisher<Notification, Never> NotificationCenter::publisher(std::string name, const void* object) {
    return AnyPublisher<Notification, Never>::create(
        [weak = self_, name = std::move(name), object](AnyPublisher<Notification, Never>::CreateSubscriber subscriber) {
            auto center = weak.lock();
            // With the centre gone, the subscriber gets an empty cancellable and no notifications.
            if (!center) {
                return AnyCancellable();
            }
            // The token is shared because a copyable closure cannot hold a move-only one; the
            // cancellable's closure keeps the registration alive.
            auto token = std::make_shared<ObserverToken>(center->addObserver(
                name, object, nullptr, [subscriber](const Notification& n) { subscriber.send(n); }));
            return AnyCancellable([token] { token->remove(); });
        });
}

} // namespace Platform::Publishers
