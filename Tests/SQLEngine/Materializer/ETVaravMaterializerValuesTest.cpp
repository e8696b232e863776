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
#include "SQLEngine/Materializer/ETArithmeticExprMaterializer.h"
#include "SQLEngine/Materializer/ETComparisonMaterializer.h"
#include "SQLEngine/Materializer/ETVaravMaterializer.h"
#include "Support/SharedPtr.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlext.h>

#include <algorithm>
#include <functional>
#include <memory>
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

// The seeded store's engine, optionally with the data engine's own equality.
class ValuesEngine : public TestStore::TestStoreSqlDataEngine
{
public:
    ValuesEngine(DSI::IStatement* in_statement, bool in_hasEquality)
        : TestStore::TestStoreSqlDataEngine(in_statement, QueryExecutorTest::LoadExecutorSeed(),
                                            TestStore::TestStoreSwitches(), {}, false,
                                            TestStore::TestStoreTypeInfoFactory()),
          m_hasEquality(in_hasEquality)
    {
    }

    AutoPtr<DSIExtCustomBehaviorProvider> CreateCustomBehaviorProvider() override
    {
        if (m_hasEquality)
        {
            return AutoPtr<DSIExtCustomBehaviorProvider>(new EqualityOnlyProvider());
        }
        return TestStore::TestStoreSqlDataEngine::CreateCustomBehaviorProvider();
    }

private:
    bool m_hasEquality;
};

// Prepares one query against the seeded store and gives its algebra tree and a materializer over
// the executor's context.
class ETVaravMaterializerValuesTest : public ::testing::Test
{
protected:
    ETVaravMaterializerValuesTest()
    {
        ON_CALL(m_listener, PostWarning(::testing::An<Support::DiagState>(), ::testing::_, ::testing::_,
                                        ::testing::_, ::testing::_))
            .WillByDefault([this](Support::DiagState in_state, int, const varav_wstring&, int, int)
                           { m_warnings.push_back(in_state); });
    }

    ETVaravMaterializer& Prepare(const char* in_sql, bool in_hasEquality = false)
    {
        m_materializer.reset();
        m_executor.Clear();
        m_engine.reset(new ValuesEngine(m_store.Statement(), in_hasEquality));
        m_warnings.clear();
        m_executor = m_engine->PrepareQuery(varav_wstring(in_sql));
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
        const std::string result = data->IsNull()
                                       ? std::string("NULL")
                                       : std::string(static_cast<const char*>(data->GetBuffer()), data->GetLength());
        text->Close();
        return result;
    }

