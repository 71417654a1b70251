#pragma once

#include <Platform/Concurrency/Executor.hpp>
#include <Platform/Publishers/AnyPublisher.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Publishers {

/// A posted notification: its name and the object it concerns (compared by identity; may be none).
struct Notification {
    std::string name;
    const void* object = nullptr;
};

/// Notifications by name, posted and observed from any thread.
class NotificationCenter {
public:
    using Block = std::function<void(const Notification&)>;

    /// Removes its observer when destroyed (or by `remove()`); no call starts after that.
    class ObserverToken {
    public:
        ObserverToken() = default;
        ObserverToken(ObserverToken&&) noexcept = default;
        ObserverToken& operator=(ObserverToken&& other) noexcept;
        ObserverToken(const ObserverToken&) = delete;
        ObserverToken& operator=(const ObserverToken&) = delete;
        ~ObserverToken() { remove(); }
        void remove();

    private:
        friend class NotificationCenter;
        ObserverToken(std::weak_ptr<NotificationCenter> center, std::uint64_t id)
            : center_(std::move(center)), id_(id) {}
        std::weak_ptr<NotificationCenter> center_;
        std::uint64_t id_ = 0;
    };

    /// The process's centre.
    [[nodiscard]] static NotificationCenter& defaultCenter();
    /// A centre of its own, for tests.
    [[nodiscard]] static std::shared_ptr<NotificationCenter> make();

    /// Calls the matching observers: those of no queue on this thread, the others through their queue.
    void post(const std::string& name, const void* object = nullptr);
    /// Observes notifications named `name` (any name when none) about `object` (any object when none). With no
    /// `queue`, `block` runs on the posting thread; else it is queued there (e.g. `&MainActor::executor()`). The
    /// queue is not owned and must outlive the observer.
    [[nodiscard]] ObserverToken addObserver(std::optional<std::string> name, const void* object,
                                            Concurrency::Executor* queue, Block block);
    /// Each notification named `name` about `object`, on the posting thread.
    [[nodiscard]] AnyPublisher<Notification, Never> publisher(std::string name, const void* object = nullptr);

    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

private:
    struct Observer;
    struct MakeKey {
        explicit MakeKey() = default;
    };

public:
    explicit NotificationCenter(MakeKey) {}

private:
    void remove(std::uint64_t id);

    std::weak_ptr<NotificationCenter> self_;
    std::mutex mutex_;
    std::uint64_t nextID_ = 1;                         // guarded by mutex_
    std::vector<std::shared_ptr<Observer>> observers_; // guarded by mutex_
};

} // namespace Platform::Publishers
