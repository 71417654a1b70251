/*
 * Reads a table's rows straight from the bytes of a database file, without SQLite. Pages checks
 * the file header and cuts out pages, Reader walks the table's tree from its root and gathers each
 * row's payload, and record decodes that into values. Nothing is thrown for malformed content: a
 * page or cell that fails a check is left out and the walk goes on. The file is only viewed, so
 * its bytes must last through the call, while the rows own their copies.
 */
#include <Platform/SQLite/TablePages.hpp>

#include <cstring>
#include <optional>
#include <unordered_set>

namespace Platform::SQLite {

namespace {

// An interior page holds the numbers of child pages, a leaf the rows. Index pages have other type
// bytes and are passed over.
constexpr std::uint8_t interiorTable = 0x05;
constexpr std::uint8_t leafTable = 0x0D;

/// The database file's pages, each read only within its bounds.
class Pages {
public:
    // A refused file leaves pageSize_ at 0, so count() is 0 and every page comes back empty.
    explicit Pages(std::string_view file) : file_(file) {
        if (file.size() < 100 || file.substr(0, 16) != std::string_view("SQLite format 3\0", 16) ||
            read32(file, 56) > 1) {
            return; // not a database, or text in UTF-16
        }
        // 65536 does not fit in two bytes, so the format stores it as 1.
        const std::uint32_t size = read16(file, 16) == 1 ? 65536 : read16(file, 16);
        const std::uint32_t reserved = static_cast<std::uint8_t>(file[20]);
        // A page size is a power of two: 4096 & 4095 is 0. The floor of 480 usable bytes also
        // keeps the subtractions in leafCell from going below zero.
        if (size < 512 || (size & (size - 1)) != 0 || size - reserved < 480) {
            return;
        }
        pageSize_ = size;
        usable_ = size - reserved;
    }

    [[nodiscard]] std::uint32_t count() const { return pageSize_ == 0 ? 0 : file_.size() / pageSize_; }
    /// Page `number` (from 1), its usable part; empty when there is none.
    [[nodiscard]] std::string_view page(std::uint32_t number) const {
        if (number == 0 || number > count()) {
            return {};
        }
        // With pages of 4096 bytes, page 3 starts at 8192. The reserved tail of the page is cut
        // off.
        return file_.substr(std::size_t(number - 1) * pageSize_, usable_);
    }
    [[nodiscard]] std::uint32_t usable() const { return usable_; }

    // Big-endian and unchecked: callers make sure the bytes are there. The casts to unsigned keep
    // bytes from 0x80 up from extending their sign.
    static std::uint32_t read16(std::string_view bytes, std::size_t at) {
        return std::uint32_t(std::uint8_t(bytes[at])) << 8 | std::uint8_t(bytes[at + 1]);
    }
    static std::uint32_t read32(std::string_view bytes, std::size_t at) {
        return read16(bytes, at) << 16 | read16(bytes, at + 2);
    }

private:
    std::string_view file_;
    std::uint32_t pageSize_ = 0;
    std::uint32_t usable_ = 0;
};

/// A varint of SQLite's format at `at`, advancing it; none when it runs past `bytes`.
std::optional<std::uint64_t> varint(std::string_view bytes, std::size_t& at) {
    std::uint64_t value = 0;
    for (int n = 0; n < 9; ++n) {
        if (at >= bytes.size()) {
            return std::nullopt;
        }
        const auto byte = static_cast<std::uint8_t>(bytes[at++]);
        if (n == 8) {
            return value << 8 | byte;
        }
        value = value << 7 | (byte & 0x7F);
        if ((byte & 0x80) == 0) {
            return value;
        }
    }
    return std::nullopt;
}

/// The values of a record, as SQLite's record format holds them; none when it cannot be read whole.
std::optional<std::vector<DatabaseValue>> record(std::string_view payload) {
    std::size_t at = 0;
    const auto headerSize = varint(payload, at);
    if (!headerSize || *headerSize > payload.size() || *headerSize < at) {
        return std::nullopt;
    }
    std::vector<std::uint64_t> types;
    while (at < *headerSize) {
        const auto type = varint(payload, at);
        // Types 10 and 11 are reserved by the format, and a type must not run past the header.
        if (!type || at > *headerSize || *type == 10 || *type == 11) {
            return std::nullopt;
        }
        types.push_back(*type);
    }
    std::size_t body = *headerSize;
    std::vector<DatabaseValue> values;
    for (const std::uint64_t type : types) {
        static constexpr std::size_t integerSizes[] = {0, 1, 2, 3, 4, 6, 8, 8};
        // Types 8 and 9 take no bytes, being the constants 0 and 1. From 12 up, even types are
        // blobs and odd ones text: 18 is a blob of 3 bytes.
        const std::uint64_t size = type >= 12 ? (type - 12) / 2 : type < 8 ? integerSizes[type] : 0;
        // Compared with what is left, as body + size could wrap for a huge type.
        if (size > payload.size() - body) {
            return std::nullopt;
        }
        const std::string_view bytes = payload.substr(body, size);
        body += size;
        if (type == 0) {
            values.emplace_back();
        } else if (type == 7) {
            std::uint64_t bits = 0;
            for (const char byte : bytes) {
                bits = bits << 8 | static_cast<std::uint8_t>(byte);
            }
            double real = 0;
            std::memcpy(&real, &bits, sizeof real);
            values.emplace_back(real);
        } else if (type < 12) {
            std::int64_t integer = type == 9 ? 1 : 0;
            if (!bytes.empty()) {
                integer = static_cast<std::int8_t>(bytes[0]); // the sign from the first byte
                for (const char byte : bytes.substr(1)) {
                    // 0xFF 0x38 starts as -1 and becomes -200. The shift is done unsigned because
                    // the value may be negative.
                    integer = static_cast<std::int64_t>(static_cast<std::uint64_t>(integer) << 8 |
                                                        static_cast<std::uint8_t>(byte));
                }
            }
            values.emplace_back(integer);
        } else if (type % 2 == 0) {
            values.emplace_back(Blob{std::string(bytes)});
        } else {
            values.emplace_back(std::string(bytes));
        }
    }
    return values;
}

class Reader {
public:
    explicit Reader(std::string_view file) : pages_(file) {}

