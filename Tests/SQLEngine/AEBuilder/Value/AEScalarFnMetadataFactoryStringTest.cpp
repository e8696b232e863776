// What the catalogue table does not show of the string functions: the column description of
// their results, and the data engine's coercion handler asked before the engine's own table.
#include "AEBuilder/AEBuildHarness.h"
#include "AETree/AETestPaths.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "SQLEngine/AETree/AENodeType.h"
#include "SQLEngine/AETree/AETreeWalker.h"
#include "SQLEngine/AETree/Value/AEScalarFn.h"
#include "SQLEngine/DSIExt/DSIExtCoercionHandler.h"
#include "SQLEngine/DSIExt/DSIExtCustomBehaviorProvider.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <string>

namespace Varav
{
namespace Tests
{
namespace AEBuildTest
{
namespace
{

// "SQL_TYPE(length)", "; " between the expected argument types after " <- ".
std::string StrFnTypeText(const Support::SqlTypeMetadata& in_type)
{
    return Support::SqlDataTypeUtilities::GetInstance()
               .GetStringForSqlType(in_type.GetSqlType())
               .GetAsUTF8() +
           "(" + std::to_string(in_type.GetLengthOrIntervalPrecision()) + ")";
}

std::string StrFnCallText(SQLEngine::AEScalarFn& in_call)
{
    std::string text = StrFnTypeText(*in_call.GetMetadata()) + " <-";
    const char* separator = " ";
    for (const Support::SqlTypeMetadata* argument : in_call.GetExpectedArgMetadata())
    {
        text += separator + StrFnTypeText(*argument);
        separator = "; ";
    }
    return text;
}

// A coercion handler that answers the concatenating functions' question for a pair whose left
// operand is a narrow character type, with its type m_answer, and marks the result columns it
// sees as having no nulls; every other question gets the engine's own rule.
class StrFnCoercionHandler : public SQLEngine::DSIExtCoercionHandler
{
public:
    explicit StrFnCoercionHandler(int16_t in_answer) : m_answer(in_answer) {}

    Support::AutoPtr<Support::SqlTypeMetadata> CoerceOtherType(const Support::SqlTypeMetadata& in_left,
                                                               const Support::SqlTypeMetadata&, uint32_t,
                                                               uint32_t) override
    {
        if (!Support::SqlDataTypeUtilities::GetInstance().IsCharacterType(in_left.GetSqlType()))
        {
            return Support::AutoPtr<Support::SqlTypeMetadata>();
        }
        return Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(m_answer);
    }

    void CoerceOtherColumnMetadata(const DSI::DSIColumnMetadata&, const DSI::DSIColumnMetadata&,
                                   DSI::DSIColumnMetadata& io_result) override
    {
        io_result.m_nullable = SQL_NO_NULLS;
    }

private:
    int16_t m_answer;
};

class StrFnBehaviorProvider : public SQLEngine::DSIExtCustomBehaviorProvider
{
public:
    explicit StrFnBehaviorProvider(int16_t in_answer) : m_answer(in_answer) {}

    void InitializeCoercionHandler() override
    {
        SetCoercionHandler(Support::AutoPtr<SQLEngine::ICoercionHandler>(new StrFnCoercionHandler(m_answer)));
    }

private:
    int16_t m_answer;
};

class StrFnCoercingEngine : public AEBuildEngine
{
public:
    StrFnCoercingEngine(DSI::IStatement* in_statement, int16_t in_answer)
        : AEBuildEngine(in_statement, TestStore::TestStoreSeedLoader::Load(AEBuildStoreSeed()),
                        AEBuildOptions()),
          m_answer(in_answer)
    {
    }

    Support::AutoPtr<SQLEngine::DSIExtCustomBehaviorProvider> CreateCustomBehaviorProvider() override
    {
        return Support::AutoPtr<SQLEngine::DSIExtCustomBehaviorProvider>(new StrFnBehaviorProvider(m_answer));
    }

private:
    int16_t m_answer;
};

// The seeded store whose engine has the coercion handler above.
class StrFnCoercingStore
{
public:
    explicit StrFnCoercingStore(int16_t in_answer)
        : m_connection(AEBuildOptions()), m_statement(&m_connection), m_engine(&m_statement, in_answer)
    {
    }

