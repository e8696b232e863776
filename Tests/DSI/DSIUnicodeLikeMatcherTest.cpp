#include "DSI/DSIUnicodeCollation.h"
#include "DSI/DSIUnicodeLikeHelper.h"
#include "DSI/DSIUnicodeLikeMatcher.h"

#include "CaughtError.h"
#include "Common/EncodingTestUtils.h"

#include <gtest/gtest.h>

#include <time.h>

#include <algorithm>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace Varav;
using namespace Varav::DSI;
using namespace Varav::Support;
using Varav::Tests::CatchError;
using Varav::Tests::Encode;

namespace
{

DSICollatingSequence Sequence(bool in_case = true, bool in_accent = true)
{
    DSICollatingSequence sequence;
    sequence.m_language = "root";
    sequence.m_caseSensitive = in_case;
    sequence.m_accentSensitive = in_accent;
    sequence.m_alternate = 0;
    return sequence;
}

AutoPtr<ILikeMatcher> MakeMatcher(ICollation& in_collation, const std::string& in_pattern,
                                  const std::string& in_escape, EncodingType in_encoding = ENC_UTF8)
{
    const std::string pattern = Encode(in_pattern, in_encoding);
    const std::string escape = Encode(in_escape, in_encoding);
    return in_collation.CreateLikeMatcher(pattern.data(), static_cast<uint32_t>(pattern.size()),
                                          escape.data(), static_cast<uint32_t>(escape.size()), in_encoding);
}

bool Matches(ILikeMatcher& in_matcher, const std::string& in_value, EncodingType in_encoding = ENC_UTF8)
{
    const std::string value = Encode(in_value, in_encoding);
    return in_matcher.Match(value.data(), static_cast<uint32_t>(value.size()));
}

// The nodes of a pattern, written as L'text' (literal), S'text' (search), Kn (skip), each with
// ^n for the node it backtracks to.
std::string DescribeNodes(const std::string& in_pattern, const std::string& in_escape)
{
    varav_wstring pattern;
    LikeWildCardList wildcards;
    DSIUnicodeLikeHelper::ParsePatternAndEscapeStrings(
        in_pattern.data(), static_cast<uint32_t>(in_pattern.size()), in_escape.data(),
        static_cast<uint32_t>(in_escape.size()), ENC_UTF8, pattern, wildcards);
    const std::vector<LikeNode> nodes = DSIUnicodeLikeHelper::InitializeLikeNodeTree(pattern, wildcards);
    std::string text;
    for (const LikeNode& node : nodes)
    {
        if (!text.empty())
        {
            text += " ";
        }
        const std::string literal = varav_wstring(node.m_literal, node.m_length, ENC_UTF16_LE).GetAsUTF8();
        switch (node.m_kind)
        {
        case LIKE_NODE_LITERAL:
            text += "L'" + literal + "'";
            break;
        case LIKE_NODE_SEARCH:
            text += "S'" + literal + "'";
            break;
        default:
            text += "K" + std::to_string(node.m_count);
            break;
        }
        if (node.m_backtrack >= 0)
        {
            text += "^" + std::to_string(node.m_backtrack);
        }
    }
    return text;
}

TEST(DSIUnicodeLikeMatcherTest, PatternsBecomeNodeLists)
{
    struct Case
    {
        const char* m_pattern;
        const char* m_escape;
        const char* m_expected;
    };
    const Case kCases[] = {
        {"abc", "", "L'abc'"},
        {"abc%", "", "L'abc' S''"},
        {"%abc", "", "S'abc'"},
        {"a%b_c%", "", "L'a' S'b' K1^1 L'c'^1 S''"},
        {"%_x", "", "K1 S'x'"},
        {"_%x", "", "K1 S'x'"},
        {"a__", "", "L'a' K2"},
        {"%%a", "", "S'a'"},
        {"%_", "", "K1 S''"},
        {"_%", "", "K1 S''"},
        {"%%", "", "S''"},
        {"__%", "", "K2 S''"},
        {"%__", "", "K2 S''"},
        {"%_%", "", "K1 S''"},
        {"_a%b", "", "K1 L'a' S'b'"},
        {"%a_b%c", "", "S'a' K1^0 L'b'^0 S'c'"},
        {"", "", "L''"},
        {"ab\\", "\\", "L'ab\\'"},
        {"a\\b", "\\", "L'a\\b'"},
        {"a\\%b", "\\", "L'a%b'"},
        {"a\\_%", "\\", "L'a_' S''"},
        {"a\\\\%", "\\", "L'a\\' S''"},
        {"\\%_\\_", "\\", "L'%' K1 L'_'"},
        {"ab!!%c!!x", "!!", "L'ab%c!!x'"},
        {"a!!!!b%", "!!", "L'a!!b' S''"},
        {"a!%", "!!", "L'a!' S''"},
        {"a\\%b", "", "L'a\\' S'b'"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::string(c.m_pattern) + " escape " + c.m_escape);
        EXPECT_EQ(c.m_expected, DescribeNodes(c.m_pattern, c.m_escape));
    }
}

TEST(DSIUnicodeLikeMatcherTest, ValuesMatchPatternsUnderTheCollation)
{
    struct Case
    {
        const char* m_pattern;
        const char* m_escape;
        const char* m_value;
        bool m_case;
        bool m_accent;
        bool m_expected;
    };
    const Case kCases[] = {
        {"", "", "", true, true, true},
        {"", "", "   ", true, true, true},
        {"", "", "a", true, true, false},
        {"%", "", "", true, true, true},
        {"%", "", "abc", true, true, true},
        {"%", "", "   ", true, true, true},
        {"_", "", "a", true, true, true},
        {"_", "", "a  ", true, true, true},
        {"_", "", "", true, true, false},
        {"_", "", "ab", true, true, false},
        {"abc", "", "abc", true, true, true},
        {"abc", "", "abc   ", true, true, true},
        {"abc", "", "abcd", true, true, false},
        {"abc", "", "ab", true, true, false},
        {"abc", "", " abc", true, true, false},
        {"abc", "", "abc\t", true, true, false},
        {"%a_", "", "abab", true, true, true},
        {"%a_", "", "xa1", true, true, true},
        {"%a_", "", "a", true, true, false},
        {"%a_", "", "aab", true, true, true},
        {"a%_b", "", "axb", true, true, true},
        {"a%_b", "", "axyb", true, true, true},
        {"a%_b", "", "ab", true, true, false},
        {"%a_c%e_g", "", "axaecg", true, true, false},
        {"%a_c%e_g", "", "abaxcdeyg", true, true, true},
        {"a\\%b", "\\", "a%b", true, true, true},
        {"a\\%b", "\\", "axb", true, true, false},
        {"a\\%b", "\\", "a%%b", true, true, false},
        {"a\\_b", "\\", "a_b", true, true, true},
        {"a\\_b", "\\", "axb", true, true, false},
        {"a\\\\b", "\\", "a\\b", true, true, true},
        {"\\\\%", "\\", "\\anything", true, true, true},
        {"\\\\%", "\\", "x\\", true, true, false},
        {"x\\y", "\\", "x\\y", true, true, true},
        {"x\\y", "\\", "xy", true, true, false},
        {"r%sum_", "", "R\xC3\xA9sum\xC3\xA9", false, false, true},
        {"r%sum_", "", "R\xC3\xA9sum\xC3\xA9", true, true, false},
        {"_", "", "e\xCC\x81", true, true, true},
        {"__", "", "e\xCC\x81", true, true, false},
        {"ABC", "", "abc", true, true, false},
        {"ABC", "", "abc", false, true, true},
        {"%abc", "", "xxABCabc", true, false, true},
        {"%abc", "", "xxabcABC", true, false, false},
        {"%b", "", "abab  ", true, true, true},
        {"%b", "", "abba", true, true, false},
        {"a%", "", "a   ", true, true, true},
        {"%a%b%", "", "xxaxxbxx", true, true, true},
        {"%a%b%", "", "xxbxxaxx", true, true, false},
        {"\xF0\x9F\x98\x80_", "", "\xF0\x9F\x98\x80x", true, true, true},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::string(c.m_pattern) + " ~ " + c.m_value);
        DSIUnicodeCollation collation(Sequence(c.m_case, c.m_accent));
        AutoPtr<ILikeMatcher> matcher = MakeMatcher(collation, c.m_pattern, c.m_escape);
        EXPECT_EQ(c.m_expected, Matches(*matcher, c.m_value));
        // The same in every encoding of the collation.
        const EncodingType kEncodings[] = {ENC_UTF16_LE, ENC_UTF16_BE, ENC_UTF32_LE};
        for (EncodingType encoding : kEncodings)
        {
            AutoPtr<ILikeMatcher> encoded = MakeMatcher(collation, c.m_pattern, c.m_escape, encoding);
            EXPECT_EQ(c.m_expected, Matches(*encoded, c.m_value, encoding)) << encoding;
        }
    }
}

