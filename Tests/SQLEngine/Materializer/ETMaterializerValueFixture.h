// The seeded store's engine, optionally with a data engine's own equality, and a fixture that
// prepares one query, materializes a value or condition of it with the engine's materializer, and
// reads or evaluates the result: the tables of the value and condition materializers use it.
#ifndef VARAV_TESTS_SQLENGINE_MATERIALIZER_ETMATERIALIZERVALUEFIXTURE_H
#define VARAV_TESTS_SQLENGINE_MATERIALIZER_ETMATERIALIZERVALUEFIXTURE_H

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
#include "SQLEngine/DSIExt/DSIExtBinaryBooleanFunctor.h"
#include "SQLEngine/DSIExt/DSIExtCustomBehaviorProvider.h"
#include "SQLEngine/DSIExt/DSIExtExecutorContext.h"
#include "SQLEngine/DSIExt/IFunctorFactory.h"
#include "SQLEngine/DSIExt/DSIExtQueryExecutor.h"
#include "SQLEngine/Executor/ETree/Boolean/ETBooleanExpr.h"
#include "SQLEngine/Executor/ETree/ETConvertFactory.h"
#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "SQLEngine/Executor/ETree/ETTreeLog.h"
#include "SQLEngine/Executor/ETree/Value/ETConvert.h"
#include "SQLEngine/Executor/ETree/Value/ETValueExpr.h"
#include "SQLEngine/Materializer/ETVaravMaterializer.h"
#include "Support/ErrorException.h"
#include "Support/SharedPtr.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlext.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{
namespace ETMaterializerValueTest
{

using namespace SQLEngine;
using Support::AutoPtr;
using Support::SharedPtr;
using Support::varav_wstring;

// A data engine's equality: every pair of values is equal, so a list IN built over it is TRUE.
class AlwaysEqualFunctor : public DSIExtBinaryBooleanFunctor
{
public:
    ETBoolean Evaluate() override { return ETBoolean(ET_TRUE); }
};

// Offers its equality for = only; everything else is left to the engine.
class EqualityOnlyFunctorFactory : public IFunctorFactory
{
public:
    AutoPtr<DSIExtBinaryValueFunctor> CreateBinaryArithmeticFunctor(SEArithmeticExprType,
                                                                    Support::SqlTypeMetadata*) override
    {
        return AutoPtr<DSIExtBinaryValueFunctor>();
    }
    AutoPtr<DSIExtBinaryBooleanFunctor> CreateComparisonFunctor(SEComparisonType in_operator,
                                                                Support::SqlTypeMetadata*,
                                                                const DSI::DSIColumnMetadata&) override
    {
        return AutoPtr<DSIExtBinaryBooleanFunctor>((SE_COMP_EQUAL == in_operator) ? new AlwaysEqualFunctor()
                                                                                  : nullptr);
    }
    AutoPtr<DSIExtUnaryValueFunctor> CreateNegationFunctor(Support::SqlTypeMetadata*) override
    {
        return AutoPtr<DSIExtUnaryValueFunctor>();
    }
};

class EqualityOnlyProvider : public DSIExtCustomBehaviorProvider
{
public:
    void InitializeFunctorFactory() override
    {
        SetFunctorFactory(AutoPtr<IFunctorFactory>(new EqualityOnlyFunctorFactory()));
    }
};

// How the data engine customizes the engine: not at all (no provider), with the engine's own
// defaults, with its own equality, or with the defaults and empty strings taken as NULL.
enum ValuesEngineKind
{
    NO_PROVIDER,
    DEFAULT_PROVIDER,
    EQUALITY_PROVIDER,
    EMPTY_STRING_IS_NULL
};

// The seeded store's engine, customized as asked.
class ValuesEngine : public TestStore::TestStoreSqlDataEngine
{
public:
    ValuesEngine(DSI::IStatement* in_statement, ValuesEngineKind in_kind)
        : TestStore::TestStoreSqlDataEngine(
              in_statement, QueryExecutorTest::LoadExecutorSeed(), TestStore::TestStoreSwitches(),
              (EMPTY_STRING_IS_NULL == in_kind) ? std::map<std::string, std::string>{{"engine.0", "Y"}}
                                                : std::map<std::string, std::string>(),
              false, TestStore::TestStoreTypeInfoFactory()),
          m_kind(in_kind)
    {
    }

    AutoPtr<DSIExtCustomBehaviorProvider> CreateCustomBehaviorProvider() override
    {
        switch (m_kind)
        {
        case NO_PROVIDER:
            return AutoPtr<DSIExtCustomBehaviorProvider>();
        case EQUALITY_PROVIDER:
            return AutoPtr<DSIExtCustomBehaviorProvider>(new EqualityOnlyProvider());
        default:
            return TestStore::TestStoreSqlDataEngine::CreateCustomBehaviorProvider();
        }
    }

private:
    ValuesEngineKind m_kind;
};

struct ValueCase
{
    const char* m_sql;
    // The execution tree, one node per line.
    const char* m_tree;
    // The value as text; null when the value is not read.
    const char* m_text;
    // How many string right truncations were reported while reading.
    int m_truncations;
};

// A condition of a query's WHERE, evaluated once over no row.
struct ConditionCase
{
    const char* m_sql;
    ValuesEngineKind m_engine;
    const char* m_tree;
    ETBooleanCode m_result;
};

// Prepares one query against the seeded store and gives its algebra tree and a materializer over
// the executor's context.
class ETMaterializerValueFixture : public ::testing::Test
{
protected:
    ETMaterializerValueFixture()
    {
        ON_CALL(m_listener, PostWarning(::testing::An<Support::DiagState>(), ::testing::_, ::testing::_,
                                        ::testing::_, ::testing::_))
            .WillByDefault([this](Support::DiagState in_state, int, const varav_wstring&, int, int)
                           { m_warnings.push_back(in_state); });
    }

