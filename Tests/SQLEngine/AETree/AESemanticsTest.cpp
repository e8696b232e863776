/*
 * Checks the semantic rules applied to an algebra tree: operand types, sub-query widths, set
 * operations, sort keys, and where aggregates and columns may stand. Most tests build small trees
 * by hand from the helpers below, so a rule can be tried without parsing SQL. Query scopes tie
 * columns and proxies to the query they belong to, and a scope's current clause must be set before
 * an aggregate is checked against it. An accepted input is shown by a plain call that returns or
 * by its result, and a refused one by the key, and often the parameters and state, of the error
 * caught.
 */
#include "SQLEngine/AETree/AESemantics.h"

#include "../Parser/HandBuiltTree.h"
#include "AETestNodes.h"
#include "AETree/AEAlgebraTestSupport.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/Client/DSIResultSetColumn.h"
#include "DSI/Client/DSIResultSetColumns.h"
#include "SQLEngine/AEBuilder/AEQueryScope.h"
#include "SQLEngine/AETree/AEColumnInfo.h"
#include "SQLEngine/AETree/Value/AEParameter.h"
#include "SQLEngine/AETree/AENodeVisitor.h"
#include "SQLEngine/AETree/AEQueryOperation.h"
#include "SQLEngine/AETree/AEBinaryExprT.h"
#include "SQLEngine/AETree/AETerminalExprT.h"
#include "SQLEngine/AETree/AEUnaryExprT.h"
#include "SQLEngine/AETree/Relational/AESort.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/AETree/Value/AEAggrFunction.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AECountStarAggrFunction.h"
#include "SQLEngine/AETree/Value/AELiteral.h"
#include "SQLEngine/AETree/Value/AEProxyColumn.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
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
using Varav::Support::SharedPtr;
using Varav::Support::SqlTypeMetadataFactory;
using Varav::Support::varav_wstring;
using Varav::Tests::AEAlgebraTest::MakeSampleTable;
using Varav::Tests::AEAlgebraTest::TestValueExpr;
using Varav::Tests::AETest::CatchThrownError;
using Varav::Tests::AETest::TestExpr;
using Varav::Tests::AETest::ThrownError;

namespace
{

// A query of the given node type over columns of the given SQL types.
class SemanticsQuery : public AEQueryOperation
{
public:
    // Makes one column for each SQL type, in the order given; the metadata gets no name because
    // the rules tried with this node look at types and counts.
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
    // Chosen by the caller, so one class can stand for a project, a table or a sub-query.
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

// A terminal node that reports whatever type the caller names. It lets a tree search meet an
// aggregate, a column or a sub-query without a real one being built.
class SemanticsLeaf final : public AETerminalExprT<TestExpr>
{
public:
    SemanticsLeaf(const char* in_name, AENodeType in_type) : AETerminalExprT(in_name, in_type) {}
    AENode* Clone() const override { return new SemanticsLeaf(*this); }
};

// Puts an operand one level below the root, so a search that looks at the root alone would miss
// it.
class SemanticsUnary final : public AEUnaryExprT<TestExpr, TestExpr>
{
public:
    SemanticsUnary(AENodeType in_type, AutoPtr<TestExpr> in_operand)
        : AEUnaryExprT(std::move(in_operand), "unary", in_type)
    {
    }
    AENode* Clone() const override { return new SemanticsUnary(*this); }
};

// A column of the sample table K.S.T resolved in the scope (null: outside any scope).
SharedPtr<AEValueExpr> ScopedColumn(AENamedRelationalExpr* in_table, uint16_t in_column, AEQueryScope* in_scope)
{
    if (nullptr == in_scope)
    {
        return SharedPtr<AEValueExpr>(new AEColumn(in_table, in_column));
    }
    // The scope travels in the column info, so it has to be set there before the column is built
    // from it.
    AEColumnInfo info(in_table, in_column);
    info.m_queryScope = in_scope;
    return SharedPtr<AEValueExpr>(new AEColumn(info));
}

// Builds SUM(ALL argument) straight from the node's constructor. That path accepts an argument
// which itself holds a SUM, and the nested aggregate test needs this.
SharedPtr<AEValueExpr> Sum(const SharedPtr<AEValueExpr>& in_argument)
{
    return SharedPtr<AEValueExpr>(new AEAggrFunction(SE_AGGR_FN_SUM, SE_SET_QUANTIFIER_ALL, in_argument));
}

// The literal kind and the SQL type are given separately, and the value stays text: "1" with
// PS_LT_USINT and SQL_INTEGER is the number 1.
SharedPtr<AEValueExpr> Literal(PSLiteralType in_type, const char* in_text, int16_t in_sqlType)
{
    return SharedPtr<AEValueExpr>(new AELiteral(in_type, varav_wstring(in_text),
                                                SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_sqlType)));
}

// A proxy of the scope, standing for a grouped value of it.
SharedPtr<AEValueExpr> SemanticsProxy(AEQueryScope* in_scope)
{
    // What the proxy stands for is a literal, which belongs to no query, so the scope passed here
    // is the proxy's one link to a query.
    return SharedPtr<AEValueExpr>(new AEProxyColumn(Literal(PS_LT_USINT, "2", SQL_INTEGER), in_scope));
}

// A value over two operands (as an arithmetic operator is), for mixed expressions.
class SemanticsPair final
    : public AEBinaryExprT<AEValueExpr, AEValueExpr, AEValueExpr, SharedPtr<AEValueExpr>, SharedPtr<AEValueExpr>>
{
public:
    // Typed INTEGER, so a set function can take it as its operand.
    SemanticsPair(SharedPtr<AEValueExpr> in_left, SharedPtr<AEValueExpr> in_right)
        : AEBinaryExprT(std::move(in_left), std::move(in_right))
    {
        SetMetadata(SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_INTEGER));
    }
    void AcceptVisitor(AENodeVisitor& in_visitor) override { in_visitor.DefaultVisit(this); }
    AENode* Clone() const override { return new SemanticsPair(*this); }
    // Reported as an addition so that tree walks treat the pair as ordinary arithmetic and go on
    // to its operands.
    AENodeType GetNodeType() const override { return AE_NT_ADD; }
    varav_wstring GetLogString() const override { return varav_wstring("SemanticsPair"); }
};

