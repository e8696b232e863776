// The numeric functions' value checks, which the execution repeats on every computed argument,
// and MOD's type when the data engine's coercion handler chooses it.
#include "AEBuilder/AEBuildHarness.h"
#include "AETree/AETestPaths.h"

#include "SQLEngine/AEBuilder/Value/AEScalarFnMetadataFactory.h"
#include "SQLEngine/AETree/Value/AELiteral.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/DSIExtCoercionHandler.h"
#include "SQLEngine/DSIExt/DSIExtCustomBehaviorProvider.h"
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{
namespace AEScalarFnNumericTest
{
namespace
{

using SQLEngine::AEScalarFnMetadataFactory;
using Support::AutoPtr;
using Support::SqlTypeMetadata;
using Support::SqlTypeMetadataFactory;

// "" when the call passes, else "KEY STATE: params".
std::string NumericCheckAnswer(const std::function<void()>& in_check)
{
    // Only ErrorException is turned into text here. An exception of another type leaves this
    // helper and fails the test that called it, so it can't pass for a refusal.
    try
    {
        in_check();
    }
    catch (const Support::ErrorException& e)
    {
        return AEBuildTest::AEBuildErrorOf(e).Text();
    }
    // An empty text means acceptance, so one string comparison covers both outcomes, and a refusal
    // that should not happen shows its key and state in the failure message.
    return "";
}

// Both constants sit at namespace scope so that the captureless lambdas in the case table can use
// them.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInfinity = std::numeric_limits<double>::infinity();

// Runs each validator on both sides of its boundary and compares the refusal text. The cases also
// pin down the special doubles: every NaN listed is accepted, since only a value known to lie
// outside the domain is refused, while an infinity is refused just where it breaks the range, as
// in ASIN but not in MOD.
TEST(AEScalarFnMetadataFactoryNumericTest, ValueChecksRefuseOnlyValuesOutsideTheDomain)
{
    struct Case
    {
        const char* m_label;
        // Wrapping each call in a function without arguments lets validators with one or two
        // parameters, of double or integer type, share one table. Nothing runs until the loop
        // hands it to NumericCheckAnswer.
        std::function<void()> m_check;
        // The whole refusal text, with the function's name as the parameter of a domain error.
        // Division by zero carries no parameter, so its text ends at the colon.
        const char* m_answer;
    };
    // The limits are probed with the nearest doubles: 1.0 + DBL_EPSILON is the first double above
    // 1, and DBL_TRUE_MIN the smallest above 0, so a check with a tolerance would fail here.
    // Negative zero compares equal to zero, which is why LOG refuses -0.0 while SQRT, refusing
    // only values below zero, accepts it.
    const Case kCases[] = {
        // MOD: only a zero divisor, of either sign.
        {"MOD 0", [] { AEScalarFnMetadataFactory::ValidateModArgs(0.0); }, "DivisionByZero 22012:"},
        {"MOD -0", [] { AEScalarFnMetadataFactory::ValidateModArgs(-0.0); }, "DivisionByZero 22012:"},
        {"MOD smallest", [] { AEScalarFnMetadataFactory::ValidateModArgs(DBL_TRUE_MIN); }, ""},
        {"MOD -1", [] { AEScalarFnMetadataFactory::ValidateModArgs(-1.0); }, ""},
        {"MOD NaN", [] { AEScalarFnMetadataFactory::ValidateModArgs(kNaN); }, ""},
        {"MOD infinity", [] { AEScalarFnMetadataFactory::ValidateModArgs(kInfinity); }, ""},
        // ASIN and ACOS: -1 to 1, both ends included.
        {"ASIN 1", [] { AEScalarFnMetadataFactory::ValidateASinArgs(1.0); }, ""},
        {"ASIN -1", [] { AEScalarFnMetadataFactory::ValidateASinArgs(-1.0); }, ""},
        {"ASIN above 1", [] { AEScalarFnMetadataFactory::ValidateASinArgs(1.0 + DBL_EPSILON); },
         "ScalarFnDomainError 22003: ASIN"},
        {"ASIN below -1", [] { AEScalarFnMetadataFactory::ValidateASinArgs(-1.0 - DBL_EPSILON); },
         "ScalarFnDomainError 22003: ASIN"},
        {"ASIN -infinity", [] { AEScalarFnMetadataFactory::ValidateASinArgs(-kInfinity); },
         "ScalarFnDomainError 22003: ASIN"},
        {"ASIN NaN", [] { AEScalarFnMetadataFactory::ValidateASinArgs(kNaN); }, ""},
        {"ACOS 1", [] { AEScalarFnMetadataFactory::ValidateACosArgs(1.0); }, ""},
        {"ACOS -2", [] { AEScalarFnMetadataFactory::ValidateACosArgs(-2.0); }, "ScalarFnDomainError 22003: ACOS"},
        {"ACOS infinity", [] { AEScalarFnMetadataFactory::ValidateACosArgs(kInfinity); },
         "ScalarFnDomainError 22003: ACOS"},
        {"ACOS NaN", [] { AEScalarFnMetadataFactory::ValidateACosArgs(kNaN); }, ""},
        // ATAN2: not both zero.
        {"ATAN2 0, 0", [] { AEScalarFnMetadataFactory::ValidateATan2Args(0.0, 0.0); },
         "ScalarFnDomainError 22003: ATAN2"},
        {"ATAN2 -0, 0", [] { AEScalarFnMetadataFactory::ValidateATan2Args(-0.0, 0.0); },
         "ScalarFnDomainError 22003: ATAN2"},
        {"ATAN2 0, 1", [] { AEScalarFnMetadataFactory::ValidateATan2Args(0.0, 1.0); }, ""},
        {"ATAN2 1, 0", [] { AEScalarFnMetadataFactory::ValidateATan2Args(1.0, 0.0); }, ""},
        {"ATAN2 NaN, 0", [] { AEScalarFnMetadataFactory::ValidateATan2Args(kNaN, 0.0); }, ""},
        // COT: not zero.
        {"COT 0", [] { AEScalarFnMetadataFactory::ValidateCotArgs(0.0); }, "ScalarFnDomainError 22003: COT"},
        {"COT -0", [] { AEScalarFnMetadataFactory::ValidateCotArgs(-0.0); }, "ScalarFnDomainError 22003: COT"},
        {"COT smallest", [] { AEScalarFnMetadataFactory::ValidateCotArgs(-DBL_TRUE_MIN); }, ""},
        // LOG and LOG10: above zero.
        {"LOG 0", [] { AEScalarFnMetadataFactory::ValidateLogArgs(0.0); }, "ScalarFnDomainError 22003: LOG"},
        {"LOG -0", [] { AEScalarFnMetadataFactory::ValidateLogArgs(-0.0); }, "ScalarFnDomainError 22003: LOG"},
        {"LOG -1", [] { AEScalarFnMetadataFactory::ValidateLogArgs(-1.0); }, "ScalarFnDomainError 22003: LOG"},
        {"LOG smallest", [] { AEScalarFnMetadataFactory::ValidateLogArgs(DBL_TRUE_MIN); }, ""},
        {"LOG infinity", [] { AEScalarFnMetadataFactory::ValidateLogArgs(kInfinity); }, ""},
        {"LOG NaN", [] { AEScalarFnMetadataFactory::ValidateLogArgs(kNaN); }, ""},
        {"LOG10 0", [] { AEScalarFnMetadataFactory::ValidateLog10Args(0.0); }, "ScalarFnDomainError 22003: LOG10"},
        {"LOG10 -infinity", [] { AEScalarFnMetadataFactory::ValidateLog10Args(-kInfinity); },
         "ScalarFnDomainError 22003: LOG10"},
        {"LOG10 1", [] { AEScalarFnMetadataFactory::ValidateLog10Args(1.0); }, ""},
        // POWER: no negative power of zero.
        {"POWER 0, -1", [] { AEScalarFnMetadataFactory::ValidatePowerArgs(0.0, -1); },
         "ScalarFnDomainError 22003: POWER"},
        {"POWER -0, smallest", [] { AEScalarFnMetadataFactory::ValidatePowerArgs(-0.0, INT32_MIN); },
         "ScalarFnDomainError 22003: POWER"},
        {"POWER 0, 0", [] { AEScalarFnMetadataFactory::ValidatePowerArgs(0.0, 0); }, ""},
        {"POWER 0, largest", [] { AEScalarFnMetadataFactory::ValidatePowerArgs(0.0, INT32_MAX); }, ""},
        {"POWER 2, -1", [] { AEScalarFnMetadataFactory::ValidatePowerArgs(2.0, -1); }, ""},
        {"POWER NaN, -1", [] { AEScalarFnMetadataFactory::ValidatePowerArgs(kNaN, -1); }, ""},
        // SQRT: not below zero.
        {"SQRT -0", [] { AEScalarFnMetadataFactory::ValidateSqrtArgs(-0.0); }, ""},
        {"SQRT 0", [] { AEScalarFnMetadataFactory::ValidateSqrtArgs(0.0); }, ""},
        {"SQRT -smallest", [] { AEScalarFnMetadataFactory::ValidateSqrtArgs(-DBL_TRUE_MIN); },
         "ScalarFnDomainError 22003: SQRT"},
        {"SQRT -4", [] { AEScalarFnMetadataFactory::ValidateSqrtArgs(-4.0); }, "ScalarFnDomainError 22003: SQRT"},
        {"SQRT largest", [] { AEScalarFnMetadataFactory::ValidateSqrtArgs(DBL_MAX); }, ""},
        {"SQRT NaN", [] { AEScalarFnMetadataFactory::ValidateSqrtArgs(kNaN); }, ""},
    };
    for (const Case& c : kCases)
    {
        // All cases share one expectation, so the label is what tells a failing case from the
        // others.
        SCOPED_TRACE(c.m_label);
        EXPECT_EQ(c.m_answer, NumericCheckAnswer(c.m_check));
    }
}

// Covers ValidateModArgs for an exact numeric argument instead of a double. Zero has many
// spellings there, with decimals, a sign or an exponent, and all must be refused, while a divisor
// that is merely tiny must pass.
TEST(AEScalarFnMetadataFactoryNumericTest, ModOfAnExactValueRefusesZeroWhateverItsScale)
{
    struct Case
    {
        const char* m_divisor;
        const char* m_answer;
    };
    const Case kCases[] = {
        {"0", "DivisionByZero 22012:"},
        {"0.000", "DivisionByZero 22012:"},
        {"-0.0", "DivisionByZero 22012:"},
        {"0E+30", "DivisionByZero 22012:"},
        {"0.0000000000000000000000000000000000001", ""},
        {"-1", ""},
        {"99999999999999999999999999999999999999", ""},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_divisor);
        const Support::ZOVExactNumericType divisor(std::string(c.m_divisor), true);
        // Capturing the divisor by reference is sound because the lambda is called before this
        // statement ends.
        EXPECT_EQ(c.m_answer, NumericCheckAnswer([&] { AEScalarFnMetadataFactory::ValidateModArgs(divisor); }));
    }
}

// A coercion handler that chooses NUMERIC(20,5) for the functions over two operands and keeps
// what it was asked.
class NumericTestCoercionHandler : public SQLEngine::DSIExtCoercionHandler
{
public:
    // Records the question before deciding, so a declined question is counted too. An entry reads
    // "type/size type/size", left operand first, with the numeric SQL type codes.
    AutoPtr<SqlTypeMetadata> CoerceOtherType(const SqlTypeMetadata& in_left, const SqlTypeMetadata& in_right,
                                             uint32_t in_leftSize, uint32_t in_rightSize) override
    {
        m_asked.push_back(std::to_string(in_left.GetSqlType()) + "/" + std::to_string(in_leftSize) + " " +
                          std::to_string(in_right.GetSqlType()) + "/" + std::to_string(in_rightSize));
        if (!m_isChoosing)
        {
            // An empty pointer is how the handler declines. The caller then falls back on the
            // engine's own table, which the second pass of the MOD test relies on.
            return AutoPtr<SqlTypeMetadata>();
        }
        AutoPtr<SqlTypeMetadata> type = SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_NUMERIC);
        type->SetPrecision(20);
        type->SetScale(5);
        return type;
    }

    // The test flips this between passes, so one handler plays both the choosing and the declining
    // engine.
    bool m_isChoosing = true;
    std::vector<std::string> m_asked;
};

// Installs the handler in its constructor and also passes its address out, because the test must
// reach the handler after ownership has gone to the provider.
class NumericTestBehaviorProvider : public SQLEngine::DSIExtCustomBehaviorProvider
{
public:
    // The parameter is a reference to the caller's pointer, so the assignment below fills the
    // context's own member.
    explicit NumericTestBehaviorProvider(NumericTestCoercionHandler*& out_handler)
    {
        out_handler = new NumericTestCoercionHandler();
        // From here the AutoPtr carries ownership; the pointer passed out is only for looking and
        // must not be deleted.
        SetCoercionHandler(AutoPtr<SQLEngine::ICoercionHandler>(out_handler));
    }
};

// The seeded store's context with the test's behaviour provider in place of the engine's.
class NumericTestContext : public SQLEngine::DSIExtDataEngineContext
{
public:
    NumericTestContext(DSI::IStatement* in_statement, SQLEngine::DSIExtSqlDataEngine* in_engine)
        : SQLEngine::DSIExtDataEngineContext(in_statement, in_engine), m_provider(m_handler)
    {
    }

    // Returns the address of a member, so the provider lives exactly as long as the context and
    // the caller must not free it.
    SQLEngine::DSIExtCustomBehaviorProvider* GetCustomBehaviorProvider() override { return &m_provider; }

    // Must stay declared before m_provider. Members are initialised in declaration order, so this
    // becomes null first and the provider's constructor then fills it; in the opposite order the
    // null initialiser would wipe out the handler's address.
    NumericTestCoercionHandler* m_handler = nullptr;

private:
    NumericTestBehaviorProvider m_provider;
};

// Builds a typed literal without parsing any SQL. A precision of 0 means that the factory's
// defaults for the type stay, and in_scale is then ignored, as for the INTEGER operand of the MOD
// test.
Support::SharedPtr<SQLEngine::AEValueExpr> NumericTestLiteral(SQLEngine::PSLiteralType in_kind, const char* in_text,
                                                              int16_t in_sqlType, int16_t in_precision,
                                                              int16_t in_scale)
{
    AutoPtr<SqlTypeMetadata> type = SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_sqlType);
    if (0 != in_precision)
    {
        type->SetPrecision(in_precision);
        type->SetScale(in_scale);
    }
    // The literal takes over the type through the move, so type must not be used afterwards.
    return Support::SharedPtr<SQLEngine::AEValueExpr>(
        new SQLEngine::AELiteral(in_kind, Support::varav_wstring(in_text), std::move(type)));
}

