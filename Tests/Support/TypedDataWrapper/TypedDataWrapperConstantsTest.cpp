/*
 * Pins the exact text of the shared string constants: special floating-point values, literal
 * fragments, and type and parameter names. Each constant is a function that returns a reference,
 * so the tests call it or store its address in a table.
 */
#include "Support/TypedDataWrapper/TypedDataWrapperConstants.h"

#include "Support/varav_wstring.h"

#include <gtest/gtest.h>

using namespace Varav::Support;

namespace
{

// Lets the expected side be a varav_wstring, so that strings are compared by content and not by
// pointer.
varav_wstring W(const wchar_t* in_text)
{
    return varav_wstring(in_text);
}

} // namespace

TEST(TypedDataWrapperConstantsTest, SpecialFloatingPointTexts)
{
    EXPECT_EQ("INFINITY", POS_INF_STR());
    EXPECT_EQ("NaN", NAN_STR());
    // The parsers rely on the negative text being the positive one with a sign in front.
    EXPECT_EQ("-" + POS_INF_STR(), NEG_INF_STR());
    // Every call hands out the same object.
    EXPECT_EQ(&NAN_STR(), &NAN_STR());

    EXPECT_EQ(W(L"INFINITY"), POS_INF_WSTR());
    EXPECT_EQ(W(L"-INFINITY"), NEG_INF_WSTR());
    EXPECT_EQ(W(L"NaN"), NAN_WSTR());
}

TEST(TypedDataWrapperConstantsTest, LiteralFragments)
{
    // A varav_wstring can be null as well as empty; this constant has to be a real string of
    // length 0.
    EXPECT_FALSE(EMPTY_WSTR().IsNull());
    EXPECT_EQ(0, EMPTY_WSTR().GetLength());
    EXPECT_EQ(W(L"'"), SINGLE_QUOTE_WSTR());
    EXPECT_EQ(W(L"0x"), BINARY_LITERAL_PREFIX_WSTR());
}

TEST(TypedDataWrapperConstantsTest, TypeNamesCarryThePrefixLocalNamesDoNot)
{
    struct Case
    {
        // A pointer to the accessor, not to the string: the call happens in the loop below.
        // TN_UNKNOWN is the one TN_ row without the SQL_ prefix.
        const varav_wstring& (*constant)();
        const wchar_t* expected;
    };
    const Case kCases[] = {
        {&TN_BIGINT, L"SQL_BIGINT"},
        {&TN_CHAR, L"SQL_CHAR"},
        {&TN_DATE, L"SQL_DATE"},
        {&TN_TYPE_DATE, L"SQL_TYPE_DATE"},
        {&TN_TIME, L"SQL_TIME"},
        {&TN_TYPE_TIME, L"SQL_TYPE_TIME"},
        {&TN_TIMESTAMP, L"SQL_TIMESTAMP"},
        {&TN_TYPE_TIMESTAMP, L"SQL_TYPE_TIMESTAMP"},
        {&TN_INTERVAL_DAY_TO_SECOND, L"SQL_INTERVAL_DAY_TO_SECOND"},
        {&TN_WLONGVARCHAR, L"SQL_WLONGVARCHAR"},
        {&TN_UNKNOWN, L"UNKNOWN"},
        {&LTN_SBIGINT, L"SBIGINT"},
        {&LTN_UTINYINT, L"UTINYINT"},
        {&LTN_TYPE_DATE, L"TYPE_DATE"},
        {&LTN_INTERVAL_YEAR_TO_MONTH, L"INTERVAL_YEAR_TO_MONTH"},
        {&CP_LENGTH, L"length"},
        {&CP_MAX_LENGTH, L"max length"},
        {&CP_PREC_SCALE, L"precision,scale"},
        {&CP_PRECISION, L"precision"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(varav_wstring(c.expected).GetAsUTF8());
        EXPECT_EQ(W(c.expected), c.constant());
    }
    // The older and newer date and time names must stay distinct, although their codes share one
    // type.
    EXPECT_NE(TN_DATE(), TN_TYPE_DATE());
    EXPECT_NE(TN_TIME(), TN_TYPE_TIME());
    EXPECT_NE(TN_TIMESTAMP(), TN_TYPE_TIMESTAMP());
}
