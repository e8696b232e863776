/*
 * Tests the node for a statement's parameter marker, first on its own and then inside trees that
 * give it a type. The first group constructs AEParameter directly and checks cloning, refused
 * arguments, access to the bound value and the literal limits. The second group builds small trees
 * through an InferenceStore, whose context collects the markers, then asks the markers for their
 * metadata. That request makes a marker search the nodes around it, so the tree must be complete
 * before the request and still alive during it. Results are compared as short texts holding type,
 * nullability, direction and default.
 */
#include "AETree/AETestPaths.h"
#include "AETree/AEAlgebraTestSupport.h"
#include "AETree/Value/AEInferenceTestSupport.h"

#include "SQLEngine/AEBuilder/Value/AEScalarFnMetadataFactory.h"
#include "SQLEngine/AEBuilder/Value/AEScalarOrAggrFnBuilder.h"
#include "SQLEngine/AETree/AEUtils.h"
#include "SQLEngine/AETree/Boolean/AEComparison.h"
#include "SQLEngine/AETree/Boolean/AEInPredicate.h"
#include "SQLEngine/AETree/Boolean/AELikePredicate.h"
#include "SQLEngine/AETree/Boolean/AEQuantifiedComparison.h"
#include "SQLEngine/AETree/Relational/AEProcedure.h"
#include "DSI/Client/DSIResultSetColumn.h"
#include "DSI/Client/DSIResultSetColumns.h"
#include "SQLEngine/AETree/Relational/AEInsertionTable.h"
#include "SQLEngine/AETree/Relational/AEProject.h"
#include "SQLEngine/AETree/Relational/AESubQuery.h"
#include "SQLEngine/AETree/Relational/AETableConstructor.h"
#include "SQLEngine/AETree/Relational/AETop.h"
#include "SQLEngine/AETree/Statement/AEInsert.h"
#include "SQLEngine/AETree/Statement/AESetClause.h"
#include "SQLEngine/AETree/Value/AEAdd.h"
#include "SQLEngine/AETree/Value/AEDivide.h"
#include "SQLEngine/AETree/Value/AEMultiply.h"
#include "SQLEngine/AETree/Value/AENegate.h"
#include "SQLEngine/AETree/Value/AEParameter.h"
#include "SQLEngine/AETree/Value/AEScalarFn.h"
#include "SQLEngine/AETree/Value/AESearchedWhenClause.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <functional>
#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{
namespace AEAlgebraTest
{
namespace
{

using SQLEngine::AENode;
using SQLEngine::AEParameter;

// Stays null unless the node dispatches to VisitParameter, so a call to some other Visit method
// shows up as a mismatch.
class ParameterVisitor final : public SQLEngine::AENodeVisitor
{
public:
    void VisitParameter(AEParameter* in_node) override { m_visited = in_node; }
    AEParameter* m_visited = nullptr;
};

TEST(AEParameterTest, ClonesKeepTheIndexAndTheDefaultFlag)
{
    struct Case
    {
        uint16_t m_index;
        bool m_useDefaultValue;
    };
    // The last row is the placeholder for an argument left to its default. It appears only with
    // the flag set, because the constructor refuses that index without it.
    const Case kCases[] = {{1, false}, {2, true}, {SQLEngine::AE_STATIC_DEFAULT_PARAMETER_INDEX, true}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_index);
        AutoPtr<AEParameter> parameter(new AEParameter(c.m_index, c.m_useDefaultValue, nullptr));
        // Picks a neighbouring index that is never 0, which the constructor would refuse: 1 gives
        // 1 - 1 + 2 = 2, and 2 gives 2 - 1 + 0 = 1. In the rows whose flag is true, only the index
        // differs, so the index alone must break equivalence.
        AEParameter other(static_cast<uint16_t>(c.m_index - 1 + (1 == c.m_index ? 2 : 0)), true, nullptr);
        EXPECT_FALSE(parameter->IsEquivalent(&other));
        AutoPtr<AENode> clone(parameter->Clone());
        EXPECT_TRUE(parameter->IsEquivalent(clone.Get()));
        // The clone is read only after the original is gone, so it has to carry the index and the
        // flag itself.
        parameter.Clear();
        ASSERT_EQ(SQLEngine::AE_NT_PARAMETER, clone->GetNodeType());
        AEParameter* copy = clone->GetAsValueExpr()->GetAsParameter();
        EXPECT_EQ(c.m_useDefaultValue, copy->UseDefaultValue());
        EXPECT_EQ(c.m_index, copy->GetIndex());
        // Holds for the static default placeholder as well as for numbered markers, so callers
        // cannot use this check to tell the two apart.
        EXPECT_TRUE(SQLEngine::AEUtils::IsDynamicParameter(copy));
        ParameterVisitor visitor;
        copy->AcceptVisitor(visitor);
        EXPECT_EQ(copy, visitor.m_visited);
    }
}

TEST(AEParameterTest, BadNumbersAndMissingTypesAreRefused)
{
    struct Case
    {
        const char* m_what;
        std::function<void()> m_call;
    };
    // The first two calls fail in the constructor and the last two in setters of a valid marker
    // numbered 3. All four must report the same error key and the same source name.
    const Case kCases[] = {
        {"number 0", [] { AEParameter parameter(0, false, nullptr); }},
        {"static default without DEFAULT",
         [] { AEParameter parameter(SQLEngine::AE_STATIC_DEFAULT_PARAMETER_INDEX, false, nullptr); }},
        {"SetIndex(0)", [] { AEParameter(3, false, nullptr).SetIndex(0); }},
        {"SetMetadata(null)", [] { AEParameter(3, false, nullptr).SetMetadata(nullptr); }},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_what);
        const CaughtAlgebraError caught = CatchAlgebraError(c.m_call);
        EXPECT_EQ("InvalidArgument", caught.m_key);
        // Must stop the test on a mismatch, since the next line indexes into the list.
        ASSERT_EQ(2u, caught.m_params.size());
        EXPECT_EQ("AETree/Value/AEParameter", caught.m_params[0]);
    }
    // The index refused above is accepted once the default flag goes with it, so it is the
    // combination that is invalid and not the number.
    EXPECT_TRUE(AEParameter(SQLEngine::AE_STATIC_DEFAULT_PARAMETER_INDEX, true, nullptr).IsStaticDefault());
}

