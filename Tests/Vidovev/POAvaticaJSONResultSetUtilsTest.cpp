// Member lookup and typed reads on parsed JSON answers, and the row count of an execute answer.
#include "Vidovev/POAvaticaJSONResultSetUtils.h"

#include "CollectingLogger.h"
#include "Support/ErrorException.h"
#include "Support/SQLState.h"
#include "Vidovev/POAvaticaJSONRowCountResult.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace Varav::Vidovev;
using Varav::Support::ErrorException;

namespace
{

typedef POAvaticaJSONResultSetUtils Utils;

// The document is a local handed back by move, since a rapidjson document cannot be copied. Its
// values live in its own allocator, so a caller has to keep the returned document alive while it
// uses a pointer to a member. Text that does not parse throws out of here and fails the calling
// test.
rapidjson::Document Parsed(const std::string& in_text)
{
    rapidjson::Document document;
    Utils::Parse(in_text, document);
    return document;
}

// Runs the call and turns a thrown ErrorException into its message key, so one EXPECT_EQ can check
// which error came. Exceptions of other types pass through uncaught.
std::string KeyOf(const std::function<void()>& in_call, std::vector<std::string>* out_params = nullptr)
{
    try
    {
        in_call();
    }
    catch (const ErrorException& e)
    {
        if (nullptr != out_params)
        {
            // Parameters are appended and the vector is not cleared first, so a test that checks
            // them hands in a fresh vector for each call it examines.
            for (const auto& param : e.GetMessageParams())
            {
                out_params->push_back(param.GetAsUTF8());
            }
        }
        return e.GetMessageKeyOrText().GetAsUTF8();
    }
    // The empty string stands for "nothing was thrown"; a comparison with a real key therefore
    // also fails when the call wrongly succeeds.
    return "";
}

TEST(POAvaticaJSONResultSetUtilsTest, FindsMembersByExactNameFirstMatchFirst)
{
    struct Case
    {
        const char* json;
        const char* name;
        bool found;
        const char* value; // the member's JSON when found
    };
    // The first two rows have a root that is no object and must give "not found" rather than an
    // error. "Done" against "done" shows that case counts, the doubled "a" that the first of two
    // equal names wins, and "ab" before "a" that a name sharing only its first letters is passed
    // over.
    const Case kCases[] = {
        {"[1,2]", "a", false, ""},
        {"\"text\"", "a", false, ""},
        {"{\"done\":true}", "Done", false, ""},
        {"{\"done\":true}", "done", true, "true"},
        {"{\"a\":1,\"a\":2}", "a", true, "1"},
        {"{\"ab\":1,\"a\":2}", "a", true, "2"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.json);
        const rapidjson::Document document = Parsed(c.json);
        // Starts as null so that the failing cases can prove the lookup leaves the pointer
        // untouched.
        const rapidjson::Value* member = nullptr;
        EXPECT_EQ(c.found, Utils::GetMemberElementValue(document, c.name, &member));
        if (c.found)
        {
            // The expected value is parsed too and compared with rapidjson's own equality, which
            // looks at kind and content, so the number 1 would not match the string "1".
            rapidjson::Document expected = Parsed(c.value);
            EXPECT_TRUE(*member == expected);
        }
        else
        {
            EXPECT_EQ(nullptr, member);
        }
    }
}

TEST(POAvaticaJSONResultSetUtilsTest, RequiredMemberNamesTheMissingOne)
{
    // The only member has a name that ends in "Frame", close to the "frame" asked for, so a loose
    // match would be noticed.
    const rapidjson::Document document = Parsed("{\"firstFrame\":{}}");
    const rapidjson::Value* member = nullptr;
    std::vector<std::string> params;
    EXPECT_EQ("GetMemberElementValueRequiredError",
              KeyOf([&]() { Utils::GetMemberElementValueRequired(document, "frame", &member); }, &params));
    // The error carries the name that was asked for as its single parameter.
    EXPECT_EQ(std::vector<std::string>{"frame"}, params);
    Utils::GetMemberElementValueRequired(document, "firstFrame", &member);
    EXPECT_TRUE(member->IsObject());
}

TEST(POAvaticaJSONResultSetUtilsTest, TypedGettersKeepLowBitsAndRefuseOtherKinds)
{
    // Each integer is picked to overflow a narrower type. 65537 is 0x10001, whose low 16 bits are
    // 1; 5000000000 less 4294967296 leaves 705032704 in 32 bits; -1 read as unsigned 32 bits is
    // 0xFFFFFFFF. Narrowing is not an error: the getters still return true.
    const rapidjson::Document document =
        Parsed("{\"one\":1,\"big\":65537,\"huge\":5000000000,\"neg\":-1,"
               "\"text\":\"a\\u0000b\",\"num\":1.5,\"t\":true,\"s\":\"true\"}");
    // The out values start at 7, a number that none of the successful reads yields, so a getter
    // that returned true without writing would be caught.
    int16_t i16 = 7;
    EXPECT_TRUE(Utils::GetInt16ElementValue(document, "big", i16));
    EXPECT_EQ(1, i16);
    int32_t i32 = 7;
    EXPECT_TRUE(Utils::GetInt32ElementValue(document, "huge", i32));
    EXPECT_EQ(static_cast<int32_t>(5000000000LL & 0xFFFFFFFF), i32);
    int64_t i64 = 7;
    EXPECT_TRUE(Utils::GetInt64ElementValue(document, "huge", i64));
    EXPECT_EQ(5000000000LL, i64);
    uint32_t u32 = 7;
    EXPECT_TRUE(Utils::GetUint32ElementValue(document, "neg", u32));
    EXPECT_EQ(0xFFFFFFFFu, u32);

    // Other kinds count as absent and leave the out value alone.
    i32 = 7;
    EXPECT_FALSE(Utils::GetInt32ElementValue(document, "text", i32));
    EXPECT_FALSE(Utils::GetInt32ElementValue(document, "num", i32));
    EXPECT_FALSE(Utils::GetInt32ElementValue(document, "missing", i32));
    // One check covers the three refusals above: a string, a fraction and a missing name all have
    // to leave the 7 in place.
    EXPECT_EQ(7, i32);
    std::string text = "keep";
    EXPECT_FALSE(Utils::GetStringElementValue(document, "one", text));
    EXPECT_EQ("keep", text);
    EXPECT_TRUE(Utils::GetStringElementValue(document, "text", text));
    // The JSON string holds three characters, a, NUL and b. The getter stops at the NUL, so
    // whatever follows it is dropped.
    EXPECT_EQ("a", text);

    struct BoolCase
    {
        const char* name;
        bool returned;
        bool written;
    };
    // Unlike the other getters, the boolean one returns true for a member of another kind and
    // writes false: the number 1 and the string "true" are both present but not true. Only a
    // missing member returns false and leaves the value alone.
    const BoolCase kBools[] = {
        {"t", true, true}, {"one", true, false}, {"s", true, false}, {"missing", false, true}};
    for (const BoolCase& c : kBools)
    {
        SCOPED_TRACE(c.name);
        // Starts as true, so a false seen afterwards must have been written by the getter, and a
        // true for the missing name shows that nothing was written.
        bool value = true;
        EXPECT_EQ(c.returned, Utils::GetBooleanElementValue(document, c.name, value));
        EXPECT_EQ(c.written, value);
    }
}

// Text that is no JSON is refused with the library's own text and offset, those of the
// library's plain reading: the driver's reading of numbers changes neither, also where the
// fault is in or right after a number.
TEST(POAvaticaJSONResultSetUtilsTest, ParseErrorsGiveTheLibraryText)
{
    struct Case
    {
        const char* text;
        const char* message;
    };
    // Many rows put a sign, point or exponent where the grammar forbids it, next to a number or in
    // place of one. The last two differ in one backslash: in the first the string ends after an
    // escaped backslash and the 1 trails the root, in the second the quote itself is escaped and
    // the string never closes.
    const Case kCases[] = {
        {"   ", "The document is empty."},
        {"{} x", "The document root must not be followed by other values."},
        {"{\"a\":", "Invalid value."},
        {"[01]", "Missing a comma or ']' after an array element."},
        {"[1.]", "Miss fraction part in number."},
        {"[1.e5]", "Miss fraction part in number."},
        {"[1e]", "Miss exponent in number."},
        {"[1e+]", "Miss exponent in number."},
        {"[-]", "Invalid value."},
        {"[-a]", "Invalid value."},
        {"[+1]", "Invalid value."},
        {"[.5]", "Invalid value."},
        {"[1 2]", "Missing a comma or ']' after an array element."},
        {"[1-2]", "Missing a comma or ']' after an array element."},
        {"[0e+-2047]", "Miss exponent in number."},
        {"[0e-+1]", "Miss exponent in number."},
        {"[1.-5]", "Miss fraction part in number."},
        {"[--1]", "Invalid value."},
        {"[\"a\"1]", "Missing a comma or ']' after an array element."},
        {"[true-1]", "Missing a comma or ']' after an array element."},
        {"[1]-1", "The document root must not be followed by other values."},
        {"{\"a\":1\"b\":2}", "Missing a comma or '}' after an object member."},
        {"[1,]", "Invalid value."},
        {"[\"a\\\\\"]1", "The document root must not be followed by other values."},
        {"[\"a\\\"]1", "Missing a closing quotation mark in string."},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.text);
        rapidjson::Document plain;
        plain.Parse(c.text);
        // The offset expected below comes from this plain parse, so a row that rapidjson accepts
        // would leave nothing to compare with.
        ASSERT_TRUE(plain.HasParseError());
        rapidjson::Document document;
        std::vector<std::string> params;
        EXPECT_EQ("RapidJSONParseError", KeyOf([&]() { Utils::Parse(c.text, document); }, &params));
        // Has to be an ASSERT, because the next lines index both parameters: the message first,
        // then the offset as decimal text.
        ASSERT_EQ(2u, params.size());
        EXPECT_EQ(c.message, params[0]);
        EXPECT_EQ(std::to_string(plain.GetErrorOffset()), params[1]);
    }
}

