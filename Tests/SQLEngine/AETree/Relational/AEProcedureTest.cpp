/*
 * Checks what a procedure call node verifies when it is built and what it offers afterwards:
 * argument types, result columns, its argument list and copies. The procedures come either from
 * the seeded store, through StoreProcedure, or from small subclasses of DSIExtProcedure whose
 * descriptions the tests choose, some of them contradictory. ProcedureArguments turns a row's
 * texts into the list that the constructor takes over. Mismatches are thrown by the constructor
 * itself, so tests expecting one wrap the construction. The procedure is shared between calls,
 * while an argument list belongs to a single call.
 */
#include "AETree/AETestPaths.h"
#include "AETree/AEAlgebraTestSupport.h"
#include "AETree/AEStoreFixture.h"
#include "DSI/Client/DSIResults.h"
#include "DSI/Client/DSISimpleRowCountResult.h"
#include "SQLEngine/AETree/Relational/AEProcedure.h"
#include "SQLEngine/AETree/Value/AEParameter.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/SEInvalidArgumentException.h"
#include "SQLEngine/DSIExt/SEInvalidOperationException.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <gtest/gtest.h>
#include <sqlext.h>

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
using SQLEngine::AEProcedure;
using SQLEngine::AEValueExpr;
using SQLEngine::AEValueList;
using SQLEngine::DSIExtParameterMetadata;
using SQLEngine::DSIExtProcedure;

class AEProcedureStoreTest : public AEStoreFixture
{
protected:
    // The seed is looked for under the test source directory, so the tests don't depend on the
    // directory they are started from.
    AEProcedureStoreTest() : AEStoreFixture(std::string(AETestSourceDir()) + AE_STORE_SEED) {}
};

// One argument of a call as the SQL text writes it: "?" a marker, "DEFAULT" a marker standing
// for the parameter's default, anything else a literal.
SharedPtr<AEValueExpr> ProcedureArgument(const std::string& in_text, uint16_t in_index)
{
    if ("?" == in_text)
    {
        // Both kinds of marker are AEParameter nodes; the flag in the middle is what tells a plain
        // marker from one that asks for the default.
        return SharedPtr<AEValueExpr>(new AEParameter(in_index, false, nullptr));
    }
    if ("DEFAULT" == in_text)
    {
        return SharedPtr<AEValueExpr>(new AEParameter(in_index, true, nullptr));
    }
    return Value(in_text.c_str());
}

// The argument list of a call, the return-value placeholder first; null for a call written
// without parentheses.
AutoPtr<AEValueList> ProcedureArguments(const std::vector<std::string>* in_arguments)
{
    // A null list and an empty one are different inputs: "call P" has no list, "call P()" has one
    // without entries.
    if (nullptr == in_arguments)
    {
        return AutoPtr<AEValueList>();
    }
    AutoPtr<AEValueList> list(new AEValueList());
    // Numbering starts at 1 and moves on for every entry, literals and the return-value
    // placeholder included. For {"?", "41", "?"} the markers get 1 and 3.
    uint16_t index = 1;
    for (const std::string& text : *in_arguments)
    {
        list->AddNode(ProcedureArgument(text, index++));
    }
    return list;
}

// A call of a seeded procedure: "{[? =] call <schema>.<name>[(<arguments>)]}".
struct ProcedureCallCase
{
    // Serves as the trace text only and is never parsed; the fields below are what builds the
    // call, so a new row must keep both in step.
    const char* m_sql;
    const char* m_schema;
    const char* m_name;
    // Says whether the call is written with "? =", not whether the procedure returns a value. The
    // SPLIT_NAME and RESET rows set it for procedures that return none.
    bool m_hasReturnValue;
    // False passes a null list. "{? = call SALES.RESET}" has no parentheses and still needs true,
    // because the placeholder itself takes a place in the list.
    bool m_hasList;
    // Includes the return-value placeholder as the first entry when m_hasReturnValue is set, so "?
    // = call ADD_ONE(41)" is {"?", "41"}.
    std::vector<std::string> m_arguments;
    // Empty when the call is accepted.
    const char* m_error;
    // The positions count differently by key. InvalidOutputParameter gives the zero-based place in
    // the list: 'x' in SPLIT_NAME(?, 'x', ?, ?) is 1, or 2 behind a placeholder.
    // DefaultSpecForNonDefaultParam counts from 1, so DEFAULT in first place is 1. A wrong count
    // gives the name, the expected number and the given number, both without the return value: "?
    // = call ADD_ONE(?, ?)" yields 1 and 2.
    std::vector<std::string> m_params;
};

