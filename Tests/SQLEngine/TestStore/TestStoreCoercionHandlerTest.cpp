/*
 * Checks that one engine setting puts in a coercion handler that changes the type of INTEGER +
 * INTEGER and leaves the other listed operations as they were. Two engines are built over the same
 * statement and seed, one with the setting and one without, and each must try to prepare a query
 * before its handler can be fetched. The result type of each operation is then settled through
 * both handlers and compared.
 */
#include "DSIExt/EngineTestSupport.h"

#include "TestStoreCoercionHandler.h"
#include "TestStoreSeedLoader.h"
#include "TestStoreSqlDataEngine.h"

#include "DSI/Client/IQueryExecutor.h"
#include "SQLEngine/AETree/AESqlTypesLookupTable.h"
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "Support/ErrorException.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <map>
#include <string>

using namespace Varav;
using namespace Varav::Support;
using namespace Varav::SQLEngine;
using namespace Varav::TestStore;

namespace
{

class TestStoreCoercionHandlerTest : public ::testing::Test
{
protected:
    TestStoreCoercionHandlerTest()
        : m_statement(&m_connection),
          m_seed(TestStoreSeedLoader::Load(std::string(VARAV_SOURCE_DIR) +
                                           "/Tests/SQLEngine/Corpus/Seeds/Store.seed"))
    {
    }

    // The engine's handler once a statement has made its context (the statement itself is
    // refused afterwards).
    ICoercionHandler* HandlerOf(TestStoreSqlDataEngine& in_engine)
    {
        // Only ErrorException is expected from the refused statement; an exception of another kind
        // passes through and fails the test.
        try
        {
            in_engine.PrepareQuery(varav_wstring("SELECT 1 FROM t"));
        }
        catch (const ErrorException&)
        {
        }
        // The handler is reached through the engine's context, so keep the engine alive for as
        // long as the pointer is used.
        return in_engine.GetContext()->GetCustomBehaviorProvider()->GetCoercionHandler();
    }

    // Everything but the settings is the same for each engine, so a difference in behaviour
    // between two of them comes from in_settings.
    AutoPtr<TestStoreSqlDataEngine> MakeEngine(const std::map<std::string, std::string>& in_settings)
    {
        return AutoPtr<TestStoreSqlDataEngine>(new TestStoreSqlDataEngine(
            &m_statement, m_seed, TestStoreSwitches(), in_settings, false, TestStoreTypeInfoFactory()));
    }

    VaravTest::TestDriver m_driver;
    // Must stay declared before m_statement, which is constructed with its address. Members are
    // built in order of declaration and destroyed in reverse, so the connection also outlives the
    // statement.
    Tests::FakeEngineConnection m_connection;
    Tests::FakeEngineStatement m_statement;
    std::shared_ptr<const TestStoreSeed> m_seed;
};

// The type of an arithmetic result as the engine settles it: the handler first, the tables when
// it has no answer.
int16_t StoreArithmeticTypeOf(ICoercionHandler& in_handler, AELookupTableCode in_code, int16_t in_left,
                              int16_t in_right)
{
    AutoPtr<SqlTypeMetadata> left = SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_left);
    AutoPtr<SqlTypeMetadata> right = SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_right);
    AutoPtr<SqlTypeMetadata> answer;
    switch (in_code)
    {
    case AE_LUT_ADD:
        answer = in_handler.CoercePlusType(*left, *right, 4, 4);
        break;
    case AE_LUT_SUBTRACT:
        answer = in_handler.CoerceMinusType(*left, *right, 4, 4);
        break;
    case AE_LUT_MULTIPLY:
        answer = in_handler.CoerceMultiplyType(*left, *right, 4, 4);
        break;
    // Any code other than the three above is asked as a division, while the table lookup below
    // uses in_code itself. A new operation in the cases needs its own branch here.
    default:
        answer = in_handler.CoerceDivideType(*left, *right, 4, 4);
        break;
    }
    // A null answer means the handler leaves the decision to the tables; otherwise its type wins
    // and the table isn't consulted.
    return answer.IsNull() ? AESqlTypesLookupTable::GetEntry(in_code, *left, *right) : answer->GetSqlType();
}

} // namespace

TEST_F(TestStoreCoercionHandlerTest, TheSwitchOverridesOneRuleAndLeavesTheOthersToTheTables)
{
    AutoPtr<TestStoreSqlDataEngine> overriding = MakeEngine({{"engine.overridecoercion", "Y"}});
    AutoPtr<TestStoreSqlDataEngine> plain = MakeEngine({});
    ICoercionHandler* overridingHandler = HandlerOf(*overriding);
    ICoercionHandler* plainHandler = HandlerOf(*plain);
    // These are assertions, not expectations, so the test stops here if the setting didn't select
    // the handler; the comparisons below would then mean nothing.
    ASSERT_NE(nullptr, dynamic_cast<TestStoreCoercionHandler*>(overridingHandler));
    ASSERT_EQ(nullptr, dynamic_cast<TestStoreCoercionHandler*>(plainHandler));

    struct Case
    {
        const char* m_label;
        AELookupTableCode m_code;
        int16_t m_left;
        int16_t m_right;
        bool m_isOverridden;
    };
    // The rows after the first differ from it in one operand type or in the operator, to show that
    // the override is no wider than INTEGER + INTEGER.
    const Case kCases[] = {
        {"INTEGER + INTEGER", AE_LUT_ADD, SQL_INTEGER, SQL_INTEGER, true},
        {"INTEGER + SMALLINT", AE_LUT_ADD, SQL_INTEGER, SQL_SMALLINT, false},
        {"INTEGER - INTEGER", AE_LUT_SUBTRACT, SQL_INTEGER, SQL_INTEGER, false},
        {"INTEGER * INTEGER", AE_LUT_MULTIPLY, SQL_INTEGER, SQL_INTEGER, false},
        {"INTEGER / INTEGER", AE_LUT_DIVIDE, SQL_INTEGER, SQL_INTEGER, false},
        {"DOUBLE + INTEGER", AE_LUT_ADD, SQL_DOUBLE, SQL_INTEGER, false},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_label);
        const int16_t tableType = StoreArithmeticTypeOf(*plainHandler, c.m_code, c.m_left, c.m_right);
        const int16_t overriddenType =
            StoreArithmeticTypeOf(*overridingHandler, c.m_code, c.m_left, c.m_right);
        if (c.m_isOverridden)
        {
            EXPECT_EQ(SQL_BIGINT, overriddenType);
            // Without this check the case would also pass if the tables gave BIGINT by themselves
            // and the handler changed nothing.
            EXPECT_NE(SQL_BIGINT, tableType);
        }
        else
        {
            // Compared with the other engine's answer rather than a fixed type, so the test still
            // holds if an entry in the tables changes.
            EXPECT_EQ(tableType, overriddenType);
        }
    }
}