// A plain LIKE: "%" any run, "_" one character, the escape before "%", "_" or itself a literal
// of that character (before anything else, or last, the escape is itself a literal); the value
// matches when the pattern matches a prefix of it and only blanks follow.
bool ReferenceLike(const std::string& in_pattern, char in_escape, const std::string& in_value)
{
    enum Kind
    {
        LITERAL,
        ANY,
        ONE
    };
    std::vector<std::pair<Kind, char>> tokens;
    for (size_t i = 0; i < in_pattern.size(); ++i)
    {
        const char c = in_pattern[i];
        if ((c == in_escape) && (i + 1 < in_pattern.size()) &&
            (('%' == in_pattern[i + 1]) || ('_' == in_pattern[i + 1]) || (in_escape == in_pattern[i + 1])))
        {
            tokens.push_back({LITERAL, in_pattern[++i]});
        }
        else if ('%' == c)
        {
            tokens.push_back({ANY, c});
        }
        else if ('_' == c)
        {
            tokens.push_back({ONE, c});
        }
        else
        {
            tokens.push_back({LITERAL, c});
        }
    }
    const size_t n = in_value.size();
    // matched[j]: the tokens so far match the first j characters.
    std::vector<bool> matched(n + 1, false);
    matched[0] = true;
    for (const auto& token : tokens)
    {
        std::vector<bool> next(n + 1, false);
        for (size_t j = 0; j <= n; ++j)
        {
            if (ANY == token.first)
            {
                next[j] = matched[j] || ((j > 0) && next[j - 1]);
            }
            else if (j > 0)
            {
                next[j] = matched[j - 1] && ((ONE == token.first) || (token.second == in_value[j - 1]));
            }
        }
        matched.swap(next);
    }
    for (size_t j = 0; j <= n; ++j)
    {
        if (matched[j] && (in_value.find_first_not_of(' ', j) == std::string::npos))
        {
            return true;
        }
    }
    return false;
}