// Every number of an answer is the server's: an integer that 64 bits hold stays one, any other
// number is the nearest double of its digits (a zero however it is written among them).
TEST(POAvaticaJSONResultSetUtilsTest, NumbersAreReadToTheNearestDouble)
{
    struct Case
    {
        std::string text;
        const char* kind; // "int64", "uint64" or "double"
        double value;     // the value (its sign too for zeros)
    };
    const double infinity = std::numeric_limits<double>::infinity();
    // "-0" is an integer and so loses its sign, while "-0.0" and "-0E-30" are doubles and keep it.
    // The long rows have digits or an exponent beyond the range of doubles but a value within it:
    // 1 with 310 zeros is 1e310, and e-300 brings it back to 1e10. Where the value itself is too
    // large, as with 1e309, the result is an infinity and not an error.
    const Case kCases[] = {
        {"0", "int64", 0},
        {"-0", "int64", 0},
        {"-7", "int64", -7},
        {"9223372036854775807", "int64", 9223372036854775807.0},
        {"-9223372036854775808", "int64", -9223372036854775808.0},
        {"-9223372036854775809", "double", -9223372036854775809.0},
        {"18446744073709551615", "uint64", 18446744073709551615.0},
        {"18446744073709551616", "double", 18446744073709551616.0},
        {"0E-30", "double", 0.0},
        {"-0E-30", "double", -0.0},
        {"0e-200", "double", 0.0},
        {"0.000000000000000000000000000000", "double", 0.0},
        {"0.0e-400", "double", 0.0},
        {"-0.0", "double", -0.0},
        {"1e-400", "double", 0.0},
        {"1.4285714285714286", "double", 10.0 / 7},
        {"90.28571428571429", "double", 632.0 / 7},
        {"2.2250738585072014E-308", "double", 2.2250738585072014E-308},
        {"4.9E-324", "double", 4.9E-324},
        {"1.7976931348623157E308", "double", 1.7976931348623157E308},
        {"1E3", "double", 1000.0},
        {"0.1", "double", 0.1},
        // Numbers that JSON allows whose exponent or digits pass the range of doubles on the
        // way: the library's own reading refused the whole answer for them.
        {"0e+400", "double", 0.0},
        {"0E+400", "double", 0.0},
        {"0e400", "double", 0.0},
        {"-0e400", "double", -0.0},
        {"0e309", "double", 0.0},
        {"0.0e310", "double", 0.0},
        {"0.000e2147483648", "double", 0.0},
        {"1" + std::string(310, '0') + "e-300", "double", 1e10},
        {"18" + std::string(307, '0') + "e-300", "double", 1.8e8},
        {"0." + std::string(400, '0') + "1e401", "double", 1.0},
        {"1e309", "double", infinity},
        {"-1.8e308", "double", -infinity},
        {"1" + std::string(400, '0'), "double", infinity},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.text);
        const rapidjson::Document document = Parsed(std::string("[") + c.text + "]");
        const rapidjson::Value& value = document[0];
        // The order of the tests matters: rapidjson reports a non-negative integer that fits both
        // types as int64 and as uint64, so "uint64" is left for those above 9223372036854775807.
        const std::string kind = value.IsDouble() ? "double" : (value.IsInt64() ? "int64" : "uint64");
        EXPECT_EQ(c.kind, kind);
        EXPECT_EQ(c.value, value.GetDouble());
        // Needed besides the comparison above, because 0.0 and -0.0 compare equal.
        EXPECT_EQ(std::signbit(c.value), std::signbit(value.GetDouble()));
    }
}