    /// Walks the tree below page `number`, no deeper than SQLite's own trees go.
    void walk(std::uint32_t number, std::vector<PageRow>& rows, int depth = 0) {
        const std::string_view page = pages_.page(number);
        // Each page is entered once at most, so links that form a loop end the walk instead of
        // repeating rows.
        if (page.empty() || depth > 40 || !visited_.insert(number).second) {
            return;
        }
        // Page 1 opens with the 100-byte file header, yet its cell offsets still count from the
        // start of the page.
        const std::size_t header = number == 1 ? 100 : 0;
        if (page.size() < header + 12) {
            return;
        }
        const auto type = static_cast<std::uint8_t>(page[header]);
        if (type != interiorTable && type != leafTable) {
            return;
        }
        const std::size_t cells = Pages::read16(page, header + 3);
        const std::size_t pointers = header + (type == interiorTable ? 12 : 8);
        if (pointers + 2 * cells > page.size()) {
            return;
        }
        for (std::size_t n = 0; n < cells; ++n) {
            const std::size_t cell = Pages::read16(page, pointers + 2 * n);
            // A cell cannot lie within the header or the pointer array; one that claims to is
            // skipped and the others are kept.
            if (cell < pointers + 2 * cells || cell >= page.size()) {
                continue;
            }
            if (type == interiorTable) {
                if (cell + 4 <= page.size()) {
                    walk(Pages::read32(page, cell), rows, depth + 1);
                }
            } else if (auto row = leafCell(page, cell)) {
                rows.push_back(std::move(*row));
            }
        }
        if (type == interiorTable) {
            // The rightmost child stands in the page header, not in a cell. Walked last, it keeps
            // the rows of a sound tree in rowid order.
            walk(Pages::read32(page, header + 8), rows, depth + 1);
        }
    }

private:
    std::optional<PageRow> leafCell(std::string_view page, std::size_t at) {
        const auto size = varint(page, at);
        const auto rowid = varint(page, at);
        const std::uint64_t usable = pages_.usable();
        if (!size || !rowid || *size > (1u << 30)) {
            return std::nullopt;
        }
        // With 4096 usable bytes, most is 4061 and least 489. A payload of 5000 keeps 489 + 4511 %
        // 4092 = 908 bytes here and 4092 in one overflow page. For 4400 the spread is 4400, over
        // most, so only 489 stay.
        const std::uint64_t most = usable - 35;
        std::uint64_t local = *size;
        if (*size > most) {
            const std::uint64_t least = (usable - 12) * 32 / 255 - 23;
            const std::uint64_t spread = least + (*size - least) % (usable - 4);
            local = spread <= most ? spread : least;
        }
        if (local > page.size() - at) {
            return std::nullopt;
        }
        std::string payload(page.substr(at, local));
        if (local < *size) {
            if (at + local + 4 > page.size()) {
                return std::nullopt;
            }
            std::unordered_set<std::uint32_t> chain;
            // Ends by size, not by the closing link of 0. A chain that stops early reaches an
            // empty page, and one that loops fails the insert; either way the row is dropped.
            for (std::uint32_t next = Pages::read32(page, at + local); payload.size() < *size;) {
                const std::string_view overflow = pages_.page(next);
                if (overflow.size() < 4 || !chain.insert(next).second) {
                    return std::nullopt;
                }
                payload += overflow.substr(4, std::min<std::uint64_t>(usable - 4, *size - payload.size()));
                next = Pages::read32(overflow, 0);
            }
        }
        auto values = record(payload);
        if (!values) {
            return std::nullopt;
        }
        // An INTEGER PRIMARY KEY column is stored as null in the record; its value is the rowid.
        return PageRow{static_cast<std::int64_t>(*rowid), std::move(*values)};
    }

    Pages pages_;
    std::unordered_set<std::uint32_t> visited_;
};

} // namespace

// Root 1 is the schema table, whose rows give the other tables' roots. An unreadable file or root
// gives no rows.
std::vector<PageRow> tableRowsFromPages(std::string_view file, std::uint32_t root) {
    std::vector<PageRow> rows;
    Reader(file).walk(root, rows);
    return rows;
}

} // namespace Platform::SQLite
