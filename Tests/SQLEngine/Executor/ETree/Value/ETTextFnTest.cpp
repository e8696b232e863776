// The text functions ASCII, CHAR, LENGTH, LCASE, UCASE, LEFT, RIGHT, SUBSTRING, INSERT and
// CONCAT: their results in narrow (UTF-8 and single-byte) and wide (UTF-16) data, NULL in every
// argument position, results read in windows, and the factory's choice of class and instance.
#include "SQLEngine/AETree/Value/AEScalarFn.h"
#include "SQLEngine/DSIExt/SEScalarFnID.h"
#include "SQLEngine/Executor/ETree/Value/ETAsciiFn.h"
#include "SQLEngine/Executor/ETree/Value/ETCharFn.h"
#include "SQLEngine/Executor/ETree/Value/ETConcatFn.h"
#include "SQLEngine/Executor/ETree/Value/ETInsertFn.h"
#include "SQLEngine/Executor/ETree/Value/ETLCaseFn.h"
#include "SQLEngine/Executor/ETree/Value/ETLeftFn.h"
#include "SQLEngine/Executor/ETree/Value/ETLengthFn.h"
#include "SQLEngine/Executor/ETree/Value/ETRightFn.h"
#include "SQLEngine/Executor/ETree/Value/ETScalarFnFactory.h"
#include "SQLEngine/Executor/ETree/Value/ETSubstring2Fn.h"
#include "SQLEngine/Executor/ETree/Value/ETSubstring3Fn.h"
#include "SQLEngine/Executor/ETree/Value/ETUCaseFn.h"

#include "AEBuilder/Value/AEScalarFnFactoryTestSupport.h"
#include "Executor/ETree/ETValueTestNodes.h"
#include "Executor/ETree/Value/ETScalarFnTestSupport.h"

#include <gtest/gtest.h>
#include <unicode/locid.h>
#include <sql.h>
#include <sqlext.h>

#include <climits>
#include <string>
#include <vector>

using namespace Varav::SQLEngine;
using namespace Varav::Tests::ETScalarFnTest;
using Varav::Support::EncodingType;
using Varav::Tests::ETValueTest::CatchETError;