TEST(DSIUnicodeLikeMatcherTest, AgreesWithAPlainLikeOnRandomPatterns)
{
    // Under a tertiary, non-ignorable root collation every character of these alphabets is its
    // own collation unit, so the walk must agree with the plain LIKE everywhere: it retries only
    // the latest "%", which is enough because the pieces between two "%" have a fixed length.
    DSIUnicodeCollation collation(Sequence());
    std::mt19937 random(20261213u);
    const char kPatternAlphabet[] = {'a', 'b', '%', '_', '\\'};
    const char kValueAlphabet[] = {'a', 'b', ' '};
    for (int round = 0; round < 1500; ++round)
    {
        std::string pattern;
        const int patternLength = static_cast<int>(random() % 8);
        for (int i = 0; i < patternLength; ++i)
        {
            pattern += kPatternAlphabet[random() % 5];
        }
        AutoPtr<ILikeMatcher> matcher = MakeMatcher(collation, pattern, "\\");
        for (int v = 0; v < 6; ++v)
        {
            std::string value;
            const int valueLength = static_cast<int>(random() % 9);
            for (int i = 0; i < valueLength; ++i)
            {
                value += kValueAlphabet[random() % 3];
            }
            ASSERT_EQ(ReferenceLike(pattern, '\\', value), Matches(*matcher, value))
                << "pattern [" << pattern << "] value [" << value << "]";
        }
    }
}

