/*
 * Pins down the rules of the mail value types: how raw header text, MIME types and byte counts are
 * normalised, what equality and hashing look at, and which mails fall into which category. Many
 * tests walk a table of inputs and expected results and print the input or index on failure. Mails
 * come from the fixture builder, whose default is an inbox mail with no unsubscribe capability and
 * an unknown list. The later tests on Mail and MailCategory build on the kinds, senders and list
 * identities checked on their own here.
 */
#include "MailFixtures.hpp"

#include <InboxSweepModuleDomain/Mail/EmailAccount.hpp>
#include <InboxSweepModuleDomain/Mail/MailCategory.hpp>
#include <InboxSweepModuleDomain/Mail/MailContent.hpp>
#include <InboxSweepModuleDomain/Mail/MailText.hpp>

#include <gtest/gtest.h>

#include <functional>

namespace InboxSweepModuleDomain {
namespace {

using Fixtures::mail;
using Platform::Foundation::Date;

// The class limits are 1 MiB (1,048,576 bytes) and 5 MiB (5 * 1,048,576 = 5,242,880), and a total
// equal to a limit belongs to the class above it. Zero and negative totals both count as having no
// attachments.
TEST(AttachmentSizeClass, Boundaries) {
    const struct {
        std::int64_t bytes;
        AttachmentSizeClass expected;
    } cases[] = {
        {0, AttachmentSizeClass::withoutAttachments},
        {-1, AttachmentSizeClass::withoutAttachments},
        {1, AttachmentSizeClass::small},
        {1'048'575, AttachmentSizeClass::small},
        {1'048'576, AttachmentSizeClass::average},
        {5'242'879, AttachmentSizeClass::average},
        {5'242'880, AttachmentSizeClass::large},
        {INT64_MAX, AttachmentSizeClass::large},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AttachmentSizeClass::ofTotalBytes(c.bytes), c.expected) << c.bytes;
    }
}

// A MIME type that decides the class wins over the file name: video/mp4 with a.pdf is a video. One
// that decides nothing, such as application/octet-stream or an empty string, leaves the choice to
// the extension. Matching ignores case.
TEST(MailAttachmentFileType, ClassifiesByMIMETypeThenExtension) {
    using T = MailAttachmentFileType;
    // Parameters after the MIME type matter for some rows. "application/zip; name=a.zip" is not
    // recognised as a zip, so a.txt makes it a document, while "image/png; name=x" still counts as
    // an image. The extension is taken from the last path component, so folder.zip/photo.HEIC is
    // an image, and a leading or trailing dot, as in .profile and "notes.", gives no extension.
    const struct {
        std::optional<std::string> mime;
        std::optional<std::string> name;
        T::Case expected;
    } cases[] = {
        {"APPLICATION/PDF", std::nullopt, T::pdf},
        {"text/calendar", std::nullopt, T::document},
        {"application/octet-stream", "Report.DOCX", T::document},
        {std::nullopt, "backup.tar.gz", T::archive},
        {std::nullopt, std::nullopt, T::other},
        {"application/zip; name=a.zip", "a.txt", T::document},
        {"application/zip", "a.txt", T::archive},
        {"image/png; name=x", std::nullopt, T::image},
        {"video/mp4", "a.pdf", T::video},
        {"audio/x-wav", std::nullopt, T::audio},
        {"application/vnd.apple.keynote", std::nullopt, T::document},
        {"", ".profile", T::other},
        {std::nullopt, "notes.", T::other},
        {std::nullopt, "folder.zip/photo.HEIC", T::image},
        {std::nullopt, "clip.webm", T::video},
        {std::nullopt, "song.flac", T::audio},
        {std::nullopt, "disk.dmg", T::archive},
        {std::nullopt, "x.pdf", T::pdf},
        {std::nullopt, "program.exe", T::other},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(T(c.mime, c.name), c.expected) << c.mime.value_or("-") << " " << c.name.value_or("-");
    }
    EXPECT_EQ(T::allCases().front(), T::document);
    EXPECT_EQ(T::allCases().back(), T::other);
}

// An absent header and a blank one differ: both give no addresses, but only the absent one makes
// isKnown() false. Addresses come out in header order and lower-cased.
TEST(MailRecipients, ParsesHeaders) {
    const struct {
        std::optional<std::string> header;
        std::vector<std::string> addresses;
        bool known;
    } cases[] = {
        {std::nullopt, {}, false},
        {"   ", {}, true},
        {"Jane <Jane.Roe@Example.COM>, bob@example.com", {"jane.roe@example.com", "bob@example.com"}, true},
        {"just a name", {}, true},
        {"<>", {}, true},
        {"< >", {}, true},
        {"a@x.org, A@X.org", {"a@x.org", "a@x.org"}, true},
        {"\"Roe, Jane\" <jane@example.com>", {"jane@example.com"}, true},
        {"<no-at-sign>", {"no-at-sign"}, true},
        {"Jane <jane@example.com", {}, true},
        {",,  c@d.e ,", {"c@d.e"}, true},
    };
    for (const auto& c : cases) {
        const MailRecipients recipients(c.header);
        EXPECT_EQ(recipients.addresses(), c.addresses) << c.header.value_or("-");
        EXPECT_EQ(recipients.isKnown(), c.known);
    }
    const MailRecipients recipients(std::string("Jane <jane@example.com>"));
    // The lookup ignores case but compares the whole address, so a local part alone does not
    // match.
    EXPECT_TRUE(recipients.contains("JANE@Example.com"));
    EXPECT_FALSE(recipients.contains("jane"));
}

// Order matters. In the row that starts with U+200B followed by two spaces, trimming first could
// stop at the invisible character and leave the spaces behind once it is dropped. Inner spacing is
// kept, and text with nothing left becomes nullopt rather than an empty string.
TEST(IdentifiedText, DropsInvisibleScalarsThenTrims) {
    const struct {
        std::string text;
        std::optional<std::string> expected;
    } cases[] = {
        {"\u00AD \u00AD  \u00AD", std::nullopt},
        {"\u200B  Hello  world \t", "Hello  world"},
        {"\u200B \u200C\u2060\uFEFF ", std::nullopt},
        {"a\u200Bb", "ab"},
        {"", std::nullopt},
        {"\n\u2028 x \u0085", "x"},
        {"plain", "plain"},
        {"bad \xFF byte", "bad \xEF\xBF\xBD byte"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(identifiedText(c.text), c.expected) << c.text;
    }
    EXPECT_EQ(identifiedPresentText(std::nullopt), std::nullopt);
}

// Two senders with one address are equal whatever their display names, so their hashes must agree
// too, or unordered containers would keep them as separate keys. Lower-casing reaches beyond
// ASCII, as the accented address shows.
TEST(Sender, ComparesByLowerCasedAddressOnly) {
    const Sender a("Ann@Example.COM", "Ann");
    const Sender b("ann@example.com", std::nullopt);
    EXPECT_EQ(a.address(), "ann@example.com");
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<Sender>{}(a), std::hash<Sender>{}(b));
    EXPECT_NE(a, Sender("bob@example.com", "Ann"));
    EXPECT_EQ(Sender("ÀDA@X.ORG", std::nullopt).address(), "àda@x.org");
    EXPECT_EQ(Sender("x@y", "\u200B   ").identifiedName(), std::nullopt);
    EXPECT_EQ(Sender("x@y", std::nullopt).identifiedName(), std::nullopt);
    EXPECT_EQ(Sender("x@y", " Ann ").identifiedName(), "Ann");
}

// The connection date is part of the identity: the same address connected at 10 and at 11 gives
// two different accounts. The address is compared after lower-casing.
TEST(EmailAccount, ComparesAddressAndConnectionInstant) {
    const EmailAccount a("Me@Example.com", Date(10));
    EXPECT_EQ(a.email(), "me@example.com");
    EXPECT_EQ(a, EmailAccount("me@EXAMPLE.com", Date(10)));
    EXPECT_EQ(std::hash<EmailAccount>{}(a), std::hash<EmailAccount>{}(EmailAccount("me@example.com", Date(10))));
    EXPECT_NE(a, EmailAccount("me@example.com", Date(11)));
}

// An absent list and an unknown one are separate states, although neither carries a token. Tokens
// are lower-cased on construction, so identities built from "List", "list" and "LIST" compare
// equal, and the hashes compared here agree.
TEST(MailingListIdentity, TokensLowerCaseAndIdentitiesHashByCase) {
    using Token = MailingListIdentity::Token;
    EXPECT_EQ(Token("News.Example.COM").value(), "news.example.com");
    const auto known = MailingListIdentity::known(Token("List"));
    EXPECT_EQ(known, MailingListIdentity::known(Token("list")));
    EXPECT_EQ(std::hash<MailingListIdentity>{}(known),
              std::hash<MailingListIdentity>{}(MailingListIdentity::known(Token("LIST"))));
    EXPECT_NE(known, MailingListIdentity::known(Token("other")));
    EXPECT_NE(MailingListIdentity::absent(), MailingListIdentity::unknown());
    EXPECT_NE(std::hash<MailingListIdentity>{}(MailingListIdentity::absent()),
              std::hash<MailingListIdentity>{}(MailingListIdentity::unknown()));
    EXPECT_FALSE(MailingListIdentity::absent().token());
    EXPECT_EQ(known.token()->value(), "list");
}

// The storage token is a prefix naming the case followed by the text, so a list and an address
// with the same text cannot collide in storage. Changing either prefix would make keys stored
// under the old one unfindable.
TEST(MailSubscriptionKey, StorageTokensAndHashing) {
    const auto list = MailSubscriptionKey::list(MailingListIdentity::Token("News.List"));
    const auto address = MailSubscriptionKey::address("a@b.c");
    EXPECT_EQ(list.storageToken(), "subscription:list:news.list");
    EXPECT_EQ(address.storageToken(), "subscription:address:a@b.c");
    EXPECT_EQ(address.address(), "a@b.c");
    EXPECT_FALSE(list.address());
    EXPECT_EQ(list.listToken()->value(), "news.list");
    // The same text under both cases names two subscriptions.
    const auto sameText = MailSubscriptionKey::address("news.list");
    EXPECT_NE(list, sameText);
    EXPECT_NE(std::hash<MailSubscriptionKey>{}(list), std::hash<MailSubscriptionKey>{}(sameText));
    EXPECT_EQ(std::hash<MailSubscriptionKey>{}(address),
              std::hash<MailSubscriptionKey>{}(MailSubscriptionKey::address("a@b.c")));
}

// A key needs one-click unsubscribing and a mail that is neither spam nor draft. A known list then
// takes precedence over the sender address, which serves when the list is absent or unknown. For
// example, oneClick().onList("L") gives the list key for "l", because the token is lower-cased,
// while a manual mail on a known list has no key.
TEST(Mail, SubscriptionKey) {
    const auto listKey = MailSubscriptionKey::list(MailingListIdentity::Token("l"));
    const auto addressKey = MailSubscriptionKey::address("news@example.com");
    const struct {
        const char* name;
        Mail mail;
        std::optional<MailSubscriptionKey> expected;
    } cases[] = {
        {"one-click, unknown list", mail().oneClick(), addressKey},
        {"one-click, no list", mail().oneClick().noList(), addressKey},
        {"one-click, known list", mail().oneClick().onList("L"), listKey},
        {"manual, known list", mail().manual().onList("l"), std::nullopt},
        {"unavailable", mail(), std::nullopt},
        {"one-click spam", mail().oneClick().withKinds({MailKind::spam}), std::nullopt},
        {"one-click draft", mail().oneClick().withKinds({MailKind::draft}), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.mail.subscriptionKey(), c.expected) << c.name;
        // The yes-or-no question must agree with the key: a mail qualifies exactly when it has
        // one.
        EXPECT_EQ(c.mail.qualifiesAsSubscriptionMail(), c.expected.has_value()) << c.name;
    }
}

TEST(Mail, DerivedFacts) {
    // The chain returns a reference to the temporary from mail(); auto drops the reference and
    // copies the builder, so it can still be changed on the next line.
    auto builder = mail().withKinds({MailKind::unread, MailKind::promotions}).oneClick("https://u").to("a@b.c");
    builder.attachments = {MailAttachment("a.pdf", 10, MailAttachmentFileType::pdf)};
    const Mail m = builder;
    EXPECT_TRUE(m.isUnread());
    EXPECT_FALSE(m.isDraft());
    EXPECT_FALSE(m.isSpam());
    EXPECT_TRUE(m.isFiledUnderCategoryTab());
    EXPECT_TRUE(m.qualifiesAsBulkMail());
    EXPECT_EQ(m.unsubscribeEndpoint(), "https://u");
    EXPECT_EQ(m.attachmentCount(), 1);
    EXPECT_EQ(m.recipients().addresses(), std::vector<std::string>{"a@b.c"});
    EXPECT_EQ(m.identifiedRecipient(), "a@b.c");
    EXPECT_FALSE(Mail(mail().withKinds({MailKind::primary})).isFiledUnderCategoryTab());
    EXPECT_FALSE(Mail(mail()).qualifiesAsBulkMail());
    // Manual unsubscribing is enough for bulk mail even without a category tab, yet it offers no
    // endpoint.
    EXPECT_TRUE(Mail(mail().manual()).qualifiesAsBulkMail());
    EXPECT_FALSE(Mail(mail().manual()).unsubscribeEndpoint());
    EXPECT_EQ(Mail(mail().withSubject("\u00AD \u00AD")).identifiedSubject(), std::nullopt);
    EXPECT_EQ(Mail(mail().withSnippet("\u200B inner text ")).identifiedSnippet(), "inner text");

    // markedRead() returns a changed copy and leaves m as it was, which is why the two compare
    // unequal afterwards. Just the unread kind is removed, and marking a mail that is already read
    // gives an equal one.
    const Mail read = m.markedRead();
    EXPECT_FALSE(read.isUnread());
    EXPECT_TRUE(read.kinds().contains(MailKind::promotions));
    EXPECT_NE(read, m);
    const Mail alreadyRead = mail();
    EXPECT_EQ(alreadyRead.markedRead(), alreadyRead);
}

// Because the sender is compared by address, a changed display name alone does not make a mail
// different, whereas another address, kind set or recipient header does.
TEST(Mail, EqualityComparesTheSenderByAddress) {
    auto a = mail();
    a.displayName = "One";
    auto b = mail();
    b.displayName = "Two";
    EXPECT_EQ(a.build(), b.build());
    EXPECT_NE(a.build(), Mail(mail().from("other@example.com")));
    EXPECT_NE(a.build(), Mail(mail().withKinds({MailKind::inbox, MailKind::starred})));
    EXPECT_NE(a.build(), Mail(mail().to("x@y")));
}

TEST(MailKind, OrderAndClasses) {
    // Size and position are fixed here because code may rely on the order of the cases: a kind
    // inserted before draft shifts its index of 8.
    EXPECT_EQ(MailKind::allCases().size(), 15u);
    EXPECT_EQ(MailKind::allCases()[8], MailKind::draft);
    const std::vector<MailKind> shown(MailKind::shown().begin(), MailKind::shown().end());
    EXPECT_EQ(shown, (std::vector<MailKind>{MailKind::primary, MailKind::social, MailKind::promotions,
                                            MailKind::updates, MailKind::forums, MailKind::noReply}));
    // The tabs are a narrower group than the shown kinds: primary and noReply are shown but are
    // not category tabs.
    std::vector<MailKind> tabs;
    for (const MailKind kind : MailKind::allCases()) {
        if (kind.isCategoryTab()) {
            tabs.push_back(kind);
        }
    }
    EXPECT_EQ(tabs,
              (std::vector<MailKind>{MailKind::social, MailKind::promotions, MailKind::updates, MailKind::forums}));
    // Members come back in the set's own order, not in the order given: important is listed first
    // here, yet primary comes out first.
    const MailKindSet set{MailKind::important, MailKind::primary};
    EXPECT_EQ(set.members(), (std::vector<MailKind>{MailKind::primary, MailKind::important}));
    EXPECT_EQ(set.size(), 2u);
}

// Five yes-or-no facts give 2^5 = 32 mails, one bit for each fact, so the membership rules are
// checked against every combination of them. With bits = 3 the mail is both spam and draft: it
// belongs to drafts and senders but not to spam, because draft takes precedence there.
TEST(MailCategory, MembershipOverEveryCombination) {
    for (int bits = 0; bits < 32; ++bits) {
        const bool spam = bits & 1, draft = bits & 2, sent = bits & 4, tab = bits & 8, oneClick = bits & 16;
        // Starts empty and replaces the builder's default set, so the inbox kind plays no part in
        // these results.
        MailKindSet kinds;
        if (spam) {
            kinds.insert(MailKind::spam);
        }
        if (draft) {
            kinds.insert(MailKind::draft);
        }
        if (sent) {
            kinds.insert(MailKind::sent);
        }
        if (tab) {
            kinds.insert(MailKind::forums);
        }
        auto builder = mail().withKinds(kinds);
        if (oneClick) {
            builder.oneClick();
        }
        const Mail m = builder;
        SCOPED_TRACE(bits);
        // Sent mail is kept out of smartCleanup alone; the other five expectations do not look at
        // that bit.
        EXPECT_EQ(MailCategory(MailCategory::smartCleanup).contains(m), !spam && !draft && !sent);
        EXPECT_EQ(MailCategory(MailCategory::newslettersAndPromotions).contains(m), tab && !spam && !draft);
        EXPECT_EQ(MailCategory(MailCategory::manageSubscriptions).contains(m), oneClick && !spam && !draft);
        EXPECT_EQ(MailCategory(MailCategory::spam).contains(m), spam && !draft);
        EXPECT_EQ(MailCategory(MailCategory::drafts).contains(m), draft);
        EXPECT_EQ(MailCategory(MailCategory::senders).contains(m), !spam || draft);
    }
}

TEST(MailCategory, Properties) {
    using C = MailCategory;
    using G = C::RowGrouping;
    // Rows must stand in the order of allCases() and displayOrder(), since the loop checks both
    // lists at the row's index. Drafts has no grouping, and manageSubscriptions counts as
    // sender-grouped although its rows are grouped by subscription.
    const struct {
        C category;
        std::optional<G> grouping;
        bool listsDrafts, senderGrouped, footer, provider, wholeRows, opensSection;
    } rows[] = {
        {C::smartCleanup, G::sender, false, true, true, false, false, false},
        {C::newslettersAndPromotions, G::sender, false, true, true, true, false, false},
        {C::manageSubscriptions, G::subscription, false, true, true, false, true, false},
        {C::spam, G::sender, false, true, false, true, false, false},
        {C::drafts, std::nullopt, true, false, false, true, false, false},
        {C::senders, G::sender, true, true, true, false, false, true},
    };
    std::size_t index = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(index);
        EXPECT_EQ(C::allCases()[index], row.category);
        EXPECT_EQ(C::displayOrder()[index], row.category);
        EXPECT_EQ(row.category.rowGrouping(), row.grouping);
        EXPECT_EQ(row.category.listsDrafts(), row.listsDrafts);
        EXPECT_EQ(row.category.isSenderGrouped(), row.senderGrouped);
        EXPECT_EQ(row.category.countsSendersInFooter(), row.footer);
        EXPECT_EQ(row.category.isProviderView(), row.provider);
        EXPECT_EQ(row.category.selectsWholeRows(), row.wholeRows);
        EXPECT_EQ(row.category.opensCategorySection(), row.opensSection);
        ++index;
    }
}

// HTML wins over plain text unless it is blank, and blank means nothing but whitespace. Trimming
// serves the test for blankness alone: the chosen body keeps its outer spaces, as " plain " shows.
// With neither usable the result is none().
TEST(MailBody, SelectsTheFirstNonBlankBodyUntrimmed) {
    EXPECT_EQ(MailBody::select(" <p>x</p> ", "plain"), MailBody::html(" <p>x</p> "));
    EXPECT_EQ(MailBody::select("  \n", " plain "), MailBody::plainText(" plain "));
    EXPECT_EQ(MailBody::select(std::nullopt, std::nullopt), MailBody::none());
    EXPECT_EQ(MailBody::select(std::nullopt, "\t"), MailBody::none());
    EXPECT_NE(MailBody::html("a"), MailBody::plainText("a"));
    const MailContent content("\u200B a@b.c ", MailBody::none(), {});
    EXPECT_EQ(content.identifiedRecipient(), "a@b.c");
    EXPECT_EQ(MailContent(std::nullopt, MailBody::none(), {}).identifiedRecipient(), std::nullopt);
}

} // namespace
} // namespace InboxSweepModuleDomain
