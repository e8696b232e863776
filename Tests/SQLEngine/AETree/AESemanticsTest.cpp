#include "SQLEngine/AETree/AESemantics.h"

#include "../Parser/HandBuiltTree.h"
#include "AETestNodes.h"
#include "AETree/AEAlgebraTestSupport.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/Client/DSIResultSetColumn.h"
#include "DSI/Client/DSIResultSetColumns.h"
#include "SQLEngine/AETree/AENodeVisitor.h"
#include "SQLEngine/AETree/AEQueryOperation.h"
#include "SQLEngine/AETree/AETerminalExprT.h"
#include "SQLEngine/AETree/AEUnaryExprT.h"
#include "SQLEngine/AETree/Relational/AESort.h"
#include "Support/DiagState.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <string>
#include <vector>

using namespace Varav::SQLEngine;
using Varav::DSI::DSIColumnMetadata;
using Varav::DSI::DSIResultSetColumn;
using Varav::DSI::DSIResultSetColumns;
using Varav::DSI::IColumn;
using Varav::Support::AutoPtr;
using Varav::Support::SqlTypeMetadataFactory;
using Varav::Support::varav_wstring;
using Varav::Tests::AEAlgebraTest::MakeSampleTable;
using Varav::Tests::AETest::CatchThrownError;
using Varav::Tests::AETest::TestExpr;
using Varav::Tests::AETest::ThrownError;

namespace
{

// A query of the given node type over columns of the given SQL types.
class SemanticsQuery : public AEQueryOperation
{
public:
    SemanticsQuery(AENodeType in_type, const std::vector<int16_t>& in_types) : m_type(in_type)
    {
        for (int16_t sqlType : in_types)
        {
            m_columns.AddColumn(new DSIResultSetColumn(
                SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(sqlType),
                AutoPtr<DSIColumnMetadata>(new DSIColumnMetadata())));
        }
    }

    void AcceptVisitor(AENodeVisitor& in_visitor) override { in_visitor.DefaultVisit(this); }
    AENode* Clone() const override { return nullptr; }
    AENodeType GetNodeType() const override { return m_type; }
    varav_wstring GetLogString() const override { return varav_wstring("SemanticsQuery"); }
    uint32_t GetChildCount() const override { return 0; }
    AENode* GetChild(uint32_t) override { return nullptr; }
    const AENode* GetChild(uint32_t) const override { return nullptr; }
    uint16_t GetColumnCount() const override { return m_columns.GetColumnCount(); }
    IColumn* GetColumn(uint16_t in_column) override { return m_columns.GetColumn(in_column); }

private:
    AENodeType m_type;
    DSIResultSetColumns m_columns;
};

// A value sub-query: one child, the query.
class SemanticsValueSubQuery : public AEUnaryExprT<TestExpr, AENode>
{
public:
    explicit SemanticsValueSubQuery(AutoPtr<AENode> in_query)
        : AEUnaryExprT(std::move(in_query), "vsq", AE_NT_VALUE_SUB_QUERY)
    {
    }
    AENode* Clone() const override { return nullptr; }
};

class SemanticsLeaf final : public AETerminalExprT<TestExpr>
{
public:
    SemanticsLeaf(const char* in_name, AENodeType in_type) : AETerminalExprT(in_name, in_type) {}
    AENode* Clone() const override { return new SemanticsLeaf(*this); }
};

class SemanticsUnary final : public AEUnaryExprT<TestExpr, TestExpr>
{
public:
    SemanticsUnary(AENodeType in_type, AutoPtr<TestExpr> in_operand)
        : AEUnaryExprT(std::move(in_operand), "unary", in_type)
    {
    }
    AENode* Clone() const override { return new SemanticsUnary(*this); }
};

} // namespace