namespace ETTextFnTestCases
{

using Varav::Support::ENC_LATIN1;
using Varav::Support::ENC_UTF16_LE;
using Varav::Support::ENC_UTF8;

// Runs the text function nodes over tables of calls and compares the values they give. A TextArg
// list becomes the arguments of an ETScalarFnCall (AddArguments), MakeTextNode turns that call
// into a node of the narrow or wide instance, and Read or ReadWindows fetches the result whole or
// in byte windows. A TextShape sets the encoding and instance, so one table can serve several
// encodings. A call gives its arguments away when the node is built, so a test takes argument
// pointers before that and uses a fresh call for another node. The last tests go through
// ETScalarFnFactory instead and check which class it picks, that its node evaluates, and which
// types it refuses.
enum TextFn
{
    FN_LEFT,
    FN_RIGHT,
    FN_SUBSTRING_2,
    FN_SUBSTRING_3,
    FN_INSERT,
    FN_CONCAT,
    FN_LCASE,
    FN_UCASE,
    FN_ASCII,
    FN_LENGTH,
    FN_CHAR
};

// Indexes the table by the enum's value, so the names must stay in the order of TextFn: a new
// function needs an entry at the same place in both.
const char* TextFnName(TextFn in_fn)
{
    static const char* const names[] = {"LEFT",  "RIGHT", "SUBSTRING2", "SUBSTRING3", "INSERT", "CONCAT",
                                        "LCASE", "UCASE", "ASCII",      "LENGTH",     "CHAR"};
    return names[in_fn];
}

// One argument: text (UTF-8 as written), an integer, or NULL of the string or integer type.
struct TextArg
{
    // Decides which of the other fields counts: m_text for ARG_TEXT, m_value for ARG_INT, neither
    // for the two NULL kinds.
    enum Kind
    {
        ARG_TEXT,
        ARG_INT,
        ARG_NULL_TEXT,
        ARG_NULL_INT
    } m_kind;
    std::string m_text;
    int32_t m_value;
};

TextArg T(const std::string& in_text)
{
    return TextArg{TextArg::ARG_TEXT, in_text, 0};
}
TextArg I(int32_t in_value)
{
    return TextArg{TextArg::ARG_INT, "", in_value};
}
// There are two NULLs because a NULL argument still carries a type: this one takes the shape's
// string type, NI takes SQL_INTEGER.
const TextArg NT = {TextArg::ARG_NULL_TEXT, "", 0};
const TextArg NI = {TextArg::ARG_NULL_INT, "", 0};

// Narrow data are VARCHAR in UTF-8 (the driver's default), wide data WVARCHAR in UTF-16.
struct TextShape
{
    // Picks the SQL type and, in most helpers, also the template instance of the node.
    bool m_isWide;
    EncodingType m_encoding;
};
const TextShape NARROW_UTF8 = {false, ENC_UTF8};
const TextShape WIDE_UTF16 = {true, ENC_UTF16_LE};

// Sets the encoding explicitly, since the SQL type alone does not tell a UTF-8 VARCHAR from a
// Latin-1 one.
AutoPtr<SqlTypeMetadata> TextType(const TextShape& in_shape)
{
    AutoPtr<SqlTypeMetadata> type = MakeScalarTestType(in_shape.m_isWide ? SQL_WVARCHAR : SQL_VARCHAR);
    type->SetEncoding(in_shape.m_encoding);
    return type;
}

// Appends the arguments to the call, then sets the encoding of the string types. The call must be
// empty on entry, because the second loop uses the positions in in_args as positions in the call.
void AddArguments(ETScalarFnCall& io_call, const std::vector<TextArg>& in_args, const TextShape& in_shape)
{
    const int16_t textType = in_shape.m_isWide ? SQL_WVARCHAR : SQL_VARCHAR;
    for (const TextArg& arg : in_args)
    {
        switch (arg.m_kind)
        {
        case TextArg::ARG_TEXT:
            // The text is passed as UTF-8 whatever the shape; the encoding set in the second loop
            // decides the form in which it reaches the node.
            io_call.Text(textType, arg.m_text);
            break;
        case TextArg::ARG_INT:
            io_call.Value<int32_t>(SQL_INTEGER, arg.m_value);
            break;
        case TextArg::ARG_NULL_TEXT:
            io_call.Null(textType);
            break;
        case TextArg::ARG_NULL_INT:
            io_call.Null(SQL_INTEGER);
            break;
        }
    }
    for (size_t i = 0; i < in_args.size(); ++i)
    {
        // Integers have no encoding to set. A NULL of the string type does get one, like any other
        // string argument.
        if (SQL_INTEGER != io_call.Type(i)->GetSqlType())
        {
            io_call.Type(i)->SetEncoding(in_shape.m_encoding);
        }
    }
}

// Takes the class template itself as parameter, so one helper serves the nine functions that have
// a narrow and a wide instance. The arguments leave the call here, so a call can make one node
// only.
template <template <class> class FnT> ETValueExpr* NewInstance(bool in_isWide, ETScalarFnCall& io_call)
{
    if (in_isWide)
    {
        return new FnT<varav_wstring>(io_call.Types(), io_call.TakeArguments());
    }
    return new FnT<std::string>(io_call.Types(), io_call.TakeArguments());
}

// The node of the function over the call's arguments, in the narrow or wide instance.
SharedPtr<ETValueExpr> MakeTextNode(TextFn in_fn, bool in_isWide, ETScalarFnCall& io_call)
{
    switch (in_fn)
    {
    case FN_LEFT:
        return SharedPtr<ETValueExpr>(NewInstance<ETLeftFn>(in_isWide, io_call));
    case FN_RIGHT:
        return SharedPtr<ETValueExpr>(NewInstance<ETRightFn>(in_isWide, io_call));
    case FN_SUBSTRING_2:
        return SharedPtr<ETValueExpr>(NewInstance<ETSubstring2Fn>(in_isWide, io_call));
    case FN_SUBSTRING_3:
        return SharedPtr<ETValueExpr>(NewInstance<ETSubstring3Fn>(in_isWide, io_call));
    case FN_INSERT:
        return SharedPtr<ETValueExpr>(NewInstance<ETInsertFn>(in_isWide, io_call));
    case FN_LCASE:
        return SharedPtr<ETValueExpr>(NewInstance<ETLCaseFn>(in_isWide, io_call));
    case FN_UCASE:
        return SharedPtr<ETValueExpr>(NewInstance<ETUCaseFn>(in_isWide, io_call));
    case FN_ASCII:
        return SharedPtr<ETValueExpr>(NewInstance<ETAsciiFn>(in_isWide, io_call));
    case FN_LENGTH:
        return SharedPtr<ETValueExpr>(NewInstance<ETLengthFn>(in_isWide, io_call));
    // CONCAT and CHAR are plain classes without a narrow and a wide instance, so in_isWide has no
    // effect on them.
    case FN_CONCAT:
        return SharedPtr<ETValueExpr>(new ETConcatFn(io_call.Types(), io_call.TakeArguments()));
    case FN_CHAR:
        return SharedPtr<ETValueExpr>(new ETCharFn(io_call.Types(), io_call.TakeArguments()));
    }
    // Reached only by a value outside the enum, since each enumerator returns above; a new
    // function that lacks a case would end up here with an empty pointer.
    return SharedPtr<ETValueExpr>();
}

// Runs the function over text of the shape, reading a text result in windows of in_window bytes
// (-1 whole).
ETScalarFnResult RunText(TextFn in_fn, const std::vector<TextArg>& in_args, const TextShape& in_shape,
                         int32_t in_window = -1)
{
    // Declared before the node and kept until the read is done, because the node is built from
    // this call's types.
    ETScalarFnCall call;
    AddArguments(call, in_args, in_shape);
    SharedPtr<ETValueExpr> node = MakeTextNode(in_fn, in_shape.m_isWide, call);
    // The result is asked for in the same shape as the arguments, so no change of encoding is
    // needed; CheckTextCase covers the mixed pairs.
    return ETScalarFnCall::Read(node.Get(), TextType(in_shape), in_window);
}

// As RunText, but the result is requested as SQL_INTEGER; the shape then affects only the
// arguments and the instance.
ETScalarFnResult RunInteger(TextFn in_fn, const std::vector<TextArg>& in_args, const TextShape& in_shape)
{
    ETScalarFnCall call;
    AddArguments(call, in_args, in_shape);
    SharedPtr<ETValueExpr> node = MakeTextNode(in_fn, in_shape.m_isWide, call);
    return ETScalarFnCall::Read(node.Get(), MakeScalarTestType(SQL_INTEGER));
}

// Gives the call as text for failure messages; the arguments NT and I(1) to FN_LEFT, for instance,
// become LEFT(NULL, 1).
std::string Describe(TextFn in_fn, const std::vector<TextArg>& in_args)
{
    std::string text = std::string(TextFnName(in_fn)) + "(";
    for (size_t i = 0; i < in_args.size(); ++i)
    {
        text += (0 == i) ? "" : ", ";
        switch (in_args[i].m_kind)
        {
        case TextArg::ARG_TEXT:
            text += "'" + in_args[i].m_text + "'";
            break;
        case TextArg::ARG_INT:
            text += std::to_string(in_args[i].m_value);
            break;
        // Both NULL kinds end here and print alike.
        default:
            text += "NULL";
        }
    }
    return text + ")";
}

// A character result; nullptr expects NULL.
struct TextCase
{
    TextFn m_fn;
    std::vector<TextArg> m_args;
    // Written in UTF-8 for both shapes. An empty string is a real, empty value and must not be
    // confused with nullptr.
    const char* m_expected;
};

// Results that are the same in narrow UTF-8 and wide UTF-16 data. Positions and lengths count
// characters in both: a narrow multi-byte character is never cut.
const TextCase TEXT_CASES[] = {
    {FN_LEFT, {T("abc"), I(-1)}, ""},
    {FN_LEFT, {T("abc"), I(0)}, ""},
    {FN_LEFT, {T("abc"), I(2)}, "ab"},
    {FN_LEFT, {T("abc"), I(10)}, "abc"},
    {FN_LEFT, {T("abc"), I(INT_MAX)}, "abc"},
    {FN_LEFT, {T(""), I(3)}, ""},
    {FN_LEFT, {T("éa"), I(1)}, "é"},
    {FN_LEFT, {T("日本語"), I(2)}, "日本"},
    {FN_LEFT, {T("a😀b"), I(1)}, "a"},
    {FN_LEFT, {T("a😀b"), I(2)}, "a😀"},
    {FN_LEFT, {NT, I(1)}, nullptr},
    {FN_LEFT, {T("abc"), NI}, nullptr},
    {FN_RIGHT, {T("abc"), I(0)}, ""},
    {FN_RIGHT, {T("abc"), I(INT_MIN)}, ""},
    {FN_RIGHT, {T("abcdef"), I(2)}, "ef"},
    {FN_RIGHT, {T("abc"), I(10)}, "abc"},
    {FN_RIGHT, {T("aé"), I(1)}, "é"},
    {FN_RIGHT, {T("x€yé"), I(3)}, "€yé"},
    {FN_RIGHT, {NT, I(1)}, nullptr},
    {FN_RIGHT, {T("abc"), NI}, nullptr},
    {FN_SUBSTRING_2, {T("abcdef"), I(0)}, "abcdef"},
    {FN_SUBSTRING_2, {T("abcdef"), I(-5)}, "abcdef"},
    {FN_SUBSTRING_2, {T("abcdef"), I(INT_MIN)}, "abcdef"},
    {FN_SUBSTRING_2, {T("abcdef"), I(7)}, ""},
    {FN_SUBSTRING_2, {T("abcdef"), I(INT_MAX)}, ""},
    {FN_SUBSTRING_2, {T("abcdef"), I(6)}, "f"},
    {FN_SUBSTRING_2, {T("abcdef"), I(2)}, "bcdef"},
    {FN_SUBSTRING_2, {T("日本語"), I(2)}, "本語"},
    {FN_SUBSTRING_2, {T(""), I(1)}, ""},
    {FN_SUBSTRING_2, {NT, I(1)}, nullptr},
    {FN_SUBSTRING_2, {T("abc"), NI}, nullptr},
    {FN_SUBSTRING_3, {T("abcdef"), I(0), I(3)}, "abc"},
    {FN_SUBSTRING_3, {T("abcdef"), I(-5), I(3)}, "abc"},
    {FN_SUBSTRING_3, {T("abcdef"), I(2), I(-1)}, ""},
    {FN_SUBSTRING_3, {T("abcdef"), I(5), I(10)}, "ef"},
    {FN_SUBSTRING_3, {T("abcdef"), I(2), I(3)}, "bcd"},
    {FN_SUBSTRING_3, {T("abcdef"), I(7), I(1)}, ""},
    {FN_SUBSTRING_3, {T("abcdef"), I(INT_MIN), I(INT_MAX)}, "abcdef"},
    {FN_SUBSTRING_3, {T("abcdef"), I(INT_MAX), I(INT_MAX)}, ""},
    {FN_SUBSTRING_3, {T("xéyz"), I(2), I(2)}, "éy"},
    {FN_SUBSTRING_3, {NT, I(1), I(1)}, nullptr},
    {FN_SUBSTRING_3, {T("abc"), NI, I(1)}, nullptr},
    {FN_SUBSTRING_3, {T("abc"), I(1), NI}, nullptr},
    {FN_INSERT, {T("abcdef"), I(3), I(2), T("XY")}, "abXYef"},
    {FN_INSERT, {T("abc"), I(0), I(1), T("X")}, "Xbc"},
    {FN_INSERT, {T("abc"), I(10), I(5), T("X")}, "abcX"},
    {FN_INSERT, {T("abc"), I(2), I(-3), T("X")}, "aXbc"},
    {FN_INSERT, {T("abc"), I(1), I(99), T("")}, ""},
    {FN_INSERT, {T("abc"), I(INT_MIN), I(0), T("X")}, "Xabc"},
    {FN_INSERT, {T("abc"), I(INT_MAX), I(INT_MAX), T("X")}, "abcX"},
    {FN_INSERT, {T("abc"), I(4), I(0), T("X")}, "abcX"},
    {FN_INSERT, {T(""), I(1), I(1), T("X")}, "X"},
    {FN_INSERT, {T("é€a"), I(2), I(1), T("Xü")}, "éXüa"},
    {FN_INSERT, {T("a😀b"), I(2), I(1), T("-")}, "a-b"},
    {FN_INSERT, {NT, I(1), I(1), T("X")}, nullptr},
    {FN_INSERT, {T("abc"), NI, I(1), T("X")}, nullptr},
    {FN_INSERT, {T("abc"), I(1), NI, T("X")}, nullptr},
    {FN_INSERT, {T("abc"), I(1), I(1), NT}, nullptr},
    {FN_CONCAT, {T(""), T("")}, ""},
    {FN_CONCAT, {T("abc"), T("")}, "abc"},
    {FN_CONCAT, {T("abcdef"), T("XYZ")}, "abcdefXYZ"},
    {FN_CONCAT, {T("é"), T("日本")}, "é日本"},
    {FN_CONCAT, {T("abc"), NT}, nullptr},
    {FN_CONCAT, {NT, T("abc")}, nullptr},
    // Case maps each character to one character: a character whose full mapping is longer takes
    // its simple mapping, so the value keeps its length in characters; the rest of the value
    // keeps the full mapping with its context (a final sigma).
    {FN_UCASE, {T("straße")}, "STRAßE"},
    {FN_UCASE, {T("ŉǰΐﬀ")}, "ŉǰΐﬀ"},
    {FN_UCASE, {T("ßaé")}, "ßAÉ"},
    {FN_LCASE, {T("İSTANBUL")}, "istanbul"},
    {FN_LCASE, {T("ΟΔΟΣ")}, "οδος"},
    {FN_LCASE, {T("ΟΔΟΣ İ")}, "οδος i"},
    {FN_UCASE, {T("abc1-Z")}, "ABC1-Z"},
    {FN_UCASE, {T("")}, ""},
    {FN_UCASE, {T("àéî")}, "ÀÉÎ"},
    {FN_UCASE, {NT}, nullptr},
    {FN_LCASE, {T("ÀÉÎ x")}, "àéî x"},
    {FN_LCASE, {T("ABC@[`{")}, "abc@[`{"},
    {FN_LCASE, {T("")}, ""},
    {FN_LCASE, {NT}, nullptr},
};

// The table fixes how out-of-range numbers are clamped. SUBSTRING('abcdef', -5, 3) gives 'abc':
// the start moves up to 1 and the length still counts 3 from there. INSERT('abc', 10, 5, 'X')
// gives 'abcX': a start past the end appends. INSERT('abc', 2, -3, 'X') gives 'aXbc': a negative
// length removes nothing.
TEST(ETTextFnTest, CharacterResultsInNarrowAndWideData)
{
    for (const TextCase& c : TEXT_CASES)
    {
        for (const TextShape& shape : {NARROW_UTF8, WIDE_UTF16})
        {
            SCOPED_TRACE(Describe(c.m_fn, c.m_args) + (shape.m_isWide ? " wide" : " narrow"));
            const ETScalarFnResult whole = RunText(c.m_fn, c.m_args, shape);
            if (nullptr == c.m_expected)
            {
                EXPECT_TRUE(whole.m_isNull);
                // NULL has to be settled in a single call; such cases skip the windowed read, as
                // there are no bytes to put together.
                EXPECT_EQ(1, whole.m_calls);
                continue;
            }
            ASSERT_FALSE(whole.m_isNull);
            EXPECT_EQ(c.m_expected, whole.Text());
            EXPECT_EQ(1, whole.m_calls);
            // The same value read in 3-byte windows.
            const ETScalarFnResult windows = RunText(c.m_fn, c.m_args, shape, 3);
            // Compares raw bytes, since a window need not hold a whole character: an emoji takes 4
            // bytes in either encoding and cannot fit in 3. The odd size also forces wide data to
            // stop at 2 bytes rather than split a code unit.
            EXPECT_EQ(whole.m_bytes, windows.m_bytes);
            EXPECT_TRUE(windows.m_windowsOk);
        }
    }
}

// A character beyond the basic plane (4 bytes in UTF-8, a surrogate pair in UTF-16) is one
// position, at the start, inside and at the end of a value, and no function cuts it: starts,
// counts and lengths past the end, zero and negative.
const TextCase SUPPLEMENTARY_CASES[] = {
    {FN_SUBSTRING_3, {T("a😀b"), I(2), I(1)}, "😀"},
    {FN_SUBSTRING_3, {T("a😀b"), I(2), I(2)}, "😀b"},
    {FN_SUBSTRING_3, {T("a😀b"), I(3), I(1)}, "b"},
    {FN_SUBSTRING_3, {T("a😀b"), I(4), I(1)}, ""},
    {FN_SUBSTRING_3, {T("a😀b"), I(0), I(2)}, "a😀"},
    {FN_SUBSTRING_3, {T("a😀b"), I(-3), I(2)}, "a😀"},
    {FN_SUBSTRING_3, {T("a😀b"), I(2), I(0)}, ""},
    {FN_SUBSTRING_3, {T("a😀b"), I(2), I(-1)}, ""},
    {FN_SUBSTRING_3, {T("😀😀"), I(1), I(1)}, "😀"},
    {FN_SUBSTRING_3, {T("😀😀"), I(2), I(1)}, "😀"},
    {FN_SUBSTRING_3, {T("😀😀"), I(2), I(INT_MAX)}, "😀"},
    {FN_SUBSTRING_3, {T("😀😀"), I(3), I(1)}, ""},
    {FN_SUBSTRING_3, {T("𝄞xé😀"), I(4), I(1)}, "😀"},
    {FN_SUBSTRING_3, {T("𝄞xé😀"), I(2), I(2)}, "xé"},
    {FN_SUBSTRING_2, {T("a😀b"), I(2)}, "😀b"},
    {FN_SUBSTRING_2, {T("a😀b"), I(3)}, "b"},
    {FN_SUBSTRING_2, {T("😀😀"), I(2)}, "😀"},
    {FN_SUBSTRING_2, {T("😀😀"), I(3)}, ""},
    {FN_SUBSTRING_2, {T("😀😀"), I(-1)}, "😀😀"},
    {FN_LEFT, {T("a😀b"), I(2)}, "a😀"},
    {FN_LEFT, {T("a😀b"), I(3)}, "a😀b"},
    {FN_LEFT, {T("😀😀"), I(1)}, "😀"},
    {FN_LEFT, {T("😀😀"), I(9)}, "😀😀"},
    {FN_LEFT, {T("😀😀"), I(0)}, ""},
    {FN_LEFT, {T("😀😀"), I(-1)}, ""},
    {FN_RIGHT, {T("a😀b"), I(2)}, "😀b"},
    {FN_RIGHT, {T("a😀b"), I(1)}, "b"},
    {FN_RIGHT, {T("😀😀"), I(1)}, "😀"},
    {FN_RIGHT, {T("ab日😀"), I(2)}, "日😀"},
    {FN_RIGHT, {T("😀😀"), I(3)}, "😀😀"},
    {FN_RIGHT, {T("😀😀"), I(0)}, ""},
    {FN_RIGHT, {T("😀😀"), I(-2)}, ""},
    {FN_INSERT, {T("a😀b"), I(2), I(1), T("x")}, "axb"},
    {FN_INSERT, {T("a😀b"), I(2), I(2), T("-")}, "a-"},
    {FN_INSERT, {T("a😀b"), I(3), I(0), T("😀")}, "a😀😀b"},
    {FN_INSERT, {T("😀😀"), I(2), I(1), T("x")}, "😀x"},
    {FN_INSERT, {T("😀😀"), I(1), I(1), T("")}, "😀"},
    {FN_INSERT, {T("😀😀"), I(3), I(1), T("x")}, "😀😀x"},
    {FN_INSERT, {T("😀😀"), I(9), I(1), T("x")}, "😀😀x"},
    {FN_INSERT, {T("😀😀"), I(0), I(-1), T("x")}, "x😀😀"},
    // Longer values, a pair before, across and after the bounds of each four UTF-16 code units.
    {FN_SUBSTRING_3, {T("abcd😀efg"), I(5), I(2)}, "😀e"},
    {FN_SUBSTRING_3, {T("abc😀defgh"), I(4), I(2)}, "😀d"},
    {FN_SUBSTRING_2, {T("abcdefgh日😀"), I(10)}, "😀"},
    {FN_RIGHT, {T("abcdefghijk😀"), I(2)}, "k😀"},
    {FN_LEFT, {T("abcdefghi😀jk"), I(10)}, "abcdefghi😀"},
};

// Reads the case with every argument in one shape (its encoding) and the result in another: an
// argument in the result's encoding is cut in place, any other is decoded first.
void CheckTextCase(const TextCase& in_case, const TextShape& in_arguments, const TextShape& in_result)
{
    ETScalarFnCall call;
    AddArguments(call, in_case.m_args, in_arguments);
    // The instance follows the result's shape, not the arguments', so a narrow node may be given
    // wide arguments and the other way round.
    SharedPtr<ETValueExpr> node = MakeTextNode(in_case.m_fn, in_result.m_isWide, call);
    const ETScalarFnResult whole = ETScalarFnCall::Read(node.Get(), TextType(in_result));
    // Holds for the whole supplementary table, which has no NULL case; a case that expects nullptr
    // cannot be run through this function.
    ASSERT_FALSE(whole.m_isNull);
    // Decodes the bytes in the result's own encoding and turns them back into UTF-8, so one
    // expected string serves both result shapes.
    EXPECT_EQ(in_case.m_expected, varav_wstring(reinterpret_cast<const unsigned char*>(whole.m_bytes.data()),
                                                static_cast<int>(whole.m_bytes.size()), in_result.m_encoding)
                                      .GetAsUTF8());
}

TEST(ETTextFnTest, CharactersBeyondTheBasicPlaneAreOnePositionAndStayWhole)
{
    // Arguments first, result second. The first two pairs share an encoding and the last two cross
    // over, so the direct path and the decoding path both run for each case.
    const TextShape shapes[][2] = {{NARROW_UTF8, NARROW_UTF8},
                                   {WIDE_UTF16, WIDE_UTF16},
                                   {WIDE_UTF16, NARROW_UTF8},
                                   {NARROW_UTF8, WIDE_UTF16}};
    // The same position lies at different byte offsets: in 'a😀b', character 3 starts at byte 5 in
    // UTF-8 (1 + 4) and at byte 6 in UTF-16 (2 + 4), and INSERT at 3 has to land there in both.
    for (const TextCase& c : SUPPLEMENTARY_CASES)
    {
        for (const auto& shape : shapes)
        {
            SCOPED_TRACE(Describe(c.m_fn, c.m_args) + (shape[0].m_isWide ? " wide" : " narrow") + " into " +
                         (shape[1].m_isWide ? "wide" : "narrow"));
            CheckTextCase(c, shape[0], shape[1]);
        }
    }
}

// An integer result, narrow and wide; INT_MIN expects NULL.
struct IntegerCase
{
    TextFn m_fn;
    // One argument is enough, since the table holds only ASCII and LENGTH.
    TextArg m_arg;
    // Kept apart from the wide result because a trailing tab is treated differently: LENGTH of
    // 'ab' and a tab is 3 here and 2 in wide data. In the table's other rows the two agree.
    int32_t m_narrow;
    int32_t m_wide;
};

// Can stand for NULL because no row has it as a real result: the lengths and character codes
// expected here are zero or more.
const int32_t NULL_RESULT = INT_MIN;

// Multi-byte narrow data give the characters' results, as wide data do (not the bytes': the lead
// byte 195 of é, or its two bytes). The narrow instance drops trailing spaces only, the wide one
// spaces and tabs.
const IntegerCase INTEGER_CASES[] = {
    {FN_ASCII, T(""), NULL_RESULT, NULL_RESULT},
    {FN_ASCII, T("A"), 65, 65},
    {FN_ASCII, T("abc"), 97, 97},
    {FN_ASCII, T("é"), 233, 233},
    {FN_ASCII, T("ÿx"), 255, 255},
    {FN_ASCII, T("€"), 63, 63},
    {FN_ASCII, T("😀"), 63, 63},
    {FN_ASCII, NT, NULL_RESULT, NULL_RESULT},
    {FN_LENGTH, T("ab  "), 2, 2},
    {FN_LENGTH, T("   "), 0, 0},
    {FN_LENGTH, T(""), 0, 0},
    {FN_LENGTH, T("ab\t"), 3, 2},
    {FN_LENGTH, T(" a b"), 4, 4},
    {FN_LENGTH, T("é"), 1, 1},
    {FN_LENGTH, T("日本 "), 2, 2},
    {FN_LENGTH, T("😀"), 1, 1},
    {FN_LENGTH, T("a😀b"), 3, 3},
    {FN_LENGTH, T("😀😀"), 2, 2},
    {FN_LENGTH, T("😀😀  "), 2, 2},
    {FN_LENGTH, T("𝄞xé"), 3, 3},
    {FN_LENGTH, T("ab日😀"), 4, 4},
    {FN_LENGTH, T("abc😀defgh"), 9, 9},
    {FN_LENGTH, T("abcdefgh😀"), 9, 9},
    {FN_LENGTH, T("abcdefgh日本語éabc😀"), 16, 16},
    {FN_ASCII, T("😀a"), 63, 63},
    {FN_LENGTH, NT, NULL_RESULT, NULL_RESULT},
};

TEST(ETTextFnTest, IntegerResultsInNarrowAndWideData)
{
    // LENGTH('abcdefgh日本語éabc😀') is 8 + 3 + 1 + 3 + 1 = 16 characters, against 26 bytes in UTF-8
    // and 17 code units in UTF-16, so counting either of those would fail. For ASCII, the rows
    // beyond code 255 expect 63, the question mark.
    for (const IntegerCase& c : INTEGER_CASES)
    {
        for (const TextShape& shape : {NARROW_UTF8, WIDE_UTF16})
        {
            SCOPED_TRACE(Describe(c.m_fn, {c.m_arg}) + (shape.m_isWide ? " wide" : " narrow"));
            const int32_t expected = shape.m_isWide ? c.m_wide : c.m_narrow;
            const ETScalarFnResult result = RunInteger(c.m_fn, {c.m_arg}, shape);
            // Checks the NULL state in both directions; the number is looked at only when there is
            // one.
            EXPECT_EQ(NULL_RESULT == expected, result.m_isNull);
            if (!result.m_isNull)
            {
                EXPECT_EQ(expected, result.As<int32_t>());
            }
        }
    }
}

// A lone surrogate in wide data is a character of its own, as ICU counts it; a pair is one.
TEST(ETTextFnTest, LoneSurrogatesInWideDataAreOneCharacterEach)
{
    // U+D83D alone, 'a', U+DE00 alone, then U+1F600 as a pair, 'b': five characters.
    const std::string bytes("\x3D\xD8"
                            "a\0"
                            "\x00\xDE"
                            "\x3D\xD8\x00\xDE"
                            "b\0",
                            12);
    // The literal above is split after \xD8 because the letter a would be taken as one more hex
    // digit, and its length of 12 is given because it contains zero bytes.
    ETScalarFnCall length;
    // The bytes go in raw: a lone surrogate has no valid UTF-8 form, so the usual text arguments
    // could not express this value.
    length.Bytes(SQL_WVARCHAR, bytes);
    length.Type(0)->SetEncoding(ENC_UTF16_LE);
    // Twelve bytes are six code units; only the pair joins two of them, which leaves five
    // characters.
    EXPECT_EQ(5, length.Run<ETLengthFn<varav_wstring>>(SQL_INTEGER).As<int32_t>());

    ETScalarFnCall substring;
    // Characters 3 and 4 are the lone U+DE00 and the pair after it. The lone one must not be
    // joined with the D83D that follows, as a pair needs the high half first.
    substring.Bytes(SQL_WVARCHAR, bytes).Value<int32_t>(SQL_INTEGER, 3).Value<int32_t>(SQL_INTEGER, 2);
    substring.Type(0)->SetEncoding(ENC_UTF16_LE);
    SharedPtr<ETValueExpr> node(MakeTextNode(FN_SUBSTRING_3, true, substring));
    // Six bytes: two for the lone surrogate and four for the pair. Raw bytes are compared so that
    // no conversion can replace the lone one.
    EXPECT_EQ(std::string("\x00\xDE\x3D\xD8\x00\xDE", 6),
              ETScalarFnCall::Read(node.Get(), TextType(WIDE_UTF16)).m_bytes);
}

// Single-byte narrow data are read by their bytes.
TEST(ETTextFnTest, SingleByteNarrowDataAreBytes)
{
    // Not wide, so this runs the same std::string instances as the UTF-8 cases; only the encoding
    // on the types differs.
    const TextShape latin1 = {false, ENC_LATIN1};
    struct Case
    {
        TextFn m_fn;
        std::vector<TextArg> m_args;
        // Raw Latin-1 bytes. The UCASE value is written as two literals because the letter A would
        // otherwise be read as part of the hex escape before it.
        std::string m_expected;
    };
    // Text is given in UTF-8 and arrives in Latin-1: é is the one byte 0xE9.
    const Case cases[] = {
        {FN_LEFT, {T("éa"), I(1)}, "\xE9"},
        {FN_RIGHT, {T("aéü"), I(2)}, "\xE9\xFC"},
        {FN_SUBSTRING_3, {T("aéü"), I(2), I(1)}, "\xE9"},
        {FN_INSERT, {T("aéü"), I(2), I(1), T("ß")}, "a\xDF\xFC"},
        {FN_UCASE,
         {T("éa")},
         "\xC9"
         "A"},
        {FN_CONCAT, {T("é"), T("ü")}, "\xE9\xFC"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Describe(c.m_fn, c.m_args));
        ETScalarFnResult result = RunText(c.m_fn, c.m_args, latin1);
        // Compares the bytes as they came, so a result left in UTF-8 would fail: é has to be the
        // single byte E9 and not C3 A9.
        EXPECT_EQ(c.m_expected, result.m_bytes);
    }
    // In Latin-1 the byte and the character's code are the same number, so this matches the 233
    // expected for UTF-8 and wide data.
    EXPECT_EQ(233, RunInteger(FN_ASCII, {T("é")}, latin1).As<int32_t>());
    // Two characters are left once the trailing space is dropped.
    EXPECT_EQ(2, RunInteger(FN_LENGTH, {T("éé ")}, latin1).As<int32_t>());
}

// A value whose encoding is not the result's is converted, not copied.
TEST(ETTextFnTest, ArgumentsInAnotherEncodingThanTheResultAreConverted)
{
    // One function for each way of building a result: cutting a value, joining two, splicing one
    // into another, and mapping case.
    for (TextFn fn : {FN_LEFT, FN_CONCAT, FN_INSERT, FN_UCASE})
    {
        SCOPED_TRACE(TextFnName(fn));
        ETScalarFnCall call;
        // The count 5 is more than the two characters, so LEFT returns the whole value; even then
        // it may not hand the argument's bytes through unchanged.
        std::vector<TextArg> args = {T("éa"), I(5)};
        if (FN_CONCAT == fn)
        {
            args = {T("é"), T("a")};
        }
        else if (FN_INSERT == fn)
        {
            // Position 2 is just past the only character and nothing is removed, so the second
            // text is appended.
            args = {T("é"), I(2), I(0), T("a")};
        }
        else if (FN_UCASE == fn)
        {
            args = {T("éa")};
        }
        // Arguments and result are both narrow and differ in encoding alone, so the node has to
        // look at the encoding. The two bytes E9 61 must come out as the three bytes C3 A9 61.
        AddArguments(call, args, TextShape{false, ENC_LATIN1});
        SharedPtr<ETValueExpr> node = MakeTextNode(fn, false, call);
        ETScalarFnResult result = ETScalarFnCall::Read(node.Get(), TextType(NARROW_UTF8));
        EXPECT_EQ((FN_UCASE == fn) ? "ÉA" : "éa", result.Text());
    }
}

// The windows of one value: each call's bytes, and whether it answered that more remain.
struct Window
{
    std::string m_bytes;
    bool m_isMore;
};

// Reads a value window by window, as a caller with a small buffer would. The caller must have
// opened the node. A false answer ends the loop, and the last window is kept even when it is
// empty.
std::vector<Window> ReadWindows(ETValueExpr* in_node, const TextShape& in_shape, int32_t in_window)
{
    std::vector<Window> windows;
    AutoPtr<SqlTypeMetadata> type = TextType(in_shape);
    ETDataRequest request(type.Get(), false);
    request.SetMaxSize(in_window);
    int32_t offset = 0;
    // The bound ends the loop for a node that goes on answering that more remains.
    for (int i = 0; i < 100000; ++i)
    {
        request.SetOffset(offset);
        const bool isMore = in_node->RetrieveData(request);
        SqlData* data = request.GetSqlData();
        // Copies the bytes out, because the same request is used again for the next window.
        windows.push_back(
            Window{std::string(static_cast<const char*>(data->GetBuffer()), data->GetLength()), isMore});
        // Moves on by the bytes actually delivered, not by the window size: a window of 5 holds
        // only 4 bytes of wide data, and adding 5 would skip one.
        offset += static_cast<int32_t>(data->GetLength());
        // An empty window cannot move the offset on, so reading stops. If it claimed that more
        // remains, the claim stays in the last entry, where the caller's check catches it.
        if (!isMore || (0 == data->GetLength()))
        {
            break;
        }
    }
    return windows;
}

TEST(ETTextFnTest, LongResultsReadInFiveByteWindowsReassembleExactly)
{
    std::string longText;
    for (int i = 0; i < 40; ++i)
    {
        // One piece is 12 bytes in UTF-8 and 14 in UTF-16, so the text has 480 or 560 bytes.
        // Neither 12 nor 14 is a multiple of 5, so the window borders keep shifting against the
        // piece and fall inside multi-byte characters too.
        longText += "ab€ü😀c";
    }
    struct Case
    {
        TextFn m_fn;
        std::vector<TextArg> m_args;
        std::string m_expected;
    };
    std::string upper;
    for (int i = 0; i < 40; ++i)
    {
        // Written out by hand rather than computed; the euro sign and the emoji have no upper case
        // and stay as they are.
        upper += "AB€Ü😀C";
    }
    // The substr calls count bytes while the functions count characters. The two agree here only
    // because the text starts with the one-byte letters a and b.
    const Case cases[] = {
        {FN_CONCAT, {T(longText), T("xyz")}, longText + "xyz"},
        {FN_INSERT, {T(longText), I(3), I(0), T("-é-")}, "ab-é-" + longText.substr(2)},
        {FN_UCASE, {T(longText)}, upper},
        {FN_LCASE, {T("ABCDEFGHIJKLMNOPQRSTUVWXYZ")}, "abcdefghijklmnopqrstuvwxyz"},
        {FN_SUBSTRING_2, {T(longText), I(2)}, longText.substr(1)},
    };
    for (const Case& c : cases)
    {
        for (const TextShape& shape : {NARROW_UTF8, WIDE_UTF16})
        {
            SCOPED_TRACE(std::string(TextFnName(c.m_fn)) + (shape.m_isWide ? " wide" : " narrow"));
            ETScalarFnCall call;
            AddArguments(call, c.m_args, shape);
            SharedPtr<ETValueExpr> node = MakeTextNode(c.m_fn, shape.m_isWide, call);
            node->Open();
            const std::vector<Window> windows = ReadWindows(node.Get(), shape, 5);
            std::string joined;
            size_t offset = 0;
            for (size_t i = 0; i < windows.size(); ++i)
            {
                const Window& window = windows[i];
                EXPECT_LE(window.m_bytes.size(), 5u);
                // More must be announced for each window except the last, so neither an early end
                // nor a needless extra window passes.
                EXPECT_EQ(i + 1 < windows.size(), window.m_isMore) << "window " << i;
                joined += window.m_bytes;
                offset += window.m_bytes.size();
                if (shape.m_isWide)
                {
                    // No window ends inside a UTF-16 code unit.
                    EXPECT_EQ(0u, offset % 2) << "window " << i;
                }
            }
            // The text is decoded only after the windows are joined, since a single window may
            // hold just part of a character.
            EXPECT_EQ(c.m_expected, varav_wstring(reinterpret_cast<const unsigned char*>(joined.data()),
                                                  static_cast<int>(joined.size()), shape.m_encoding)
                                        .GetAsUTF8());
            // Rounds up to the fewest windows that could hold the value: CONCAT gives 483 narrow
            // bytes, so at least 97. It is a lower bound because wide windows carry 4 bytes: 566
            // bytes need 142 windows, where the formula gives 114.
            EXPECT_GE(windows.size(), (joined.size() + 4) / 5);
        }
    }
}

// ASCII text is mapped byte by byte only where ICU's default locale maps ASCII letters to ASCII
// letters: in Turkish, i upper-cases to a dotted capital and I lower-cases to a dotless small i.
TEST(ETTextFnTest, CaseMappingFollowsTheDefaultLocaleForAsciiText)
{
    // The default locale belongs to the whole process, so it is saved here and put back before the
    // results are checked.
    const icu::Locale saved = icu::Locale::getDefault();
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("tr", "TR"), status);
    ASSERT_TRUE(U_SUCCESS(status));
    // The results are kept as strings, so the checks can wait until the locale is restored. One
    // call is narrow and the other wide, which covers both instances.
    const std::string upper = RunText(FN_UCASE, {T("istanbul")}, NARROW_UTF8).Text();
    const std::string lower = RunText(FN_LCASE, {T("ISTANBUL")}, WIDE_UTF16).Text();
    // Restored before the expectations, so that later tests do not run with Turkish rules. The
    // status was asserted to be a success above; ICU does nothing when handed a failed one.
    icu::Locale::setDefault(saved, status);
    EXPECT_EQ("İSTANBUL", upper);
    EXPECT_EQ("ıstanbul", lower);
    // The same call as before now gives the plain I, so the mapping must follow the current
    // default and not one remembered from the first call. This relies on a default locale at the
    // start of the run that maps i to I.
    EXPECT_EQ("ISTANBUL", RunText(FN_UCASE, {T("istanbul")}, NARROW_UTF8).Text());
}

