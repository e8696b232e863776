/*
 * Checks how the CASE nodes of the engine's tree derive types: the type in which an operand is
 * compared with a WHEN value, the type of the whole CASE, and the type a parameter marker takes
 * from its surroundings. Trees are built by hand from columns, literals and markers of an
 * InferenceStore, and the SQL texts beside them are labels that nothing parses. Derivation runs in
 * the node's constructor and again when a part is replaced, so the tests build or change a node
 * and then read types back as text. The CASE and its clauses share comparison types by pointer,
 * which is why cloning, taking lists out and destroying the source are tested too. The last tests
 * cover type updates passed up the parents, visitors and casts.
 */
#include "AETree/AETestPaths.h"
#include "AETree/Value/AEInferenceTestSupport.h"

#include "AETree/AEAlgebraTestSupport.h"
#include "SQLEngine/AETree/AENodeVisitor.h"
#include "SQLEngine/AETree/AETreeLog.h"
#include "SQLEngine/AETree/Boolean/AEBooleanTrue.h"
#include "SQLEngine/AETree/Boolean/AEComparison.h"
#include "SQLEngine/AETree/Value/AESearchedCase.h"
#include "SQLEngine/AETree/Value/AESearchedWhenClause.h"
#include "SQLEngine/AETree/Value/AESimpleCase.h"
#include "SQLEngine/AETree/Value/AESimpleWhenClause.h"
#include "SQLEngine/DSIExt/DSIExtCoercionHandler.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Varav
{
namespace Tests
{
namespace AEInferenceTest
{
namespace
{

using SQLEngine::AENode;
using SQLEngine::AESimpleCase;
using SQLEngine::AESimpleWhenClause;
using SQLEngine::AEValueExpr;
using SQLEngine::AEValueList;

// First is the WHEN value, second the THEN result.
typedef std::pair<SharedPtr<AEValueExpr>, SharedPtr<AEValueExpr>> SimpleCaseArm;

// WHEN <value> THEN <result> for each pair, in order.
AutoPtr<AEValueList> SimpleCaseClauses(const std::vector<SimpleCaseArm>& in_arms)
{
    AutoPtr<AEValueList> clauses(new AEValueList());
    for (const SimpleCaseArm& arm : in_arms)
    {
        // The arms are const, so their handles are copied: the clause shares the nodes with the
        // vector instead of taking them from it.
        clauses->AddNode(SharedPtr<AEValueExpr>(
            new AESimpleWhenClause(SharedPtr<AEValueExpr>(arm.first), SharedPtr<AEValueExpr>(arm.second))));
    }
    return clauses;
}

// Builds clauses for a searched CASE whose conditions are all the constant TRUE. Such a condition
// holds no marker and no column, so whatever type comes out of the CASE can be traced to the
// results and the ELSE.
AutoPtr<AEValueList> SearchedCaseArms(const std::vector<SharedPtr<AEValueExpr>>& in_results)
{
    AutoPtr<AEValueList> clauses(new AEValueList());
    for (const SharedPtr<AEValueExpr>& result : in_results)
    {
        clauses->AddNode(SharedPtr<AEValueExpr>(new SQLEngine::AESearchedWhenClause(
            AutoPtr<SQLEngine::AEBooleanExpr>(new SQLEngine::AEBooleanTrue()),
            SharedPtr<AEValueExpr>(result))));
    }
    return clauses;
}

// Compares SMALLINT with anything in DOUBLE; leaves the rest to the engine.
class SimpleCaseComparisonHandler : public SQLEngine::DSIExtCoercionHandler
{
public:
    AutoPtr<Support::SqlTypeMetadata> CoerceComparisonType(const Support::SqlTypeMetadata& in_left,
                                                           const Support::SqlTypeMetadata& in_right, uint32_t,
                                                           uint32_t) override
    {
        // One SMALLINT side is enough, and the order of the sides makes no difference.
        if ((SQL_SMALLINT == in_left.GetSqlType()) || (SQL_SMALLINT == in_right.GetSqlType()))
        {
            return Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_DOUBLE);
        }
        // An empty pointer is the answer for a pair this handler has no opinion on.
        return AutoPtr<Support::SqlTypeMetadata>();
    }
};

// Each clause's comparison type as text, checking that the clause and the CASE share it.
std::vector<std::string> SimpleCaseComparisonTexts(AESimpleCase& in_node)
{
    std::vector<std::string> texts;
    // The CASE keeps its comparison types in lists parallel to the clause list: index i in each
    // belongs to clause i. These are EXPECT checks because the ASSERT macros cannot be used in a
    // function that returns a value.
    EXPECT_EQ(in_node.GetWhenClauseList()->GetChildCount(), in_node.GetComparisonMetadata().size());
    EXPECT_EQ(in_node.GetComparisonMetadata().size(), in_node.GetComparisonColumnMetadata().size());
    for (uint32_t i = 0; i < in_node.GetWhenClauseList()->GetChildCount(); ++i)
    {
        AESimpleWhenClause* clause = in_node.GetWhenClauseList()->GetElement(i)->GetAsSimpleWhenClause();
        // Compares pointers, not type contents. A clause left pointing at an older or copied
        // description would fail here even if that description read the same.
        EXPECT_EQ(in_node.GetComparisonMetadata()[i], clause->GetComparisonMetadata());
        texts.push_back(TypeText(clause->GetComparisonMetadata()));
    }
    return texts;
}

// The operand is paired with each WHEN value separately; there is no single type for the whole
// CASE. With PEOPLE.AGE as operand, 1 and PEOPLE.ID give INTEGER, 2.5 gives DECIMAL(38,1), and
// NULL brings no type of its own, so that pair stays SMALLINT.
TEST(AESimpleCaseTest, EachWhenValueIsComparedWithTheOperandInItsOwnType)
{
    struct Case
    {
        const char* m_sql;
        const char* m_operand;
        // Values are stored as factories because the table is built before any store exists, and a
        // column has to come from the store of the current round.
        std::vector<std::function<SharedPtr<AEValueExpr>(InferenceStore&)>> m_values;
        std::vector<std::string> m_comparisons;
        bool m_withHandler;
    };
    const Case kCases[] = {
        {"CASE PEOPLE.AGE WHEN 1 THEN 'r' WHEN PEOPLE.ID THEN 'r' WHEN NULL THEN 'r' WHEN 2.5 THEN 'r' END",
         "PEOPLE.AGE",
         {[](InferenceStore&) { return InferenceStore::Num("1"); },
          [](InferenceStore& s) { return s.Col("PEOPLE.ID"); },
          [](InferenceStore&) { return InferenceStore::Null(); },
          [](InferenceStore&) { return InferenceStore::Num("2.5"); }},
         {"SQL_INTEGER", "SQL_INTEGER", "SQL_SMALLINT", "SQL_DECIMAL(38,1)"},
         false},
        {"CASE PEOPLE.NAME WHEN 'x' THEN 'r' WHEN TEXTS.WV THEN 'r' WHEN NULL THEN 'r' END",
         "PEOPLE.NAME",
         {[](InferenceStore&) { return InferenceStore::Str("x"); },
          [](InferenceStore& s) { return s.Col("TEXTS.WV"); },
          [](InferenceStore&) { return InferenceStore::Null(); }},
         {"SQL_VARCHAR(20) octets 0", "SQL_WVARCHAR(40) octets 0", "SQL_VARCHAR(20) octets 0"},
         false},
        // The handler's word first: SMALLINT meets everything in DOUBLE.
        {"CASE PEOPLE.AGE WHEN 1 THEN 'r' WHEN NUMBERS.BI THEN 'r' END",
         "PEOPLE.AGE",
         {[](InferenceStore&) { return InferenceStore::Num("1"); },
          [](InferenceStore& s) { return s.Col("NUMBERS.BI"); }},
         {"SQL_DOUBLE", "SQL_DOUBLE"},
         true},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        InferenceStore store(AETestSourceDir());
        // Declared before the node, which is given its address, and so destroyed after it.
        SimpleCaseComparisonHandler handler;
        std::vector<SimpleCaseArm> arms;
        for (const auto& make : c.m_values)
        {
            // Every arm has the same literal result, so the type of the CASE stays the same over
            // all rows while the comparison types vary.
            arms.emplace_back(make(store), InferenceStore::Str("r"));
        }
        AESimpleCase node(store.Col(c.m_operand), SimpleCaseClauses(arms), SharedPtr<AEValueExpr>(),
                          c.m_withHandler ? &handler : store.Handler());
        EXPECT_EQ(c.m_comparisons, SimpleCaseComparisonTexts(node));
        // Two CHAR(1) literals unite in VARCHAR.
        EXPECT_EQ("SQL_VARCHAR(1) octets 4", TypeText(node.GetMetadata()));
        // The children are the operand and the clause list. An absent ELSE does not count as a
        // child, however many clauses there are.
        EXPECT_EQ(2u, node.GetChildCount());
    }
}

// The two rows are refused for different reasons, so the message key is compared and not just the
// fact that something was thrown: one pair is binary on both sides, the other mixes types that do
// not go together.
TEST(AESimpleCaseTest, IncomparableWhenValuesAreRefused)
{
    struct Case
    {
        const char* m_sql;
        const char* m_operand;
        const char* m_value;
        const char* m_key;
    };
    const Case kCases[] = {
        {"CASE TEXTS.BIN WHEN TEXTS.VB THEN 1 END", "TEXTS.BIN", "TEXTS.VB",
         "CompareBinaryTypesNotSupported"},
        {"CASE MOMENTS.G WHEN PEOPLE.ID THEN 1 END", "MOMENTS.G", "PEOPLE.ID",
         "IncompatibleBinaryOperandTypes"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        InferenceStore store(AETestSourceDir());
        AEAlgebraTest::CaughtAlgebraError caught = AEAlgebraTest::CatchAlgebraError(
            [&]
            {
                // The constructor does the throwing, since it derives the comparison types at
                // once; no later call on the node is needed.
                AESimpleCase node(store.Col(c.m_operand),
                                  SimpleCaseClauses({{store.Col(c.m_value), InferenceStore::Num("1")}}),
                                  SharedPtr<AEValueExpr>(), store.Handler());
            });
        EXPECT_EQ(c.m_key, caught.m_key);
    }
}

// Walks one node through a series of replacements. The order matters: each step starts from the
// parts the previous one left, and a part that is in place has to be taken out before a new one
// can be set.
TEST(AESimpleCaseTest, ReplacingAPartDerivesEveryTypeAgain)
{
    InferenceStore store(AETestSourceDir());
    AESimpleCase node(store.Col("PEOPLE.AGE"),
                      SimpleCaseClauses({{InferenceStore::Num("1"), store.Col("PEOPLE.NAME")},
                                         {store.Col("PEOPLE.ID"), store.Col("DEPTS.TITLE")}}),
                      SharedPtr<AEValueExpr>(), store.Handler());
    EXPECT_EQ(std::vector<std::string>({"SQL_INTEGER", "SQL_INTEGER"}), SimpleCaseComparisonTexts(node));
    // PEOPLE.NAME has length 20, so the 30 comes from DEPTS.TITLE: the longer branch wins. The
    // octet length of the united type is four times its length, 30 * 4 = 120.
    EXPECT_EQ("SQL_VARCHAR(30) octets 120", TypeText(node.GetMetadata()));
    // Children 0 and 1 are the operand and the clause list. Index 2 becomes valid once there is an
    // ELSE.
    EXPECT_EQ("InvalidArgument", AEAlgebraTest::CatchAlgebraError([&] { node.GetChild(2); }).m_key);
    EXPECT_EQ("InvalidOperation", AEAlgebraTest::CatchAlgebraError([&] { node.GetElseClause(); }).m_key);
    // The operand is still in place, so setting another is refused instead of silently dropping
    // the old one.
    EXPECT_EQ("InvalidOperation",
              AEAlgebraTest::CatchAlgebraError([&] { node.SetCaseOperand(store.Col("PEOPLE.ID")); }).m_key);
    // A null list is reported as a bad argument even though the present list has not been taken
    // out.
    EXPECT_EQ(
        "InvalidArgument",
        AEAlgebraTest::CatchAlgebraError([&] { node.SetWhenClauseList(AutoPtr<AEValueList>()); }).m_key);

    // Taking hands the operand to the caller and leaves the place empty. Until a new operand is
    // set, both getting and taking it throw.
    SharedPtr<AEValueExpr> operand = node.TakeCaseOperand();
    EXPECT_EQ("InvalidOperation", AEAlgebraTest::CatchAlgebraError([&] { node.GetCaseOperand(); }).m_key);
    EXPECT_EQ("InvalidOperation", AEAlgebraTest::CatchAlgebraError([&] { node.TakeCaseOperand(); }).m_key);
    node.SetCaseOperand(store.Col("NUMBERS.D"));
    // Neither clause was touched, yet both comparison types moved from INTEGER to DOUBLE, because
    // the new operand takes part in every pair.
    EXPECT_EQ(std::vector<std::string>({"SQL_DOUBLE", "SQL_DOUBLE"}), SimpleCaseComparisonTexts(node));
    // The setter also has to link the new operand to the node. Type updates climb through these
    // parent links.
    EXPECT_EQ(&node, node.GetCaseOperand()->GetParent());

    // The node was built without an ELSE, so nothing has to be taken out first.
    node.SetElseClause(store.Col("TEXTS.WV"));
    EXPECT_EQ(3u, node.GetChildCount());
    // The wide ELSE turns the VARCHAR results into WVARCHAR, with length 40 and 40 * 4 = 160
    // octets.
    EXPECT_EQ("SQL_WVARCHAR(40) octets 160", TypeText(node.GetMetadata()));

    // A clause list taken out no longer points into the node.
    AutoPtr<AEValueList> clauses = node.TakeWhenClauseList();
    // The comparison types belong to the CASE, so the clause's pointer has to be reset when the
    // list leaves; otherwise it would dangle once the node derived its types anew or was
    // destroyed.
    EXPECT_EQ(nullptr, clauses->GetElement(0)->GetAsSimpleWhenClause()->GetComparisonMetadata());
    node.SetWhenClauseList(SimpleCaseClauses({{InferenceStore::Num("7"), store.Col("PEOPLE.NAME")}}));
    // One clause now gives one comparison type, with nothing left over from the two earlier ones.
    // It is DOUBLE because NUMBERS.D is still the operand.
    EXPECT_EQ(std::vector<std::string>({"SQL_DOUBLE"}), SimpleCaseComparisonTexts(node));
}

// A clause points at a type held by its CASE, so a copied clause must be pointed at the types of
// the copied CASE. Destroying the source before reading the copy exposes a pointer that still
// leads into the source.
TEST(AESimpleCaseTest, ACopyKeepsItsOwnComparisonTypesAfterTheSourceIsGone)
{
    InferenceStore store(AETestSourceDir());
    AutoPtr<AESimpleCase> node(
        new AESimpleCase(store.Col("PEOPLE.AGE"),
                         SimpleCaseClauses({{InferenceStore::Num("1"), InferenceStore::Str("a")},
                                            {store.Col("NUMBERS.BI"), InferenceStore::Str("b")},
                                            {InferenceStore::Null(), InferenceStore::Str("c")}}),
                         InferenceStore::Str("z"), store.Handler()));
    AutoPtr<AENode> copy(node->Clone());
    // Has to come before the source is cleared, as it compares the two trees.
    EXPECT_TRUE(node->IsEquivalent(copy.Get()));
    node.Clear();
    AESimpleCase* clone = copy->GetAsValueExpr()->GetAsSimpleCase();
    EXPECT_EQ(std::vector<std::string>({"SQL_INTEGER", "SQL_BIGINT", "SQL_SMALLINT"}),
              SimpleCaseComparisonTexts(*clone));
    EXPECT_EQ("SQL_VARCHAR(1) octets 4", TypeText(clone->GetMetadata()));
    // With an ELSE there are three children: operand, clause list and ELSE. All of them must name
    // the copy as parent, not the source.
    for (uint32_t i = 0; i < clone->GetChildCount(); ++i)
    {
        EXPECT_EQ(clone, clone->GetChild(i)->GetParent());
    }
    // Nested inside another copy, the clauses are cloned after the CASE itself.
    AutoPtr<AEValueList> holder(new AEValueList());
    // Gives the list a fresh copy, so that the clone checked above stays untouched and keeps its
    // own owner.
    holder->AddNode(SharedPtr<AEValueExpr>(clone->Clone()->GetAsValueExpr()));
    AutoPtr<AENode> outer(holder->Clone());
    // The source of the second copy goes away before the nested CASE is read, for the same reason
    // as above.
    holder.Clear();
    AESimpleCase* nested = outer->GetChild(0)->GetAsValueExpr()->GetAsSimpleCase();
    EXPECT_EQ(std::vector<std::string>({"SQL_INTEGER", "SQL_BIGINT", "SQL_SMALLINT"}),
              SimpleCaseComparisonTexts(*nested));
    EXPECT_EQ("AESimpleCase", nested->GetLogString().GetAsUTF8());
    // A clause refuses a missing WHEN value on construction, before it belongs to any CASE.
    EXPECT_EQ("InvalidArgument",
              AEAlgebraTest::CatchAlgebraError(
                  [] { AESimpleWhenClause clause(SharedPtr<AEValueExpr>(), InferenceStore::Num("1")); })
                  .m_key);
}

// A CASE with markers in it: the types the markers take, by number, and the CASE's type.
struct CaseParameterRow
{
    const char* m_sql;
    // Builds the tree on demand, because columns, markers and the handler come from the store of
    // the current row.
    std::function<AutoPtr<AEValueExpr>(InferenceStore&)> m_make;
    // Entry 0 is the type of marker 1, entry 1 that of marker 2, and so on.
    std::vector<std::string> m_parameterTypes;
    const char* m_caseType;
    // False switches off the widening of a marker's length. Beside PEOPLE.NAME a marker takes
    // VARCHAR(4000) with it and VARCHAR(20) without it.
    bool m_widen;
};

// A marker takes its type from the other side of its comparison or from its sibling branches. When
// none of these has a type, it falls back to INTEGER. Character markers are widened to 4000 and
// the binary ones to 8000, while DECIMAL(12,2) is taken over unchanged.
const CaseParameterRow kCaseParameterRows[] = {
    {"CASE ? WHEN 1 THEN 'a' WHEN 2.5 THEN 'b' END",
     [](InferenceStore& s)
     {
         // An operand marker has to suit all WHEN values at once: 1 and 2.5 together give
         // DECIMAL(38,1).
         return AutoPtr<AEValueExpr>(
             new AESimpleCase(s.Param(1),
                              SimpleCaseClauses({{InferenceStore::Num("1"), InferenceStore::Str("a")},
                                                 {InferenceStore::Num("2.5"), InferenceStore::Str("b")}}),
                              SharedPtr<AEValueExpr>(), s.Handler()));
     },
     {"SQL_DECIMAL(38,1)"},
     "SQL_VARCHAR(1) octets 4",
     true},
    {"CASE PEOPLE.NAME WHEN ? THEN 1 END",
     [](InferenceStore& s)
     {
         // Here the operand gives the type. The result 1 has no part in the marker's type, and the
         // marker has none in the CASE's.
         return AutoPtr<AEValueExpr>(new AESimpleCase(
             s.Col("PEOPLE.NAME"), SimpleCaseClauses({{s.Param(1), InferenceStore::Num("1")}}),
             SharedPtr<AEValueExpr>(), s.Handler()));
     },
     {"SQL_VARCHAR(4000) octets 4000"},
     "SQL_SMALLINT UNSIGNED",
     true},
    {"CASE PEOPLE.NAME WHEN ? THEN 1 END (no widening)",
     [](InferenceStore& s)
     {
         // The same tree as in the row before; only the store's setting differs, so the column's
         // own length 20 is kept.
         return AutoPtr<AEValueExpr>(new AESimpleCase(
             s.Col("PEOPLE.NAME"), SimpleCaseClauses({{s.Param(1), InferenceStore::Num("1")}}),
             SharedPtr<AEValueExpr>(), s.Handler()));
     },
     {"SQL_VARCHAR(20) octets 0"},
     "SQL_SMALLINT UNSIGNED",
     false},
    {"CASE PEOPLE.ID WHEN 1 THEN 'a' WHEN 2 THEN ? END",
     [](InferenceStore& s)
     {
         // The marker follows its sibling 'a' and becomes CHAR, widened to 4000. Uniting that with
         // the literal gives LONGVARCHAR with 4000 * 4 = 16000 octets.
         return AutoPtr<AEValueExpr>(
             new AESimpleCase(s.Col("PEOPLE.ID"),
                              SimpleCaseClauses({{InferenceStore::Num("1"), InferenceStore::Str("a")},
                                                 {InferenceStore::Num("2"), s.Param(1)}}),
                              SharedPtr<AEValueExpr>(), s.Handler()));
     },
     {"SQL_CHAR(4000) octets 4000"},
     "SQL_LONGVARCHAR(4000) octets 16000",
     true},
    // The only typed branch beside the marker is a literal ELSE.
    {"CASE PEOPLE.ID WHEN 1 THEN ? ELSE 'abc' END",
     [](InferenceStore& s)
     {
         return AutoPtr<AEValueExpr>(
             new AESimpleCase(s.Col("PEOPLE.ID"), SimpleCaseClauses({{InferenceStore::Num("1"), s.Param(1)}}),
                              InferenceStore::Str("abc"), s.Handler()));
     },
     {"SQL_CHAR(4000) octets 4000"},
     "SQL_LONGVARCHAR(4000) octets 16000",
     true},
    // Nothing gives the marker a type.
    {"CASE PEOPLE.ID WHEN 1 THEN ? END",
     [](InferenceStore& s)
     {
         // The comparison with PEOPLE.ID does not help a marker that stands in a result, and there
         // is no sibling branch. The CASE then takes the marker's fallback type.
         return AutoPtr<AEValueExpr>(
             new AESimpleCase(s.Col("PEOPLE.ID"), SimpleCaseClauses({{InferenceStore::Num("1"), s.Param(1)}}),
                              SharedPtr<AEValueExpr>(), s.Handler()));
     },
     {"SQL_INTEGER"},
     "SQL_INTEGER",
     true},
    // Two markers each waiting for the other's type.
    {"CASE PEOPLE.ID WHEN 1 THEN ? WHEN 2 THEN ? END",
     [](InferenceStore& s)
     {
         return AutoPtr<AEValueExpr>(
             new AESimpleCase(s.Col("PEOPLE.ID"),
                              SimpleCaseClauses({{InferenceStore::Num("1"), s.Param(1)},
                                                 {InferenceStore::Num("2"), s.Param(2)}}),
                              SharedPtr<AEValueExpr>(), s.Handler()));
     },
     {"SQL_INTEGER", "SQL_INTEGER"},
     "SQL_INTEGER",
     true},
    {"CASE PEOPLE.ID WHEN 1 THEN ? WHEN 2 THEN ? ELSE ? END",
     [](InferenceStore& s)
     {
         // The ELSE joins the wait, so three branches have no type to offer each other, and all
         // fall back together.
         return AutoPtr<AEValueExpr>(
             new AESimpleCase(s.Col("PEOPLE.ID"),
                              SimpleCaseClauses({{InferenceStore::Num("1"), s.Param(1)},
                                                 {InferenceStore::Num("2"), s.Param(2)}}),
                              s.Param(3), s.Handler()));
     },
     {"SQL_INTEGER", "SQL_INTEGER", "SQL_INTEGER"},
     "SQL_INTEGER",
     true},
    {"CASE PEOPLE.ID WHEN 1 THEN PEOPLE.NAME ELSE ? END",
     [](InferenceStore& s)
     {
         // The sibling is a VARCHAR column, not a literal, so the marker becomes VARCHAR where the
         // literal rows give CHAR. The united type is the same.
         return AutoPtr<AEValueExpr>(new AESimpleCase(
             s.Col("PEOPLE.ID"), SimpleCaseClauses({{InferenceStore::Num("1"), s.Col("PEOPLE.NAME")}}),
             s.Param(1), s.Handler()));
     },
     {"SQL_VARCHAR(4000) octets 4000"},
     "SQL_LONGVARCHAR(4000) octets 16000",
     true},
    {"CASE ? WHEN ? THEN 1 END",
     [](InferenceStore& s)
     {
         // Both sides of the comparison are markers, so the pair falls back to INTEGER. The result
         // is typed and gives the CASE its type independently.
         return AutoPtr<AEValueExpr>(
             new AESimpleCase(s.Param(1), SimpleCaseClauses({{s.Param(2), InferenceStore::Num("1")}}),
                              SharedPtr<AEValueExpr>(), s.Handler()));
     },
     {"SQL_INTEGER", "SQL_INTEGER"},
     "SQL_SMALLINT UNSIGNED",
     true},
    {"CASE PEOPLE.ID WHEN ? THEN ? ELSE DEPTS.BUDGET END",
     [](InferenceStore& s)
     {
         // Two markers in one clause draw on different sources: the WHEN marker on the operand,
         // the THEN marker on the ELSE.
         return AutoPtr<AEValueExpr>(new AESimpleCase(s.Col("PEOPLE.ID"),
                                                      SimpleCaseClauses({{s.Param(1), s.Param(2)}}),
                                                      s.Col("DEPTS.BUDGET"), s.Handler()));
     },
     {"SQL_INTEGER", "SQL_DECIMAL(12,2)"},
     "SQL_DECIMAL(12,2)",
     true},
    {"CASE WHEN c THEN ? ELSE DEPTS.BUDGET END",
     [](InferenceStore& s)
     {
         // A searched CASE has no operand, so the ELSE is the one source of a type here.
         return AutoPtr<AEValueExpr>(new SQLEngine::AESearchedCase(SearchedCaseArms({s.Param(1)}),
                                                                   s.Col("DEPTS.BUDGET"), s.Handler()));
     },
     {"SQL_DECIMAL(12,2)"},
     "SQL_DECIMAL(12,2)",
     true},
    {"CASE WHEN c THEN ? END",
     [](InferenceStore& s)
     {
         return AutoPtr<AEValueExpr>(new SQLEngine::AESearchedCase(SearchedCaseArms({s.Param(1)}),
                                                                   SharedPtr<AEValueExpr>(), s.Handler()));
     },
     {"SQL_INTEGER"},
     "SQL_INTEGER",
     true},
    {"CASE WHEN c THEN ? WHEN d THEN TEXTS.VB ELSE ? END",
     [](InferenceStore& s)
     {
         // The typed branch stands between the two markers, so its type has to reach both the
         // earlier result and the later ELSE.
         return AutoPtr<AEValueExpr>(new SQLEngine::AESearchedCase(
             SearchedCaseArms({s.Param(1), s.Col("TEXTS.VB")}), s.Param(2), s.Handler()));
     },
     {"SQL_VARBINARY(8000) octets 8000", "SQL_VARBINARY(8000) octets 8000"},
     "SQL_VARBINARY(8000) octets 8000",
     true},
    {"CASE WHEN PEOPLE.NAME = ? THEN 1 END",
     [](InferenceStore& s)
     {
         // The marker sits inside a condition and gets its type from the comparison with
         // PEOPLE.NAME, not from the CASE. The clause is built by hand because SearchedCaseArms
         // can supply only TRUE as a condition.
         AutoPtr<SQLEngine::AEBooleanExpr> condition(new SQLEngine::AEComparison(
             s.Context(), SQLEngine::SE_COMP_EQUAL, InferenceStore::List({s.Col("PEOPLE.NAME")}),
             InferenceStore::List({s.Param(1)})));
         AutoPtr<AEValueList> clauses(new AEValueList());
         clauses->AddNode(SharedPtr<AEValueExpr>(
             new SQLEngine::AESearchedWhenClause(std::move(condition), InferenceStore::Num("1"))));
         return AutoPtr<AEValueExpr>(
             new SQLEngine::AESearchedCase(std::move(clauses), SharedPtr<AEValueExpr>(), s.Handler()));
     },
     {"SQL_VARCHAR(4000) octets 4000"},
     "SQL_SMALLINT UNSIGNED",
     true},
};

TEST(AESimpleCaseTest, MarkersInEveryPositionOfACaseTakeATypeAndNeverLoop)
{
    for (const CaseParameterRow& row : kCaseParameterRows)
    {
        SCOPED_TRACE(row.m_sql);
        // Each row has a store of its own, so the context lists just the markers of that row. The
        // "N" setting is what turns widening off.
        InferenceStore store(AETestSourceDir(), row.m_widen
                                                   ? std::map<std::string, std::string>()
                                                   : std::map<std::string, std::string>{{"engine.11", "N"}});
        AutoPtr<AEValueExpr> node = row.m_make(store);
        std::vector<std::string> types;
        // Reads the markers from the context instead of searching the tree, which covers operand,
        // WHEN, THEN, ELSE and conditions in the same way.
        for (SQLEngine::AEParameter* parameter : store.Context()->GetParameters())
        {
            types.push_back(TypeText(parameter->GetMetadata()));
        }
        EXPECT_EQ(row.m_parameterTypes, types);
        EXPECT_EQ(row.m_caseType, TypeText(node->GetMetadata()));
    }
}

// Nests a searched CASE as a result of a simple one, with the marker at the bottom. A type set on
// the marker later has to pass through both, each time across a clause and a clause list.
TEST(AESimpleCaseTest, AMarkersTypeGivenAtExecutionReachesTheCaseAboveIt)
{
    InferenceStore store(AETestSourceDir());
    // The handle is kept beside the tree's own, so the marker inside the tree can be changed
    // directly afterwards.
    SharedPtr<AEValueExpr> marker = store.Param(1);
    SharedPtr<AEValueExpr> searched(
        new SQLEngine::AESearchedCase(SearchedCaseArms({marker}), SharedPtr<AEValueExpr>(), store.Handler()));
    SharedPtr<AEValueExpr> simple(new AESimpleCase(store.Col("PEOPLE.ID"),
                                                   SimpleCaseClauses({{InferenceStore::Num("1"), searched}}),
                                                   SharedPtr<AEValueExpr>(), store.Handler()));
    // Before execution the marker has the fallback type, and both CASE levels have taken it over.
    EXPECT_EQ("SQL_INTEGER", TypeText(simple->GetMetadata()));

    AutoPtr<Support::SqlTypeMetadata> described =
        Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_VARCHAR);
    described->SetLengthOrIntervalPrecision(12);
    // Detach hands the description over to the marker. The nodes above are brought up to date by
    // the walk that follows.
    marker->GetAsParameter()->SetMetadata(described.Detach());
    // The walk the execution layer makes: up the parents, past value lists, while each answers
    // true.
    for (AENode* node = marker->GetParent(); nullptr != node; node = node->GetParent())
    {
        if (SQLEngine::AE_NT_VALUE_LIST == node->GetNodeType())
        {
            // The loop's own step still runs after continue, so the walk goes on to the list's
            // parent, the CASE.
            continue;
        }
        if (!node->GetAsValueExpr()->UpdateMetadata(store.Context()))
        {
            // A node that answers false ends the walk, and its ancestors keep the types they have.
            break;
        }
    }
    // With a single branch there is nothing to unite, so the marker's type passes up unchanged:
    // octets stay 0 and are not 12 * 4.
    EXPECT_EQ("SQL_VARCHAR(12) octets 0", TypeText(searched->GetMetadata()));
    EXPECT_EQ("SQL_VARCHAR(12) octets 0", TypeText(simple->GetMetadata()));
}

// The message key of what the call throws; empty when it throws nothing.
std::string CaseKindThrownKey(const std::function<void()>& in_call)
{
    try
    {
        in_call();
    }
    catch (const Support::ErrorException& e)
    {
        // Only the engine's own exception is turned into a key. Any other kind leaves the function
        // and fails the test.
        return e.GetMessageKeyOrText().GetAsUTF8();
    }
    return "";
}

// Records which of the CASE visits a node asks for.
class CaseKindVisitor final : public SQLEngine::AENodeVisitor
{
public:
    void VisitSearchedCase(SQLEngine::AESearchedCase*) override { m_visited = "VisitSearchedCase"; }
    void VisitSearchedWhenClause(SQLEngine::AESearchedWhenClause*) override
    {
        m_visited = "VisitSearchedWhenClause";
    }
    void VisitSimpleCase(SQLEngine::AESimpleCase*) override { m_visited = "VisitSimpleCase"; }
    void VisitSimpleWhenClause(SQLEngine::AESimpleWhenClause*) override
    {
        m_visited = "VisitSimpleWhenClause";
    }
    // Stays empty unless one of the four overrides runs, so a node that asks for any other visit
    // fails the comparison.
    std::string m_visited;
};

TEST(AESimpleCaseTest, EachCaseNodeIsVisitedAndCastAsItsOwnKind)
{
    InferenceStore store(AETestSourceDir());
    SharedPtr<AEValueExpr> searched(new SQLEngine::AESearchedCase(
        SearchedCaseArms({InferenceStore::Num("1")}), SharedPtr<AEValueExpr>(), store.Handler()));
    SharedPtr<AEValueExpr> simple(new AESimpleCase(store.Col("PEOPLE.ID"),
                                                   SimpleCaseClauses({{InferenceStore::Num("1"), searched}}),
                                                   SharedPtr<AEValueExpr>(), store.Handler()));
    // A searched CASE has no operand, so its clause list is child 0. In a simple CASE the operand
    // comes first and the list is child 1.
    AEValueExpr* searchedClause = searched->GetChild(0)->GetChild(0)->GetAsValueExpr();
    AEValueExpr* simpleClause = simple->GetChild(1)->GetChild(0)->GetAsValueExpr();
    struct Case
    {
        // A plain pointer: the nodes are owned by the two trees built above, which outlive the
        // table.
        AEValueExpr* m_node;
        SQLEngine::AENodeType m_type;
        const char* m_log;
        const char* m_visit;
    };
    const Case kCases[] = {
        {searched.Get(), SQLEngine::AE_NT_SEARCHED_CASE, "AESearchedCase", "VisitSearchedCase"},
        {searchedClause, SQLEngine::AE_NT_SEARCHED_WHEN_CLAUSE, "AESearchedWhenClause",
         "VisitSearchedWhenClause"},
        {simple.Get(), SQLEngine::AE_NT_SIMPLE_CASE, "AESimpleCase", "VisitSimpleCase"},
        {simpleClause, SQLEngine::AE_NT_SIMPLE_WHEN_CLAUSE, "AESimpleWhenClause", "VisitSimpleWhenClause"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_log);
        EXPECT_EQ(c.m_type, c.m_node->GetNodeType());
        EXPECT_EQ(c.m_log, c.m_node->GetLogString().GetAsUTF8());
        CaseKindVisitor visitor;
        c.m_node->AcceptVisitor(visitor);
        EXPECT_EQ(c.m_visit, visitor.m_visited);
        // Exactly one of the four flags is true in each row.
        const bool isSearched = (SQLEngine::AE_NT_SEARCHED_CASE == c.m_type);
        const bool isSimple = (SQLEngine::AE_NT_SIMPLE_CASE == c.m_type);
        const bool isSearchedClause = (SQLEngine::AE_NT_SEARCHED_WHEN_CLAUSE == c.m_type);
        const bool isSimpleClause = (SQLEngine::AE_NT_SIMPLE_WHEN_CLAUSE == c.m_type);
        const AEValueExpr* constNode = c.m_node;
        // Each line checks both directions: the cast must succeed on its own kind and throw on the
        // other three, 16 combinations over the four rows. Two of the casts go through a const
        // pointer to reach the const overloads.
        EXPECT_EQ(isSearched, "" == CaseKindThrownKey([&] { constNode->GetAsSearchedCase(); }));
        EXPECT_EQ(isSimple, "" == CaseKindThrownKey([&] { c.m_node->GetAsSimpleCase(); }));
        EXPECT_EQ(isSearchedClause, "" == CaseKindThrownKey([&] { c.m_node->GetAsSearchedWhenClause(); }));
        EXPECT_EQ(isSimpleClause, "" == CaseKindThrownKey([&] { constNode->GetAsSimpleWhenClause(); }));
        // None of the four nodes is a marker, so this cast has to fail in every row.
        EXPECT_EQ("InvalidOperation", CaseKindThrownKey([&] { c.m_node->GetAsParameter(); }));
    }
}

} // namespace
} // namespace AEInferenceTest
} // namespace Tests
} // namespace Varav