TEST(AESemanticsTest, PredicateOperandTypes)
{
    struct Case
    {
        int16_t m_left;
        int16_t m_right;
        PSNonTerminalType m_kind;
        const char* m_key;
    };
    const Case kCases[] = {
        {SQL_INTEGER, SQL_VARCHAR, PS_NT_LIKE, "LikePredicateRequiresCharTypes"},
        {SQL_VARCHAR, SQL_INTEGER, PS_NT_LIKE, "LikePredicateRequiresCharTypes"},
        {SQL_WVARCHAR, SQL_CHAR, PS_NT_LIKE, ""},
        {SQL_VARBINARY, SQL_VARBINARY, AE_PREDICATE_KIND_GENERAL, "CompareBinaryTypesNotSupported"},
        {SQL_INTEGER, SQL_LONGVARBINARY, AE_PREDICATE_KIND_GENERAL, "CompareBinaryTypesNotSupported"},
        {SQL_INTEGER, SQL_DOUBLE, AE_PREDICATE_KIND_GENERAL, ""},
        {SQL_VARBINARY, SQL_VARCHAR, PS_NT_LIKE, "LikePredicateRequiresCharTypes"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::to_string(c.m_left) + " " + std::to_string(c.m_right));
        if (0 == *c.m_key)
        {
            AESemantics::ValidatePredicateOperands(c.m_left, c.m_right, c.m_kind);
            continue;
        }
        const ThrownError thrown =
            CatchThrownError([&] { AESemantics::ValidatePredicateOperands(c.m_left, c.m_right, c.m_kind); });
        EXPECT_EQ(c.m_key, thrown.m_key);
        EXPECT_TRUE(thrown.m_params.empty());
        // Both refusals carry the state the engine's error table gives them: 22018.
        EXPECT_EQ(static_cast<int>(Varav::Support::DIAG_INVALID_CHAR_VAL_FOR_CAST), thrown.m_diagState);
    }
}

TEST(AESemanticsTest, SubQueriesUsedAsValuesHaveOneColumn)
{
    SemanticsValueSubQuery oneColumn(AutoPtr<AENode>(new SemanticsQuery(AE_NT_PROJECT, {SQL_INTEGER})));
    AESemantics::RejectSQWithMultiExprs(&oneColumn);
    SemanticsValueSubQuery twoColumns(
        AutoPtr<AENode>(new SemanticsQuery(AE_NT_PROJECT, {SQL_INTEGER, SQL_BIT})));
    EXPECT_EQ("MultiExprsInSubQuery",
              CatchThrownError([&] { AESemantics::RejectSQWithMultiExprs(&twoColumns); }).m_key);
    SemanticsQuery subQuery(AE_NT_SUB_QUERY, {SQL_INTEGER, SQL_BIT});
    EXPECT_EQ("MultiExprsInSubQuery",
              CatchThrownError([&] { AESemantics::RejectSQWithMultiExprs(&subQuery); }).m_key);
    SemanticsQuery table(AE_NT_TABLE, {SQL_INTEGER});
    const ThrownError thrown = CatchThrownError([&] { AESemantics::RejectSQWithMultiExprs(&table); });
    EXPECT_EQ("InvalidArgument", thrown.m_key);
    ASSERT_EQ(3u, thrown.m_params.size());
    EXPECT_EQ("AETree/AESemantics", thrown.m_params[1]);
}

TEST(AESemanticsTest, SetOperationsMatchInCountAndTypes)
{
    SemanticsQuery two(AE_NT_PROJECT, {SQL_INTEGER, SQL_VARCHAR});
    SemanticsQuery three(AE_NT_PROJECT, {SQL_INTEGER, SQL_VARCHAR, SQL_BIT});
    ThrownError thrown =
        CatchThrownError([&] { AESemantics::ValidateSetOpSelLists(&two, &three, varav_wstring("UNION")); });
    EXPECT_EQ("InvalidNumberColumnsSet", thrown.m_key);
    EXPECT_EQ(std::vector<std::string>{"UNION"}, thrown.m_params);

    SemanticsQuery dates(AE_NT_PROJECT, {SQL_INTEGER, SQL_TYPE_DATE});
    SemanticsQuery times(AE_NT_PROJECT, {SQL_DOUBLE, SQL_TYPE_TIME});
    thrown = CatchThrownError(
        [&] { AESemantics::ValidateSetOpSelLists(&dates, &times, varav_wstring("EXCEPT")); });
    EXPECT_EQ("IncompatibleSetColumnTypes", thrown.m_key);
    ASSERT_EQ(3u, thrown.m_params.size());
    EXPECT_EQ("EXCEPT", thrown.m_params[0]);
    EXPECT_NE(thrown.m_params[1], thrown.m_params[2]);

    SemanticsQuery texts(AE_NT_PROJECT, {SQL_VARCHAR, SQL_TYPE_TIMESTAMP});
    AESemantics::ValidateSetOpSelLists(&dates, &texts, varav_wstring("UNION"));
}