TEST(AEParameterTest, TheValueCannotBeReadWhileItVaries)
{
    // Built with the use-default flag on, yet HasDefaultValue is false below. The flag says the
    // default is to be used, while HasDefaultValue reports that a default exists, and the two are
    // kept apart.
    AEParameter parameter(2, true, nullptr);
    EXPECT_EQ(DSI::PARAM_INPUT, parameter.GetParameterType());
    EXPECT_EQ(1, parameter.GetNullable());
    EXPECT_FALSE(parameter.HasDefaultValue());
    EXPECT_TRUE(parameter.IsDynamicParameterExpr());
    EXPECT_EQ(0, parameter.GetCollatingCoercibility());
    char value[] = "abc";
    // The marker keeps the pointer and does not copy the bytes, as the pointer comparison below
    // shows. The buffer must therefore outlive the marker and its clones.
    parameter.SetInputData(value, 3);
    // While this is set, both the data and the default flag refuse to be read, because a value
    // taken now could differ from the one in force at execution.
    parameter.SetValueVariesDuringExecution(true);
    uint32_t length = 0;
    EXPECT_EQ("CannotQueryParameterValueDuringPassdown",
              CatchAlgebraError([&] { parameter.GetInputData(length); }).m_key);
    EXPECT_EQ("CannotQueryParameterValueDuringPassdown",
              CatchAlgebraError([&] { parameter.UseDefaultValue(); }).m_key);
    // Clearing the flag is enough to read again: the pointer, the length 3 and the default flag
    // were kept all along.
    parameter.SetValueVariesDuringExecution(false);
    EXPECT_EQ(static_cast<void*>(value), parameter.GetInputData(length));
    EXPECT_EQ(3u, length);
    EXPECT_TRUE(parameter.UseDefaultValue());

    // A copy borrows the same buffers and keeps the type it was given.
    parameter.SetMetadata(
        Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_VARCHAR).Detach());
    // A length set by hand, so that the next two lines can tell whether the metadata object
    // survives.
    parameter.GetMetadata()->SetLengthOrIntervalPrecision(12);
    // Hands the marker the very object it already owns. A setter that freed the old metadata
    // before storing the new would leave a dangling pointer here, and the width 12 read next would
    // be lost.
    parameter.SetMetadata(parameter.GetMetadata());
    EXPECT_EQ(12u, parameter.GetColumnSize());
    AutoPtr<AENode> copy(parameter.Clone());
    AEParameter* clone = copy->GetAsValueExpr()->GetAsParameter();
    EXPECT_EQ(static_cast<void*>(value), clone->GetInputData(length));
    EXPECT_EQ(SQL_VARCHAR, clone->GetMetadata()->GetSqlType());
    // The clone has a metadata object of its own, unlike the data buffer, which both share. Each
    // can then release its own metadata without touching the other's.
    EXPECT_NE(parameter.GetMetadata(), clone->GetMetadata());
    EXPECT_EQ(2u, clone->GetIndex());
}

TEST(AEParameterTest, TheLiteralLimitsAndTheWideningComeFromTheStatement)
{
    struct Case
    {
        const char* m_setting;
        bool m_widen;
    };
    // Only the exact text "Y" turns widening on. The comparison is case-sensitive, so "y" counts
    // as off, just as "N" does.
    const Case kCases[] = {{"Y", true}, {"N", false}, {"y", false}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_setting);
        AEInferenceTest::InferenceStore store(AETestSourceDir(), {{"engine.11", c.m_setting}});
        AEParameter parameter(1, false, store.Context());
        EXPECT_EQ(c.m_widen, parameter.IsWidenedToLiteralLimits());
        // The limits come from the statement's context and do not depend on the setting, which
        // decides only whether inferred types are stretched to them.
        EXPECT_EQ(4000u, parameter.GetMaxCharLiteralLength());
        EXPECT_EQ(8000u, parameter.GetMaxBinaryLiteralLength());
    }
}

} // namespace
} // namespace AEAlgebraTest