// clang-format off
const ProcedureCallCase kProcedureCallCases[] = {
    // ADD_ONE returns an INTEGER and takes one.
    {"{? = call STORE.ADD_ONE(?)}", "STORE", "ADD_ONE", true, true,
     {"?", "?"}, "", {}},
    {"{call STORE.ADD_ONE(?)}", "STORE", "ADD_ONE", false, true,
     {"?"}, "", {}},
    {"{call STORE.ADD_ONE(41)}", "STORE", "ADD_ONE", false, true,
     {"41"}, "", {}},
    {"{? = call STORE.ADD_ONE(41)}", "STORE", "ADD_ONE", true, true,
     {"?", "41"}, "", {}},
    {"{call STORE.ADD_ONE(?, ?)}", "STORE", "ADD_ONE", false, true,
     {"?", "?"}, "InvalidNumberProcedureParameters", {"ADD_ONE", "1", "2"}},
    {"{call STORE.ADD_ONE()}", "STORE", "ADD_ONE", false, true,
     {}, "InvalidNumberProcedureParameters", {"ADD_ONE", "1", "0"}},
    {"{call STORE.ADD_ONE}", "STORE", "ADD_ONE", false, false,
     {}, "InvalidNumberProcedureParameters", {"ADD_ONE", "1", "0"}},
    {"{? = call STORE.ADD_ONE(?, ?)}", "STORE", "ADD_ONE", true, true,
     {"?", "?", "?"}, "InvalidNumberProcedureParameters", {"ADD_ONE", "1", "2"}},
    // Only a marker can take the return value.
    {"{41 = call STORE.ADD_ONE(?)}", "STORE", "ADD_ONE", true, true,
     {"41", "?"}, "InvalidOutputParameter", {"0"}},
    // ADD_ONE's input has no default.
    {"{call STORE.ADD_ONE(DEFAULT)}", "STORE", "ADD_ONE", false, true,
     {"DEFAULT"}, "DefaultSpecForNonDefaultParam", {"1"}},
    {"{? = call STORE.ADD_ONE(DEFAULT)}", "STORE", "ADD_ONE", true, true,
     {"?", "DEFAULT"}, "DefaultSpecForNonDefaultParam", {"2"}},
    // SPLIT_NAME: in, out, in-out, and an input with a default.
    {"{call STORE.SPLIT_NAME('Ann Lee', ?, ?, ?)}", "STORE", "SPLIT_NAME", false, true,
     {"Ann Lee", "?", "?", "?"}, "", {}},
    {"{call STORE.SPLIT_NAME(?, ?, 3, DEFAULT)}", "STORE", "SPLIT_NAME", false, true,
     {"?", "?", "3", "DEFAULT"}, "", {}},
    {"{call STORE.SPLIT_NAME(?, 'x', ?, ?)}", "STORE", "SPLIT_NAME", false, true,
     {"?", "x", "?", "?"}, "InvalidOutputParameter", {"1"}},
    {"{call STORE.SPLIT_NAME(DEFAULT, ?, ?, ?)}", "STORE", "SPLIT_NAME", false, true,
     {"DEFAULT", "?", "?", "?"}, "DefaultSpecForNonDefaultParam", {"1"}},
    {"{call STORE.SPLIT_NAME(?, ?, DEFAULT, ?)}", "STORE", "SPLIT_NAME", false, true,
     {"?", "?", "DEFAULT", "?"}, "DefaultSpecForNonDefaultParam", {"3"}},
    {"{call STORE.SPLIT_NAME(?, ?, ?)}", "STORE", "SPLIT_NAME", false, true,
     {"?", "?", "?"}, "InvalidNumberProcedureParameters", {"SPLIT_NAME", "4", "3"}},
    // A call with a return-value placeholder of a procedure without one: the placeholder is
    // passed over.
    {"{? = call STORE.SPLIT_NAME(?, ?, ?, ?)}", "STORE", "SPLIT_NAME", true, true,
     {"?", "?", "?", "?", "?"}, "", {}},
    {"{? = call STORE.SPLIT_NAME(?, 'x', ?, ?)}", "STORE", "SPLIT_NAME", true, true,
     {"?", "?", "x", "?", "?"}, "InvalidOutputParameter", {"2"}},
    // LIST_DEPTS has a result set and one input with a default.
    {"{call STORE.LIST_DEPTS(DEFAULT)}", "STORE", "LIST_DEPTS", false, true,
     {"DEFAULT"}, "", {}},
    {"{call STORE.LIST_DEPTS(100)}", "STORE", "LIST_DEPTS", false, true,
     {"100"}, "", {}},
    {"{call STORE.LIST_DEPTS}", "STORE", "LIST_DEPTS", false, false,
     {}, "InvalidNumberProcedureParameters", {"LIST_DEPTS", "1", "0"}},
    // RESET has no parameters at all.
    {"{call SALES.RESET}", "SALES", "RESET", false, false,
     {}, "", {}},
    {"{call SALES.RESET()}", "SALES", "RESET", false, true,
     {}, "", {}},
    {"{? = call SALES.RESET}", "SALES", "RESET", true, true,
     {"?"}, "", {}},
    {"{call SALES.RESET(1)}", "SALES", "RESET", false, true,
     {"1"}, "InvalidNumberProcedureParameters", {"RESET", "0", "1"}},
};
// clang-format on