SharedPtr<AEValueExpr> Pair(SharedPtr<AEValueExpr> in_left, SharedPtr<AEValueExpr> in_right)
{
    return SharedPtr<AEValueExpr>(new SemanticsPair(std::move(in_left), std::move(in_right)));
}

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
    // LIKE needs character types on both sides, and narrow and wide ones may be mixed. In a
    // general comparison one binary operand is enough for a refusal, as INTEGER with LONGVARBINARY
    // shows. VARBINARY under LIKE gets the LIKE message, so the predicate kind decides which
    // message is used.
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
            // The call itself is the check: an exception escaping from it makes GoogleTest fail
            // the test.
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
    // For a value sub-query the columns counted are those of its child query, so this one passes
    // with a single INTEGER column and the next fails with two.
    SemanticsValueSubQuery oneColumn(AutoPtr<AENode>(new SemanticsQuery(AE_NT_PROJECT, {SQL_INTEGER})));
    AESemantics::RejectSQWithMultiExprs(&oneColumn);
    SemanticsValueSubQuery twoColumns(
        AutoPtr<AENode>(new SemanticsQuery(AE_NT_PROJECT, {SQL_INTEGER, SQL_BIT})));
    EXPECT_EQ("MultiExprsInSubQuery",
              CatchThrownError([&] { AESemantics::RejectSQWithMultiExprs(&twoColumns); }).m_key);
    // A node of type AE_NT_SUB_QUERY is itself the query, so its own two columns are counted.
    SemanticsQuery subQuery(AE_NT_SUB_QUERY, {SQL_INTEGER, SQL_BIT});
    EXPECT_EQ("MultiExprsInSubQuery",
              CatchThrownError([&] { AESemantics::RejectSQWithMultiExprs(&subQuery); }).m_key);
    // One column would be acceptable, but a table is not a sub-query. The node type is judged too,
    // and the error is about the argument rather than the column count.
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
    // Two columns against three. The count error has the operation's name as its single parameter.
    ThrownError thrown =
        CatchThrownError([&] { AESemantics::ValidateSetOpSelLists(&two, &three, varav_wstring("UNION")); });
    EXPECT_EQ("InvalidNumberColumnsSet", thrown.m_key);
    EXPECT_EQ(std::vector<std::string>{"UNION"}, thrown.m_params);

    // INTEGER and DOUBLE in the first column are compatible, so the refusal comes from DATE
    // against TIME in the second.
    SemanticsQuery dates(AE_NT_PROJECT, {SQL_INTEGER, SQL_TYPE_DATE});
    SemanticsQuery times(AE_NT_PROJECT, {SQL_DOUBLE, SQL_TYPE_TIME});
    thrown = CatchThrownError(
        [&] { AESemantics::ValidateSetOpSelLists(&dates, &times, varav_wstring("EXCEPT")); });
    EXPECT_EQ("IncompatibleSetColumnTypes", thrown.m_key);
    ASSERT_EQ(3u, thrown.m_params.size());
    EXPECT_EQ("EXCEPT", thrown.m_params[0]);
    // The last two parameters describe the two sides; the test requires that they differ without
    // fixing their wording.
    EXPECT_NE(thrown.m_params[1], thrown.m_params[2]);

    // Matching types need not be equal: INTEGER goes with VARCHAR, and DATE goes with TIMESTAMP.
    SemanticsQuery texts(AE_NT_PROJECT, {SQL_VARCHAR, SQL_TYPE_TIMESTAMP});
    AESemantics::ValidateSetOpSelLists(&dates, &texts, varav_wstring("UNION"));
}

