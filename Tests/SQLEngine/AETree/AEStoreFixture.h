// Algebra nodes over the tables, procedures and functions of the seeded test store, opened
// in-process from its SQL engine, and a compact dump of a value node's type for case tables
// that can be replayed from SQL text.
#ifndef VARAV_TESTS_SQLENGINE_AESTOREFIXTURE_H
#define VARAV_TESTS_SQLENGINE_AESTOREFIXTURE_H

#include "AETree/AEAlgebraTestSupport.h"
#include "AETree/AEStoreTables.h"


#include "DSI/Client/DSIColumnMetadata.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AEValueExpr.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Varav
{
namespace Tests
{
namespace AEAlgebraTest
{

// The seed below the source tree; a test file passes std::string(AETestSourceDir()) + it.
const char* const AE_STORE_SEED = "/Tests/SQLEngine/Corpus/Seeds/Store.seed";

class AEStoreFixture : public ::testing::Test
{
protected:
    explicit AEStoreFixture(const std::string& in_seedPath)
        : m_store(in_seedPath), m_storeEngine(&m_store.Engine())
    {
    }

    // The seed's table schema.name as an algebra table; the test fails when there is none.
    AutoPtr<SQLEngine::AETable> StoreTable(const char* in_schema, const char* in_name)
    {
        SharedPtr<SQLEngine::DSIExtResultSet> table = m_store.OpenResultSet(in_schema, in_name);
        if (table.IsNull())
        {
            return AutoPtr<SQLEngine::AETable>();
        }
        return AutoPtr<SQLEngine::AETable>(new SQLEngine::AETable(table));
    }

    // A reference to the table's column of that name (exact case); the test fails when there is
    // none.
    static SharedPtr<SQLEngine::AEValueExpr> StoreColumn(SQLEngine::AETable* in_table, const char* in_name)
    {
        uint16_t column = 0;
        EXPECT_TRUE(in_table->FindColumn(varav_wstring(in_name), column, true)) << in_name;
        return SharedPtr<SQLEngine::AEValueExpr>(new SQLEngine::AEColumn(in_table, column));
    }

    // The seed's procedure; the test fails when there is none.
    SharedPtr<SQLEngine::DSIExtProcedure> StoreProcedure(const char* in_schema, const char* in_name)
    {
        return m_store.OpenProcedure(in_schema, in_name);
    }

    AEStoreTest::StoreEngine m_store;
    // The store's SQL engine, owned by m_store.
    TestStore::TestStoreSqlDataEngine* m_storeEngine;
};

// "SQL_DECIMAL(38,13) size=38 nullable=1": the SQL type's name, precision and scale of exact
// numbers, leading and fractional precision of intervals, "unsigned" for an unsigned type, the
// column size and the nullability the node reports.
inline std::string StoreTypeDump(SQLEngine::AEValueExpr* in_value)
{
    Support::SqlTypeMetadata* type = in_value->GetMetadata();
    std::string dump =
        Support::SqlDataTypeUtilities::GetInstance().GetStringForSqlType(type->GetSqlType()).GetAsUTF8();
    if (type->IsExactNumericType())
    {
        dump += "(" + std::to_string(type->GetPrecision()) + "," + std::to_string(type->GetScale()) + ")";
    }
    else if (type->IsIntervalType())
    {
        dump += "(" + std::to_string(type->GetLengthOrIntervalPrecision()) + "," +
                std::to_string(type->GetPrecision()) + ")";
    }
    const bool isNumber =
        type->IsIntegerType() || type->IsExactNumericType() || type->IsApproximateNumericType();
    if (isNumber && type->IsUnsigned())
    {
        dump += " unsigned";
    }
    dump += " size=" + std::to_string(in_value->GetColumnSize());
    dump += " nullable=" + std::to_string(in_value->IsNullable());
    return dump;
}

} // namespace AEAlgebraTest
} // namespace Tests
} // namespace Varav

#endif