TEST_F(AEProcedureStoreTest, CallsAreCheckedAgainstTheProcedureParameters)
{
    for (const ProcedureCallCase& c : kProcedureCallCases)
    {
        SCOPED_TRACE(c.m_sql);
        SharedPtr<DSIExtProcedure> procedure = StoreProcedure(c.m_schema, c.m_name);
        ASSERT_FALSE(procedure.IsNull());
        // Shared by accepted and refused rows. For a refused one the constructor throws, so the
        // expectations after it run only when the call was built.
        auto build = [&]
        {
            AEProcedure call(procedure, ProcedureArguments(c.m_hasList ? &c.m_arguments : nullptr),
                             c.m_hasReturnValue);
            EXPECT_EQ(c.m_hasReturnValue, call.HasReturnValue());
            // The list counts as a child even when it is empty, while HasArguments asks for
            // entries: "RESET()" has one child and no arguments.
            EXPECT_EQ(c.m_hasList ? 1u : 0u, call.GetChildCount());
            EXPECT_EQ(!c.m_arguments.empty(), call.HasArguments());
        };
        if (0 == *c.m_error)
        {
            // Runs outside CatchAlgebraError, so an unexpected refusal escapes and fails the test.
            build();
            continue;
        }
        const CaughtAlgebraError caught = CatchAlgebraError(build);
        EXPECT_EQ(c.m_error, caught.m_key);
        EXPECT_EQ(c.m_params, caught.m_params);
        // A literal where the procedure gives a value back is a wrong parameter type, a wrong
        // argument count a syntax error and DEFAULT without a default an invalid use of it; the
        // other mismatches are general errors.
        const std::string key(c.m_error);
        // The state follows from the key alone. A row with a further key is expected to report
        // HY000 unless a branch is added for it below.
        const char* state = "HY000";
        if ("InvalidOutputParameter" == key)
        {
            state = "HY105";
        }
        else if ("InvalidNumberProcedureParameters" == key)
        {
            state = "42000";
        }
        else if ("DefaultSpecForNonDefaultParam" == key)
        {
            state = "07S01";
        }
        EXPECT_EQ(state, caught.m_sqlState);
    }
}