TEST(AESemanticsTest, AggregatesAndSubQueriesAreFound)
{
    // A null tree is a valid argument and holds nothing to find.
    EXPECT_FALSE(AESemantics::FindSetFnsAndSubQueries(nullptr));
    SemanticsLeaf countStar("count", AE_NT_COUNT_STAR_AGGR_FUNCTION);
    EXPECT_TRUE(AESemantics::FindSetFnsAndSubQueries(&countStar));
    // An addition over a plain column has neither an aggregate nor a sub-query at either level.
    SemanticsUnary plusOne(AE_NT_ADD, AutoPtr<TestExpr>(new SemanticsLeaf("a", AE_NT_COLUMN)));
    EXPECT_FALSE(AESemantics::FindSetFnsAndSubQueries(&plusOne));
    // The sub-query lies under the negation, so the search has to go down to the operand to find
    // it.
    SemanticsUnary nested(AE_NT_NEGATE, AutoPtr<TestExpr>(new SemanticsLeaf("sq", AE_NT_SUB_QUERY)));
    EXPECT_TRUE(AESemantics::FindSetFnsAndSubQueries(&nested));
}

TEST(AESemanticsTest, ParameterMarkersInAListNameTheClause)
{
    Varav::Tests::HandBuiltTree tree;
    // The marker is the second entry, so looking at the head of the list alone would not find it.
    PSParseNode* withMarker = tree.NT(PS_NT_COLUMN_NAME_LIST, {tree.Col("a"), tree.Col("?")});
    PSParseNode* withoutMarker = tree.NT(PS_NT_COLUMN_NAME_LIST, {tree.Col("a"), tree.Col("b")});
    const ThrownError thrown =
        CatchThrownError([&] { AESemantics::RejectDynParamsInList(withMarker, varav_wstring("GROUP BY")); });
    EXPECT_EQ("DynParamNotAllowed", thrown.m_key);
    // The clause text handed in comes back as the error's one parameter, so callers decide what
    // the user reads.
    EXPECT_EQ(std::vector<std::string>{"GROUP BY"}, thrown.m_params);
    AESemantics::RejectDynParamsInList(withoutMarker, varav_wstring("ORDER BY"));
}

