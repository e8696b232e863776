/*
 * Checks how a function call in SQL text is matched to a function, from the bare lookup up to
 * whole statements. The first two tests call the static GetScalarFnID directly with a name and an
 * argument count. The others run statement text through an AEBuildHarness on the Store seed and
 * compare the outline, the refusal text or the built node. Each statement row makes its own
 * harness, so no row sees what an earlier one left behind.
 */
#include "AEBuilder/AEBuildHarness.h"
#include "AETree/AEAlgebraTestSupport.h"
#include "AETree/AETestPaths.h"
#include "SQLEngine/AEBuilder/Value/AEScalarOrAggrFnBuilder.h"
#include "SQLEngine/AETree/AENodeType.h"
#include "SQLEngine/AETree/AETreeWalker.h"
#include "SQLEngine/AETree/Value/AEScalarFn.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/SEUtils.h"

#include <gtest/gtest.h>

#include <string>

namespace Varav
{
namespace Tests
{
namespace AEAlgebraTest
{
namespace
{

using SQLEngine::AEScalarOrAggrFnBuilder;

// Works in two passes: a table of fixed names, counts and numbers, then a round trip that turns
// each number into its name and looks that name up again.
TEST(AEScalarOrAggrFnBuilderTest, ANameAndArgumentCountGiveTheFunctionsNumber)
{
    struct Case
    {
        const char* m_name;
        uint32_t m_count;
        // Written as a plain number, so a renumbering of the functions fails here even if the
        // round trip below still agrees with itself.
        int m_id;
    };
    // The count decides only between variants of one name: SUBSTRING gives 17 with two arguments
    // and 16 with three, while ABS gives 43 even with two. Letter case makes no difference. Names
    // that are not found give 76 instead of an error, and ABSX and AB show that a name must match
    // in full, not just by its beginning.
    const Case kCases[] = {
        {"lower", 1, 74},
        {"LoWeR", 1, 74},
        {"LCASE", 1, 4},
        {"UPPER", 1, 75},
        {"ucase", 1, 18},
        {"SUBSTRING", 2, 17},
        {"substring", 3, 16},
        {"LOCATE", 2, 7},
        {"locate", 3, 8},
        {"CURRENT_TIMESTAMP", 0, 24},
        {"current_timestamp", 1, 25},
        {"CURRENT_TIME", 0, 22},
        {"CURRENT_TIME", 1, 23},
        {"RAND", 0, 60},
        {"rand", 1, 61},
        {"ABS", 2, 43},
        {"log10", 1, 55},
        {"LOG", 1, 54},
        {"week_iso", 1, 41},
        {"INSERT", 4, 3},
        {"CHAR", 1, 1},
        {"CAST", 2, 73},
        {"CONVERT", 2, 72},
        {"user", 0, 71},
        {"IFNULL", 2, 69},
        {"NULL", 0, 70},
        {"TIMESTAMPDIFF", 3, 39},
        {"", 0, 76},
        {"myfn", 1, 76},
        {"ABSX", 1, 76},
        {"AB", 1, 76},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::string(c.m_name) + " with " + std::to_string(c.m_count));
        EXPECT_EQ(c.m_id, AEScalarOrAggrFnBuilder::GetScalarFnID(varav_wstring(c.m_name), c.m_count));
    }
    // Every number is found by its own name.
    for (int id = 0; id < SQLEngine::SE_SCALAR_FN_COUNT; ++id)
    {
        // A name with one variant per count carries the count as its last digit, which is not part
        // of the SQL name. A text such as SUBSTRING2 would be split into SUBSTRING and a count of
        // 2 before the lookup.
        std::string name =
            SQLEngine::SEGetStringForScalarFn(static_cast<SQLEngine::SEScalarFnID>(id)).GetAsUTF8();
        // Stays 0 for names without a count digit, even if the function takes arguments. That
        // works because the lookup leaves the count of such names unchecked.
        uint32_t count = 0;
        // LOG10 and ATAN2 end in digits that belong to the name; without the exception LOG10 would
        // be looked up as LOG1 with a count of 0. The cast is needed because isdigit is undefined
        // for negative char values.
        if ((name != "LOG10") && (name != "ATAN2") && isdigit(static_cast<unsigned char>(name.back())))
        {
            count = static_cast<uint32_t>(name.back() - '0');
            name.pop_back();
        }
        SCOPED_TRACE(name);
        EXPECT_EQ(id, AEScalarOrAggrFnBuilder::GetScalarFnID(varav_wstring(name), count));
    }
}

// For names with a variant per count the lookup itself refuses a count that fits none of them. It
// throws here and does not return the number for an unknown name.
TEST(AEScalarOrAggrFnBuilderTest, ANameWithAVariantPerCountRefusesOtherCounts)
{
    struct Case
    {
        const char* m_name;
        uint32_t m_count;
        // The error names the function in capitals, whatever spelling was passed in: Substring
        // with four arguments is reported as SUBSTRING.
        const char* m_param;
    };
    const Case kCases[] = {
        {"LOCATE", 1, "LOCATE"},
        {"Substring", 4, "SUBSTRING"},
        {"current_timestamp", 2, "CURRENT_TIMESTAMP"},
        {"CURRENT_TIME", 2, "CURRENT_TIME"},
        {"RAND", 2, "RAND"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        // The lookup runs inside the lambda so that its error can be caught and handed back as
        // key, state and parameters, each compared separately below.
        const CaughtAlgebraError caught = CatchAlgebraError(
            [&] { AEScalarOrAggrFnBuilder::GetScalarFnID(varav_wstring(c.m_name), c.m_count); });
        EXPECT_EQ("InvalidScalarFnArgCount", caught.m_key);
        EXPECT_EQ("42000", caught.m_sqlState);
        // Comparing the whole vector also proves that the name is the only parameter.
        EXPECT_EQ(std::vector<std::string>{c.m_param}, caught.m_params);
    }
}

std::string FnBuilderSeed()
{
    return std::string(AETestSourceDir()) + "/Tests/SQLEngine/Corpus/Seeds/Store.seed";
}

// The setting is added only when shadowing is wanted. Otherwise the map has no entry for it, and
// the engine runs with its default.
AEBuildTest::AEBuildOptions FnBuilderOptions(bool in_shadowBuiltIns)
{
    AEBuildTest::AEBuildOptions options;
    if (in_shadowBuiltIns)
    {
        options.m_engineSettings["engine.shadowbuiltins"] = "Y";
    }
    return options;
}

// Which function a call becomes: the data engine's own scalar function, then its own aggregate,
// then the built-in one; with the store's shadowing functions on, ABS and FLOOR of one argument
// are the engine's.
TEST(AEScalarOrAggrFnBuilderTest, TheDataEnginesFunctionsComeBeforeTheBuiltInOnes)
{
    struct Case
    {
        bool m_shadow;
        const char* m_sql;
        // A part of the tree's outline, or the whole refusal ("error KEY STATE: params").
        const char* m_expected;
    };
    // A call whose name fits but whose count does not passes on to the next kind of function. With
    // shadowing on, ABS(AGE, 1) misses the engine's one-argument ABS and reaches the built-in one,
    // which refuses the count. TWICE(AGE, 1) has no built-in function behind it and ends as an
    // invalid name. DISTINCT rules out scalar functions, so TWICE(DISTINCT AGE) is refused as a
    // set function.
    const Case kCases[] = {
        {false, "SELECT TWICE(AGE) FROM PEOPLE", "AECustomScalarFn: TWICE\n"},
        {false, "SELECT {fn twice(AGE)} FROM PEOPLE", "AECustomScalarFn: TWICE\n"},
        {false, "SELECT TWICE(AGE, 1) FROM PEOPLE", "error InvalidScalarFnName 42000: TWICE"},
        {false, "SELECT PRODUCT(AGE) FROM PEOPLE", "AECustomAggregateFn: PRODUCT ALL\n"},
        {false, "SELECT PRODUCT(DISTINCT AGE) FROM PEOPLE", "AECustomAggregateFn: PRODUCT DISTINCT\n"},
        {false, "SELECT PRODUCT(ALL AGE) FROM PEOPLE", "AECustomAggregateFn: PRODUCT ALL\n"},
        {false, "SELECT NOSUCH(DISTINCT AGE) FROM PEOPLE", "error InvalidSetFn 42000: NOSUCH"},
        {false, "SELECT TWICE(DISTINCT AGE) FROM PEOPLE", "error InvalidSetFn 42000: TWICE"},
        {false, "SELECT PRODUCT(SUM(AGE)) FROM PEOPLE", "error NestedAggrFunctionNotAllowed 42000:"},
        {false, "SELECT PRODUCT((SELECT MAX(AGE) FROM PEOPLE)) FROM PEOPLE",
         "error SubQueryInAggrFunctionNotAllowed 42000:"},
        {false, "SELECT ID FROM PEOPLE WHERE PRODUCT(AGE) > 1", "error AggrFunctionInWhere 42000:"},
        {false, "SELECT PRODUCT(AGE) FROM PEOPLE GROUP BY PRODUCT(AGE)",
         "error AggrFnAndSubQueryInGroupBy 42000:"},
        {false, "SELECT CITY, PRODUCT(AGE) FROM PEOPLE GROUP BY CITY", "AECustomAggregateFn: PRODUCT ALL\n"},
        // Without the engine's own, ABS and FLOOR are the built-in functions.
        {false, "SELECT ABS(AGE) FROM PEOPLE", "AEScalarFn: ABS\n"},
        {false, "SELECT FLOOR(AGE) FROM PEOPLE", "AEScalarFn: FLOOR\n"},
        {false, "SELECT FLOOR(DISTINCT AGE) FROM PEOPLE", "error InvalidSetFn 42000: FLOOR"},
        // With them, the engine's are taken for their one argument, whatever the case.
        {true, "SELECT ABS(AGE) FROM PEOPLE", "AECustomScalarFn: ABS\n"},
        {true, "SELECT {fn abs(AGE)} FROM PEOPLE", "AECustomScalarFn: ABS\n"},
        {true, "SELECT ABS(AGE, 1) FROM PEOPLE", "error InvalidScalarFnArgCount 42000: ABS"},
        {true, "SELECT FLOOR(AGE) FROM PEOPLE", "AECustomAggregateFn: FLOOR ALL\n"},
        {true, "SELECT floor(DISTINCT AGE) FROM PEOPLE", "AECustomAggregateFn: FLOOR DISTINCT\n"},
        {true, "SELECT ID FROM PEOPLE WHERE FLOOR(AGE) > 1", "error AggrFunctionInWhere 42000:"},
        {true, "SELECT CITY, FLOOR(AGE) FROM PEOPLE GROUP BY CITY", "AECustomAggregateFn: FLOOR ALL\n"},
        {true, "SELECT ID, FLOOR(AGE) FROM PEOPLE", "error NonGroupingColInSelList 42000: STORE.PEOPLE.ID"},
        {true, "SELECT ABS(FLOOR(AGE)) FROM PEOPLE",
         "AECustomScalarFn: ABS\n"
         "                    AEValueList\n"
         "                        AEProxyColumn: AEAggregate - column #0\n"},
        {true, "SELECT FLOOR(ABS(AGE)) FROM PEOPLE",
         "AECustomAggregateFn: FLOOR ALL\n"
         "                    AECustomScalarFn: ABS\n"},
        {true, "SELECT FLOOR(FLOOR(AGE)) FROM PEOPLE", "error NestedAggrFunctionNotAllowed 42000:"},
        // Parameters and empty lists reach the engine's functions as they are.
        {false, "SELECT TWICE(?) FROM PEOPLE", "AECustomScalarFn: TWICE\n"},
        {false, "SELECT TWICE() FROM PEOPLE", "error InvalidScalarFnName 42000: TWICE"},
        {false, "SELECT PRODUCT(?) FROM PEOPLE", "AECustomAggregateFn: PRODUCT ALL\n"},
        {false, "SELECT PRODUCT(DISTINCT ?) FROM PEOPLE", "AECustomAggregateFn: PRODUCT DISTINCT\n"},
        {true, "SELECT ABS(?) FROM PEOPLE", "AECustomScalarFn: ABS\n"},
        {true, "SELECT FLOOR() FROM PEOPLE", "error InvalidScalarFnArgCount 42000: FLOOR"},
        // The engine's other functions stay as they were.
        {true, "SELECT TWICE(AGE) FROM PEOPLE", "AECustomScalarFn: TWICE\n"},
        {true, "SELECT UCASE(NAME) FROM PEOPLE", "AEScalarFn: UCASE\n"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        // The shadowing choice is an option given at construction, so rows with different choices
        // cannot share a harness.
        AEBuildTest::AEBuildHarness harness(FnBuilderSeed(), FnBuilderOptions(c.m_shadow));
        const std::string built = harness.Prepare(c.m_sql);
        if (0 == std::string(c.m_expected).find("error "))
        {
            EXPECT_EQ(c.m_expected, built);
        }
        else
        {
            // Leading spaces in the longer expected texts count, as they fix how deep an argument
            // stands below its function. If a tree was expected but the statement was refused, the
            // streamed text shows the refusal.
            EXPECT_NE(std::string::npos, built.find(c.m_expected)) << built;
        }
    }
}

// The built-in call a statement's first function is: its number, its name as written and
// whether it has an argument list.
TEST(AEScalarOrAggrFnBuilderTest, ABuiltInCallKeepsItsNumberAndNameAsWritten)
{
    struct Case
    {
        const char* m_sql;
        int m_id;
        const char* m_name;
        // -1: no argument list (empty parentheses).
        int m_argumentCount;
    };
    // The written count picks the number here too: RAND() is 60 and RAND(7) is 61. The name keeps
    // the statement's spelling, so lOwEr and upper come back unchanged although the lookup ignores
    // case.
    const Case kCases[] = {
        {"SELECT lOwEr(NAME) FROM PEOPLE", 74, "lOwEr", 1},
        {"SELECT {fn Lcase(NAME)} FROM PEOPLE", 4, "Lcase", 1},
        {"SELECT upper(NAME) FROM PEOPLE", 75, "upper", 1},
        {"SELECT SUBSTRING(NAME, 1) FROM PEOPLE", 17, "SUBSTRING", 2},
        {"SELECT substring(NAME, 1, 2) FROM PEOPLE", 16, "substring", 3},
        {"SELECT PI()", 57, "PI", -1},
        {"SELECT {fn pi()}", 57, "pi", -1},
        {"SELECT RAND()", 60, "RAND", -1},
        {"SELECT RAND(7)", 61, "RAND", 1},
        {"SELECT Power(AGE, 2) FROM PEOPLE", 58, "Power", 2},
        {"SELECT 1 + ABS(-AGE) FROM PEOPLE", 43, "ABS", 1},
        // CAST and CONVERT: the value, the type name, and a written length when there is one.
        {"SELECT CAST(NAME AS CHAR(3)) FROM PEOPLE", 73, "CAST", 3},
        {"SELECT CAST(NAME AS VARCHAR) FROM PEOPLE", 73, "CAST", 2},
        {"SELECT {fn CONVERT(NAME, SQL_VARCHAR)} FROM PEOPLE", 72, "CONVERT", 2},

    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        AEBuildTest::AEBuildHarness harness(FnBuilderSeed());
        // Declared outside the try block because it holds the tree that the walker and the call
        // pointer use afterwards.
        Support::AutoPtr<SQLEngine::AEStatements> statements;
        try
        {
            statements = harness.Build(c.m_sql);
        }
        catch (const Support::ErrorException& e)
        {
            // A refusal is recorded as a failure of this row and the loop moves on; without the
            // continue the walk below would start from an empty pointer.
            ADD_FAILURE() << AEBuildTest::AEBuildErrorOf(e).Text();
            continue;
        }
        SQLEngine::AEScalarFn* call = nullptr;
        SQLEngine::AETreeWalker walker(statements->GetStatement(0));
        // Stops at the first scalar function the walker meets. In 1 + ABS(-AGE) the nodes around
        // the call are passed over until ABS is found.
        while (walker.HasMore() && (nullptr == call))
        {
            SQLEngine::AENode* node = walker.GetNext();
            // The node type has to be tested first, since static_cast does no check of its own.
            if (SQLEngine::AE_NT_SCALAR_FN == node->GetNodeType())
            {
                call = static_cast<SQLEngine::AEScalarFn*>(node);
            }
        }
        // A failed ASSERT leaves the whole test, so later rows are not run, but the null pointer
        // is never used.
        ASSERT_NE(nullptr, call);
        EXPECT_EQ(c.m_id, call->GetScalarFnID());
        EXPECT_EQ(c.m_name, call->GetScalarFnName().GetAsUTF8());
        // Empty parentheses give a null list, not a list without children, so code that reads the
        // arguments must test for null before counting them.
        if (c.m_argumentCount < 0)
        {
            EXPECT_EQ(nullptr, call->GetArguments());
        }
        else
        {
            ASSERT_NE(nullptr, call->GetArguments());
            EXPECT_EQ(static_cast<uint32_t>(c.m_argumentCount), call->GetArguments()->GetChildCount());
        }
    }
}

// Calls refused by the lookup, the catalogue or their arguments, through the statement text.
TEST(AEScalarOrAggrFnBuilderTest, BadCallsAreRefusedWithTheirSqlErrors)
{
    struct Case
    {
        const char* m_sql;
        // Null means the statement must be accepted; otherwise this is the full text of the
        // refusal.
        const char* m_expected;
    };
    // The spelling in a count error shows which step refused the call. The lookup reports
    // locate('a') as LOCATE, while lower(NAME, CITY) gets past the lookup and is reported as
    // lower, the way it was written.
    const Case kCases[] = {
        // An unknown name is refused after its arguments were built, with the name as written.
        {"SELECT NoSuchFn(1) FROM PEOPLE", "error InvalidScalarFnName 42000: NoSuchFn"},
        {"SELECT NoSuchFn() FROM PEOPLE", "error InvalidScalarFnName 42000: NoSuchFn"},
        {"SELECT NoSuchFn(NOSUCHCOL) FROM PEOPLE", "error ColumnNotFound 42S22: NOSUCHCOL"},
        // Counts no variant of the name has fail in the lookup, naming the name text.
        {"SELECT RAND(1, 2)", "error InvalidScalarFnArgCount 42000: RAND"},
        {"SELECT locate('a') FROM PEOPLE", "error InvalidScalarFnArgCount 42000: LOCATE"},
        {"SELECT {fn CURRENT_TIMESTAMP(1, 2)}", "error InvalidScalarFnArgCount 42000: CURRENT_TIMESTAMP"},
        // Other counts fail in the function's own checks.
        {"SELECT ABS(1, 2)", "error InvalidScalarFnArgCount 42000: ABS"},
        {"SELECT PI(1)", "error InvalidScalarFnArgCount 42000: PI"},
        {"SELECT lower(NAME, CITY) FROM PEOPLE", "error InvalidScalarFnArgCount 42000: lower"},
        // Argument types, named by the argument's type, its position and the function.
        {"SELECT ABS({d '2020-01-01'})", "error IncompatibleArgTypeForScalarFn 22018: SQL_TYPE_DATE, 1, ABS"},
        {"SELECT SQRT({d '2020-01-01'})",
         "error IncompatibleArgTypeForScalarFn 22018: SQL_TYPE_DATE, 1, SQRT"},
        {"SELECT {fn ATAN2(1, {t '10:00:00'})}",
         "error IncompatibleArgTypeForScalarFn 22018: SQL_TYPE_TIME, 2, ATAN2"},
        // Aggregates may stand in arguments as anywhere else.
        {"SELECT ABS(SUM(AGE)) FROM PEOPLE", nullptr},
        {"SELECT ID FROM PEOPLE WHERE ABS(SUM(AGE)) > 1", "error AggrFunctionInWhere 42000:"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        AEBuildTest::AEBuildHarness harness(FnBuilderSeed());
        const std::string built = harness.Prepare(c.m_sql);
        if (nullptr == c.m_expected)
        {
            // Only the start of the outline is checked: the statement has to give a query, but its
            // tree is not compared.
            EXPECT_EQ(0u, built.find("AEQuery\n")) << built;
        }
        else
        {
            EXPECT_EQ(c.m_expected, built);
        }
    }
}

} // namespace
} // namespace AEAlgebraTest
} // namespace Tests
} // namespace Varav