    QueryExecutorTest::ExecutorStore m_store;
    std::unique_ptr<ValuesEngine> m_engine;
    ::testing::NiceMock<MockWarningListener> m_listener;
    std::vector<Support::DiagState> m_warnings;
    AutoPtr<DSI::IQueryExecutor> m_executor;
    std::unique_ptr<ETVaravMaterializer> m_materializer;
    AEStatement* m_statement = nullptr;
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

TEST_F(ETVaravMaterializerValuesTest, ValuesAreBuiltAndReadAsTheirQueryAsks)
{
    const ValueCase cases[] = {
        // CAST and CONVERT to a shorter character type cut the text and say so.
        {"SELECT CAST('abcdef' AS VARCHAR(3)) FROM STORE.PEOPLE", "ETConvert\n    ETVariableLiteral", "abc", 1},
        {"SELECT CONVERT('abcdef', SQL_VARCHAR(3)) FROM STORE.PEOPLE", "ETConvert\n    ETVariableLiteral", "abc",
         1},
        // Between character types of the same encoding only a longer variable-length target is
        // skipped; a shorter one still cuts.
        {"SELECT CAST(CAST('abcdef' AS VARCHAR(6)) AS VARCHAR(3)) FROM STORE.PEOPLE",
         "ETConvert\n    ETConvert\n        ETVariableLiteral", "abc", 1},
        {"SELECT CAST(CAST('abc' AS VARCHAR(5)) AS VARCHAR(5)) FROM STORE.PEOPLE",
         "ETConvert\n    ETVariableLiteral", "abc", 0},
        {"SELECT CAST(CAST('abc' AS VARCHAR(3)) AS VARCHAR(10)) FROM STORE.PEOPLE",
         "ETConvert\n    ETVariableLiteral", "abc", 0},
        // Exact numerics convert unless precision and scale are the same too; digits beyond the
        // target's scale are dropped (toward zero).
        {"SELECT CAST(CAST(1.25 AS DECIMAL(5,2)) AS DECIMAL(5,2)) FROM STORE.PEOPLE",
         "ETConvert\n    ETFixedLiteral", "1.25", 0},
        {"SELECT CAST(CAST(1.25 AS DECIMAL(5,2)) AS DECIMAL(5,1)) FROM STORE.PEOPLE",
         "ETConvert\n    ETConvert\n        ETFixedLiteral", "1.2", 0},
        {"SELECT CAST(1.25 AS DECIMAL(5,1)) FROM STORE.PEOPLE", "ETConvert\n    ETFixedLiteral", "1.2", 0},
        {"SELECT CAST(-1.25 AS DECIMAL(5,1)) FROM STORE.PEOPLE", nullptr, "-1.2", 0},
        {"SELECT CAST(12.5 AS DECIMAL(5,1)) FROM STORE.PEOPLE", "ETConvert\n    ETFixedLiteral", "12.5", 0},
        {"SELECT CAST(7 AS DECIMAL(10,2)) FROM STORE.PEOPLE", "ETConvert\n    ETFixedLiteral", "7.00", 0},
        // A parameter takes the target's type: nothing to convert.
        {"SELECT CAST(? AS DECIMAL(5,1)) FROM STORE.PEOPLE", "ETParameter", nullptr, 0},
        // Simple CASE: a NULL comparand stays unconverted; results and ELSE take the CASE's type.
        {"SELECT CASE 1 WHEN NULL THEN 'a' WHEN 2 THEN 'bb' ELSE 'c' END FROM STORE.PEOPLE",
         "ETSimpleCase\n    ETValueList\n        ETSimpleWhenClause\n            ETNull\n            ETConvert\n"
         "                ETVariableLiteral\n        ETSimpleWhenClause\n            ETFixedLiteral\n"
         "            ETConvert\n                ETVariableLiteral\n    ETConvert\n        ETVariableLiteral",
         "c", 0},
        {"SELECT CASE 2 WHEN NULL THEN 'a' WHEN 2 THEN 'bb' END FROM STORE.PEOPLE", nullptr, "bb", 0},
        // Searched CASE without ELSE: NULL when nothing holds.
        {"SELECT CASE WHEN 1 = 2 THEN 'a' END FROM STORE.PEOPLE",
         "ETSearchedCase\n    ETValueList\n        ETSearchedWhenClause\n            ETComparison: EQ\n"
         "                ETFixedLiteral\n                ETFixedLiteral\n            ETVariableLiteral\n    ETNull",
         "NULL", 0},
        // Arithmetic over operands converted to the result type where theirs differs.
        {"SELECT 1 + 2.5 FROM STORE.PEOPLE",
         "ETBinaryArithmeticExpr +\n    ETConvert\n        ETFixedLiteral\n    ETConvert\n        ETFixedLiteral",
         "3.5", 0},
        {"SELECT -(3 * 4) FROM STORE.PEOPLE", nullptr, "-12", 0},
        {"SELECT 7 - 2 * 3 FROM STORE.PEOPLE", nullptr, "1", 0},
    };
    for (const ValueCase& c : cases)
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
        EXPECT_EQ(c.m_truncations,
                  std::count(m_warnings.begin(), m_warnings.end(), Support::DIAG_STR_RIGHT_TRUNC_WARNING));
    }
}

struct ConditionCase
{
    const char* m_sql;
    bool m_hasEquality;
    const char* m_tree;
    ETBooleanCode m_result;
};