TEST(AESemanticsTest, LongBinarySortKeysAreRefused)
{
    // Only column 0 is refused. Long character types and the shorter VARBINARY at positions 1 to 3
    // remain usable as keys.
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
    // Positions count from 0, so an input of three columns allows 0 to 2. Position 3 is the first
    // one past the end, and 65535 is the largest value of a 16-bit position. In the last case the
    // first key is valid, so later keys must be checked as well. An empty list passes.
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
            // The sort takes its list through an owning pointer, while the case is const, so every
            // sort gets a fresh copy.
            AutoPtr<std::vector<SESortSpec>> specs(new std::vector<SESortSpec>(c.m_specs));
            // Detach releases the table from its temporary AETable pointer so that the base-class
            // pointer can own it. The final 2 is the number of columns passed on; position 2 is
            // valid all the same because the bound is the input's width.
            return AutoPtr<AESort>(
                new AESort(AutoPtr<AERelationalExpr>(MakeSampleTable().Detach()), std::move(specs), 2));
        };
        if (c.m_isValid)
        {
            // Building the sort must already succeed here; the explicit validation then has to
            // accept the finished node too.
            AutoPtr<AESort> sort = makeSort();
            AESemantics::ValidateSortNode(sort.Get());
            continue;
        }
        // The error comes while the sort is being built, so an out-of-range sort never reaches its
        // caller.
        const ThrownError thrown = CatchThrownError([&] { makeSort(); });
        EXPECT_EQ("OrderByPositionNumberOutOfRange", thrown.m_key);
        EXPECT_TRUE(thrown.m_params.empty());
    }
}

TEST(AESemanticsTest, ColumnsOfOneScopeFindThatScope)
{
    AutoPtr<AETable> table = MakeSampleTable();
    AEQueryScope outer;
    AEQueryScope inner(&outer);
    // Both columns belong to the inner scope. That there is an enclosing scope makes no difference
    // to the answer.
    EXPECT_EQ(&inner, AESemantics::FindUniqueQueryScope(
                          Pair(ScopedColumn(table.Get(), 0, &inner), ScopedColumn(table.Get(), 1, &inner)).Get(),
                          true));
    // The literal has no scope and is passed over, so the proxy alone decides, and the answer is
    // the outer scope.
    EXPECT_EQ(&outer, AESemantics::FindUniqueQueryScope(
                          Pair(Literal(PS_LT_USINT, "1", SQL_INTEGER), SemanticsProxy(&outer))
                              .Get(),
                          true));
    // A column outside any scope gives null even with the flag set to true: finding no scope is
    // not an error, unlike finding two.
    EXPECT_EQ(nullptr, AESemantics::FindUniqueQueryScope(ScopedColumn(table.Get(), 0, nullptr).Get(), true));

    // Two scopes meet in one expression. The flag picks the outcome: false gives null, true
    // throws. With false, a null result therefore can't tell a conflict from an expression without
    // a scope.
    SharedPtr<AEValueExpr> mixed = Pair(ScopedColumn(table.Get(), 0, &inner), ScopedColumn(table.Get(), 1, &outer));
    EXPECT_EQ(nullptr, AESemantics::FindUniqueQueryScope(mixed.Get(), false));
    const ThrownError thrown = CatchThrownError([&] { AESemantics::FindUniqueQueryScope(mixed.Get(), true); });
    EXPECT_EQ("MultiColumnsInAggrFn", thrown.m_key);
    EXPECT_TRUE(thrown.m_params.empty());
    EXPECT_EQ(static_cast<int>(Varav::Support::DIAG_SYNTAX_ERR_OR_ACCESS_VIOLATION), thrown.m_diagState);
}

