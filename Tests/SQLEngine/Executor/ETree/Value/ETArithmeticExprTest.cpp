/*
 * Checks the concatenation functors and the binary and unary arithmetic nodes of the value tree
 * against fixed expectations. The concatenation test feeds raw bytes straight into the functors
 * through data requests, with no node around them. The node tests wrap leaf values and small
 * counting functors in real nodes, so the counters show whether a node ran its functor, and the
 * results show what came back. Result requests are reused or preset there, so the NULL flag has to
 * be cleared by hand before a retrieval. The last test covers node types, log texts and the errors
 * raised for a bad operator or a missing operand.
 */
#include "SQLEngine/DSIExt/DSIExtBinaryValueFunctor.h"
#include "SQLEngine/DSIExt/DSIExtUnaryValueFunctor.h"
#include "SQLEngine/Executor/ETree/Value/ETAddCharFunctor.h"
#include "SQLEngine/Executor/ETree/Value/ETAddWCharFunctor.h"
#include "SQLEngine/Executor/ETree/Value/ETBinaryArithmeticExpr.h"
#include "SQLEngine/Executor/ETree/Value/ETUnaryArithmeticExpr.h"
#include "Executor/ETree/ETValueTestNodes.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <cstring>

namespace Varav
{
namespace Tests
{
namespace ETValueTest
{
namespace
{

// A value of the request's type from raw bytes (null: NULL).
void SetBytes(ETDataRequest& io_request, const std::string* in_bytes)
{
    SqlData* value = io_request.GetSqlData();
    value->SetNull(nullptr == in_bytes);
    if (nullptr != in_bytes)
    {
        value->SetLength(static_cast<uint32_t>(in_bytes->size()));
        // An empty value is not NULL: its length is set to 0 and the copy is skipped because there
        // are no bytes to move.
        if (!in_bytes->empty())
        {
            std::memcpy(value->GetBuffer(), in_bytes->data(), in_bytes->size());
        }
    }
}

// One row of the concatenation table. The values are pointers so that a null pointer can stand for
// NULL, which an empty string could not be told apart from.
struct ConcatCase
{
    const char* m_name;
    bool m_isWide;
    const std::string* m_left;
    const std::string* m_right;
    const std::string* m_expected;
};

// The explicit lengths matter: built from the literal alone, a string would end at the first zero
// byte, and "ab\0" would become "ab" with 2 bytes instead of 3.
const std::string kAbZero("ab\0", 3);
const std::string kAbZeroZero("ab\0\0", 4);
const std::string kCd("cd");
const std::string kAbcd("abcd");
const std::string kAbZeroCd("ab\0cd", 5);
const std::string kEmpty;
const std::string kCdZero("cd\0", 3);
const std::string kAbcdZero("abcd\0", 5);
// UTF-16: "a" and a zero code unit; "a" and the code unit 0x0100 (one zero byte).
const std::string kWideAZero("a\0\0\0", 4);
const std::string kWideA("a\0", 2);
// In little-endian order the bytes 00 01 form the unit 0x0100. A functor that tested single bytes
// for zero could cut this unit, so it checks that whole units are compared.
const std::string kWideAUnit("a\0\0\1", 4);
const std::string kWideB("b\0", 2);
const std::string kWideAB("a\0b\0", 4);
const std::string kWideAUnitB("a\0\0\1b\0", 6);

// The second row traces the rule: the left value is 4 bytes, "ab" and two zeros; one zero goes,
// and "cd" is appended to the remaining 3 bytes, giving 5 bytes with a zero in the middle.
const ConcatCase kConcatCases[] = {
    {"one terminating zero of the left value is dropped", false, &kAbZero, &kCd, &kAbcd},
    {"a second zero before it stays", false, &kAbZeroZero, &kCd, &kAbZeroCd},
    {"an empty left value", false, &kEmpty, &kCd, &kCd},
    {"the right value keeps its zero", false, &kAbZero, &kCdZero, &kAbcdZero},
    {"NULL on the right", false, &kCd, nullptr, nullptr},
    {"NULL on the left", false, nullptr, &kCd, nullptr},
    {"a wide terminating unit is dropped", true, &kWideAZero, &kWideB, &kWideAB},
    {"a wide unit with one zero byte stays", true, &kWideAUnit, &kWideB, &kWideAUnitB},
    {"an empty wide left value", true, &kEmpty, &kWideB, &kWideB},
    {"a wide NULL", true, &kWideA, nullptr, nullptr},
};

TEST(ETArithmeticExprTest, ConcatenationDropsOneTerminatorOfTheLeftValue)
{
    for (const ConcatCase& c : kConcatCases)
    {
        SCOPED_TRACE(c.m_name);
        AutoPtr<SqlTypeMetadata> type = MakeType(c.m_isWide ? SQL_WLONGVARCHAR : SQL_LONGVARCHAR);
        // The encoding has to agree with the byte strings above, whose wide values are written low
        // byte first.
        type->SetEncoding(c.m_isWide ? Support::ENC_UTF16_LE : Support::ENC_UTF8);
        ETDataRequest left;
        ETDataRequest right;
        ETDataRequest result;
        left.CreateSqlData(type.Get(), true);
        right.CreateSqlData(type.Get(), true);
        result.CreateSqlData(type.Get(), true);
        SetBytes(left, c.m_left);
        SetBytes(right, c.m_right);
        // Cleared beforehand so that a NULL seen below was written by the functor and is not left
        // over from the request's creation.
        result.GetSqlData()->SetNull(false);
        if (c.m_isWide)
        {
            ETAddWCharFunctor concat(left, right);
            EXPECT_FALSE(concat(result));
        }
        else
        {
            ETAddCharFunctor concat(left, right);
            EXPECT_FALSE(concat(result));
        }
        SqlData* value = result.GetSqlData();
        // A mismatch here ends the whole test, including the remaining rows, so bytes are not
        // compared when the NULL state is already wrong.
        ASSERT_EQ(nullptr == c.m_expected, value->IsNull());
        if (nullptr != c.m_expected)
        {
            // The string is built from pointer and length, so embedded and trailing zeros count:
            // "abcd" and "abcd" with a zero after it differ.
            EXPECT_EQ(*c.m_expected,
                      std::string(static_cast<const char*>(value->GetBuffer()), value->GetLength()));
        }
    }
}

// A data engine's subtraction of two INTEGER values that writes NULL when either is NULL, and
// counts its calls.
class CountingSubtraction : public DSIExtBinaryValueFunctor
{
public:
    // The counter belongs to the test and is only pointed to, so it must outlive the functor.
    explicit CountingSubtraction(int* io_calls) : m_calls(io_calls) {}
    bool RetrieveData(ETDataRequest& io_result) override
    {
        // Counted before the NULL check, so a call with a NULL operand is counted too.
        ++*m_calls;
        SqlData* left = m_leftData->GetSqlData();
        SqlData* right = m_rightData->GetSqlData();
        if (left->IsNull() || right->IsNull())
        {
            io_result.GetSqlData()->SetNull(true);
            return false;
        }
        *static_cast<int32_t*>(io_result.GetSqlData()->GetBuffer()) =
            *static_cast<int32_t*>(left->GetBuffer()) - *static_cast<int32_t*>(right->GetBuffer());
        return false;
    }

private:
    int* m_calls;
};

// Negates an INTEGER and counts its calls. It has no NULL check of its own and relies on the node
// not to call it for a NULL operand.
class CountingNegation : public DSIExtUnaryValueFunctor
{
public:
    explicit CountingNegation(int* io_calls) : m_calls(io_calls) {}
    bool RetrieveData(ETDataRequest& io_result) override
    {
        ++*m_calls;
        *static_cast<int32_t*>(io_result.GetSqlData()->GetBuffer()) =
            -*static_cast<int32_t*>(m_data->GetSqlData()->GetBuffer());
        return false;
    }

private:
    int* m_calls;
};

TEST(ETArithmeticExprTest, ABinaryNodeHandsItsFunctorBothValuesAUnaryOneNeverANull)
{
    AutoPtr<SqlTypeMetadata> type = MakeType(SQL_INTEGER);
    int calls = 0;
    // The shared pointers in the node own the leaves. The raw pointers are kept to change values
    // and read counters, and are valid only as long as the node holds the leaves.
    TestValue* left = new TestValue(TestCell::Null());
    TestValue* right = new TestValue(TestCell::Int(3));
    ETBinaryArithmeticExpr subtraction(SE_ARITH_EXPR_SUBTRACT, type.Get(), SharedPtr<ETValueExpr>(left),
                                       type.Get(), SharedPtr<ETValueExpr>(right),
                                       new CountingSubtraction(&calls));
    ETDataRequest result;
    result.CreateSqlData(type.Get(), true);
    EXPECT_FALSE(subtraction.RetrieveData(result));
    EXPECT_TRUE(result.GetSqlData()->IsNull());
    // With NULL on the left the functor still ran, and the right leaf was still read: the binary
    // node leaves NULL handling to its functor.
    EXPECT_EQ(1, calls);
    EXPECT_EQ(1, right->m_reads);
    left->Set(TestCell::Int(10));
    // The functor sets the NULL flag but does not clear it, so the flag from the first retrieval
    // is removed here before 10 - 3 is computed.
    result.GetSqlData()->SetNull(false);
    subtraction.RetrieveData(result);
    EXPECT_EQ(7, *static_cast<int32_t*>(result.GetSqlData()->GetBuffer()));
    EXPECT_EQ(ET_NT_SUBTRACT, subtraction.GetNodeType());
    EXPECT_EQ("ETBinaryArithmeticExpr -", subtraction.GetLogString().GetAsUTF8());
    // The two operands have the indexes 0 and 1, so 2 is the first index out of range.
    EXPECT_EQ("InvalidArgument", CatchETError([&] { subtraction.GetChild(2); }).m_key);
    // IsOpen asks the right operand only when the left one is open.
    EXPECT_FALSE(subtraction.IsOpen());
    EXPECT_EQ(0, right->m_isOpenAsked);

    int negations = 0;
    TestValue* operand = new TestValue(TestCell::Null());
    ETUnaryArithmeticExpr negation(type.Get(), SharedPtr<ETValueExpr>(operand),
                                   new CountingNegation(&negations));
    // The request still holds the 7 from the subtraction and is not NULL, so the NULL expected
    // next must come from the unary node.
    result.GetSqlData()->SetNull(false);
    EXPECT_FALSE(negation.RetrieveData(result));
    EXPECT_TRUE(result.GetSqlData()->IsNull());
    // The node produced the NULL by itself, without calling the functor.
    EXPECT_EQ(0, negations);
    operand->Set(TestCell::Int(5));
    result.GetSqlData()->SetNull(false);
    negation.RetrieveData(result);
    EXPECT_EQ(-5, *static_cast<int32_t*>(result.GetSqlData()->GetBuffer()));
    EXPECT_EQ(1, negations);
    EXPECT_EQ(ET_NT_UNARY_ARITHMETIC, negation.GetNodeType());
    EXPECT_EQ("ETUnaryArithmeticExpr - (unary)", negation.GetLogString().GetAsUTF8());
    EXPECT_EQ(1u, negation.GetChildCount());
}

struct OperatorCase
{
    SEArithmeticExprType m_operator;
    ETNodeType m_nodeType;
    const char* m_logString;
};

// The divide text ends in a single backslash, which the literal has to escape.
const OperatorCase kOperatorCases[] = {
    {SE_ARITH_EXPR_ADD, ET_NT_ADD, "ETBinaryArithmeticExpr +"},
    {SE_ARITH_EXPR_SUBTRACT, ET_NT_SUBTRACT, "ETBinaryArithmeticExpr -"},
    {SE_ARITH_EXPR_MULTIPLY, ET_NT_MULTIPLY, "ETBinaryArithmeticExpr *"},
    {SE_ARITH_EXPR_DIVIDE, ET_NT_DIVIDE, "ETBinaryArithmeticExpr \\"},
};

TEST(ETArithmeticExprTest, EachOperatorHasItsNodeTypeAndLogText)
{
    AutoPtr<SqlTypeMetadata> type = MakeType(SQL_INTEGER);
    for (const OperatorCase& c : kOperatorCases)
    {
        SCOPED_TRACE(c.m_logString);
        int calls = 0;
        // No value is retrieved in this test, so the same subtraction functor serves for all four
        // operators.
        ETBinaryArithmeticExpr node(c.m_operator, type.Get(), SharedPtr<ETValueExpr>(new TestValue()),
                                    type.Get(), SharedPtr<ETValueExpr>(new TestValue()),
                                    new CountingSubtraction(&calls));
        EXPECT_EQ(c.m_nodeType, node.GetNodeType());
        EXPECT_EQ(c.m_logString, node.GetLogString().GetAsUTF8());
    }
    // Construction is outside the error check: the node accepts the operator value 7 and a null
    // functor, and the error is raised only when its node type or log text is asked for.
    ETBinaryArithmeticExpr bad(static_cast<SEArithmeticExprType>(7), type.Get(),
                               SharedPtr<ETValueExpr>(new TestValue()), type.Get(),
                               SharedPtr<ETValueExpr>(new TestValue()), nullptr);
    EXPECT_EQ("InvalidArgument", CatchETError([&] { bad.GetNodeType(); }).m_key);
    EXPECT_EQ("InvalidArgument", CatchETError([&] { bad.GetLogString(); }).m_key);
    EXPECT_EQ("InvalidArgument", CatchETError(
                                     [&]
                                     {
                                         // Here the constructor itself must raise the error, so it
                                         // runs inside the lambda. The operator is valid and a
                                         // null functor was accepted above, which leaves the null
                                         // left operand as the cause.
                                         ETBinaryArithmeticExpr missing(
                                             SE_ARITH_EXPR_ADD, type.Get(), SharedPtr<ETValueExpr>(),
                                             type.Get(), SharedPtr<ETValueExpr>(new TestValue()), nullptr);
                                     })
                                     .m_key);
}

} // namespace
} // namespace ETValueTest
} // namespace Tests
} // namespace Varav