    ETVaravMaterializer& Prepare(const char* in_sql, ValuesEngineKind in_kind = DEFAULT_PROVIDER)
    {
        m_materializer.reset();
        m_executor.Clear();
        m_engine.reset(new ValuesEngine(m_store.Statement(), in_kind));
        m_warnings.clear();
        try
        {
            m_executor = m_engine->PrepareQuery(varav_wstring(in_sql));
        }
        catch (const Support::ErrorException& in_error)
        {
            // Named, so that a query the engine does not prepare shows why.
            throw std::runtime_error(std::string(in_sql) + ": " + in_error.GetMessageKeyOrText().GetAsUTF8());
        }
        DSIExtQueryExecutor* executor = dynamic_cast<DSIExtQueryExecutor*>(m_executor.Get());
        if (nullptr == executor)
        {
            throw std::logic_error("not an engine executor");
        }
        executor->GetContext()->SetWarningListener(&m_listener);
        m_materializer.reset(new ETVaravMaterializer(executor->GetContext()));
        // The tables pin the trees the builders make, before constants fold.
        m_materializer->SetFoldsConstants(false);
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

    // The first value of the select list (below its name).
    AEValueExpr* FirstSelected()
    {
        AENode* node = Find(AE_NT_VALUE_LIST)->GetChild(0);
        while (AE_NT_RENAME == node->GetNodeType())
        {
            node = node->GetChild(0);
        }
        return node->GetAsValueExpr();
    }

    // The condition of the query's WHERE.
    AEBooleanExpr* Condition() { return Find(AE_NT_SELECT)->GetChild(1)->GetAsBooleanExpr(); }

    // The value read in its own type and shown as text through a conversion to VARCHAR;
    // "NULL" for NULL.
    std::string ReadAsText(SharedPtr<ETValueExpr> in_value, Support::SqlTypeMetadata* in_type)
    {
        AutoPtr<ETConvert> text = ETConvertFactory::MakeNewConvertNode(in_type, in_value, &m_listener);
        AutoPtr<Support::SqlTypeMetadata> varchar =
            Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_VARCHAR, false);
        varchar->SetLengthOrIntervalPrecision(100);
        ETDataRequest request(varchar.Get(), false);
        request.SetMaxSize(-1);
        text->Open();
        text->RetrieveData(request);
        Support::SqlData* data = request.GetSqlData();
        const std::string result =
            data->IsNull() ? std::string("NULL")
                           : std::string(static_cast<const char*>(data->GetBuffer()), data->GetLength());
        text->Close();
        return result;
    }

    // Each case's first selected value: its tree, its value read as text and the truncations
    // reported while reading.
    template <size_t N> void CheckValues(const ValueCase (&in_cases)[N])
    {
        for (const ValueCase& c : in_cases)
        {
            SCOPED_TRACE(c.m_sql);
            ETVaravMaterializer& materializer = Prepare(c.m_sql);
            materializer.GetExecutorContext()->SetCurrentlyMaterializingStatement(m_statement);
            AEValueExpr* selected = FirstSelected();
            SharedPtr<ETValueExpr> value(materializer.MaterializeValueExpr(selected));
            materializer.GetExecutorContext()->SetCurrentlyMaterializingStatement(nullptr);
            if (nullptr != c.m_tree)
            {
                EXPECT_EQ(c.m_tree, ETTreeLog::DumpToString(value.Get()).GetAsUTF8());
            }
            if (nullptr != c.m_text)
            {
                EXPECT_EQ(c.m_text, ReadAsText(value, selected->GetMetadata()));
            }
            EXPECT_EQ(c.m_truncations, std::count(m_warnings.begin(), m_warnings.end(),
                                                  Support::DIAG_STR_RIGHT_TRUNC_WARNING));
        }
    }

    // Each case's WHERE condition: its tree and its truth.
    template <size_t N> void CheckConditions(const ConditionCase (&in_cases)[N])
    {
        for (const ConditionCase& c : in_cases)
        {
            SCOPED_TRACE(c.m_sql);
            ETVaravMaterializer& materializer = Prepare(c.m_sql, c.m_engine);
            AutoPtr<ETBooleanExpr> condition = materializer.MaterializeBooleanExpr(Condition());
            if (nullptr != c.m_tree)
            {
                EXPECT_EQ(c.m_tree, ETTreeLog::DumpToString(condition.Get()).GetAsUTF8());
            }
            condition->Open();
            EXPECT_EQ(static_cast<uint32_t>(c.m_result), condition->Evaluate().GetCode());
            condition->Close();
        }
    }

    QueryExecutorTest::ExecutorStore m_store;
    std::unique_ptr<ValuesEngine> m_engine;
    ::testing::NiceMock<MockWarningListener> m_listener;
    std::vector<Support::DiagState> m_warnings;
    AutoPtr<DSI::IQueryExecutor> m_executor;
    std::unique_ptr<ETVaravMaterializer> m_materializer;
    AEStatement* m_statement = nullptr;
};

} // namespace ETMaterializerValueTest
} // namespace Tests
} // namespace Varav

#endif