TEST(AESemanticsTest, AggregatesStandOnlyWhereTheirQueryAllowsThem)
{
    // m_overOuterColumn says which query owns the aggregate's argument. The two clause fields say
    // where each query stands at that moment, and the aggregate is written in the inner one.
    struct Case
    {
        const char* m_name;
        bool m_overOuterColumn;
        AEQSClauseType m_innerClause;
        AEQSClauseType m_outerClause;
        const char* m_key;
    };
    // An aggregate over an own column is judged by the inner clause. Over an outer column, an
    // inner WHERE is no obstacle and the outer clause decides, yet an inner ON or GROUP BY still
    // refuses it. With an inner ON and an outer WHERE the ON error is the one reported. An outer
    // FROM gives the broader select-list-or-HAVING message, not the ON message.
    const Case kCases[] = {
        {"own column in WHERE", false, AE_QS_WHERE, AE_QS_NONE, "AggrFunctionInWhere"},
        {"own column in ON", false, AE_QS_FROM, AE_QS_NONE, "AggrFunctionInOn"},
        {"own column in GROUP BY", false, AE_QS_GROUP_BY, AE_QS_NONE, "AggrFnAndSubQueryInGroupBy"},
        {"own column in the select list", false, AE_QS_SELECT_LIST, AE_QS_NONE, ""},
        {"own column in HAVING", false, AE_QS_HAVING, AE_QS_NONE, ""},
        {"own column in ORDER BY", false, AE_QS_ORDER_BY, AE_QS_NONE, ""},
        {"outer column, outer select list", true, AE_QS_WHERE, AE_QS_SELECT_LIST, ""},
        {"outer column, outer HAVING", true, AE_QS_WHERE, AE_QS_HAVING, ""},
        {"outer column, outer WHERE", true, AE_QS_WHERE, AE_QS_WHERE, "AggrFunctionInWhere"},
        {"outer column, outer WHERE, inner ON", true, AE_QS_FROM, AE_QS_WHERE, "AggrFunctionInOn"},
        {"outer column, outer FROM, inner list", true, AE_QS_SELECT_LIST, AE_QS_FROM,
         "AggrFunctionNotInSelListOrHaving"},
        {"outer column, inner GROUP BY", true, AE_QS_GROUP_BY, AE_QS_SELECT_LIST,
         "AggrFnAndSubQueryInGroupBy"},
    };
    AutoPtr<AETable> table = MakeSampleTable();
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        AEQueryScope outer;
        AEQueryScope inner(&outer);
        // Both clauses are set before the check, which judges the aggregate by them.
        outer.SetCurrentClause(c.m_outerClause);
        inner.SetCurrentClause(c.m_innerClause);
        AEQueryScope* owner = c.m_overOuterColumn ? &outer : &inner;
        SharedPtr<AEValueExpr> argument = ScopedColumn(table.Get(), 0, owner);
        if (0 == *c.m_key)
        {
            // On success the check returns the scope that owns the argument, which may be the
            // outer query even though the aggregate is written in the inner one.
            EXPECT_EQ(owner, AESemantics::CheckAggrFnColRefs(argument.Get(), &inner));
            continue;
        }
        const ThrownError thrown =
            CatchThrownError([&] { AESemantics::CheckAggrFnColRefs(argument.Get(), &inner); });
        EXPECT_EQ(c.m_key, thrown.m_key);
        EXPECT_TRUE(thrown.m_params.empty());
        EXPECT_EQ(static_cast<int>(Varav::Support::DIAG_SYNTAX_ERR_OR_ACCESS_VIOLATION), thrown.m_diagState);
    }

    // An aggregate over a literal belongs to the current query.
    AEQueryScope scope;
    scope.SetCurrentClause(AE_QS_WHERE);
    SharedPtr<AEValueExpr> constant = Literal(PS_LT_USINT, "1", SQL_INTEGER);
    EXPECT_EQ("AggrFunctionInWhere",
              CatchThrownError([&] { AESemantics::CheckAggrFnColRefs(constant.Get(), &scope); }).m_key);
    scope.SetCurrentClause(AE_QS_SELECT_LIST);
    // Allowed, but the argument names no column, so null is returned. Null here means that no
    // owner was found, not that the aggregate was refused.
    EXPECT_EQ(nullptr, AESemantics::CheckAggrFnColRefs(constant.Get(), &scope));

    // SUM(a.x + b.y) over columns of two queries.
    AEQueryScope outer;
    AEQueryScope inner(&outer);
    // Both queries stand in their select lists, where an aggregate is allowed, so the refusal
    // below can come only from the mixed scopes.
    outer.SetCurrentClause(AE_QS_SELECT_LIST);
    inner.SetCurrentClause(AE_QS_SELECT_LIST);
    SharedPtr<AEValueExpr> twoScopes = Pair(ScopedColumn(table.Get(), 0, &inner), ScopedColumn(table.Get(), 2, &outer));
    EXPECT_EQ("MultiColumnsInAggrFn",
              CatchThrownError([&] { AESemantics::CheckAggrFnColRefs(twoScopes.Get(), &inner); }).m_key);
}