// Numbers kept as the answer writes them, and every other value as it is: numbers inside
// strings and names are text, whatever they would be outside.
TEST(POAvaticaJSONResultSetUtilsTest, NumbersAsTextKeepTheirDigits)
{
    // The digits alone make 1.8e308, just past the largest double, while the whole number is
    // 1.8e8. It only reads correctly when the exponent is applied before the range is judged.
    const std::string big = "18" + std::string(307, '0') + "e-300";
    // The text opens with a UTF-8 byte order mark, which both ways of parsing must accept. The
    // member name and two of the strings look like numbers out of range, and one has an escaped
    // quote before its digits, so a scan that lost track of where strings end would alter them.
    const std::string text = "\xEF\xBB\xBF{\"1e400\":[0e400,-0,1.50,-0.0E-0,\"1e999\",\"a\\\"2e999\"," + big +
                             ",true,null,{\"k\":7}]}";
    for (const bool asText : {true, false})
    {
        SCOPED_TRACE(asText);
        rapidjson::Document document;
        // These two parse functions hand back a result to be checked, where Utils::Parse throws.
        ASSERT_FALSE((asText ? Utils::ParseNumbersAsText(text, document) : Utils::ParseDocument(text, document))
                         .IsError());
        const rapidjson::Value* array = nullptr;
        ASSERT_TRUE(Utils::GetMemberElementValue(document, "1e400", &array));
        ASSERT_EQ(10u, array->Size());
        const rapidjson::Value& values = *array;
        if (asText)
        {
            // The first four elements in order, spelled as in the text: "1.50" keeps its last zero
            // and "-0" its sign, both of which a conversion to a number would lose.
            const std::vector<std::string> numbers = {"0e400", "-0", "1.50", "-0.0E-0"};
            for (rapidjson::SizeType i = 0; i < numbers.size(); ++i)
            {
                ASSERT_TRUE(values[i].IsString());
                EXPECT_EQ(numbers[i], std::string(values[i].GetString(), values[i].GetStringLength()));
            }
            EXPECT_EQ(big, std::string(values[6].GetString(), values[6].GetStringLength()));
        }
        else
        {
            EXPECT_EQ(0.0, values[0].GetDouble());
            EXPECT_TRUE(values[1].IsInt64());
            EXPECT_EQ(1.5, values[2].GetDouble());
            EXPECT_TRUE(std::signbit(values[3].GetDouble()));
            EXPECT_EQ(1.8e8, values[6].GetDouble());
        }
        EXPECT_STREQ("1e999", values[4].GetString());
        EXPECT_STREQ("a\"2e999", values[5].GetString());
        EXPECT_TRUE(values[7].IsTrue());
        EXPECT_TRUE(values[8].IsNull());
        std::string seven;
        int32_t number = 0;
        // The two modes mirror each other. As text, the 7 is a string, so the string getter
        // succeeds and the integer getter refuses; as a number it is the other way round. The
        // refusing getter leaves its start value, "" or 0, which the last two checks rely on.
        EXPECT_EQ(asText, Utils::GetStringElementValue(values[9], "k", seven));
        EXPECT_EQ(!asText, Utils::GetInt32ElementValue(values[9], "k", number));
        EXPECT_EQ(asText ? "7" : "", seven);
        EXPECT_EQ(asText ? 0 : 7, number);
    }
}

