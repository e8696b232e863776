#include "DSI/DSIUnicodeLikeHelper.h"

#include <gtest/gtest.h>

#include <string>

using namespace Varav::DSI;
using namespace Varav::Support;

namespace
{

DSICollatingSequence Sequence(bool in_case, bool in_accent)
{
    DSICollatingSequence sequence;
    sequence.m_language = "root";
    sequence.m_caseSensitive = in_case;
    sequence.m_accentSensitive = in_accent;
    return sequence;
}

const unsigned char* Bytes(const std::u16string& in_text)
{
    return reinterpret_cast<const unsigned char*>(in_text.data());
}

int32_t Length(const std::u16string& in_text)
{
    return static_cast<int32_t>(in_text.size() * 2);
}

TEST(DSIUnicodeLikeHelperTest, SkipNCountsUserPerceivedCharacters)
{
    struct Case
    {
        std::u16string m_text;
        int32_t m_position;
        int32_t m_count;
        bool m_expected;
        int32_t m_skipped;
    };
    const Case kCases[] = {
        {u"abc", 6, 1, false, 0},        {u"abc", 4, 2, false, 0},        {u"abc", 4, 1, true, 2},
        {u"abc", 0, 3, true, 6},         {u"e\u0301x", 0, 1, true, 4},    {u"e\u0301\u0302x", 0, 2, true, 8},
        {u"\U0001F600x", 0, 1, true, 4}, {u"a\U0001F600", 2, 1, true, 4}, {u"\U0001F600", 0, 2, false, 0},
        {u"", 0, 1, false, 0},
    };
    DSIUnicodeLikeHelper helper(Sequence(true, true), ENC_UTF16_LE);
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(testing::Message() << c.m_text.size() << " units from " << c.m_position);
        int32_t skipped = -1;
        EXPECT_EQ(c.m_expected,
                  helper.SkipN(Bytes(c.m_text), Length(c.m_text), c.m_position, c.m_count, skipped));
        EXPECT_EQ(c.m_skipped, skipped);
    }
}

TEST(DSIUnicodeLikeHelperTest, StartsWithComparesAsManyCharactersAsTheLiteralHas)
{
    struct Case
    {
        bool m_case;
        bool m_accent;
        std::u16string m_literal;
        std::u16string m_text;
        int32_t m_position;
        bool m_expected;
        int32_t m_consumed;
    };
    const Case kCases[] = {
        {true, true, u"abc", u"xyab", 4, false, 0},    {false, false, u"abc", u"ABC", 0, true, 6},
        {true, true, u"abc", u"ABC", 0, false, 0},     {true, true, u"ab", u"abc", 0, true, 4},
        {true, true, u"b", u"abc", 2, true, 2},        {false, false, u"e", u"\u00e9x", 0, true, 2},
        {false, false, u"e", u"e\u0301x", 0, true, 4}, {true, true, u"e", u"e\u0301x", 0, false, 0},
        {true, true, u"a", u"a ", 0, true, 2},         {true, true, u"a", u"", 0, false, 0},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(testing::Message()
                     << c.m_literal.size() << "/" << c.m_text.size() << " at " << c.m_position);
        DSIUnicodeLikeHelper helper(Sequence(c.m_case, c.m_accent), ENC_UTF16_LE);
        int32_t consumed = -1;
        EXPECT_EQ(c.m_expected, helper.StartsWith(Bytes(c.m_literal), Length(c.m_literal), Bytes(c.m_text),
                                                  Length(c.m_text), c.m_position, consumed));
        EXPECT_EQ(c.m_consumed, consumed);
    }
}

TEST(DSIUnicodeLikeHelperTest, SearchFindsTheFirstOccurrenceThatTheCollatorAccepts)
{
    struct Case
    {
        bool m_case;
        bool m_accent;
        std::u16string m_literal;
        std::u16string m_text;
        int32_t m_start;
        bool m_expected;
        int32_t m_position;
        int32_t m_length;
    };
    const Case kCases[] = {
        // Case sensitive, accent insensitive: the first ABC is a candidate of the search only.
        {true, false, u"abc", u"ABCabc", 0, true, 6, 6},
        {true, false, u"abc", u"ABCab\u00e7", 0, true, 6, 6},
        {true, false, u"abc", u"ABCABC", 0, false, -1, 0},
        {false, false, u"abc", u"xxABC", 0, true, 4, 6},
        {true, true, u"abc", u"ABCabc", 0, true, 6, 6},
        {true, true, u"b", u"abab", 4, true, 6, 2},
        {true, true, u"b", u"abab", 8, false, -1, 0},
        {true, true, u"b", u"", 0, false, -1, 0},
        {true, true, u"c", u"abab", 0, false, -1, 0},
        // Occurrences begin and end on character boundaries.
        {true, true, u"e", u"e\u0301e", 0, true, 4, 2},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(testing::Message()
                     << c.m_literal.size() << "/" << c.m_text.size() << " from " << c.m_start);
        DSIUnicodeLikeHelper helper(Sequence(c.m_case, c.m_accent), ENC_UTF16_LE);
        int32_t length = -1;
        int32_t position = -2;
        EXPECT_EQ(c.m_expected, helper.Search(c.m_start, Bytes(c.m_literal), Length(c.m_literal),
                                              Bytes(c.m_text), Length(c.m_text), length, position));
        EXPECT_EQ(c.m_position, position);
        EXPECT_EQ(c.m_length, length);
    }
}