TEST(ETTextFnTest, ConcatWindowsOfFourBytes)
{
    ETScalarFnCall call;
    AddArguments(call, {T("abcdef"), T("XYZ")}, NARROW_UTF8);
    SharedPtr<ETValueExpr> node = MakeTextNode(FN_CONCAT, false, call);
    node->Open();
    const std::vector<Window> windows = ReadWindows(node.Get(), NARROW_UTF8, 4);
    // Nine bytes in windows of 4 make 4 + 4 + 1. The assertion stops the test before the fixed
    // indexes below could run past the end.
    ASSERT_EQ(3u, windows.size());
    EXPECT_EQ("abcd", windows[0].m_bytes);
    EXPECT_TRUE(windows[0].m_isMore);
    // This window crosses the border between the arguments: the last two bytes of the first and
    // the first two of the second.
    EXPECT_EQ("efXY", windows[1].m_bytes);
    EXPECT_TRUE(windows[1].m_isMore);
    EXPECT_EQ("Z", windows[2].m_bytes);
    EXPECT_FALSE(windows[2].m_isMore);

    // At the end and past it: an empty value, nothing more.
    for (int32_t offset : {9, 12})
    {
        AutoPtr<SqlTypeMetadata> type = TextType(NARROW_UTF8);
        ETDataRequest request(type.Get(), false);
        request.SetOffset(offset);
        request.SetMaxSize(4);
        EXPECT_FALSE(node->RetrieveData(request));
        // The end of a value has to stay distinct from NULL: no bytes, but not NULL.
        EXPECT_FALSE(request.GetSqlData()->IsNull());
        EXPECT_EQ(0u, request.GetSqlData()->GetLength());
    }
}