// Gives "code(precision,scale)", so NUMERIC(20,5) becomes "2(20,5)", and one comparison covers all
// three properties.
std::string NumericTestTypeText(const SqlTypeMetadata& in_type)
{
    return std::to_string(in_type.GetSqlType()) + "(" + std::to_string(in_type.GetPrecision()) + "," +
           std::to_string(in_type.GetScale()) + ")";
}

// Calls MakeNewMetadata for MOD twice with the same operands, first with a handler that chooses a
// type and then with one that declines, and checks the result type and the types expected of the
// operands.
TEST(AEScalarFnMetadataFactoryNumericTest, ModTakesTheDataEnginesTypeBeforeItsOwnTable)
{
    AEBuildTest::AEBuildHarness harness(std::string(AETestSourceDir()) + "/Tests/SQLEngine/Corpus/Seeds/Store.seed");
    AEBuildTest::AEBuildConnection connection{AEBuildTest::AEBuildOptions()};
    AEBuildTest::AEBuildStatement statement(&connection);
    // The context keeps using the statement and the harness's engine, so it is declared after them
    // and is destroyed first.
    Support::SharedPtr<NumericTestContext> context(new NumericTestContext(&statement, &harness.Engine()));

    SQLEngine::AEValueList arguments;
    arguments.AddNode(NumericTestLiteral(SQLEngine::PS_LT_DECIMAL, "12.25", SQL_DECIMAL, 10, 2));
    arguments.AddNode(NumericTestLiteral(SQLEngine::PS_LT_USINT, "7", SQL_INTEGER, 0, 0));

    for (const bool isChoosing : {true, false})
    {
        SCOPED_TRACE(isChoosing ? "the engine chooses" : "the engine declines");
        context->m_handler->m_isChoosing = isChoosing;
        // Both passes share one handler, so without clearing the log the second pass would find
        // two questions instead of one.
        context->m_handler->m_asked.clear();
        AutoPtr<SqlTypeMetadata> result;
        AutoPtr<DSI::DSIColumnMetadata> column;
        std::vector<SqlTypeMetadata*> expected;
        AEScalarFnMetadataFactory::MakeNewMetadata(context.Get(), Support::varav_wstring("mod"),
                                                   SQLEngine::SE_SCALAR_FN_MOD, &arguments, result, column,
                                                   expected);
        // Asked once, with each operand's column size.
        ASSERT_EQ(1u, context->m_handler->m_asked.size());
        // SQL_DECIMAL is 3 and SQL_INTEGER is 4. The decimal's size is its precision of 10, and
        // the integer's is 10 although the literal was given no precision.
        EXPECT_EQ("3/10 4/10", context->m_handler->m_asked[0]);
        // The handler's choice is taken unchanged as NUMERIC(20,5). When it declines,
        // DECIMAL(10,2) with INTEGER gives DECIMAL(12,2), which has room for the integer's ten
        // whole digits and the decimal's two places.
        const std::string type = isChoosing ? "2(20,5)" : "3(12,2)";
        EXPECT_EQ(type, NumericTestTypeText(*result));
        ASSERT_EQ(2u, expected.size());
        for (SqlTypeMetadata* argument : expected)
        {
            // Both operands are expected in the result's type, not in their own: the integer 7 is
            // to arrive as an exact numeric with a scale as well.
            EXPECT_EQ(type, NumericTestTypeText(*argument));
            // The vector holds plain pointers that the caller owns, so each is freed once checked.
            delete argument;
        }
        // MOD leaves the column description empty, whether or not the handler chose the type.
        EXPECT_TRUE(column.IsNull());
    }
}

} // namespace
} // namespace AEScalarFnNumericTest
} // namespace Tests
} // namespace Varav