    // The first call's types, or the refusal.
    std::string Prepare(const std::string& in_sql, DSI::DSIColumnMetadata* out_column = nullptr)
    {
        try
        {
            m_engine.PrepareQuery(Support::varav_wstring(in_sql.c_str()));
            Support::AutoPtr<SQLEngine::AEStatements> statements = m_engine.TakeStatements();
            SQLEngine::AEScalarFn* call = AEBuildFirstScalarFn(statements->GetStatement(0));
            if (nullptr != out_column)
            {
                *out_column = *call->GetColumnMetadata();
            }
            return StrFnCallText(*call);
        }
        catch (const Support::ErrorException& e)
        {
            return "error " + AEBuildErrorOf(e).Text();
        }
    }

private:
    AEBuildConnection m_connection;
    AEBuildStatement m_statement;
    StrFnCoercingEngine m_engine;
};

struct StrFnCoercionCase
{
    int16_t m_answer;
    const char* m_sql;
    const char* m_expected;
    // Whether the handler's column rule reached the result's description.
    bool m_isColumnCoerced;
};

const StrFnCoercionCase kStrFnCoercionCases[] = {
    // The handler's type decides the class; each argument keeps its own length.
    {SQL_WVARCHAR, "SELECT LOCATE(C, V) FROM TEXTS", "SQL_INTEGER(10) <- SQL_WCHAR(8); SQL_WCHAR(40)", false},
    {SQL_WVARCHAR, "SELECT LOCATE(C, V, 3) FROM TEXTS",
     "SQL_INTEGER(10) <- SQL_WCHAR(8); SQL_WCHAR(40); SQL_INTEGER(10)", false},
    {SQL_WVARCHAR, "SELECT CONCAT(C, LV) FROM TEXTS",
     "SQL_WVARCHAR(2008) <- SQL_WCHAR(8); SQL_WVARCHAR(2000)", true},
    {SQL_WVARCHAR, "SELECT INSERT(V, 1, 2, C) FROM TEXTS",
     "SQL_WCHAR(48) <- SQL_WCHAR(40); SQL_INTEGER(10); SQL_INTEGER(10); SQL_WCHAR(8)", true},
    // Not asked for a pair whose left operand is wide: the engine's table answers.
    {SQL_WVARCHAR, "SELECT CONCAT(WC, C) FROM TEXTS", "SQL_WCHAR(16) <- SQL_WCHAR(8); SQL_WCHAR(8)", false},
    // A numeric answer: the character arguments' class and lengths all the same.
    {SQL_INTEGER, "SELECT CONCAT(C, LV) FROM TEXTS", "SQL_VARCHAR(2008) <- SQL_CHAR(8); SQL_VARCHAR(2000)",
     true},
    {SQL_INTEGER, "SELECT LOCATE(C, V) FROM TEXTS", "SQL_INTEGER(10) <- SQL_CHAR(8); SQL_CHAR(40)", false},
    // REPLACE asks for the string and the search text, then for that answer and the replacement;
    // without the second answer the engine's table combines the first one with the replacement
    // (no refusal of the handler's silence).
    {SQL_WVARCHAR, "SELECT REPLACE(C, V, 'x') FROM TEXTS",
     "SQL_WLONGVARCHAR(2147483647) <- SQL_WCHAR(8); SQL_WCHAR(40); SQL_WCHAR(1)", true},
    {SQL_WVARCHAR, "SELECT REPLACE(C, 'ab', 'x') FROM TEXTS",
     "SQL_WVARCHAR(8) <- SQL_WCHAR(8); SQL_WCHAR(2); SQL_WCHAR(1)", true},
    {SQL_INTEGER, "SELECT REPLACE(C, V, C) FROM TEXTS",
     "SQL_LONGVARCHAR(2147483647) <- SQL_CHAR(8); SQL_CHAR(40); SQL_CHAR(8)", true},
};

TEST(AEScalarFnStringTest, TheDataEnginesCoercionIsAskedBeforeTheEnginesTable)
{
    for (const StrFnCoercionCase& c : kStrFnCoercionCases)
    {
        SCOPED_TRACE(c.m_sql);
        StrFnCoercingStore store(c.m_answer);
        DSI::DSIColumnMetadata column;
        EXPECT_EQ(c.m_expected, store.Prepare(c.m_sql, &column));
        if (c.m_isColumnCoerced)
        {
            EXPECT_EQ(SQL_NO_NULLS, column.m_nullable);
        }
    }
}

struct StrFnColumnCase
{
    const char* m_sql;
    int32_t m_nullable;
    int32_t m_coercibility;
    uint32_t m_columnLength;
};

// The result's description: copied from the string argument (its nullability), merged from both
// joined strings, or fresh for the functions that make a new string.
const StrFnColumnCase kStrFnColumnCases[] = {
    {"SELECT LEFT(NAME, 2) FROM PEOPLE", SQL_NULLABLE, 2, 20},
    {"SELECT UPPER(TITLE) FROM DEPTS", SQL_NO_NULLS, 2, 30},
    {"SELECT RTRIM(-TITLE) FROM DEPTS", SQL_NO_NULLS, 2, 30},
    {"SELECT SOUNDEX(TITLE) FROM DEPTS", SQL_NO_NULLS, 2, 4},
    {"SELECT REPEAT(TITLE, 3) FROM DEPTS", SQL_NO_NULLS, 2, 90},
    {"SELECT CONCAT(TITLE, TITLE) FROM DEPTS", SQL_NO_NULLS, 2, 60},
    {"SELECT CONCAT(TITLE, NAME) FROM DEPTS, PEOPLE", SQL_NULLABLE, 2, 50},
    {"SELECT INSERT(TITLE, 1, 2, NAME) FROM DEPTS, PEOPLE", SQL_NULLABLE, 2, 50},
    {"SELECT REPLACE(TITLE, NAME, 'x') FROM DEPTS, PEOPLE", SQL_NULLABLE, 2, 2147483647},
    {"SELECT SPACE(5)", SQL_NULLABLE_UNKNOWN, 0, 5},
    {"SELECT LOWER(?)", SQL_NULLABLE_UNKNOWN, 0, 2147483647},
};

TEST(AEScalarFnStringTest, ResultColumnsAreDescribedFromTheirArguments)
{
    for (const StrFnColumnCase& c : kStrFnColumnCases)
    {
        SCOPED_TRACE(c.m_sql);
        AEBuildHarness harness(AEBuildStoreSeed());
        Support::AutoPtr<SQLEngine::AEStatements> statements = harness.Build(c.m_sql);
        SQLEngine::AEScalarFn* call = AEBuildFirstScalarFn(statements->GetStatement(0));
        ASSERT_NE(nullptr, call);
        const DSI::DSIColumnMetadata& column = *call->GetColumnMetadata();
        EXPECT_EQ(c.m_nullable, column.m_nullable);
        EXPECT_EQ(c.m_coercibility, column.m_collatingCoercibility);
        EXPECT_EQ(c.m_columnLength, column.m_columnLength);
        EXPECT_EQ(c.m_columnLength, call->GetColumnSize());
    }
}

} // namespace
} // namespace AEBuildTest
} // namespace Tests
} // namespace Varav
