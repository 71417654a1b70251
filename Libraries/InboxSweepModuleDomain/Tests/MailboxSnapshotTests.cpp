/*
 * Exercises the mailbox snapshot, an ordered store of mails with one entry per id, together with
 * the sender filter that guards what enters it. Mails are appended in batches until the snapshot
 * is marked complete; refreshing and dropping then work on what it holds. Cursors let a reader
 * fetch what arrived since its last read, even when mails were dropped in between. The last test
 * runs writers and readers at once and checks that no held mail was missed.
 */
#include "MailFixtures.hpp"

#include <InboxSweepModuleDomain/Scan/MailboxSnapshot.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <memory>
#include <thread>
#include <unordered_set>

namespace InboxSweepModuleDomain {
namespace {

using Fixtures::mail;
using Platform::Foundation::Date;
using Cursor = MailboxSnapshot::ReadCursor;

const EmailAccount snapshotAccount("me@x.org", Date(0));

std::vector<std::string> mailIDs(const std::vector<Mail>& mails) {
    std::vector<std::string> result;
    for (const auto& m : mails) {
        result.push_back(m.id().rawValue());
    }
    return result;
}

// Mails made from the same name are equal, as the other fields keep their defaults, so refreshing
// with one of these reports no change.
std::vector<Mail> mails(std::initializer_list<const char*> names) {
    std::vector<Mail> result;
    for (const char* name : names) {
        result.push_back(mail(name));
    }
    return result;
}

// The snapshot excludes no domains and is left incomplete, so tests can go on appending to it.
std::shared_ptr<MailboxSnapshot> snapshotOf(std::initializer_list<const char*> names) {
    auto snapshot = std::make_shared<MailboxSnapshot>(snapshotAccount, ExcludedSenderDomains({}));
    snapshot->append(mails(names));
    return snapshot;
}

// Root domains are cleaned on the way in: " Example.COM.. " becomes example.com, and entries with
// nothing left, such as "..." or a tab, are dropped.
TEST(ExcludedSenderDomains, Excludes) {
    const ExcludedSenderDomains domains({" Example.COM.. ", "\t", "...", "shop.net"});
    EXPECT_EQ(domains.rootDomains(), (std::unordered_set<std::string>{"example.com", "shop.net"}));
    const struct {
        const char* address;
        bool excluded;
    } cases[] = {
        {"a@example.com", true},
        {"a@EXAMPLE.com.", true},
        {"a@news.example.com", true},
        {"a@x.y.z.example.com", true},
        {"a@badexample.com", false},
        {"a@example.com.au", false},
        {"example.com", false},
        {"a@", false},
        {"a@ . ", false},
        {"a@b@shop.net", true},
        {"shop.net@other.org", false},
        {"a@shop.network", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(domains.excludes(Sender(c.address, std::nullopt)), c.excluded) << c.address;
    }
    EXPECT_FALSE(ExcludedSenderDomains({}).excludes(Sender("a@example.com", std::nullopt)));
}

TEST(ExcludedSenderDomains, MakerDomainsComeFromTheTable) {
    const auto& brands = ExcludedSenderDomains::dravixBrands();
    EXPECT_EQ(brands.rootDomains().size(), 5u);
    EXPECT_TRUE(brands.excludes(Sender("news@mail.dravix.com", std::nullopt)));
    EXPECT_FALSE(brands.excludes(Sender("news@example.com", std::nullopt)));
    // Equal addresses show that repeated calls return one shared object, not a fresh set for each
    // call.
    EXPECT_EQ(&brands, &ExcludedSenderDomains::dravixBrands());
}

TEST(MailboxSnapshot, Append) {
    MailboxSnapshot snapshot(snapshotAccount, ExcludedSenderDomains({"spam.org"}));
    EXPECT_TRUE(snapshot.append({}).empty());
    EXPECT_TRUE(snapshot.append({mail("x").from("a@spam.org")}).empty());
    EXPECT_EQ(snapshot.count(), 0);

    // One id twice in a batch: placed once, the later content, both returned.
    const auto accepted = snapshot.append({mail("a").sized(1), mail("x").from("a@spam.org"), mail("a").sized(2)});
    EXPECT_EQ(mailIDs(accepted), (std::vector<std::string>{"a", "a"}));
    EXPECT_EQ(snapshot.mails(), std::vector<Mail>{mail("a").sized(2)});

    snapshot.append(mails({"b", "c"}));
    // Appending a held id replaces its content but keeps its place, so "a" stays first with size
    // 3.
    snapshot.append({mail("a").sized(3)});
    EXPECT_EQ(mailIDs(snapshot.mails()), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(snapshot.mails().front().size(), 3);
    EXPECT_TRUE(snapshot.holds(MailID("b")));
    EXPECT_FALSE(snapshot.holds(MailID("x")));

    snapshot.markComplete();
    EXPECT_TRUE(snapshot.isComplete());
    // Once complete, the snapshot takes nothing more, neither the new "d" nor an update to the
    // held "a".
    EXPECT_TRUE(snapshot.append(mails({"d", "a"})).empty());
    EXPECT_EQ(snapshot.count(), 3);
}

TEST(MailboxSnapshot, Refresh) {
    auto snapshot = std::make_unique<MailboxSnapshot>(snapshotAccount, ExcludedSenderDomains({}));
    snapshot->append(mails({"a", "b"}));
    // An equal mail is not reported as changed, and an unknown id is ignored, not added.
    EXPECT_TRUE(snapshot->refresh(mails({"a"})).empty());
    EXPECT_TRUE(snapshot->refresh(mails({"z"})).empty());
    EXPECT_FALSE(snapshot->holds(MailID("z")));
    // Completion closes the snapshot to append() but not to refresh(), which still applies the
    // changes below.
    snapshot->markComplete();
    // The last occurrence of an id wins; changes are reported in first-occurrence order.
    const auto changed = snapshot->refresh({mail("b").sized(1), mail("a").sized(5), mail("b").sized(9)});
    EXPECT_EQ(changed, (std::vector<Mail>{mail("b").sized(9), mail("a").sized(5)}));
    EXPECT_EQ(snapshot->mails(), (std::vector<Mail>{mail("a").sized(5), mail("b").sized(9)}));
}

TEST(MailboxSnapshot, DropMails) {
    auto snapshot = snapshotOf({"a", "b", "c"});
    snapshot->dropMails({});
    snapshot->dropMails({MailID("z")});
    EXPECT_EQ(snapshot->mails(Cursor{3, 0}).next, (Cursor{3, 0}));
    snapshot->dropMails({MailID("b"), MailID("b"), MailID("z")});
    EXPECT_EQ(mailIDs(snapshot->mails()), (std::vector<std::string>{"a", "c"}));
    // A cursor holds a position and the number of removals so far. After one of three mails is
    // dropped, a full read ends at position 2 with 1 removal; the repeated "b" and the unknown "z"
    // do not raise the count.
    EXPECT_EQ(snapshot->mails(Cursor::start()).next, (Cursor{2, 1}));
}

TEST(MailboxSnapshot, Cursors) {
    auto snapshot = snapshotOf({"a", "b", "c", "d"});
    const auto first = snapshot->mails(Cursor::start());
    EXPECT_EQ(mailIDs(first.mails), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(first.next, (Cursor{4, 0}));
    const auto again = snapshot->mails(first.next);
    EXPECT_TRUE(again.mails.empty());
    EXPECT_EQ(again.next, first.next);

    snapshot->append(mails({"e"}));
    snapshot->dropMails({MailID("c")});
    // The old cursor is {4, 0} and one mail has gone since, so reading resumes at 4 - 1 = 3 in a,
    // b, d, e and returns just "e".
    EXPECT_EQ(mailIDs(snapshot->mails(first.next).mails), std::vector<std::string>{"e"});

    auto second = snapshotOf({"a", "b"});
    const auto cursor = second->mails(Cursor::start()).next;
    second->append(mails({"c"}));
    second->dropMails({MailID("c")});
    second->append(mails({"d"}));
    // The cursor is {2, 0} and one removal followed, so reading resumes at 1 and "b" is delivered
    // again. The dropped mail lay behind the cursor's position, which a count cannot tell. Readers
    // must therefore accept repeats; in exchange they do not miss "d".
    EXPECT_EQ(mailIDs(second->mails(cursor).mails), (std::vector<std::string>{"b", "d"}));

    // More removals than the cursor's index read from the start.
    auto third = snapshotOf({"a", "b", "c"});
    // Position 1 with two later removals would give 1 - 2 = -1, so the start is held at 0.
    const auto early = Cursor{1, 0};
    third->dropMails({MailID("a"), MailID("b")});
    EXPECT_EQ(mailIDs(third->mails(early).mails), std::vector<std::string>{"c"});
}

TEST(MailboxSnapshot, ConcurrentWritersAndCursorReaders) {
    auto snapshot = std::make_shared<MailboxSnapshot>(snapshotAccount, ExcludedSenderDomains({"blocked.org"}));
    constexpr int writers = 4;
    constexpr int perWriter = 300;
    // Counts four writers and two readers, so none starts work until all six threads have arrived.
    std::latch startLine(writers + 2);
    std::atomic<int> writersLeft = writers;
    std::vector<std::thread> threads;
    for (int w = 0; w < writers; ++w) {
        threads.emplace_back([&, w] {
            startLine.arrive_and_wait();
            for (int i = 0; i < perWriter; ++i) {
                const std::string id = std::to_string(w) + "-" + std::to_string(i);
                snapshot->append({mail(id), mail("x" + id).from("a@blocked.org")});
                if (i % 7 == 0) {
                    snapshot->refresh({mail(id).sized(i)});
                }
                // Drops the mail appended just before this one: at i = 5 that is index 4, at i =
                // 295 index 294. That is 59 drops, so each writer leaves 300 - 59 = 241 mails.
                if (i % 5 == 0 && i > 0) {
                    snapshot->dropMails({MailID(std::to_string(w) + "-" + std::to_string(i - 1))});
                }
            }
            // Lowered after the writer's last change, so zero means that nothing more will be
            // written.
            --writersLeft;
        });
    }
    // Each reader fills its own set, and the outer vector keeps its size while threads run, so the
    // sets need no lock.
    std::vector<std::unordered_set<std::string>> seen(2);
    for (int r = 0; r < 2; ++r) {
        threads.emplace_back([&, r] {
            startLine.arrive_and_wait();
            auto cursor = Cursor::start();
            bool last = false;
            while (!last) {
                // Must be read before the mails. When it sees zero, the read that follows covers
                // the last appends; checked afterwards, it could end the loop with mails added
                // since the read still unseen.
                last = writersLeft == 0;
                auto read = snapshot->mails(cursor);
                for (const auto& m : read.mails) {
                    seen[r].insert(m.id().rawValue());
                }
                cursor = read.next;
                (void)snapshot->mails();
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    const auto held = snapshot->mails();
    EXPECT_EQ(static_cast<std::int64_t>(held.size()), snapshot->count());
    // The check runs one way: a reader may also have seen mails that were dropped later, so the
    // sets need not be equal.
    for (const auto& readerSeen : seen) {
        for (const auto& m : held) {
            EXPECT_TRUE(readerSeen.contains(m.id().rawValue())) << m.id().rawValue();
        }
    }
    // First arrival order per writer: the ids of one writer stand in increasing order.
    std::vector<int> lastIndex(writers, -1);
    for (const auto& m : held) {
        const auto& id = m.id().rawValue();
        // Takes the writer from the first character and the index from what follows the hyphen,
        // which holds while writer numbers have one digit.
        const int w = id[0] - '0';
        const int i = std::stoi(id.substr(2));
        EXPECT_GT(i, lastIndex[static_cast<std::size_t>(w)]);
        lastIndex[static_cast<std::size_t>(w)] = i;
        // Indexes 4, 9 and so on up to 294 are gone. Index 299 also leaves remainder 4, but its
        // drop would come at i = 300, which the loop does not reach.
        EXPECT_TRUE(i % 5 != 4 || i == perWriter - 1) << id; // dropped after the next append
    }
}

} // namespace
} // namespace InboxSweepModuleDomain