TEST(ETTextFnTest, EveryArgumentIsReadBeforeANullOne)
{
    ETScalarFnCall call;
    AddArguments(call, {NT, I(1), I(1), T("x")}, NARROW_UTF8);
    // Fetched before the node is built, because the arguments leave the call at that point.
    ScalarTestArgument* last = call.Argument(3);
    SharedPtr<ETValueExpr> node = MakeTextNode(FN_INSERT, false, call);
    EXPECT_TRUE(ETScalarFnCall::Read(node.Get(), TextType(NARROW_UTF8)).m_isNull);
    // The NULL comes first, yet the last argument must have been read, and exactly once: the node
    // neither stops at the NULL nor reads again.
    EXPECT_EQ(1, last->m_reads);
}

// CHAR: codes 0 to 255, each one byte in a single-byte result; in a multi-byte result a code
// above 127 is the character U+0080 to U+00FF, encoded (a lone byte would be no character).
TEST(ETTextFnTest, CharOfCodes)
{
    struct Case
    {
        TextArg m_code;
        EncodingType m_encoding;
        const char* m_expected;
        // Needed because some expected values contain zero bytes: code 0 in UTF-8 is one zero
        // byte, and a length found by searching for the terminator would be 0.
        size_t m_length;
    };
    // Code 233 shows the three forms: C3 A9 in UTF-8, E9 in Latin-1, E9 00 in UTF-16. Codes
    // outside 0 to 255 give NULL, not an error.
    const Case cases[] = {
        {I(0), ENC_UTF8, "\0", 1},           {I(65), ENC_UTF8, "A", 1},
        {I(127), ENC_UTF8, "\x7F", 1},       {I(233), ENC_UTF8, "\xC3\xA9", 2},
        {I(255), ENC_UTF8, "\xC3\xBF", 2},   {I(255), ENC_LATIN1, "\xFF", 1},
        {I(233), ENC_LATIN1, "\xE9", 1},     {I(65), ENC_UTF16_LE, "A\0", 2},
        {I(233), ENC_UTF16_LE, "\xE9\0", 2}, {I(256), ENC_UTF8, nullptr, 0},
        {I(-1), ENC_UTF8, nullptr, 0},       {I(INT_MIN), ENC_LATIN1, nullptr, 0},
        {NI, ENC_UTF8, nullptr, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Describe(FN_CHAR, {c.m_code}) + " encoding " + std::to_string(c.m_encoding));
        ETScalarFnCall call;
        // The shape has no effect here, since the only argument is an integer or a NULL of the
        // integer type.
        AddArguments(call, {c.m_code}, NARROW_UTF8);
        SharedPtr<ETValueExpr> node = MakeTextNode(FN_CHAR, false, call);
        // Only the UTF-16 cases count as wide; the result's type and encoding, not the node's
        // instance, decide which bytes CHAR writes.
        const TextShape shape = {ENC_UTF16_LE == c.m_encoding, c.m_encoding};
        ETScalarFnResult result = ETScalarFnCall::Read(node.Get(), TextType(shape));
        EXPECT_EQ(nullptr == c.m_expected, result.m_isNull);
        if (nullptr != c.m_expected)
        {
            EXPECT_EQ(std::string(c.m_expected, c.m_length), result.m_bytes);
        }
    }
}