// The values a parse makes, names of members counted.
uint64_t ParsedValues(const rapidjson::Value& in_value)
{
    // Starts at one for the value itself, so an empty array or object counts as 1.
    uint64_t count = 1;
    if (in_value.IsArray())
    {
        for (const rapidjson::Value& element : in_value.GetArray())
        {
            count += ParsedValues(element);
        }
    }
    else if (in_value.IsObject())
    {
        for (const auto& member : in_value.GetObject())
        {
            // The extra one is the member's name, which rapidjson stores as a value of its own.
            // {"a":1} thus comes to 3: the object, the name and the number.
            count += 1 + ParsedValues(member.value);
        }
    }
    return count;
}

// What a document of an answer costs is known before it is parsed: never fewer values than the
// parse makes, punctuation inside strings (escaped quotes and backslashes too) not counted.
TEST(POAvaticaJSONResultSetUtilsTest, CountsValuesBeforeParsing)
{
    struct Case
    {
        const char* text;
        uint64_t expected;
    };
    // The expected numbers equal one, plus one for every bracket or brace that opens and every
    // comma, plus two for every colon, all outside strings. {"a":1} gives 1 + 1 + 2 = 4, and []
    // gives 2.
    const Case kCases[] = {
        {"1", 1},
        {"[]", 2},
        {"[1,2,3]", 4},
        {"{\"a\":1}", 4},
        {"\"a,b[{:\"", 1},
        {"\"\\\"[,\"", 1},
        {"[\"x\\\\\",1]", 3},
        {"{\"frame\":{\"rows\":[[1,\"a\"],[2,null],[3,\"}\"]]},\"done\":true}", 19},
        {"[[],[],[]]", 7},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.expected, Utils::CountValues(c.text));
        rapidjson::Document document;
        Utils::Parse(c.text, document);
        // An upper bound is enough, and equality would be wrong to ask for: [] is counted as 2
        // though the parse makes 1 value, and {"a":1} as 4 though it makes 3.
        EXPECT_LE(ParsedValues(document), Utils::CountValues(c.text));
    }
}

