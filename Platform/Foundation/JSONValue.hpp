#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace Platform::Foundation {

class JSONValue;
class JSONObject;

namespace detail {

class BlockCarver;
struct BlockChunk;

/// Storage for `bytes` of an array's elements or a text's characters: carved from the read's chunks while a
/// `CarvingStorage` is alive on this thread, else from the heap. It starts right after a word that names its chunk
/// (null on the heap), so any array or text can give back any other's storage.
void* allocateChunkStorage(std::size_t bytes);
void releaseChunkStorage(void* storage) noexcept;

/// While alive, the arrays and texts this thread allocates take their storage from `carver`: a read's arrays and long
/// texts then cost no allocation each. Only the tree builder allocates them while one is alive.
class CarvingStorage {
public:
    explicit CarvingStorage(BlockCarver& carver) noexcept;
    CarvingStorage(const CarvingStorage&) = delete;
    CarvingStorage& operator=(const CarvingStorage&) = delete;
    ~CarvingStorage();

private:
    BlockCarver* previous_;
};

/// The allocator of `JSONArray` and `JSONText`. Stateless, and every instance can free what any other allocated, so
/// arrays and texts move, swap and assign exactly as with the standard allocator.
template <typename T> class ChunkAllocator {
public:
    using value_type = T;

    ChunkAllocator() noexcept = default;
    template <typename U> ChunkAllocator(const ChunkAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        static_assert(alignof(T) <= sizeof(void*), "the chunk's word keeps the elements aligned");
        if (count > (std::size_t(-1) - sizeof(void*)) / sizeof(T)) {
            throw std::bad_array_new_length();
        }
        return static_cast<T*>(allocateChunkStorage(count * sizeof(T)));
    }
    void deallocate(T* storage, std::size_t) noexcept { releaseChunkStorage(storage); }

    friend bool operator==(const ChunkAllocator&, const ChunkAllocator&) noexcept { return true; }
};

} // namespace detail

using JSONArray = std::vector<JSONValue, detail::ChunkAllocator<JSONValue>>;

/// A string value's text: a string whose storage, when it is longer than its own buffer, a read carves from its
/// chunks like an array's. It reads as a `std::string_view` and converts to a `std::string` (a copy) where one is
/// asked for.
class JSONText : public std::basic_string<char, std::char_traits<char>, detail::ChunkAllocator<char>> {
public:
    using Base = std::basic_string<char, std::char_traits<char>, detail::ChunkAllocator<char>>;
    using Base::Base;
    JSONText() noexcept = default;

    operator std::string() const { return std::string(data(), size()); }

    /// The standard compares strings of one allocator only; each kind of text has its own overload, so that none
    /// needs a conversion the standard's own operators would compete with.
    friend bool operator==(const JSONText& text, const JSONText& other) noexcept { return view(text) == view(other); }
    friend bool operator==(const JSONText& text, const Base& other) noexcept { return view(text) == other; }
    friend bool operator==(const JSONText& text, std::string_view other) noexcept { return view(text) == other; }
    friend bool operator==(const JSONText& text, const std::string& other) noexcept { return view(text) == other; }
    friend bool operator==(const JSONText& text, const char* other) noexcept { return view(text) == other; }
    friend auto operator<=>(const JSONText& text, const JSONText& other) noexcept { return view(text) <=> view(other); }
    friend auto operator<=>(const JSONText& text, std::string_view other) noexcept { return view(text) <=> other; }
    friend auto operator<=>(const JSONText& text, const std::string& other) noexcept {
        return view(text) <=> std::string_view(other);
    }
    friend auto operator<=>(const JSONText& text, const char* other) noexcept {
        return view(text) <=> std::string_view(other);
    }

private:
    static std::string_view view(const JSONText& text) noexcept { return {text.data(), text.size()}; }
};

namespace detail {

class JSONTreeBuilder;
class JSONTreeWriter;

/// Owns one array or object, on the heap or in a read's chunk, and copies it deeply (to the heap); its address
/// survives moves of the box, which lets containers keep a pointer to a nested array or object while its parent grows.
template <typename T> class Box;

/// Hands out the blocks of one read's arrays, objects and long texts from a few large chunks instead of one
/// allocation each. A chunk is freed once the carver has moved on and the last block carved from it is gone, on
/// whatever thread; a value kept from a read therefore holds the chunks its own blocks are in (at most `chunkSize`
/// each), not the document.
class BlockCarver {
public:
    static constexpr std::size_t chunkSize = std::size_t(64) << 10;

    /// `expected` is about how many bytes the read will carve; a small read takes a chunk of about that size.
    explicit BlockCarver(std::size_t expected) noexcept : expected_(expected) {}
    BlockCarver(const BlockCarver&) = delete;
    BlockCarver& operator=(const BlockCarver&) = delete;
    ~BlockCarver();