TEST(ETTextFnTest, LogStrings)
{
    struct Case
    {
        TextFn m_fn;
        std::vector<TextArg> m_args;
        const char* m_name;
    };
    const Case cases[] = {
        {FN_ASCII, {T("a")}, "ETAsciiFn"},
        {FN_CHAR, {I(1)}, "ETCharFn"},
        {FN_LENGTH, {T("a")}, "ETLengthFn"},
        {FN_LCASE, {T("a")}, "ETLCaseFn"},
        {FN_UCASE, {T("a")}, "ETUCaseFn"},
        {FN_LEFT, {T("a"), I(1)}, "ETLeftFn"},
        {FN_RIGHT, {T("a"), I(1)}, "ETRightFn"},
        {FN_SUBSTRING_2, {T("a"), I(1)}, "ETSubstring2Fn"},
        {FN_SUBSTRING_3, {T("a"), I(1), I(1)}, "ETSubstring3Fn"},
        {FN_INSERT, {T("a"), I(1), I(1), T("a")}, "ETInsertFn"},
        {FN_CONCAT, {T("a"), T("b")}, "ETConcatFn"},
    };
    for (const Case& c : cases)
    {
        // The log name must not tell the two instances of a template apart, so the same name is
        // expected for both.
        for (bool isWide : {false, true})
        {
            ETScalarFnCall call;
            AddArguments(call, c.m_args, isWide ? WIDE_UTF16 : NARROW_UTF8);
            SharedPtr<ETValueExpr> node = MakeTextNode(c.m_fn, isWide, call);
            EXPECT_EQ(c.m_name, node->GetLogString().GetAsUTF8());
            EXPECT_EQ(ET_NT_SCALAR_FN, node->GetNodeType());
            // The arguments must be exposed as the node's children, one for one.
            EXPECT_EQ(c.m_args.size(), node->GetChildCount());
        }
    }
}