// Runs the call on a thread of a small stack: code that recursed once a level of nesting
// would overflow it long before a million levels.
void OnASmallStack(const std::function<void()>& in_call)
{
    // A failed ASSERT here returns from this helper only, not from the test that called it.
    pthread_attr_t attributes;
    ASSERT_EQ(0, pthread_attr_init(&attributes));
    ASSERT_EQ(0, pthread_attr_setstacksize(&attributes, 256 * 1024));
    pthread_t thread;
    // The new thread gets a pointer to this local copy, which stays valid because the join below
    // comes before the function returns.
    std::function<void()> call = in_call;
    // The lambda captures nothing, so it converts to the plain function pointer pthread_create
    // takes; the call travels through the void pointer. An exception that left the lambda would
    // end the process, so the call has to catch what it expects to be thrown.
    ASSERT_EQ(0, pthread_create(
                     &thread, &attributes,
                     [](void* in_call) -> void*
                     {
                         (*static_cast<std::function<void()>*>(in_call))();
                         return nullptr;
                     },
                     &call));
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

// No answer can exhaust the stack: the nesting is known before a parse, a parse deeper than
// the bound is refused (08S01) and reading an answer's kind never recurses, a million levels
// deep on a small stack.
TEST(POAvaticaJSONResultSetUtilsTest, NestingIsBoundedAndNothingRecurses)
{
    struct Case
    {
        const char* text;
        uint64_t nesting;
    };
    // Nesting is the greatest depth reached, not the depth at the end: [[1],{"a":[2]}] gives 3 for
    // the outer array, the object and the array in it. Brackets in strings do not count. In
    // "[]]][" the surplus closing brackets must not take the depth below zero, so the last opening
    // one reaches 1 again.
    const Case kCases[] = {
        {"1", 0},
        {"[]", 1},
        {"[[1],{\"a\":[2]}]", 3},
        {"\"[[[{\"", 0},
        {"{\"a\":\"]]\\\"[\"}", 1},
        {"[]]][", 1},
        // Bytes that are no JSON (a binary answer) open with neither: nothing to nest.
        {" \n[[{}]]", 3},
        {"\xFF[[[[", 0},
        {"x{{", 0},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.text);
        uint64_t values = 0;
        uint64_t nesting = 0;
        Utils::Measure(c.text, values, nesting);
        EXPECT_EQ(c.nesting, nesting);
        // Measure delivers the count and the nesting in one call, and its count must agree with
        // CountValues, also for text that is no JSON.
        EXPECT_EQ(Utils::CountValues(c.text), values);
    }
    // Wraps the inner text in the given number of arrays: a depth of 2 around "1" gives [[1]].
    const auto nested = [](size_t in_depth, const std::string& in_inner)
    { return std::string(in_depth, '[') + in_inner + std::string(in_depth, ']'); };
    rapidjson::Document document;
    // The bound itself is still allowed; one level more is refused, with the bound as the error's
    // parameter.
    Utils::Parse(nested(Utils::MAX_NESTING, "1"), document);
    EXPECT_TRUE(document.IsArray());
    std::vector<std::string> params;
    EXPECT_EQ("POAnswerTooDeep",
              KeyOf([&]() { Utils::Parse(nested(Utils::MAX_NESTING + 1, "1"), document); }, &params));
    EXPECT_EQ(std::vector<std::string>{std::to_string(Utils::MAX_NESTING)}, params);

    const std::string deep = nested(1000000, "1");
    // The deep value stands alone, after "response", before it, and cut off. The whole text has
    // 2000001 characters, so its first half is exactly the million opening brackets with none
    // closed; that answer must be refused for its depth, not for its missing end.
    const std::string answers[] = {
        deep,
        "{\"response\":\"openConnection\",\"x\":" + deep + "}",
        "{\"x\":" + deep + ",\"response\":\"fetch\"}",
        "{\"x\":" + deep.substr(0, deep.size() / 2),
    };
    OnASmallStack(
        [&]()
        {
            for (const std::string& answer : answers)
            {
                // Only the start of the answer goes into the trace, as the whole is about a
                // megabyte or more.
                SCOPED_TRACE(answer.substr(0, 40));
                rapidjson::Document parsed;
                // Stays empty when nothing is thrown, which makes the 08S01 check below fail as it
                // should.
                std::string state;
                try
                {
                    Utils::Parse(answer, parsed);
                }
                catch (const ErrorException& e)
                {
                    state = Varav::Support::SQLState(e.GetStateKey()).c_str();
                    EXPECT_EQ("POAnswerTooDeep", e.GetMessageKeyOrText().GetAsUTF8());
                }
                EXPECT_EQ("08S01", state);
                VaravTest::CollectingLogger log{Varav::Support::LOG_INFO};
                // The row count result takes the raw answer, so it must refuse it with the same
                // error when constructed.
                EXPECT_EQ("POAnswerTooDeep",
                          KeyOf([&]() { POAvaticaJSONRowCountResult(answer, true, log); }));
            }
            std::string kind;
            // The root is an array, so it has no "response" of its own. The third answer forces
            // the reader to pass over the million levels before it finds the member, and the last
            // ends before any such member appears.
            EXPECT_FALSE(Utils::ReadKind(answers[0], kind));
            EXPECT_TRUE(Utils::ReadKind(answers[1], kind));
            EXPECT_EQ("openConnection", kind);
            EXPECT_TRUE(Utils::ReadKind(answers[2], kind));
            EXPECT_EQ("fetch", kind);
            EXPECT_FALSE(Utils::ReadKind(answers[3], kind));
        });
}

