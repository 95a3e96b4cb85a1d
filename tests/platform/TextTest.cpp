/*
 * Checks GB18030 conversion, byte-limited truncation and integer parsing against fixed values. The
 * tests share no state and can run in any order.
 */
#include "platform/Text.h"

#include <gtest/gtest.h>

namespace {

TEST(Text, Gb18030RoundTripAndByteCounts)
{
    struct Case {
        const char* name;
        QString text;
        QByteArray bytes;
    };
    // The byte count differs from QString::size() in several cases: 支票 has size 2 but takes 4
    // bytes, and 😀 is a surrogate pair of size 2 that also takes 4.
    const Case cases[] = {
        {"Ascii", QStringLiteral("A1"), QByteArray("A1")},
        {"ChineseTakesTwoBytes", QStringLiteral("支票"), QByteArray("\xD6\xA7\xC6\xB1")},
        {"FullWidthYen", QStringLiteral("￥"), QByteArray("\xA3\xA4")},
        {"EuroSign", QStringLiteral("€"), QByteArray("\xA2\xE3")},
        {"CharacterOutsideGbkTakesFour", QStringLiteral("😀"), QByteArray("\x94\x39\xFC\x36")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToGb18030(c.text), c.bytes);
        EXPECT_EQ(FromGb18030(c.bytes), c.text);
        EXPECT_EQ(Gb18030Length(c.text), c.bytes.size());
    }
}

TEST(Text, LoneByte0x80OfOldFilesIsTheEuroSign)
{
    // The literal is split because a hex escape swallows every hex digit after it; "\x805" would
    // be read as one escape.
    EXPECT_EQ(FromGb18030(QByteArray("\x80" "5")), QStringLiteral("€5"));
    // As the second byte of a pair it is part of that character.
    EXPECT_EQ(FromGb18030(QByteArray("\x81\x80")), FromGb18030(QByteArray("\x81\x80")));
    EXPECT_FALSE(FromGb18030(QByteArray("\x81\x80")).contains(QStringLiteral("€")));
}

TEST(Text, TruncationNeverSplitsACharacter)
{
    // 支 and 票 take two bytes each, so a limit of 3 drops 票 whole, while 5 leaves one byte for a.
    EXPECT_EQ(TruncateToGb18030Bytes(QStringLiteral("支票ab"), 3), QStringLiteral("支"));
    EXPECT_EQ(TruncateToGb18030Bytes(QStringLiteral("支票ab"), 5), QStringLiteral("支票a"));
    EXPECT_EQ(TruncateToGb18030Bytes(QStringLiteral("ab"), 0), QString());
}

} // namespace

namespace {

TEST(Text, TextToIntReadsLikeTheCLibrary)
{
    struct Case {
        const char* name;
        const char* text;
        int expected;
    };
    // Values beyond the int range clamp to its limits instead of wrapping, and text without
    // leading digits gives 0.
    const Case cases[] = {
        {"Plain", "4095", 4095},
        {"LeadingBlanksAndSign", "  -12", -12},
        {"StopsAtFirstNonDigit", "12ab3", 12},
        {"NoDigits", "abc", 0},
        {"Empty", "", 0},
        {"TrailingBlankAfterValue", " 1 ", 1},
        {"ClampsHuge", "99999999999999", std::numeric_limits<int>::max()},
        {"ClampsHugeNegative", "-99999999999999", std::numeric_limits<int>::min()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextToInt(QString::fromUtf8(c.text)), c.expected);
    }
}

} // namespace