TEST(AESemanticsTest, NestedAggregatesAreFound)
{
    // The aggregate builders refuse an argument that holds an aggregate ("NestedAggrFunctionNotAllowed").
    AutoPtr<AETable> table = MakeSampleTable();
    AEQueryScope scope;
    // Stands for SUM(SUM(A) + 1). The inner SUM is an operand of the addition, so it isn't the
    // outer aggregate's direct argument.
    SharedPtr<AEValueExpr> nested = Sum(Pair(Sum(ScopedColumn(table.Get(), 0, &scope)), Literal(PS_LT_USINT, "1", SQL_INTEGER)));
    // The search starts at the argument. Starting at the outer SUM would find that SUM itself and
    // prove nothing about nesting.
    EXPECT_TRUE(AESemantics::FindSetFnsAndSubQueries(nested->GetChild(0)));
    EXPECT_TRUE(AESemantics::FindSetFnsAndSubQueries(SharedPtr<AEValueExpr>(new AECountStarAggrFunction()).Get()));
    EXPECT_FALSE(AESemantics::FindSetFnsAndSubQueries(
        Pair(ScopedColumn(table.Get(), 0, &scope), Literal(PS_LT_USINT, "1", SQL_INTEGER)).Get()));
}

TEST(AESemanticsTest, SelectListsDoNotMixAggregatesWithUngroupedColumns)
{
    AutoPtr<AETable> table = MakeSampleTable();
    AEQueryScope scope;
    AEQueryScope other;

    // SELECT A, SUM("my col"): the column of the query beside an aggregate, named in the error.
    AEValueList mixed;
    // The plain column comes first and the aggregate second, so the conflict shows up only when
    // the second entry is read.
    mixed.AddNode(ScopedColumn(table.Get(), 0, &scope));
    mixed.AddNode(Sum(ScopedColumn(table.Get(), 2, &scope)));
    // An output passed by reference: it receives a column of this query when one is kept, and the
    // cases further down tell by it whether that happened.
    AEColumn* column = nullptr;
    ThrownError thrown = CatchThrownError([&] { AESemantics::DetermineExprType(&mixed, &scope, column); });
    EXPECT_EQ("NonGroupingColInSelList", thrown.m_key);
    // The error names the ungrouped column with its table, not the column inside the SUM.
    EXPECT_EQ(std::vector<std::string>{"T.A"}, thrown.m_params);
    EXPECT_EQ(static_cast<int>(Varav::Support::DIAG_SYNTAX_ERR_OR_ACCESS_VIOLATION), thrown.m_diagState);

    // The same the other way round, inside one expression: SUM(b) + b.
    SharedPtr<AEValueExpr> expression = Pair(Sum(ScopedColumn(table.Get(), 0, &scope)), ScopedColumn(table.Get(), 1, &scope));
    // Cleared before each new run, so that a column kept from an earlier call can't affect the
    // next one.
    column = nullptr;
    thrown = CatchThrownError([&] { AESemantics::DetermineExprType(expression.Get(), &scope, column); });
    EXPECT_EQ("NonGroupingColInSelList", thrown.m_key);
    // Column 0 is inside the SUM and column 1 is outside it, so T.b must be the one reported.
    EXPECT_EQ(std::vector<std::string>{"T.b"}, thrown.m_params);

    struct Case
    {
        const char* m_name;
        SharedPtr<AEValueExpr> m_expression;
        int32_t m_type;
        bool m_keepsColumn;
    };
    // The result is 1 when an aggregate is present, -1 when a column or proxy of this query stands
    // outside an aggregate, and 0 when neither is found. Columns of another query count as
    // neither, so a SUM beside a proxy of another query gives 1 without a conflict. A proxy of
    // this query gives -1 but leaves the column output null, so callers can't take -1 to mean that
    // a column was set.
    const Case kCases[] = {
        {"SUM(\"my col\") + 1",
         Pair(Sum(ScopedColumn(table.Get(), 2, &scope)), Literal(PS_LT_USINT, "1", SQL_INTEGER)), 1, false},
        {"COUNT(*)", SharedPtr<AEValueExpr>(new AECountStarAggrFunction()), 1, false},
        {"A + 1", Pair(ScopedColumn(table.Get(), 0, &scope), Literal(PS_LT_USINT, "1", SQL_INTEGER)), -1, true},
        {"a literal", Literal(PS_LT_CHAR_STR, "x", SQL_VARCHAR), 0, false},
        {"a column of another query", ScopedColumn(table.Get(), 0, &other), 0, false},
        {"SUM over another query's column beside a proxy of that query",
         Pair(Sum(ScopedColumn(table.Get(), 0, &other)), SemanticsProxy(&other)), 1,
         false},
        {"a proxy of this query", SemanticsProxy(&scope), -1, false},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        column = nullptr;
        // An in-scope column alone is no error; it takes an aggregate beside it, as in the two
        // refusals above.
        EXPECT_EQ(c.m_type, AESemantics::DetermineExprType(c.m_expression.Get(), &scope, column));
        EXPECT_EQ(c.m_keepsColumn, nullptr != column);
    }
}

