// The engine's materializer for values and conditions: the node each algebra node becomes, the
// refusals of what is not executed, and the checks made before any operand is built.
#include "Common/MockWarningListener.h"
#include "DSIExt/QueryExecutorTestStore.h"
#include "Executor/ETree/ETValueTestNodes.h"

#include "SQLEngine/AETree/AENode.h"
#include "SQLEngine/AETree/AETreeWalker.h"
#include "SQLEngine/AETree/Boolean/AEBooleanTrue.h"
#include "SQLEngine/AETree/Boolean/AEComparison.h"
#include "SQLEngine/AETree/Statement/AEStatement.h"
#include "SQLEngine/AETree/Statement/AEStatements.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AEDefault.h"
#include "SQLEngine/AETree/Value/AELiteral.h"
#include "SQLEngine/AETree/Value/AENull.h"
#include "SQLEngine/AETree/Value/AEParameter.h"
#include "SQLEngine/AETree/Value/AEScalarFn.h"
#include "SQLEngine/DSIExt/DSIExtExecutorContext.h"
#include "SQLEngine/DSIExt/DSIExtQueryExecutor.h"
#include "SQLEngine/Executor/ETree/Boolean/ETBooleanExpr.h"
#include "SQLEngine/Executor/ETree/Value/ETValueExpr.h"
#include "SQLEngine/Materializer/ETArithmeticExprMaterializer.h"
#include "SQLEngine/Materializer/ETComparisonMaterializer.h"
#include "SQLEngine/Materializer/ETVaravMaterializer.h"
#include "Support/SharedPtr.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{
namespace ETVaravMaterializerValuesTest
{

using namespace SQLEngine;
using Support::AutoPtr;
using Support::SharedPtr;
using Support::varav_wstring;

// Prepares one query against the seeded store and gives its algebra tree and a materializer over
// the executor's context.
class ETVaravMaterializerValuesTest : public ::testing::Test
{
protected:
    ETVaravMaterializerValuesTest()
        : m_engine(m_store.Statement(), QueryExecutorTest::LoadExecutorSeed(), TestStore::TestStoreSwitches(), {},
                   false, TestStore::TestStoreTypeInfoFactory())
    {
    }

    ETVaravMaterializer& Prepare(const char* in_sql)
    {
        m_executor = m_engine.PrepareQuery(varav_wstring(in_sql));
        DSIExtQueryExecutor* executor = dynamic_cast<DSIExtQueryExecutor*>(m_executor.Get());
        if (nullptr == executor)
        {
            throw std::logic_error("not an engine executor");
        }
        executor->GetContext()->SetWarningListener(&m_listener);
        m_materializer.reset(new ETVaravMaterializer(executor->GetContext()));
        m_statement = executor->GetStatements()->GetStatement(0);
        return *m_materializer;
    }

    // The first node of the kind, in tree order.
    AENode* Find(AENodeType in_type)
    {
        for (AETreeWalker walker(m_statement); walker.HasMore();)
        {
            AENode* node = walker.GetNext();
            if (in_type == node->GetNodeType())
            {
                return node;
            }
        }
        throw std::logic_error("no such node");
    }

    static ETNodeType TypeOf(ETValueExpr* in_node)
    {
        SharedPtr<ETValueExpr> held(in_node);
        return held->GetNodeType();
    }