namespace AEInferenceTest
{
namespace
{

using SQLEngine::AENode;
using SQLEngine::AEParameter;
using SQLEngine::AEValueExpr;
using SQLEngine::AEValueList;

// What a marker became: its type, nullability and direction.
std::string ParameterInferenceText(AEParameter* in_parameter)
{
    // The type first: asking for it may infer it, and with it the nullability and direction.
    std::string text = TypeText(in_parameter->GetMetadata());
    // Must stay below the metadata request, since inference can change the value read here. A
    // nullable integer marker reads "SQL_INTEGER null 1".
    text += " null " + std::to_string(in_parameter->GetNullable());
    if (DSI::PARAM_INPUT != in_parameter->GetParameterType())
    {
        // Input is left unsaid, so a text without "dir" means an input marker. Other directions
        // appear as the number of the enumerator, which ties the expected texts to the enum's
        // values.
        text += " dir " + std::to_string(static_cast<int>(in_parameter->GetParameterType()));
    }
    // A marker can gain a default from the procedure's parameter: the SPLIT_NAME call with four
    // ordinary markers also expects "default" on the fourth, with no placeholder involved.
    if (in_parameter->HasDefaultValue())
    {
        text += " default";
    }
    return text;
}

AutoPtr<SQLEngine::AEBooleanExpr> ParameterTestComparison(InferenceStore& io_store,
                                                          SharedPtr<AEValueExpr> in_left,
                                                          SharedPtr<AEValueExpr> in_right)
{
    // A comparison takes a list of values on each side, so the single operands are wrapped in
    // lists of one. Either operand may be the marker, which lets the rows try both sides.
    return AutoPtr<SQLEngine::AEBooleanExpr>(
        new SQLEngine::AEComparison(io_store.Context(), SQLEngine::SE_COMP_EQUAL,
                                    InferenceStore::List({in_left}), InferenceStore::List({in_right})));
}

// A derived table of one column, DEPTS.TITLE.
AutoPtr<SQLEngine::AERelationalExpr> ParameterTestSubQuery(InferenceStore& io_store)
{
    // The select list is a bare table constructor holding the column. That is enough here, because
    // a marker compared with the subquery needs only the type of its one column.
    return AutoPtr<SQLEngine::AERelationalExpr>(
        new SQLEngine::AESubQuery(AutoPtr<SQLEngine::AERelationalExpr>(new SQLEngine::AETableConstructor(
                                      InferenceStore::List({io_store.Col("DEPTS.TITLE")}))),
                                  varav_wstring(""), false, false));
}

// A call with the given number of markers, then the placeholders of arguments left to their
// defaults.
AutoPtr<AENode> ParameterTestProcedureCall(InferenceStore& io_store, const char* in_name,
                                           uint16_t in_arguments, bool in_hasReturnValue,
                                           uint16_t in_defaults = 0)
{
    // The count of markers includes the one that receives the return value: "{? = CALL
    // ADD_ONE(?)}" passes 2. Arguments keep the length the procedure declares even when widening
    // is on, as VARCHAR(40) in the SPLIT_NAME rows shows.
    AutoPtr<AEValueList> arguments(new AEValueList());
    // Markers are numbered from 1, since AEParameter refuses index 0.
    for (uint16_t i = 1; i <= in_arguments; ++i)
    {
        arguments->AddNode(io_store.Param(i));
    }
    for (uint16_t i = 0; i < in_defaults; ++i)
    {
        // Created by hand because a placeholder has no number of its own. Several of them would
        // share this one index, so the index cannot identify a placeholder.
        SQLEngine::AEParameter* placeholder = new SQLEngine::AEParameter(
            SQLEngine::AE_STATIC_DEFAULT_PARAMETER_INDEX, true, io_store.Context());
        // Registered with the context so that the tests find it through GetParameters. This runs
        // after the numbered markers are made, so the expected texts list placeholders last. The
        // argument list then takes over the pointer.
        io_store.Context()->AddParameter(placeholder);
        arguments->AddNode(SharedPtr<AEValueExpr>(placeholder));
    }
    return AutoPtr<AENode>(
        new SQLEngine::AEProcedure(io_store.Procedure(in_name), std::move(arguments), in_hasReturnValue));
}

// The markers' types in number order once the statement's tree is built. The SQL is what the
// tree stands for.
struct ParameterInferenceRow
{
    // Only a label for the trace when a row fails. It is never parsed, so a change to the tree
    // must be matched here by hand.
    const char* m_sql;
    std::function<AutoPtr<AENode>(InferenceStore&)> m_make;
    // One text for each parameter the context holds, placeholders included.
    std::vector<std::string> m_parameters;
    // True leaves the store's settings alone and false sets "engine.11" to "N".
    bool m_widen;
};

const ParameterInferenceRow kParameterInferenceRows[] = {
    {"SELECT ? FROM PEOPLE",
     [](InferenceStore& s)
     {
         // Nothing beside the marker in the select list offers a type, so it falls back to a
         // nullable SQL_INTEGER. The "? = ?" row ends the same way, as neither side can help the
         // other.
         return AutoPtr<AENode>(new SQLEngine::AEProject(
             AutoPtr<SQLEngine::AERelationalExpr>(s.NewTable("PEOPLE")), InferenceStore::List({s.Param(1)})));
     },
     {"SQL_INTEGER null 1"},
     true},
    {"... WHERE \"SELECT\" = ? (VARCHAR(10), widened)",
     [](InferenceStore& s)
     { return AutoPtr<AENode>(ParameterTestComparison(s, s.Col("My Table.SELECT"), s.Param(1)).Detach()); },
     {"SQL_VARCHAR(4000) octets 4000 null 1"},
     true},
    {"... WHERE ? = \"SELECT\" (VARCHAR(10), not widened)",
     [](InferenceStore& s)
     { return AutoPtr<AENode>(ParameterTestComparison(s, s.Param(1), s.Col("My Table.SELECT")).Detach()); },
     {"SQL_VARCHAR(10) octets 0 null 1"},
     false},
    {"... WHERE TEXTS.WV = ?",
     [](InferenceStore& s)
     { return AutoPtr<AENode>(ParameterTestComparison(s, s.Col("TEXTS.WV"), s.Param(1)).Detach()); },
     {"SQL_WVARCHAR(4000) octets 4000 null 1"},
     true},
    {"... WHERE ? = ?",
     [](InferenceStore& s)
     { return AutoPtr<AENode>(ParameterTestComparison(s, s.Param(1), s.Param(2)).Detach()); },
     {"SQL_INTEGER null 1", "SQL_INTEGER null 1"},
     true},
    {"... WHERE -? = DEPTS.BUDGET",
     [](InferenceStore& s)
     {
         // The marker's direct parent is the negation, which has no type until its operand has
         // one. The search must go on up to the comparison and take the type from BUDGET on the
         // other side.
         return AutoPtr<AENode>(
             ParameterTestComparison(s, SharedPtr<AEValueExpr>(new SQLEngine::AENegate(s.Param(1))),
                                     s.Col("DEPTS.BUDGET"))
                 .Detach());
     },
     {"SQL_DECIMAL(12,2) null 1"},
     true},
    {"SELECT DEPTS.BUDGET + ? FROM DEPTS",
     [](InferenceStore& s)
     { return AutoPtr<AENode>(new SQLEngine::AEAdd(s.Handler(), s.Col("DEPTS.BUDGET"), s.Param(1))); },
     {"SQL_DECIMAL(12,2) null 1"},
     true},
    {"SELECT ? * DEPTS.BUDGET FROM DEPTS",
     [](InferenceStore& s)
     { return AutoPtr<AENode>(new SQLEngine::AEMultiply(s.Handler(), s.Param(1), s.Col("DEPTS.BUDGET"))); },
     {"SQL_DECIMAL(12,2) null 1"},
     true},
    // Beside an integer literal, on either side and under a sign: the type the operation gives two
    // integers, not the literal's narrow unsigned one.
    {"SELECT ? + 1 FROM DEPTS",
     [](InferenceStore& s)
     { return AutoPtr<AENode>(new SQLEngine::AEAdd(s.Handler(), s.Param(1), InferenceStore::Num("1"))); },
     {"SQL_DOUBLE null 1"},
     true},
    {"SELECT 100000 * -? FROM DEPTS",
     [](InferenceStore& s)
     {
         // Combines both difficulties: the literal stands on the left, and the sign lies between
         // the marker and the multiplication.
         return AutoPtr<AENode>(
             new SQLEngine::AEMultiply(s.Handler(), InferenceStore::Num("100000"),
                                       SharedPtr<AEValueExpr>(new SQLEngine::AENegate(s.Param(1)))));
     },
     {"SQL_DOUBLE null 1"},
     true},
    // Beside a decimal literal, on either side and under a sign: the type the operation gives the
    // literal and a DOUBLE, not the literal's own precision and scale.
    {"SELECT ? + 1.5 FROM DEPTS",
     [](InferenceStore& s)
     { return AutoPtr<AENode>(new SQLEngine::AEAdd(s.Handler(), s.Param(1), InferenceStore::Num("1.5"))); },
     {"SQL_DOUBLE null 1"},
     true},
    {"SELECT 0.25 * -? FROM DEPTS",
     [](InferenceStore& s)
     {
         return AutoPtr<AENode>(
             new SQLEngine::AEMultiply(s.Handler(), InferenceStore::Num("0.25"),
                                       SharedPtr<AEValueExpr>(new SQLEngine::AENegate(s.Param(1)))));
     },
     {"SQL_DOUBLE null 1"},
     true},
    {"SELECT ? / 12345678901234567890.5 FROM DEPTS",
     [](InferenceStore& s)
     {
         // The literal has 21 digits, more than a DOUBLE holds exactly, and the marker still
         // becomes SQL_DOUBLE. The size of the literal does not alter the rule.
         return AutoPtr<AENode>(
             new SQLEngine::AEDivide(s.Handler(), s.Param(1), InferenceStore::Num("12345678901234567890.5")));
     },
     {"SQL_DOUBLE null 1"},
     true},
    {"SELECT TOP ? * FROM PEOPLE",
     [](InferenceStore& s)
     {
         // The last argument says whether the operand is a percentage. A plain row count becomes
         // an unsigned BIGINT.
         return AutoPtr<AENode>(new SQLEngine::AETop(
             AutoPtr<SQLEngine::AERelationalExpr>(s.NewTable("PEOPLE")), s.Param(1), false));
     },
     {"SQL_BIGINT UNSIGNED null 1"},
     true},
    {"SELECT TOP ? PERCENT * FROM PEOPLE",
     [](InferenceStore& s)
     {
         // The same tree with the percentage flag set gives an unsigned DOUBLE, which can carry a
         // fraction such as 12.5.
         return AutoPtr<AENode>(new SQLEngine::AETop(
             AutoPtr<SQLEngine::AERelationalExpr>(s.NewTable("PEOPLE")), s.Param(1), true));
     },
     {"SQL_DOUBLE UNSIGNED null 1"},
     true},
    {"... WHERE PEOPLE.NAME IN (?, ?)",
     [](InferenceStore& s)
     {
         // The right operand is passed as a plain AENode, since it can be a value list or, as in a
         // later row, a subquery. Detach moves ownership from the typed pointer to the general
         // one.
         return AutoPtr<AENode>(new SQLEngine::AEInPredicate(
             s.Context(), InferenceStore::List({s.Col("PEOPLE.NAME")}),
             AutoPtr<AENode>(InferenceStore::List({s.Param(1), s.Param(2)}).Detach())));
     },
     {"SQL_VARCHAR(4000) octets 4000 null 1", "SQL_VARCHAR(4000) octets 4000 null 1"},
     true},
    {"... WHERE PEOPLE.ID IN (1, ?)",
     [](InferenceStore& s)
     {
         return AutoPtr<AENode>(new SQLEngine::AEInPredicate(
             s.Context(), InferenceStore::List({s.Col("PEOPLE.ID")}),
             AutoPtr<AENode>(InferenceStore::List({InferenceStore::Num("1"), s.Param(1)}).Detach())));
     },
     // Beside an integer literal: any integer, not only those of the literal's own narrow type.
     {"SQL_BIGINT null 1"},
     true},
    {"... WHERE ? IN (SELECT TITLE FROM DEPTS)",
     [](InferenceStore& s)
     {
         // Here the marker is on the left, and its type comes from the subquery's only column.
         // TITLE supplies VARCHAR and widening raises the length to 4000.
         return AutoPtr<AENode>(
             new SQLEngine::AEInPredicate(s.Context(), InferenceStore::List({s.Param(1)}),
                                          AutoPtr<AENode>(ParameterTestSubQuery(s).Detach())));
     },
     {"SQL_VARCHAR(4000) octets 4000 null 1"},
     true},
    {"... WHERE ? = ANY (SELECT TITLE FROM DEPTS)",
     [](InferenceStore& s)
     {
         return AutoPtr<AENode>(new SQLEngine::AEQuantifiedComparison(
             s.Context(), SQLEngine::SE_COMP_EQUAL, SQLEngine::SE_QUANT_ANY,
             InferenceStore::List({s.Param(1)}), ParameterTestSubQuery(s)));
     },
     {"SQL_VARCHAR(4000) octets 4000 null 1"},
     true},
    {"... WHERE PEOPLE.NAME LIKE ?",
     [](InferenceStore& s)
     {
         // The statement has no ESCAPE part, so the last operand is an empty pointer.
         return AutoPtr<AENode>(new SQLEngine::AELikePredicate(s.Context(), s.Col("PEOPLE.NAME"), s.Param(1),
                                                               SharedPtr<AEValueExpr>()));
     },
     {"SQL_VARCHAR(4000) octets 4000 null 1"},
     true},
    {"SELECT UCASE(?), LEFT(?, ?) FROM PEOPLE",
     [](InferenceStore& s)
     {
         AutoPtr<AEValueList> calls(new AEValueList());
         // The numbers follow the order of the question marks in the SQL: UCASE takes marker 1,
         // LEFT takes 2 and 3.
         const std::vector<std::pair<const char*, std::vector<uint16_t>>> functions = {{"UCASE", {1}},
                                                                                       {"LEFT", {2, 3}}};
         for (const auto& function : functions)
         {
             const varav_wstring name(function.first);
             AutoPtr<AEValueList> arguments(new AEValueList());
             for (uint16_t marker : function.second)
             {
                 arguments->AddNode(s.Param(marker));
             }
             // The id depends on the name together with the argument count, 1 for UCASE and 2 for
             // LEFT, so the argument list must match the vector's size.
             const SQLEngine::SEScalarFnID id = SQLEngine::AEScalarOrAggrFnBuilder::GetScalarFnID(
                 name, static_cast<uint32_t>(function.second.size()));
             AutoPtr<Support::SqlTypeMetadata> result;
             AutoPtr<DSI::DSIColumnMetadata> column;
             // Filled by the factory call below along with the result and column metadata. The
             // arguments must be complete by then and still be held here, because they are moved
             // into the function node only afterwards.
             std::vector<Support::SqlTypeMetadata*> expected;
             SQLEngine::AEScalarFnMetadataFactory::MakeNewMetadata(s.Context(), name, id, arguments.Get(),
                                                                   result, column, expected);
             calls->AddNode(SharedPtr<AEValueExpr>(new SQLEngine::AEScalarFn(
                 name, id, std::move(result), std::move(column), std::move(arguments), expected)));
         }
         return AutoPtr<AENode>(new SQLEngine::AEProject(
             AutoPtr<SQLEngine::AERelationalExpr>(s.NewTable("PEOPLE")), std::move(calls)));
     },
     // The text a function carries into its result is text that nothing bounds.
     {"SQL_LONGVARCHAR(2147483647) octets 2147483647 null 1",
      "SQL_LONGVARCHAR(2147483647) octets 2147483647 null 1", "SQL_INTEGER null 1"},
     true},
    {"INSERT INTO DEPTS (TITLE, BUDGET, DEPT_ID) VALUES (?, ?, ?)",
     [](InferenceStore& s)
     {
         // Kept in a local because the columns are looked up through the raw table pointer. The
         // table is moved into the insert only after that, and moving the owner leaves the table
         // at the same address.
         AutoPtr<SQLEngine::AETable> table = s.NewTable("DEPTS");
         AutoPtr<AEValueList> columns = InferenceStore::List(
             {InferenceStore::ColumnOf(table.Get(), "TITLE"), InferenceStore::ColumnOf(table.Get(), "BUDGET"),
              InferenceStore::ColumnOf(table.Get(), "DEPT_ID")});
         AutoPtr<SQLEngine::AERelationalExpr> row(
             new SQLEngine::AETableConstructor(InferenceStore::List({s.Param(1), s.Param(2), s.Param(3)})));
         // Values pair with columns by position, and nullability follows the column too: TITLE and
         // DEPT_ID expect "null 0" while BUDGET expects "null 1".
         return AutoPtr<AENode>(
             new SQLEngine::AEInsert(std::move(table), std::move(columns), std::move(row), s.Context()));
     },
     {"SQL_VARCHAR(4000) octets 4000 null 0", "SQL_DECIMAL(12,2) null 1", "SQL_INTEGER null 0"},
     true},
    {"INSERT INTO DEPTS (TITLE, DEPT_ID) VALUES (?, 1), (?, ?)",
     [](InferenceStore& s)
     {
         AutoPtr<SQLEngine::AETable> table = s.NewTable("DEPTS");
         AutoPtr<AEValueList> columns =
             InferenceStore::List({InferenceStore::ColumnOf(table.Get(), "TITLE"),
                                   InferenceStore::ColumnOf(table.Get(), "DEPT_ID")});
         // The inserted columns as the statement describes them.
         AutoPtr<DSI::DSIResultSetColumns> definitions(new DSI::DSIResultSetColumns(true));
         // Both metadata objects are copied, so the definitions own theirs and stay independent of
         // the column nodes, which later move into the insert.
         for (uint32_t i = 0; i < columns->GetChildCount(); ++i)
         {
             DSI::IColumn* column = columns->GetElement(i);
             definitions->AddColumn(
                 new DSI::DSIResultSetColumn(new Support::SqlTypeMetadata(*column->GetMetadata()),
                                             new DSI::DSIColumnMetadata(*column->GetColumnMetadata())));
         }
         Support::AutoVector<AEValueList> rows;
         // The literal takes no marker number, so the second row goes on with 2 and 3. Markers 1
         // and 2 share the TITLE column and must get the same type from different rows.
         rows.TakeOwnership(InferenceStore::List({s.Param(1), InferenceStore::Num("1")}).Detach());
         rows.TakeOwnership(InferenceStore::List({s.Param(2), s.Param(3)}).Detach());
         AutoPtr<SQLEngine::AERelationalExpr> source(
             new SQLEngine::AEInsertionTable(AutoPtr<DSI::IColumns>(definitions.Detach()), rows));
         return AutoPtr<AENode>(
             new SQLEngine::AEInsert(std::move(table), std::move(columns), std::move(source), s.Context()));
     },
     {"SQL_VARCHAR(4000) octets 4000 null 0", "SQL_VARCHAR(4000) octets 4000 null 0", "SQL_INTEGER null 0"},
     true},
    {"INSERT INTO TEXTS VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
     [](InferenceStore& s)
     {
         AutoPtr<AEValueList> values(new AEValueList());
         for (uint16_t i = 1; i <= 10; ++i)
         {
             values->AddNode(s.Param(i));
         }
         // The empty column list stands for an INSERT that names no columns, so the ten values are
         // matched with the table's columns by position. Widening gives the character types 4000
         // and the binary types 8000, the two limits tested earlier.
         return AutoPtr<AENode>(new SQLEngine::AEInsert(
             s.NewTable("TEXTS"), AutoPtr<AEValueList>(new AEValueList()),
             AutoPtr<SQLEngine::AERelationalExpr>(new SQLEngine::AETableConstructor(std::move(values))),
             s.Context()));
     },
     {"SQL_INTEGER null 0", "SQL_CHAR(4000) octets 4000 null 1", "SQL_VARCHAR(4000) octets 4000 null 1",
      "SQL_LONGVARCHAR(4000) octets 4000 null 1", "SQL_WCHAR(4000) octets 4000 null 1",
      "SQL_WVARCHAR(4000) octets 4000 null 1", "SQL_WLONGVARCHAR(4000) octets 4000 null 1",
      "SQL_BINARY(8000) octets 8000 null 1", "SQL_VARBINARY(8000) octets 8000 null 1",
      "SQL_LONGVARBINARY(8000) octets 8000 null 1"},
     true},
    {"INSERT INTO TEXTS (V, WV, VB) VALUES (?, ?, ?) (not widened)",
     [](InferenceStore& s)
     {
         // With widening off, the markers keep the columns' own lengths, 40, 40 and 16. The octet
         // length is filled in as well, while the comparison row that is not widened expects 0
         // there.
         AutoPtr<SQLEngine::AETable> table = s.NewTable("TEXTS");
         AutoPtr<AEValueList> columns = InferenceStore::List({InferenceStore::ColumnOf(table.Get(), "V"),
                                                              InferenceStore::ColumnOf(table.Get(), "WV"),
                                                              InferenceStore::ColumnOf(table.Get(), "VB")});
         AutoPtr<SQLEngine::AERelationalExpr> row(
             new SQLEngine::AETableConstructor(InferenceStore::List({s.Param(1), s.Param(2), s.Param(3)})));
         return AutoPtr<AENode>(
             new SQLEngine::AEInsert(std::move(table), std::move(columns), std::move(row), s.Context()));
     },
     {"SQL_VARCHAR(40) octets 40 null 1", "SQL_WVARCHAR(40) octets 40 null 1",
      "SQL_VARBINARY(16) octets 16 null 1"},
     false},
    {"UPDATE DEPTS SET TITLE = ?",
     [](InferenceStore& s)
     {
         // The marker is nullable here although the INSERT rows give "null 0" for the same TITLE
         // column: an assignment takes the column's type but not its nullability.
         return AutoPtr<AENode>(
             new SQLEngine::AESetClause(InferenceStore::ColumnOf(s.Table("DEPTS"), "TITLE"), s.Param(1)));
     },
     {"SQL_VARCHAR(4000) octets 4000 null 1"},
     true},
    {"CALL SPLIT_NAME(?, ?, ?) (the separator left to its default)",
     [](InferenceStore& s) { return ParameterTestProcedureCall(s, "SPLIT_NAME", 3, false, 1); },
     {"SQL_VARCHAR(40) octets 0 null 1", "SQL_VARCHAR(20) octets 0 null 1 dir 4", "SQL_INTEGER null 1 dir 2",
      "SQL_CHAR(1) octets 0 null 1 default"},
     true},
    {"CALL SPLIT_NAME(?, ?, ?, ?)",
     [](InferenceStore& s) { return ParameterTestProcedureCall(s, "SPLIT_NAME", 4, false); },
     {"SQL_VARCHAR(40) octets 0 null 1", "SQL_VARCHAR(20) octets 0 null 1 dir 4", "SQL_INTEGER null 1 dir 2",
      "SQL_CHAR(1) octets 0 null 1 default"},
     true},
    {"{? = CALL ADD_ONE(?)}",
     [](InferenceStore& s) { return ParameterTestProcedureCall(s, "ADD_ONE", 2, true); },
     {"SQL_INTEGER null 1 dir 5", "SQL_INTEGER null 1"},
     true},
    {"CALL ADD_ONE(?)",
     [](InferenceStore& s) { return ParameterTestProcedureCall(s, "ADD_ONE", 1, false); },
     {"SQL_INTEGER null 1"},
     true},
    {"{? = CALL SPLIT_NAME(?, ?, ?)}",
     [](InferenceStore& s) { return ParameterTestProcedureCall(s, "SPLIT_NAME", 4, true, 1); },
     {"SQL_INTEGER null 1 dir 4", "SQL_VARCHAR(40) octets 0 null 1", "SQL_VARCHAR(20) octets 0 null 1 dir 4",
      "SQL_INTEGER null 1 dir 2", "SQL_CHAR(1) octets 0 null 1 default"},
     true},
};

TEST(AEParameterInferenceTest, EachPlaceGivesItsMarkerAType)
{
    for (const ParameterInferenceRow& row : kParameterInferenceRows)
    {
        SCOPED_TRACE(row.m_sql);
        // A fresh store per row keeps the context's parameter list limited to that row's markers.
        // An empty map leaves the default settings, under which the expected lengths are the
        // widened ones.
        InferenceStore store(AETestSourceDir(), row.m_widen
                                                   ? std::map<std::string, std::string>()
                                                   : std::map<std::string, std::string>{{"engine.11", "N"}});
        // Held until the end of the iteration, because the markers read below live in this tree
        // and look through it for their types. Declared after the store, it is also destroyed
        // before the context it was built with.
        AutoPtr<AENode> tree = row.m_make(store);
        std::vector<std::string> parameters;
        for (AEParameter* parameter : store.Context()->GetParameters())
        {
            parameters.push_back(ParameterInferenceText(parameter));
        }
        // Comparing whole lists also catches a marker that is missing, extra or out of order.
        EXPECT_EQ(row.m_parameters, parameters);
    }
}

TEST(AEParameterInferenceTest, AWideMarkerHoldsItsLengthInTheEncodingsCodeUnits)
{
    // Wide data in UTF-16 for this test only: two bytes per code unit.
    struct WideEncodingScope
    {
        // The encoding is a static shared by the whole process, so the old value is saved by the
        // initialiser before the body overwrites it.
        WideEncodingScope() : m_saved(varav_wstring::s_databaseWCharEncoding)
        {
            varav_wstring::SetDatabaseWCharEncoding(Support::ENC_UTF16_LE);
        }
        // Runs however the test ends, a thrown exception included, so later tests do not inherit
        // UTF-16. The scope object precedes the stores and is therefore destroyed after them.
        ~WideEncodingScope() { varav_wstring::SetDatabaseWCharEncoding(m_saved); }
        Support::EncodingType m_saved;
    } scope;
    struct Case
    {
        const char* m_widen;
        const char* m_type;
    };
    // The length counts code units and the octets count bytes: 4000 * 2 = 8000 when widened, and
    // 40 * 2 = 80 when the column's own length is kept.
    const Case kCases[] = {{"Y", "SQL_WVARCHAR(4000) octets 8000 null 1"},
                           {"N", "SQL_WVARCHAR(40) octets 80 null 1"}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_widen);
        InferenceStore store(AETestSourceDir(), {{"engine.11", c.m_widen}});
        // The comparison and the SET clause reach the type by different routes and must agree.
        // Both trees share one store, so the loop below finds both markers, and the array keeps
        // the trees alive for it.
        AutoPtr<AENode> both[] = {
            AutoPtr<AENode>(ParameterTestComparison(store, store.Col("TEXTS.WV"), store.Param(1)).Detach()),
            AutoPtr<AENode>(new SQLEngine::AESetClause(InferenceStore::ColumnOf(store.Table("TEXTS"), "WV"),
                                                       store.Param(2)))};
        for (AEParameter* parameter : store.Context()->GetParameters())
        {
            EXPECT_EQ(c.m_type, ParameterInferenceText(parameter));
        }
    }
}

TEST(AEParameterInferenceTest, AProcedureArgumentTakesItsParameterName)
{
    InferenceStore store(AETestSourceDir());
    AutoPtr<AENode> call = ParameterTestProcedureCall(store, "SPLIT_NAME", 3, false, 1);
    AEParameter* first = store.Context()->GetParameters()[0];
    // Called for its effect and not its result: the search that finds the type also meets the
    // procedure's parameter, whose name is checked next.
    first->GetMetadata();
    EXPECT_EQ("FULL_NAME", AEAlgebraTest::NameOf(first));
    EXPECT_FALSE(first->IsUnnamed());
}

TEST(AEParameterInferenceTest, AMarkerWhereNoTypeCanComeFromIsAnInternalError)
{
    // An aggregate's argument is refused before a marker gets there; met anyway, it is no
    // place the search knows.
    InferenceStore store(AETestSourceDir());
    // Shared ownership lets the marker stay valid while its parent is switched below.
    SharedPtr<AEValueExpr> marker = store.Param(1);
    AutoPtr<AEValueList> list = InferenceStore::List({marker});
    AutoPtr<SQLEngine::AESearchedWhenClause> unused;
    AEAlgebraTest::CaughtAlgebraError caught = AEAlgebraTest::CatchAlgebraError(
        [&]
        {
            SQLEngine::AETable* table = store.Table("PEOPLE");
            // Puts the marker under a table, a node that offers no type to a child. Only the
            // parent link changes and the table does not take the marker as a child.
            marker->SetParent(table);
            marker->GetMetadata();
        });
    EXPECT_EQ("InvalidAET", caught.m_key);
    // The second parameter is compared with itself, so its text is left open. What is fixed is
    // that there are exactly two parameters and that the first is the source name.
    EXPECT_EQ(std::vector<std::string>({"AETree/Value/AEParameter", caught.m_params.back()}),
              caught.m_params);
    // The failure left no type: the next request searches again.
    marker->SetParent(list.Get());
    // Back under a plain list with nothing above it, the marker gets the fallback SQL_INTEGER. A
    // failed search that left a half-made type behind would show up here.
    EXPECT_EQ("SQL_INTEGER", TypeText(marker->GetMetadata()));
}

} // namespace
} // namespace AEInferenceTest
} // namespace Tests
} // namespace Varav