TEST(AESemanticsTest, SortKeysAgainstTheSelectList)
{
    AutoPtr<AETable> table = MakeSampleTable();
    AEValueList selectList;
    // Select list entries are addressed from 1 in ORDER BY, so this column is position 1 and the
    // next entry is position 2.
    selectList.AddNode(ScopedColumn(table.Get(), 0, nullptr));
    // Kept as a raw pointer for a moment so its metadata can be marked unsortable before the
    // shared pointer takes it over.
    TestValueExpr* unsortable = new TestValueExpr("blob", SQL_LONGVARBINARY);
    unsortable->ColumnMetadata().m_sortable = false;
    selectList.AddNode(SharedPtr<AEValueExpr>(unsortable));

    // m_error is the expected key, and m_params must match the error's parameters exactly,
    // including when there are none.
    struct Case
    {
        const char* m_name;
        SharedPtr<AEValueExpr> m_key;
        const char* m_error;
        std::vector<std::string> m_params;
    };
    // A bare unsigned integer is read as a position. The sum 1 + 2 isn't folded to position 3 but
    // refused as a constant, and so is a string. Position 2 is refused because its entry is marked
    // unsortable, and the error names it "blob". Operands are taken from left to right, so A + ?
    // is settled by the column and ? + A by the parameter.
    const Case kCases[] = {
        {"ORDER BY 0", Literal(PS_LT_USINT, "0", SQL_INTEGER), "OrderByPositionNumberOutOfRange", {}},
        {"ORDER BY 1", Literal(PS_LT_USINT, "1", SQL_INTEGER), "", {}},
        {"ORDER BY 2, not sortable", Literal(PS_LT_USINT, "2", SQL_INTEGER), "InvalidOrderByColumn", {"blob"}},
        // Past the end is left to the sort node.
        {"ORDER BY 3", Literal(PS_LT_USINT, "3", SQL_INTEGER), "", {}},
        {"ORDER BY 'abc'", Literal(PS_LT_CHAR_STR, "abc", SQL_VARCHAR), "ConstantOrderByExpression", {}},
        {"ORDER BY 1 + 2",
         Pair(Literal(PS_LT_USINT, "1", SQL_INTEGER), Literal(PS_LT_USINT, "2", SQL_INTEGER)),
         "ConstantOrderByExpression", {}},
        {"ORDER BY A + 1", Pair(ScopedColumn(table.Get(), 0, nullptr), Literal(PS_LT_USINT, "1", SQL_INTEGER)), "",
         {}},
        {"ORDER BY SUM(A)", Sum(ScopedColumn(table.Get(), 0, nullptr)), "", {}},
        // An aggregate without a column is no constant.
        {"ORDER BY COUNT(*)", SharedPtr<AEValueExpr>(new AECountStarAggrFunction()), "", {}},
        {"ORDER BY ?", SharedPtr<AEValueExpr>(new AEParameter(1, false, nullptr)), "InvalidOrderByExpression", {}},
        // The first deciding node settles the key.
        {"ORDER BY A + ?", Pair(ScopedColumn(table.Get(), 0, nullptr), SharedPtr<AEValueExpr>(new AEParameter(1, false, nullptr))), "",
         {}},
        {"ORDER BY ? + A", Pair(SharedPtr<AEValueExpr>(new AEParameter(1, false, nullptr)), ScopedColumn(table.Get(), 0, nullptr)),
         "InvalidOrderByExpression", {}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        if (0 == *c.m_error)
        {
            // Accepted keys are checked by the call returning; a thrown error would fail the test.
            AESemantics::CheckSortKey(&selectList, c.m_key);
            continue;
        }
        const ThrownError thrown = CatchThrownError([&] { AESemantics::CheckSortKey(&selectList, c.m_key); });
        EXPECT_EQ(c.m_error, thrown.m_key);
        EXPECT_EQ(c.m_params, thrown.m_params);
        EXPECT_EQ(static_cast<int>(Varav::Support::DIAG_SYNTAX_ERR_OR_ACCESS_VIOLATION), thrown.m_diagState);
    }
}