TEST(DSIUnicodeLikeHelperTest, EndsWithLeavesOnlyBlanks)
{
    static const std::u16string kB(u"b");
    static const std::u16string kAb(u"ab");
    struct Case
    {
        const char* m_name;
        int32_t m_kind;
        const std::u16string* m_literal;
        int32_t m_count;
        std::u16string m_text;
        int32_t m_position;
        bool m_expected;
    };
    const Case kCases[] = {
        {"search: last b followed by blanks", LIKE_NODE_SEARCH, &kB, 0, u"abab  ", 4, true},
        {"search: last b followed by a", LIKE_NODE_SEARCH, &kB, 0, u"abba", 4, false},
        {"search: blanks only", LIKE_NODE_SEARCH, &kB, 0, u"   ", 0, false},
        {"search: empty text", LIKE_NODE_SEARCH, &kB, 0, u"", 0, false},
        {"search: last b before the position", LIKE_NODE_SEARCH, &kB, 0, u"ab  ", 4, false},
        {"search: no literal", LIKE_NODE_SEARCH, nullptr, 0, u"", 0, true},
        {"skip: exactly to the end", LIKE_NODE_SKIP, nullptr, 2, u"abcd", 4, true},
        {"skip: blanks after", LIKE_NODE_SKIP, nullptr, 1, u"abc  ", 4, true},
        {"skip: characters after", LIKE_NODE_SKIP, nullptr, 1, u"abcd", 2, false},
        {"skip: too short", LIKE_NODE_SKIP, nullptr, 3, u"ab", 0, false},
        {"literal: at the end", LIKE_NODE_LITERAL, &kAb, 0, u"xab", 2, true},
        {"literal: blanks after", LIKE_NODE_LITERAL, &kAb, 0, u"ab ", 0, true},
        {"literal: more after", LIKE_NODE_LITERAL, &kAb, 0, u"abc", 0, false},
        {"literal: empty on blanks", LIKE_NODE_LITERAL, nullptr, 0, u"  ", 0, true},
        {"literal: empty on text", LIKE_NODE_LITERAL, nullptr, 0, u"a", 0, false},
        {"unknown kind", 7, nullptr, 0, u"", 0, false},
    };
    DSIUnicodeLikeHelper helper(Sequence(true, true), ENC_UTF16_LE);
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        LikeNode node;
        node.m_kind = c.m_kind;
        node.m_literal = (nullptr == c.m_literal) ? nullptr : Bytes(*c.m_literal);
        node.m_length = (nullptr == c.m_literal) ? 0 : Length(*c.m_literal);
        node.m_count = c.m_count;
        node.m_backtrack = -1;
        int32_t consumed = 0;
        EXPECT_EQ(c.m_expected,
                  helper.EndsWith(node, Bytes(c.m_text), Length(c.m_text), c.m_position, consumed));
    }
}

TEST(DSIUnicodeLikeHelperTest, TrailingSpacesAtAndPastTheEnd)
{
    const std::u16string text(u"ab  ");
    EXPECT_TRUE(DSIUnicodeLikeHelper::CheckForTrailingSpaces(Bytes(text), 4, 4));
    EXPECT_FALSE(DSIUnicodeLikeHelper::CheckForTrailingSpaces(Bytes(text), 4, 5));
    EXPECT_TRUE(DSIUnicodeLikeHelper::CheckForTrailingSpaces(Bytes(text), 4, 2));
    EXPECT_FALSE(DSIUnicodeLikeHelper::CheckForTrailingSpaces(Bytes(text), 4, 1));
    const std::u16string tab(u"a\t");
    EXPECT_FALSE(DSIUnicodeLikeHelper::CheckForTrailingSpaces(Bytes(tab), 2, 1));
}

TEST(DSIUnicodeLikeHelperTest, GetMetaCharPairOutsideTheList)
{
    LikeWildCardList list;
    list.push_back(LikeWildCard(std::vector<int32_t>(1, 4), LIKE_WILDCARD_SINGLE));
    EXPECT_EQ(4, DSIUnicodeLikeHelper::GetMetaCharPair(0, list).first[0]);
    EXPECT_EQ(LIKE_WILDCARD_SINGLE, DSIUnicodeLikeHelper::GetMetaCharPair(0, list).second);
    EXPECT_EQ(-1, DSIUnicodeLikeHelper::GetMetaCharPair(1, list).first[0]);
    EXPECT_EQ(LIKE_WILDCARD_NONE, DSIUnicodeLikeHelper::GetMetaCharPair(-1, list).second);
}

} // namespace