// An answer's kind is its own "response" text, read without a document; anything else is no
// kind.
TEST(POAvaticaJSONResultSetUtilsTest, ReadsTheKindOfAnAnswer)
{
    struct Case
    {
        const char* text;
        const char* kind; // null: none
    };
    // Only a string directly in the root object counts: the "response" inside "rpcMetadata" is
    // passed over, and one that is a number or an object gives none. Reading does not need the
    // whole text to be valid, since "fetch" is found although what follows it is no JSON, and
    // numbers out of range on the way do no harm.
    const Case kCases[] = {
        {"{\"response\":\"fetch\",\"frame\":{}}", "fetch"},
        {"{\"rpcMetadata\":{\"response\":\"rpcMetadata\"},\"response\":\"error\"}", "error"},
        {"{\"response\":\"fetch\" and then anything", "fetch"},
        {"{\"frame\":{\"rows\":[[1e400,0e999]]},\"response\":\"fetch\"}", "fetch"},
        {"{\"response\":7}", nullptr},
        {"{\"response\":{\"response\":\"fetch\"}}", nullptr},
        {"[\"response\",\"fetch\"]", nullptr},
        {"\"response\"", nullptr},
        {"{}", nullptr},
        {"", nullptr},
        {"\xFF{", nullptr},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.text);
        // A marker that must survive when no kind is found, so a caller's string is only changed
        // on success.
        std::string kind = "before";
        EXPECT_EQ(nullptr != c.kind, Utils::ReadKind(c.text, kind));
        EXPECT_EQ((nullptr != c.kind) ? c.kind : "before", kind);
    }
}