// ---- The factory ----

namespace Factory = Varav::Tests::AEScalarFnFactoryTest;

// The call as the catalogue types it, built by the factory over argument nodes of its expected
// types; "" when the factory refuses it (the refusal in out_error).
struct FactoryBuilt
{
    SharedPtr<ETValueExpr> m_node;
    Varav::Tests::ETValueTest::CaughtETError m_error;
};

// Builds a node for a typed call and records a refusal instead of letting it escape, so callers
// can test either outcome.
FactoryBuilt BuildThroughFactory(AEScalarFn* in_fn)
{
    FactoryBuilt built;
    ETScalarFnCall call;
    for (SqlTypeMetadata* type : in_fn->GetExpectedArgMetadata())
    {
        // NULL values are enough, because the tests that use this look at the node or the error
        // and never evaluate it; only the types matter.
        call.Null(type->GetSqlType());
    }
    built.m_error = CatchETError(
        [&]
        {
            // The assignment is skipped when the factory throws, so m_node is still empty after a
            // refusal.
            built.m_node = SharedPtr<ETValueExpr>(
                ETScalarFnFactory::MakeNewScalarFn(in_fn, nullptr, call.TakeArguments()));
        });
    return built;
}

TEST(ETTextFnTest, FactoryChoosesClassAndInstance)
{
    struct Case
    {
        Factory::FactoryCase m_call;
        // A plain function pointer, which the lambdas in the table can convert to because they
        // capture nothing.
        bool (*m_isExpected)(ETValueExpr*);
    };
// Makes a check for one exact class. The template argument is part of the type, so a wide instance
// where a narrow one is expected gives a null cast and fails. The macro is undefined again right
// after the table.
#define ETTEXTFNTEST_IS(CLASS) [](ETValueExpr* in_node) { return nullptr != dynamic_cast<CLASS*>(in_node); }
    const Case cases[] = {
        {{"ASCII", SE_SCALAR_FN_ASCII, {"v40"}, ""}, ETTEXTFNTEST_IS(ETAsciiFn<std::string>)},
        {{"ASCII", SE_SCALAR_FN_ASCII, {"wv40"}, ""}, ETTEXTFNTEST_IS(ETAsciiFn<varav_wstring>)},
        {{"CHAR", SE_SCALAR_FN_CHAR, {"i"}, ""}, ETTEXTFNTEST_IS(ETCharFn)},
        {{"CONCAT", SE_SCALAR_FN_CONCAT, {"v40", "c8"}, ""}, ETTEXTFNTEST_IS(ETConcatFn)},
        {{"INSERT", SE_SCALAR_FN_INSERT, {"v40", "#1", "#2", "c8"}, ""},
         ETTEXTFNTEST_IS(ETInsertFn<std::string>)},
        {{"INSERT", SE_SCALAR_FN_INSERT, {"wv40", "#1", "#2", "wv40"}, ""},
         ETTEXTFNTEST_IS(ETInsertFn<varav_wstring>)},
        {{"LCASE", SE_SCALAR_FN_LCASE, {"v40"}, ""}, ETTEXTFNTEST_IS(ETLCaseFn<std::string>)},
        {{"LOWER", SE_SCALAR_FN_LOWER, {"wv40"}, ""}, ETTEXTFNTEST_IS(ETLCaseFn<varav_wstring>)},
        {{"UCASE", SE_SCALAR_FN_UCASE, {"c8"}, ""}, ETTEXTFNTEST_IS(ETUCaseFn<std::string>)},
        {{"UPPER", SE_SCALAR_FN_UPPER, {"wv40"}, ""}, ETTEXTFNTEST_IS(ETUCaseFn<varav_wstring>)},
        {{"UCASE", SE_SCALAR_FN_UCASE, {"i"}, ""}, ETTEXTFNTEST_IS(ETUCaseFn<varav_wstring>)},
        {{"LEFT", SE_SCALAR_FN_LEFT, {"v40", "#2"}, ""}, ETTEXTFNTEST_IS(ETLeftFn<std::string>)},
        {{"LEFT", SE_SCALAR_FN_LEFT, {"wv40", "#2"}, ""}, ETTEXTFNTEST_IS(ETLeftFn<varav_wstring>)},
        {{"RIGHT", SE_SCALAR_FN_RIGHT, {"v40", "#2"}, ""}, ETTEXTFNTEST_IS(ETRightFn<std::string>)},
        {{"SUBSTRING", SE_SCALAR_FN_SUBSTRING_2, {"wv40", "#2"}, ""},
         ETTEXTFNTEST_IS(ETSubstring2Fn<varav_wstring>)},
        {{"SUBSTRING", SE_SCALAR_FN_SUBSTRING_3, {"v40", "#2", "#1"}, ""},
         ETTEXTFNTEST_IS(ETSubstring3Fn<std::string>)},
        {{"LENGTH", SE_SCALAR_FN_LENGTH, {"v40"}, ""}, ETTEXTFNTEST_IS(ETLengthFn<std::string>)},
        {{"LENGTH", SE_SCALAR_FN_LENGTH, {"wv40"}, ""}, ETTEXTFNTEST_IS(ETLengthFn<varav_wstring>)},
        {{"LENGTH", SE_SCALAR_FN_LENGTH, {"i"}, ""}, ETTEXTFNTEST_IS(ETLengthFn<varav_wstring>)},
    };
#undef ETTEXTFNTEST_IS
    // Besides the class, the rows settle two things: LOWER and UPPER lead to the same classes as
    // LCASE and UCASE, and UCASE and LENGTH over the argument written i get the wide instance.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Factory::FactoryCallText(c.m_call));
        // Held in a variable because the plain pointer passed on in the next line is obtained from
        // it.
        SharedPtr<AEValueExpr> call = Factory::FactoryCall(c.m_call);
        FactoryBuilt built = BuildThroughFactory(call->GetAsScalarFn());
        // Shows the error's key and stops, as without a node the class check would only fail with
        // no reason given.
        ASSERT_FALSE(built.m_error.m_thrown) << built.m_error.m_key;
        EXPECT_TRUE(c.m_isExpected(built.m_node.Get()));
    }
}