TEST_F(ETVaravMaterializerValuesTest, ConditionsAreBuiltAndEvaluated)
{
    const ConditionCase cases[] = {
        {"SELECT ID FROM STORE.PEOPLE WHERE 'abc' LIKE 'a%'", false,
         "ETLikePredicate\n    ETVariableLiteral\n    ETVariableLiteral", ET_TRUE},
        {"SELECT ID FROM STORE.PEOPLE WHERE 'a!xc' LIKE 'a!%c'", false, nullptr, ET_TRUE},
        {"SELECT ID FROM STORE.PEOPLE WHERE 'a%c' LIKE 'a!%c' ESCAPE '!'", false, nullptr, ET_TRUE},
        {"SELECT ID FROM STORE.PEOPLE WHERE 'abc' LIKE 'a!%c' ESCAPE '!'", false, nullptr, ET_FALSE},
        // Without the data engine's equality an IN list is equalities joined by OR.
        {"SELECT ID FROM STORE.PEOPLE WHERE 1 IN (1, 2, 3)", false,
         "ETOr\n    ETOr\n        ETComparison: EQ\n            ETFixedLiteral\n            ETFixedLiteral\n"
         "        ETComparison: EQ\n            ETFixedLiteral\n            ETFixedLiteral\n    ETComparison: EQ\n"
         "        ETFixedLiteral\n        ETFixedLiteral",
         ET_TRUE},
        {"SELECT ID FROM STORE.PEOPLE WHERE 4 IN (1, 2, 3)", false, nullptr, ET_FALSE},
        // With it, one list node over the data engine's functor (which finds everything equal).
        {"SELECT ID FROM STORE.PEOPLE WHERE 4 IN (1, 2, 3)", true,
         "ETInVLPredicate\n    ETFixedLiteral\n    ETValueList\n        ETFixedLiteral\n        ETFixedLiteral\n"
         "        ETFixedLiteral",
         ET_TRUE},
        {"SELECT ID FROM STORE.PEOPLE WHERE 1 = 2.5 OR NOT 'a' IS NULL", false,
         "ETOr\n    ETComparison: EQ\n        ETConvert\n            ETFixedLiteral\n        ETFixedLiteral\n"
         "    ETNot\n        ETNullPredicate\n            ETVariableLiteral",
         ET_TRUE},
        {"SELECT ID FROM STORE.PEOPLE WHERE 1 < 2 AND 'b' > 'c'", false, nullptr, ET_FALSE},
    };
    for (const ConditionCase& c : cases)
    {
        SCOPED_TRACE(c.m_sql);
        ETVaravMaterializer& materializer = Prepare(c.m_sql, c.m_hasEquality);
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

TEST_F(ETVaravMaterializerValuesTest, AggregatesComeFromTheAggregateFactory)
{
    struct AggregateCase
    {
        const char* m_sql;
        AENodeType m_node;
        const char* m_tree;
    };
    const AggregateCase cases[] = {
        {"SELECT COUNT(*) FROM STORE.PEOPLE", AE_NT_COUNT_STAR_AGGR_FUNCTION, "ETCountStarAggrFn"},
        {"SELECT SUM(1 + 2.5) FROM STORE.PEOPLE", AE_NT_AGGR_FUNCTION, nullptr},
    };
    for (const AggregateCase& c : cases)
    {
        SCOPED_TRACE(c.m_sql);
        ETVaravMaterializer& materializer = Prepare(c.m_sql);
        SharedPtr<ETValueExpr> value(materializer.MaterializeValueExpr(Find(c.m_node)->GetAsValueExpr()));
        const std::string tree = ETTreeLog::DumpToString(value.Get()).GetAsUTF8();
        if (nullptr != c.m_tree)
        {
            EXPECT_EQ(c.m_tree, tree);
        }
        else
        {
            // The aggregate's node over its operand's arithmetic.
            EXPECT_NE(std::string::npos, tree.find("\n    ETBinaryArithmeticExpr +")) << tree;
        }
    }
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