    /// `bytes` of storage aligned for the tree's types, or null when the block is too large to share a chunk (the
    /// caller then allocates it alone). `chunk` is set to the chunk the block is in.
    void* carve(std::size_t bytes, BlockChunk*& chunk) {
        const std::size_t rounded = (bytes + blockAlignment - 1) / blockAlignment * blockAlignment;
        if (bytes <= chunkSize / 4 && static_cast<std::size_t>(end_ - next_) >= rounded) [[likely]] {
            void* block = next_;
            next_ += rounded;
            ++carved_;
            chunk = chunk_;
            return block;
        }
        return carveFromNewChunk(bytes, chunk);
    }

    /// Every block is aligned as the allocator would align it.
    static constexpr std::size_t blockAlignment = alignof(std::max_align_t);

private:
    /// `carve` for a block too large to share a chunk or one that does not fit in the rest of this one.
    void* carveFromNewChunk(std::size_t bytes, BlockChunk*& chunk);
    void leaveChunk() noexcept;

    std::size_t expected_;
    BlockChunk* chunk_ = nullptr;
    char* next_ = nullptr;
    char* end_ = nullptr;
    std::size_t carved_ = 0;
};

/// Gives back one block carved from `chunk`.
void releaseCarved(BlockChunk* chunk) noexcept;

/// An object's box can hold the object's first members in the same block, right after the object: a document's
/// object, whose size the reader knows, then takes one allocation, or a share of a carver's chunk.
template <> class Box<JSONObject> {
public:
    explicit Box(JSONObject value);
    /// An empty object with room for `capacity` members in its own block.
    static Box withCapacity(std::size_t capacity);
    /// The same, its block carved by `carver`.
    static Box withCapacity(std::size_t capacity, BlockCarver& carver);
    Box(const Box& other);
    Box(Box&& other) noexcept
        : pointer_(std::exchange(other.pointer_, nullptr)), chunk_(std::exchange(other.chunk_, nullptr)) {}
    Box& operator=(const Box& other);
    Box& operator=(Box&& other) noexcept;
    ~Box() {
        if (pointer_) {
            release();
        }
    }

    JSONObject& operator*() const { return *pointer_; }
    JSONObject* get() const { return pointer_; }

private:
    Box() = default;
    void release() noexcept;

    JSONObject* pointer_ = nullptr;
    /// The chunk the block was carved from; null for a block of its own.
    BlockChunk* chunk_ = nullptr;
};

/// An array's box, which a read carves like an object's (its elements are carved by `ChunkAllocator`).
template <> class Box<JSONArray> {
public:
    explicit Box(JSONArray value);
    /// An empty array carved by `carver`.
    explicit Box(BlockCarver& carver);
    Box(const Box& other);
    Box(Box&& other) noexcept
        : pointer_(std::exchange(other.pointer_, nullptr)), chunk_(std::exchange(other.chunk_, nullptr)) {}
    Box& operator=(const Box& other);
    Box& operator=(Box&& other) noexcept;
    ~Box() {
        if (pointer_) {
            release();
        }
    }

    JSONArray& operator*() const { return *pointer_; }
    JSONArray* get() const { return pointer_; }

private:
    void release() noexcept;

    JSONArray* pointer_ = nullptr;
    BlockChunk* chunk_ = nullptr;
};

} // namespace detail

/// A JSON value that keeps integers and doubles apart: `int` 1 and `double` 1.0 are different values.
///
/// Objects keep their members in insertion order (the order a record declares its keys, or the order a document
/// lists them) but compare as maps, whatever that order.
class JSONValue {
public:
    enum class Kind { null, boolean, integer, number, string, array, object };

    JSONValue() noexcept : storage_(nullptr) {}
    JSONValue(std::nullptr_t) noexcept : storage_(nullptr) {}
    JSONValue(bool value) noexcept;
    template <std::integral I>
    requires(!std::same_as<I, bool> && !std::same_as<I, char>) JSONValue(I value)
    noexcept : storage_(static_cast<std::int64_t>(value)) {}
    JSONValue(double value) noexcept;
    /// Held as the double with the float's own shortest digits, so 0.1f is written 0.1, not 0.10000000149011612.
    JSONValue(float value) noexcept;
    JSONValue(const std::string& value);
    JSONValue(JSONText value) noexcept;
    JSONValue(std::string_view value);
    JSONValue(const char* value);
    JSONValue(JSONArray value);
    JSONValue(JSONObject value);

    JSONValue(const JSONValue& other);
    /// Leaves `other` null.
    JSONValue(JSONValue&& other) noexcept;
    JSONValue& operator=(const JSONValue& other);
    JSONValue& operator=(JSONValue&& other) noexcept;
    ~JSONValue() {
        // Null, Booleans and numbers hold nothing to release: a tree's leaves go without a visit of the storage.
        if (storage_.index() > static_cast<std::size_t>(Kind::number)) {
            release();
        }
    }