// A result reads frame after frame into one document: each answer must free the memory of
// the one before, or a long result keeps every frame it ever read.
TEST(POAvaticaJSONResultSetUtilsTest, EachAnswerFreesTheOneBefore)
{
    std::string rows;
    for (int i = 0; i < 2000; ++i)
    {
        // Every row but the first gets a comma in front, so the joined text is a valid list such
        // as ["row 0 of a long frame",0],["row 1 of a long frame",1].
        rows += std::string(rows.empty() ? "" : ",") + "[\"row " + std::to_string(i) + " of a long frame\"," +
                std::to_string(i) + "]";
    }
    const std::string big = "{\"response\":\"fetch\",\"frame\":{\"done\":false,\"rows\":[" + rows + "]}}";
    rapidjson::Document document;
    Utils::Parse(big, document);
    // The bytes in use after a single frame are the measure for the rest. rapidjson's pool
    // allocator does not give back single values, so parsing again into the same document would
    // add to this number unless the pool is emptied first.
    const size_t oneFrame = document.GetAllocator().Size();
    for (int i = 0; i < 5; ++i)
    {
        Utils::Parse(big, document);
    }
    EXPECT_LE(document.GetAllocator().Size(), oneFrame);
    Utils::Parse("{\"response\":\"fetch\",\"frame\":{\"done\":true,\"rows\":[]}}", document);
    // A tiny last frame must also shrink the memory in use, so the size follows the current answer
    // and not the largest one read.
    EXPECT_LT(document.GetAllocator().Size(), oneFrame / 4);
}