    QueryExecutorTest::ExecutorStore m_store;
    TestStore::TestStoreSqlDataEngine m_engine;
    ::testing::NiceMock<MockWarningListener> m_listener;
    AutoPtr<DSI::IQueryExecutor> m_executor;
    std::unique_ptr<ETVaravMaterializer> m_materializer;
    AEStatement* m_statement = nullptr;
};

TEST_F(ETVaravMaterializerValuesTest, LeavesBecomeTheirOwnNodes)
{
    ETVaravMaterializer& materializer = Prepare("SELECT 'abc', NULL FROM STORE.PEOPLE WHERE ID = ?");
    EXPECT_EQ(ET_NT_LITERAL, TypeOf(materializer.MaterializeLiteral(Find(AE_NT_LITERAL)->GetAsValueExpr()->GetAsLiteral())));
    EXPECT_EQ(ET_NT_NULL, TypeOf(materializer.MaterializeNull(static_cast<AENull*>(Find(AE_NT_NULL)))));
    AEBooleanTrue isTrue;
    EXPECT_EQ(ET_NT_BOOLEAN_TRUE, materializer.MaterializeBooleanTrue(&isTrue)->GetNodeType());

    AEDefault value;
    ETValueExpr* node = materializer.MaterializeDefault(&value);
    EXPECT_EQ(node, value.GetMaterializedExpr());
    EXPECT_EQ(ET_NT_DEFAULT, TypeOf(node));
}

TEST_F(ETVaravMaterializerValuesTest, AParameterReadsTheStatementsDataUnlessItIsAStaticDefault)
{
    ETVaravMaterializer& materializer = Prepare("SELECT ID FROM STORE.PEOPLE WHERE ID = ?");
    AEParameter* parameter = Find(AE_NT_PARAMETER)->GetAsValueExpr()->GetAsParameter();
    materializer.GetExecutorContext()->SetCurrentlyMaterializingStatement(m_statement);
    EXPECT_EQ(ET_NT_PARAMETER, TypeOf(materializer.MaterializeParameter(parameter)));

    AEParameter staticDefault(AE_STATIC_DEFAULT_PARAMETER_INDEX, true,
                              materializer.GetExecutorContext()->GetDataEngineContext());
    EXPECT_EQ(ET_NT_DEFAULT, TypeOf(materializer.MaterializeParameter(&staticDefault)));
    materializer.GetExecutorContext()->SetCurrentlyMaterializingStatement(nullptr);
}

struct RefusalCase
{
    const char* m_name;
    const char* m_sql;
    AENodeType m_node;
    const char* m_state;
    const char* m_key;
};

TEST_F(ETVaravMaterializerValuesTest, WhatIsNotExecutedIsRefusedBeforeAnyOperandIsBuilt)
{
    // The refusals come before the operands are materialized: a materializer that could not
    // build them still refuses with the same error.
    const RefusalCase cases[] = {
        {"scalar function", "SELECT UCASE(NAME) FROM STORE.PEOPLE", AE_NT_SCALAR_FN, "HYC00", "FeatureNotSupported"},
        {"scalar function without arguments", "SELECT NOW() FROM STORE.PEOPLE", AE_NT_SCALAR_FN, "HYC00",
         "FeatureNotSupported"},
        {"row comparison", "SELECT ID FROM STORE.PEOPLE WHERE (ID, AGE) = (1, 2)", AE_NT_COMPARISON, "42000",
         "RowConstructorNotSupported"},
        {"column of a relation not built yet", "SELECT ID FROM STORE.PEOPLE", AE_NT_COLUMN, "HY000", "LogicError"},
    };
    for (const RefusalCase& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        ETVaravMaterializer& materializer = Prepare(c.m_sql);
        AENode* node = Find(c.m_node);
        ETValueTest::CaughtETError caught = ETValueTest::CatchETError(
            [&]
            {
                switch (c.m_node)
                {
                case AE_NT_SCALAR_FN:
                    TypeOf(materializer.MaterializeScalarFn(node->GetAsValueExpr()->GetAsScalarFn()));
                    break;
                case AE_NT_COLUMN:
                    TypeOf(materializer.MaterializeColumn(node->GetAsValueExpr()->GetAsColumn()));
                    break;
                default:
                    materializer.MaterializeComparison(node->GetAsBooleanExpr()->GetAsComparison());
                    break;
                }
            });
        EXPECT_TRUE(caught.m_thrown);
        EXPECT_EQ(c.m_state, caught.m_sqlState);
        EXPECT_EQ(c.m_key, caught.m_key);
    }
}

TEST_F(ETVaravMaterializerValuesTest, TheSpecializedMaterializersNeedAMaterializer)
{
    const std::function<void()> calls[] = {
        [] { ETArithmeticExprMaterializer materializer(nullptr); },
        [] { ETComparisonMaterializer materializer(nullptr); },
    };
    for (const std::function<void()>& call : calls)
    {
        ETValueTest::CaughtETError caught = ETValueTest::CatchETError(call);
        EXPECT_TRUE(caught.m_thrown);
        EXPECT_EQ("HY000", caught.m_sqlState);
        EXPECT_EQ("InvalidArgument", caught.m_key);
    }
}

} // namespace ETVaravMaterializerValuesTest
} // namespace Tests
} // namespace Varav