// The expected types follow the procedure's parameter descriptions, not the arguments written.
// They include the return value, even when the call doesn't ask for it: ADD_ONE lists two integers
// for a call with one marker.
TEST_F(AEProcedureStoreTest, ExpectedArgumentTypesComeFromTheParameterDescriptions)
{
    struct Case
    {
        const char* m_schema;
        const char* m_name;
        // Types in parameter order, with the return value first if the procedure has one.
        std::vector<std::string> m_types;
    };
    const Case kCases[] = {
        {"STORE", "ADD_ONE", {"SQL_INTEGER", "SQL_INTEGER"}},
        {"STORE", "SPLIT_NAME", {"SQL_VARCHAR(40)", "SQL_VARCHAR(20)", "SQL_INTEGER", "SQL_CHAR(1)"}},
        {"STORE", "LIST_DEPTS", {"SQL_DECIMAL(12,2)"}},
        {"SALES", "RESET", {}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        SharedPtr<DSIExtProcedure> procedure = StoreProcedure(c.m_schema, c.m_name);
        ASSERT_FALSE(procedure.IsNull());
        std::vector<std::string> markers(c.m_types.size(), "?");
        if (procedure->HasReturnValue())
        {
            // The call is built without a return-value placeholder, so the return value gets no
            // marker. ADD_ONE has two types and therefore one marker; SPLIT_NAME keeps its four.
            markers.pop_back();
        }
        AEProcedure call(procedure, ProcedureArguments(&markers), false);
        std::vector<std::string> types;
        for (Support::SqlTypeMetadata* type : call.GetExpectedArgMetadata())
        {
            std::string text = Support::SqlDataTypeUtilities::GetInstance()
                                   .GetStringForSqlType(type->GetSqlType())
                                   .GetAsUTF8();
            // Adds only what the type needs to be told apart: SQL_DECIMAL gets precision and
            // scale, as in (12,2), a character type its length, and SQL_INTEGER stays bare.
            if (type->IsExactNumericType())
            {
                text +=
                    "(" + std::to_string(type->GetPrecision()) + "," + std::to_string(type->GetScale()) + ")";
            }
            else if (type->IsCharacterType())
            {
                text += "(" + std::to_string(type->GetLengthOrIntervalPrecision()) + ")";
            }
            types.push_back(text);
        }
        EXPECT_EQ(c.m_types, types);
    }
}

// The columns are read from the procedure's result, so they exist only when that result is a
// result set. LIST_DEPTS offers two; RESET, with a row count, refuses both the count and the
// column access.
TEST_F(AEProcedureStoreTest, ColumnsAreThoseOfTheCurrentResult)
{
    const std::vector<std::string> byDefault{"DEFAULT"};
    AEProcedure listing(StoreProcedure("STORE", "LIST_DEPTS"), ProcedureArguments(&byDefault), false);
    ASSERT_EQ(2u, listing.GetColumnCount());
    EXPECT_EQ("DEPT_ID", NameOf(listing.GetColumn(0)));
    EXPECT_EQ("TITLE", NameOf(listing.GetColumn(1)));
    // Two columns make 1 the last valid index.
    EXPECT_THROW(listing.GetColumn(2), SQLEngine::SEInvalidArgumentException);
    EXPECT_EQ("AEProcedure: ", listing.GetLogString().GetAsUTF8());

    // A procedure without a result set has a row count and no columns.
    AEProcedure reset(StoreProcedure("SALES", "RESET"), ProcedureArguments(nullptr), false);
    EXPECT_EQ("InvalidAET", CatchAlgebraError([&] { reset.GetColumnCount(); }).m_key);
    EXPECT_EQ("InvalidAET", CatchAlgebraError([&] { reset.GetColumn(0); }).m_key);
}

// Follows one call through its states: an empty list, a filled list, and no list after
// TakeArguments. The steps build on each other, so their order can't be changed.
TEST_F(AEProcedureStoreTest, TheArgumentListIsTheOnlyChild)
{
    // No entries, but its address is passed below, which yields an empty list instead of a null
    // one.
    const std::vector<std::string> none;
    AEProcedure empty(StoreProcedure("SALES", "RESET"), ProcedureArguments(&none), false);
    EXPECT_EQ(1u, empty.GetChildCount());
    EXPECT_FALSE(empty.HasArguments());
    EXPECT_EQ(empty.GetArguments(), empty.GetChild(0));
    EXPECT_THROW(empty.GetChild(1), SQLEngine::SEInvalidArgumentException);
    // An empty list can be replaced; a null one never is taken.
    EXPECT_THROW(empty.SetArguments(AutoPtr<AEValueList>()), SQLEngine::SEInvalidArgumentException);
    const std::vector<std::string> one{"?"};
    // Allowed because the present list is empty. The new list must also get the call as its
    // parent, which the check after the next one confirms.
    empty.SetArguments(ProcedureArguments(&one));
    EXPECT_TRUE(empty.HasArguments());
    EXPECT_EQ(&empty, empty.GetArguments()->GetParent());
    // The same kind of list is refused now, since the call already has an argument that would be
    // lost.
    const CaughtAlgebraError refused =
        CatchAlgebraError([&] { empty.SetArguments(ProcedureArguments(&one)); });
    EXPECT_EQ("InvalidOperation", refused.m_key);
    // The first parameter of InvalidOperation names the method that refused.
    EXPECT_EQ("SetArguments", refused.m_params.at(0));
    // Null is refused as a bad argument here too, not as an invalid operation, although the list
    // is filled by now: the argument is judged before the state of the call.
    EXPECT_THROW(empty.SetArguments(AutoPtr<AEValueList>()), SQLEngine::SEInvalidArgumentException);

    // Ownership passes to the caller, and the call is left with no child at all, unlike a call
    // with an empty list.
    AutoPtr<AEValueList> taken = empty.TakeArguments();
    EXPECT_EQ(1u, taken->GetChildCount());
    EXPECT_EQ(0u, empty.GetChildCount());
    // Once the list is gone these three must throw instead of handing out null, each reporting its
    // own name.
    for (const char* operation : {"GetArguments", "TakeArguments", "GetChild"})
    {
        SCOPED_TRACE(operation);
        const CaughtAlgebraError caught = CatchAlgebraError(
            [&]
            {
                if (std::string("GetArguments") == operation)
                {
                    empty.GetArguments();
                }
                else if (std::string("TakeArguments") == operation)
                {
                    empty.TakeArguments();
                }
                else
                {
                    empty.GetChild(0);
                }
            });
        EXPECT_EQ("InvalidOperation", caught.m_key);
        EXPECT_EQ(operation, caught.m_params.at(0));
    }
    // A call can't exist without a procedure, so a null one is refused at construction.
    EXPECT_THROW(AEProcedure(SharedPtr<DSIExtProcedure>(), AutoPtr<AEValueList>(), false),
                 SQLEngine::SEInvalidArgumentException);
}

TEST_F(AEProcedureStoreTest, CopiesShareTheProcedureAndOwnTheirArguments)
{
    SharedPtr<DSIExtProcedure> procedure = StoreProcedure("STORE", "SPLIT_NAME");
    ASSERT_FALSE(procedure.IsNull());
    const std::vector<std::string> arguments{"Ann Lee", "?", "?", "DEFAULT"};
    AutoPtr<AEProcedure> call(new AEProcedure(procedure, ProcedureArguments(&arguments), false));
    AutoPtr<AENode> clone(call->Clone());
    // Kept only to compare addresses. It points into the original call and must not be used once
    // that is cleared.
    const AEValueList* source = call->GetArguments();
    ASSERT_EQ(SQLEngine::AE_NT_PROCEDURE, clone->GetNodeType());
    AEProcedure* copy = clone->GetAsRelationalExpr()->GetAsProcedure();
    EXPECT_TRUE(copy->IsEquivalent(call.Get()));
    EXPECT_NE(source, copy->GetArguments());
    EXPECT_EQ(copy, copy->GetArguments()->GetParent());
    // The copy remembers the node it was made from; this is compared while the original still
    // lives.
    EXPECT_EQ(call.Get(), copy->GetOrigin());
    // From here on the copy stands alone. It still reaches the procedure through the shared
    // pointer and keeps four arguments of its own.
    call.Clear();
    EXPECT_EQ(procedure.Get(), copy->GetProcedure());
    EXPECT_EQ(4u, copy->GetExpectedArgMetadata().size());
    EXPECT_EQ(4u, copy->GetArguments()->GetChildCount());
    // Passes by not throwing.
    copy->Validate();
}

// A procedure whose parameter descriptions a test gives, with the results it reports.
class ProcedureDescriptionDouble final : public DSIExtProcedure
{
public:
    ProcedureDescriptionDouble(std::vector<DSIExtParameterMetadata> in_parameters, uint32_t in_results)
        : DSIExtProcedure(varav_wstring(""), varav_wstring("S"), varav_wstring("P")),
          m_parameters(std::move(in_parameters))
    {
        // Adds one row-count result per requested result, so that a test can report more than the
        // single one a call accepts.
        for (uint32_t i = 0; i < in_results; ++i)
        {
            m_results.AddResult(new DSI::DSISimpleRowCountResult(0));
        }
    }

    // The tests only build calls and never run them, so there is nothing to do.
    void Execute(std::vector<SQLEngine::DSIExtParameterValue>&) override {}
    std::vector<DSIExtParameterMetadata>* GetParameters() override
    {
        // Null instead of an empty vector covers a procedure that describes no parameters.
        // Otherwise the pointer leads to the member and is good only while this object lives.
        return m_parameters.empty() ? nullptr : &m_parameters;
    }

protected:
    DSI::IResults* DoGetResults() override { return &m_results; }

private:
    std::vector<DSIExtParameterMetadata> m_parameters;
    DSI::DSIResults m_results;
};

// Number, kind and default are what the description checks depend on; the type is SQL_INTEGER
// throughout, so that it can't be the cause of a refusal.
DSIExtParameterMetadata DescribedParameter(uint16_t in_number, DSI::ParameterType in_type,
                                           bool in_hasDefault = false)
{
    return DSIExtParameterMetadata(in_number, in_type, SQL_INTEGER, false, in_hasDefault);
}

// The descriptions must carry the numbers 0 to n-1, once each but in whatever order. Three of them
// numbered 0, 1, 3 fail at 3, and 0, 1, 1 fail at the repeated 1, while 1, 0 is accepted. A return
// value must have number 0, and neither it nor an output parameter may have a default.
TEST(AEProcedureTest, ParameterDescriptionsMustNumberTheParametersOnce)
{
    struct Case
    {
        const char* m_name;
        std::vector<DSIExtParameterMetadata> m_parameters;
        uint32_t m_results;
        // Number of plain markers to pass, chosen to suit the descriptions so that the argument
        // count isn't what gets refused. A return value takes none, hence 0 in the row that has
        // nothing else.
        uint32_t m_markers;
        const char* m_error;
        std::vector<std::string> m_params;
    };
    const Case kCases[] = {
        {"numbered 0, 1, 1",
         {DescribedParameter(0, DSI::PARAM_INPUT), DescribedParameter(1, DSI::PARAM_INPUT),
          DescribedParameter(1, DSI::PARAM_INPUT)},
         1,
         3,
         "DuplicateParameterIndex",
         {"1"}},
        {"numbered 0, 1, 3",
         {DescribedParameter(0, DSI::PARAM_INPUT), DescribedParameter(1, DSI::PARAM_INPUT),
          DescribedParameter(3, DSI::PARAM_INPUT)},
         1,
         3,
         "InvalidParameterIndex",
         {"3"}},
        {"a return value numbered 1",
         {DescribedParameter(0, DSI::PARAM_INPUT), DescribedParameter(1, DSI::PARAM_RETURN_VALUE)},
         1,
         2,
         "InvalidReturnValueIndex",
         {}},
        {"an output parameter with a default",
         {DescribedParameter(0, DSI::PARAM_INPUT), DescribedParameter(1, DSI::PARAM_OUTPUT, true)},
         1,
         2,
         "InvalidDefaultParam",
         {"1"}},
        {"a return value with a default",
         {DescribedParameter(0, DSI::PARAM_RETURN_VALUE, true)},
         1,
         0,
         "InvalidDefaultParam",
         {"0"}},
        {"two results",
         {DescribedParameter(0, DSI::PARAM_INPUT)},
         2,
         1,
         "InvalidNumberStoredProcedureResults",
         {}},
        {"numbered 1, 0",
         {DescribedParameter(1, DSI::PARAM_INPUT), DescribedParameter(0, DSI::PARAM_INPUT)},
         1,
         2,
         "",
         {}},
        {"no descriptions", {}, 1, 0, "", {}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        SharedPtr<DSIExtProcedure> procedure(new ProcedureDescriptionDouble(c.m_parameters, c.m_results));
        const std::vector<std::string> markers(c.m_markers, "?");
        if (0 == *c.m_error)
        {
            AEProcedure call(procedure, ProcedureArguments(&markers), false);
            // Also covers the row without descriptions, where GetParameters gives null and the
            // expected size is 0.
            EXPECT_EQ(c.m_parameters.size(), call.GetExpectedArgMetadata().size());
            continue;
        }
        const CaughtAlgebraError caught =
            CatchAlgebraError([&] { AEProcedure call(procedure, ProcedureArguments(&markers), false); });
        EXPECT_EQ(c.m_error, caught.m_key);
        EXPECT_EQ(c.m_params, caught.m_params);
    }
}

TEST(AEProcedureTest, AProcedureThatMisplacesItsReturnValueIsRefusedCleanly)
{
    // The data engine says the procedure returns a value, yet the call would put its argument
    // before the first parameter: refused without reading past the list.
    class MisplacedReturn final : public DSIExtProcedure
    {
    public:
        MisplacedReturn()
            : DSIExtProcedure(varav_wstring(""), varav_wstring("S"), varav_wstring("P")),
              m_parameters{DescribedParameter(0, DSI::PARAM_INPUT), DescribedParameter(1, DSI::PARAM_INPUT)}
        {
        }
        void Execute(std::vector<SQLEngine::DSIExtParameterValue>&) override {}
        std::vector<DSIExtParameterMetadata>* GetParameters() override { return &m_parameters; }
        // Contradicts the descriptions above, which list two inputs and no return value.
        bool HasReturnValue() override { return true; }

    protected:
        DSI::IResults* DoGetResults() override { return nullptr; }

    private:
        std::vector<DSIExtParameterMetadata> m_parameters;
    };
    SharedPtr<DSIExtProcedure> procedure(new MisplacedReturn());
    // Two descriptions less the claimed return value leave one argument, so the number of markers
    // fits and can't be the reason for the refusal.
    const std::vector<std::string> markers{"?"};
    EXPECT_THROW(AEProcedure(procedure, ProcedureArguments(&markers), false),
                 SQLEngine::SEInvalidArgumentException);
}

} // namespace
} // namespace AEAlgebraTest
} // namespace Tests
} // namespace Varav