TEST(POAvaticaJSONRowCountResultTest, CountsComeFromTheFirstResultAsSixtyFourBits)
{
    struct Case
    {
        const char* answer;
        int64_t count;
        bool hasCount;
        uint64_t reported;
    };
    // An update count of -1, a missing one, and "results" that is missing, empty or no array all
    // mean "no count": -1 in the signed getter and UINT64_MAX, the same bits, in the unsigned one.
    // 4294967296 is 2 to the power 32, whose low 32 bits are 0, so a cut to 32 bits would report
    // that no row changed.
    const Case kCases[] = {
        {"{\"response\":\"executeResults\",\"results\":[{\"updateCount\":5}]}", 5, true, 5},
        {"{\"results\":[{\"updateCount\":-1}]}", -1, false, UINT64_MAX},
        {"{\"results\":[{\"statementId\":3}]}", -1, false, UINT64_MAX},
        {"{\"response\":\"executeResults\"}", -1, false, UINT64_MAX},
        {"{\"results\":[]}", -1, false, UINT64_MAX},
        {"{\"results\":{\"updateCount\":5}}", -1, false, UINT64_MAX},
        // More rows than 32 bits hold: the whole count, never its low bits.
        {"{\"results\":[{\"updateCount\":5000000000}]}", 5000000000LL, true, 5000000000u},
        {"{\"results\":[{\"updateCount\":4294967296}]}", 4294967296LL, true, 4294967296u},
    };
    VaravTest::CollectingLogger log{Varav::Support::LOG_INFO};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.answer);
        POAvaticaJSONRowCountResult result(c.answer, true, log);
        EXPECT_EQ(c.count, result.GetRowCount64());
        EXPECT_EQ(c.hasCount, result.HasRowCount());
        EXPECT_EQ(c.reported, result.GetRowCount());
        // A row count result has no rows to step to and no columns to describe, whether or not a
        // count is known.
        EXPECT_FALSE(result.Move(Varav::DSI::DSI_DIR_NEXT, 0));
        EXPECT_EQ(nullptr, result.GetSelectColumns());
    }
}

// A statement that changes no rows by its kind (CREATE, DROP, ...) has no row count, whatever
// count the server sends: a count of 0 must not read as "no row found to change".
TEST(POAvaticaJSONRowCountResultTest, StatementsThatChangeNoRowsHaveNoCount)
{
    VaravTest::CollectingLogger log{Varav::Support::LOG_INFO};
    const char* const kAnswers[] = {"{\"results\":[{\"updateCount\":0}]}", "{\"results\":[{\"updateCount\":3}]}",
                                    "{\"results\":[{\"updateCount\":-1}]}"};
    for (const char* answer : kAnswers)
    {
        SCOPED_TRACE(answer);
        // The false is what suppresses the count: the answers with 0 and 3 would have one if true
        // were passed, as in the test above.
        POAvaticaJSONRowCountResult result(answer, false, log);
        EXPECT_FALSE(result.HasRowCount());
        // Without a count the result still reports itself as a row count result; only HasRowCount
        // tells the two situations apart.
        EXPECT_EQ(Varav::DSI::DSI_ROW_COUNT, result.GetResultType());
    }
}

TEST(POAvaticaJSONRowCountResultTest, RefusesAnswersThatAreNotObjects)
{
    VaravTest::CollectingLogger log{Varav::Support::LOG_INFO};
    std::vector<std::string> params;
    // "[1]" is valid JSON, so it gets past the parse and is refused for its root not being an
    // object, with the answer's text as the parameter. "{" already fails in the parse and
    // therefore gives the other key.
    EXPECT_EQ("POAvaticaResponseError",
              KeyOf([&]() { POAvaticaJSONRowCountResult result("[1]", true, log); }, &params));
    EXPECT_EQ(std::vector<std::string>{"[1]"}, params);
    EXPECT_EQ("RapidJSONParseError", KeyOf([&]() { POAvaticaJSONRowCountResult result("{", true, log); }));
}

} // namespace