TEST(AESemanticsTest, AggregatesAndSubQueriesAreFound)
{
    EXPECT_FALSE(AESemantics::FindSetFnsAndSubQueries(nullptr));
    SemanticsLeaf countStar("count", AE_NT_COUNT_STAR_AGGR_FUNCTION);
    EXPECT_TRUE(AESemantics::FindSetFnsAndSubQueries(&countStar));
    SemanticsUnary plusOne(AE_NT_ADD, AutoPtr<TestExpr>(new SemanticsLeaf("a", AE_NT_COLUMN)));
    EXPECT_FALSE(AESemantics::FindSetFnsAndSubQueries(&plusOne));
    SemanticsUnary nested(AE_NT_NEGATE, AutoPtr<TestExpr>(new SemanticsLeaf("sq", AE_NT_SUB_QUERY)));
    EXPECT_TRUE(AESemantics::FindSetFnsAndSubQueries(&nested));
}

TEST(AESemanticsTest, ParameterMarkersInAListNameTheClause)
{
    Varav::Tests::HandBuiltTree tree;
    PSParseNode* withMarker = tree.NT(PS_NT_COLUMN_NAME_LIST, {tree.Col("a"), tree.Col("?")});
    PSParseNode* withoutMarker = tree.NT(PS_NT_COLUMN_NAME_LIST, {tree.Col("a"), tree.Col("b")});
    const ThrownError thrown =
        CatchThrownError([&] { AESemantics::RejectDynParamsInList(withMarker, varav_wstring("GROUP BY")); });
    EXPECT_EQ("DynParamNotAllowed", thrown.m_key);
    EXPECT_EQ(std::vector<std::string>{"GROUP BY"}, thrown.m_params);
    AESemantics::RejectDynParamsInList(withoutMarker, varav_wstring("ORDER BY"));
}

TEST(AESemanticsTest, LongBinarySortKeysAreRefused)
{
    SemanticsQuery keys(AE_NT_PROJECT, {SQL_LONGVARBINARY, SQL_LONGVARCHAR, SQL_WLONGVARCHAR, SQL_VARBINARY});
    EXPECT_EQ("LOBInOrderByOrGroupBy",
              CatchThrownError([&] { AESemantics::RejectLongVarBinInValExpr(keys.GetColumn(0)); }).m_key);
    for (uint16_t i = 1; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        AESemantics::RejectLongVarBinInValExpr(keys.GetColumn(i));
    }
}

TEST(AESemanticsTest, SortPositionsLieWithinTheSortedInput)
{
    // The input has three columns; the sort passes two of them on, yet sorts by the third.
    struct Case
    {
        std::vector<SESortSpec> m_specs;
        bool m_isValid;
    };
    const Case kCases[] = {
        {{}, true},
        {{SESortSpec(0, true), SESortSpec(2, false)}, true},
        {{SESortSpec(3, true)}, false},
        {{SESortSpec(1, true), SESortSpec(65535, true)}, false},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_specs.size());
        auto makeSort = [&]
        {
            AutoPtr<std::vector<SESortSpec>> specs(new std::vector<SESortSpec>(c.m_specs));
            return AutoPtr<AESort>(
                new AESort(AutoPtr<AERelationalExpr>(MakeSampleTable().Detach()), std::move(specs), 2));
        };
        if (c.m_isValid)
        {
            AutoPtr<AESort> sort = makeSort();
            AESemantics::ValidateSortNode(sort.Get());
            continue;
        }
        const ThrownError thrown = CatchThrownError([&] { makeSort(); });
        EXPECT_EQ("OrderByPositionNumberOutOfRange", thrown.m_key);
        EXPECT_TRUE(thrown.m_params.empty());
    }
}