    [[nodiscard]] Kind kind() const noexcept { return static_cast<Kind>(storage_.index()); }
    [[nodiscard]] bool isNull() const noexcept { return kind() == Kind::null; }

    /// Only the literals true and false are Booleans.
    [[nodiscard]] std::optional<bool> boolValue() const noexcept;
    /// The integer, or a whole double inside the signed 64-bit range.
    [[nodiscard]] std::optional<std::int64_t> intValue() const noexcept;
    /// The double, or the integer converted.
    [[nodiscard]] std::optional<double> doubleValue() const noexcept;
    [[nodiscard]] const JSONText* stringValue() const noexcept;
    [[nodiscard]] const JSONArray* arrayValue() const noexcept;
    [[nodiscard]] JSONArray* arrayValue() noexcept;
    [[nodiscard]] const JSONObject* objectValue() const noexcept;
    [[nodiscard]] JSONObject* objectValue() noexcept;

    /// Structural equality: same kind and equal payloads; doubles compare as numbers (NaN equals nothing).
    friend bool operator==(const JSONValue& a, const JSONValue& b);

    [[nodiscard]] std::size_t hash() const noexcept;

private:
    friend class detail::JSONTreeBuilder;
    friend class detail::JSONTreeWriter;

    using Storage = std::variant<std::nullptr_t, bool, std::int64_t, double, JSONText, detail::Box<JSONArray>,
                                 detail::Box<JSONObject>>;

    /// Destroys the string, array or object held.
    void release() noexcept;

    /// In a union so that the destructor alone decides what to destroy.
    union {
        Storage storage_;
    };
};

/// The members of a JSON object: unique keys, kept in insertion order, looked up by exact key.
class JSONObject {
public:
    using Member = std::pair<std::string, JSONValue>;
    using const_iterator = const Member*;

    JSONObject() noexcept = default;
    JSONObject(std::initializer_list<Member> members);
    JSONObject(const JSONObject& other);
    /// Takes `other`'s members and leaves it empty; members held in the block of `other`'s box are moved one by one.
    JSONObject(JSONObject&& other);
    JSONObject& operator=(const JSONObject& other);
    JSONObject& operator=(JSONObject&& other);
    ~JSONObject();

    [[nodiscard]] const JSONValue* find(std::string_view key) const noexcept;
    [[nodiscard]] JSONValue* find(std::string_view key) noexcept;
    [[nodiscard]] bool contains(std::string_view key) const noexcept { return find(key) != nullptr; }

    /// Replaces the value of an existing key in place (its position stays); appends a new key.
    void insertOrAssign(std::string key, JSONValue value);
    /// The value under `key`, appended as null when missing. Valid until the next insertion.
    [[nodiscard]] JSONValue& slot(std::string_view key);

    [[nodiscard]] std::size_t size() const noexcept { return size_; }
    [[nodiscard]] bool empty() const noexcept { return size_ == 0; }
    [[nodiscard]] const_iterator begin() const noexcept { return members_; }
    [[nodiscard]] const_iterator end() const noexcept { return members_ + size_; }
    [[nodiscard]] std::span<const Member> members() const noexcept { return {members_, size_}; }
    void reserve(std::size_t count);

    /// Equal as maps: the same keys with equal values, in any order.
    friend bool operator==(const JSONObject& a, const JSONObject& b);

private:
    friend class detail::JSONTreeBuilder;
    friend class detail::JSONTreeWriter;
    friend class detail::Box<JSONObject>;

    using Index = std::unordered_multimap<std::size_t, std::size_t>;
    /// From this many members on, keys are looked up through `index_`.
    static constexpr std::size_t indexThreshold = 16;

    [[nodiscard]] std::optional<std::size_t> indexOf(std::string_view key) const noexcept;
    void indexMember(std::size_t position);
    /// Appends a member without looking for its key; the caller knows it is new.
    JSONValue& append(std::string key, JSONValue value);
    /// Moves the members to storage of `capacity`, which is at least `size_`.
    void relocate(std::size_t capacity);
    void destroyMembers() noexcept;
    void releaseStorage() noexcept;
    [[nodiscard]] Member* ownBlock() noexcept { return reinterpret_cast<Member*>(this + 1); }

    Member* members_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    /// Key hash to member position; kept only once an object is large enough for linear search to hurt.
    std::unique_ptr<Index> index_;
    /// Whether `members_` is the room in this object's own box block, which the box frees.
    bool inOwnBlock_ = false;
};

} // namespace Platform::Foundation

template <> struct std::hash<Platform::Foundation::JSONValue> {
    std::size_t operator()(const Platform::Foundation::JSONValue& value) const noexcept { return value.hash(); }
};