// The processor time of the calling thread: what a match costs, however busy the machine is.
double ThreadSeconds()
{
    timespec now = {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

TEST(DSIUnicodeLikeMatcherTest, HostileInputFinishesInLinearTime)
{
    // An eighth of a million characters (256 KiB in UTF-16) against patterns whose every retry
    // fails, and a quarter as many: a linear walk takes about four times as long on the longer
    // value, a walk that retries from every position sixteen times as long. Compared on one
    // machine at one moment, the two times say so whatever its speed; each is the least of three
    // tries, taken in turns, so that a moment when other work shares the processor's caches
    // decides neither.
    const size_t kLength = 128 * 1024;
    const std::u16string value = std::u16string(kLength - 2, u'a') + u"bx";
    const std::u16string quarter = std::u16string(kLength / 4 - 2, u'a') + u"bx";
    std::string manyGroups;
    for (int i = 0; i < 200; ++i)
    {
        manyGroups += "%a";
    }
    const char* const kPatterns[] = {"%b_c", "%a_c", "%a%a%a%a%a%a%a%a%a%a_c", "%%%%%%%%%%%%%%%%%%%%%%_c"};
    DSIUnicodeCollation collation(Sequence());
    std::vector<std::string> patterns(std::begin(kPatterns), std::end(kPatterns));
    patterns.push_back(manyGroups + "_c");
    for (const std::string& text : patterns)
    {
        SCOPED_TRACE(text.substr(0, 30));
        AutoPtr<ILikeMatcher> matcher = MakeMatcher(collation, text, "", ENC_UTF16_LE);
        const std::u16string* const kValues[] = {&quarter, &value};
        double seconds[2] = {1e9, 1e9};
        for (int round = 0; round < 3; ++round)
        {
            for (int i = 0; i < 2; ++i)
            {
                const double start = ThreadSeconds();
                EXPECT_FALSE(matcher->Match(kValues[i]->data(), static_cast<uint32_t>(kValues[i]->size() * 2)));
                seconds[i] = std::min(seconds[i], ThreadSeconds() - start);
            }
        }
        // Below a fiftieth of a second the clock's grain would decide.
        EXPECT_LT(seconds[1], 8.0 * std::max(seconds[0], 0.02))
            << seconds[0] << " s, then " << seconds[1] << " s";
    }
}

TEST(DSIUnicodeLikeMatcherTest, IllFormedInputGivesTheConversionError)
{
    struct Case
    {
        const char* m_name;
        std::string m_bytes;
        EncodingType m_encoding;
        const char* m_key;
    };
    const Case kCases[] = {
        {"truncated UTF-8", "ab\xE2\x82", ENC_UTF8, "ICUConvErr"},
        {"invalid UTF-8 byte",
         "a\xFF"
         "b",
         ENC_UTF8, "ICUConvErr"},
        {"overlong UTF-8", "\xC0\xAF", ENC_UTF8, "ICUConvErr"},
        {"odd UTF-16LE length", std::string("a\0b", 3), ENC_UTF16_LE, "InvalidArgument"},
        {"odd UTF-16BE length", std::string("\0a\0", 3), ENC_UTF16_BE, "InvalidArgument"},
        {"lone UTF-16LE surrogate",
         std::string("\x00\xD8"
                     "a\0",
                     4),
         ENC_UTF16_LE, "ICUConvErr"},
        {"lone UTF-16BE surrogate", std::string("\xDC\x00", 2), ENC_UTF16_BE, "ICUConvErr"},
        {"UTF-32 length", std::string("a\0\0\0b\0", 6), ENC_UTF32_LE, "InvalidArgument"},
    };
    DSIUnicodeCollation collation(Sequence());
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        // Exactly sized copies, so that ASan sees any read past them.
        std::vector<char> bytes(c.m_bytes.begin(), c.m_bytes.end());
        const auto asPattern = CatchError(
            [&]()
            {
                collation.CreateLikeMatcher(bytes.data(), static_cast<uint32_t>(bytes.size()), nullptr, 0,
                                            c.m_encoding);
            });
        EXPECT_TRUE(asPattern.m_thrown);
        EXPECT_EQ(c.m_key, asPattern.m_key);
        AutoPtr<ILikeMatcher> matcher = collation.CreateLikeMatcher(nullptr, 0, nullptr, 0, c.m_encoding);
        const auto asValue =
            CatchError([&]() { matcher->Match(bytes.data(), static_cast<uint32_t>(bytes.size())); });
        EXPECT_TRUE(asValue.m_thrown);
        EXPECT_EQ(c.m_key, asValue.m_key);
    }
}

TEST(DSIUnicodeLikeMatcherTest, ThreadsShareOneCollation)
{
    SharedPtr<ICollation> collation(new DSIUnicodeCollation(Sequence(false, false)));
    std::vector<std::thread> threads;
    std::vector<int> failures(4, 0);
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back(
            [collation, t, &failures]()
            {
                SharedPtr<ICollation> own = collation;
                AutoPtr<ICollator> collator = own->CreateCollator(ENC_UTF8);
                AutoPtr<ILikeMatcher> matcher = MakeMatcher(*own, "r%sum_", "");
                for (int i = 0; i < 200; ++i)
                {
                    const std::string value =
                        "R\xC3\xA9sum\xC3\xA9" + std::string(static_cast<size_t>(i % 3), ' ');
                    if (!Matches(*matcher, value) || Matches(*matcher, "resumes" + std::to_string(t)) ||
                        (0 != collator->Compare("ABC", 3, "abc ", 4)))
                    {
                        ++failures[static_cast<size_t>(t)];
                    }
                }
            });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    EXPECT_EQ(std::vector<int>(4, 0), failures);
}

} // namespace