// A call through the factory evaluates: LEFT over a VARCHAR column as the catalogue types it.
TEST(ETTextFnTest, FactoryNodeEvaluates)
{
    SharedPtr<AEValueExpr> call = Factory::FactoryCall({"LEFT", SE_SCALAR_FN_LEFT, {"v40", "#2"}, ""});
    AEScalarFn* fn = call->GetAsScalarFn();
    ETScalarFnCall arguments;
    // The text argument takes the type the call expects, so the node gets what it was built for.
    arguments.Text(fn->GetExpectedArgMetadata()[0]->GetSqlType(), "éabc").Value<int32_t>(SQL_INTEGER, 2);
    SharedPtr<ETValueExpr> node(ETScalarFnFactory::MakeNewScalarFn(fn, nullptr, arguments.TakeArguments()));
    // A copy, because the read takes the type over while fn keeps its own.
    AutoPtr<SqlTypeMetadata> resultType(new SqlTypeMetadata(*fn->GetMetadata()));
    // Two characters are three bytes here, so a node that counted bytes would return only the é.
    EXPECT_EQ("éa", ETScalarFnCall::Read(node.Get(), std::move(resultType)).Text());
}

// A call whose result or argument types the class would read as another type is refused when it
// is built.
TEST(ETTextFnTest, FactoryRefusesTypesTheClassesDoNotTake)
{
    struct Case
    {
        SEScalarFnID m_id;
        int16_t m_result;
        std::vector<int16_t> m_arguments;
        // The type the error must name, which is the one that does not fit: the argument's for
        // LENGTH over SQL_VARBINARY, the result's for LENGTH into SQL_DOUBLE.
        const char* m_typeName;
    };
    // The integer positions take SQL_INTEGER exactly: SMALLINT, TINYINT and BIGINT are refused
    // too, although they are whole numbers.
    const Case cases[] = {
        // ASCII decides by its argument but names its result type.
        {SE_SCALAR_FN_ASCII, SQL_INTEGER, {SQL_BINARY}, "SQL_INTEGER"},
        {SE_SCALAR_FN_ASCII, SQL_BIGINT, {SQL_VARCHAR}, "SQL_BIGINT"},
        {SE_SCALAR_FN_CHAR, SQL_CHAR, {SQL_BIGINT}, "SQL_BIGINT"},
        {SE_SCALAR_FN_CHAR, SQL_INTEGER, {SQL_INTEGER}, "SQL_INTEGER"},
        {SE_SCALAR_FN_CONCAT, SQL_VARBINARY, {SQL_VARBINARY, SQL_VARBINARY}, "SQL_VARBINARY"},
        {SE_SCALAR_FN_CONCAT, SQL_VARCHAR, {SQL_VARCHAR, SQL_INTEGER}, "SQL_INTEGER"},
        {SE_SCALAR_FN_INSERT,
         SQL_INTEGER,
         {SQL_VARCHAR, SQL_INTEGER, SQL_INTEGER, SQL_VARCHAR},
         "SQL_INTEGER"},
        {SE_SCALAR_FN_INSERT,
         SQL_VARCHAR,
         {SQL_VARCHAR, SQL_SMALLINT, SQL_INTEGER, SQL_VARCHAR},
         "SQL_SMALLINT"},
        {SE_SCALAR_FN_LCASE, SQL_INTEGER, {SQL_VARCHAR}, "SQL_INTEGER"},
        {SE_SCALAR_FN_UPPER, SQL_VARCHAR, {SQL_BINARY}, "SQL_BINARY"},
        {SE_SCALAR_FN_LEFT, SQL_VARCHAR, {SQL_VARCHAR, SQL_BIGINT}, "SQL_BIGINT"},
        {SE_SCALAR_FN_RIGHT, SQL_BINARY, {SQL_BINARY, SQL_INTEGER}, "SQL_BINARY"},
        {SE_SCALAR_FN_SUBSTRING_2, SQL_WVARCHAR, {SQL_WVARCHAR, SQL_DOUBLE}, "SQL_DOUBLE"},
        {SE_SCALAR_FN_SUBSTRING_3, SQL_VARCHAR, {SQL_VARCHAR, SQL_INTEGER, SQL_TINYINT}, "SQL_TINYINT"},
        {SE_SCALAR_FN_LENGTH, SQL_INTEGER, {SQL_VARBINARY}, "SQL_VARBINARY"},
        {SE_SCALAR_FN_LENGTH, SQL_DOUBLE, {SQL_VARCHAR}, "SQL_DOUBLE"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.m_id));
        std::vector<SqlTypeMetadata*> expected;
        AutoPtr<AEValueList> arguments(new AEValueList());
        for (int16_t type : c.m_arguments)
        {
            // The expected types and the argument nodes are made from the same codes, so the
            // refusal cannot come from a mismatch between them.
            expected.push_back(MakeScalarTestType(type).Detach());
            arguments->AddNode(SharedPtr<AEValueExpr>(new Factory::FactoryArgument("a", type, 0, -1, 0)));
        }
        SharedPtr<AEValueExpr> fn(new AEScalarFn(varav_wstring("F"), c.m_id, MakeScalarTestType(c.m_result),
                                                 AutoPtr<Varav::DSI::DSIColumnMetadata>(),
                                                 std::move(arguments), expected));
        FactoryBuilt built = BuildThroughFactory(fn->GetAsScalarFn());
        // A refusal must leave no node behind, not just report an error.
        EXPECT_TRUE(built.m_node.IsNull());
        EXPECT_EQ("InvalidSqlDataType", built.m_error.m_key);
        EXPECT_EQ("HY004", built.m_error.m_sqlState);
        // Guards the indexing below. Only the first two parameters are compared; the third just
        // has to be there.
        ASSERT_EQ(3u, built.m_error.m_params.size());
        EXPECT_EQ(c.m_typeName, built.m_error.m_params[0]);
        EXPECT_EQ("ETree/Value/ETScalarFnFactory", built.m_error.m_params[1]);
    }
}

} // namespace ETTextFnTestCases
