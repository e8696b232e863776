// Algebra trees for the operation-handler tests: queries prepared against the seeded store, with
// the first node of a kind picked out of the built tree.
#ifndef VARAV_TESTS_SQLENGINE_DSIEXT_DSIEXTPASSDOWNTESTSUPPORT_H
#define VARAV_TESTS_SQLENGINE_DSIEXT_DSIEXTPASSDOWNTESTSUPPORT_H

#include "AEBuilder/AEBuildHarness.h"
#include "AETree/AETestPaths.h"

#include "SQLEngine/AETree/AENodeType.h"
#include "SQLEngine/AETree/AETreeWalker.h"
#include "SQLEngine/AETree/Statement/AEStatements.h"
#include "SQLEngine/AETree/Value/AELiteral.h"
#include "SQLEngine/DSIExt/DSIExtColumnRef.h"

#include <gtest/gtest.h>

#include <string>

namespace Varav
{
namespace Tests
{
namespace PassdownTest
{

class PassdownStore
{
public:
    PassdownStore() : m_harness(std::string(AETestSourceDir()) + "/Tests/SQLEngine/Corpus/Seeds/Store.seed")
    {
    }

    // Builds the query and keeps its tree until the next Build.
    void Build(const std::string& in_sql)
    {
        try
        {
            m_statements = m_harness.Build(in_sql);
        }
        catch (const Support::ErrorException& e)
        {
            FAIL() << in_sql << ": " << AEBuildTest::AEBuildErrorOf(e).Text();
        }
    }

    // The first node of the kind in walk order of the last tree; fails the test when there is none.
    SQLEngine::AENode* Find(SQLEngine::AENodeType in_type)
    {
        if (m_statements.IsNull())
        {
            ADD_FAILURE() << "nothing built";
            return nullptr;
        }
        for (SQLEngine::AETreeWalker walker(m_statements->GetStatement(0)); walker.HasMore();)
        {
            SQLEngine::AENode* node = walker.GetNext();
            if (in_type == node->GetNodeType())
            {
                return node;
            }
        }
        ADD_FAILURE() << "no node of type " << static_cast<int>(in_type);
        return nullptr;
    }

    AEBuildTest::AEBuildEngine& Engine() { return m_harness.Engine(); }

private:
    AEBuildTest::AEBuildHarness m_harness;
    Support::AutoPtr<SQLEngine::AEStatements> m_statements;
};

// "table column" for a column reference of a table: the table's name and the column number.
inline std::string PassdownColumnText(const SQLEngine::DSIExtColumnRef& in_ref)
{
    if (in_ref.m_table.IsNull())
    {
        return "no table";
    }
    Support::varav_wstring name;
    in_ref.m_table->GetTableName(name);
    return name.GetAsUTF8() + "#" + std::to_string(in_ref.m_colIndex);
}

inline std::string PassdownLiteralText(SQLEngine::AELiteral* in_literal, bool in_isNegated)
{
    return (in_isNegated ? "-" : "") + in_literal->GetLiteralValue().GetAsUTF8();
}

} // namespace PassdownTest
} // namespace Tests
} // namespace Varav

#endif
