/*
 * Tests AEScalarFn nodes and the catalogue that types them. Calls are written as text:
 * ScalarFnArgumentOf turns each argument's spelling into a node, ScalarFnCall looks up the
 * function number and builds the typed call, and ScalarFnDump or ScalarFnDumpOrError flattens the
 * result or the refusal into one line for comparison. The central table covers typing and errors;
 * the other tests cover equality, ownership of the argument list, cloning, retyping after an
 * argument changes, and very deep nesting. Some of them construct AEScalarFn directly, bypassing
 * the catalogue, where only the node's own behaviour matters.
 */
#include "AEBuilder/Value/AEScalarFnFactoryTestSupport.h"
#include "AETree/AEAlgebraTestSupport.h"
#include "DSI/Client/DSIColumnMetadata.h"
#include "SQLEngine/AEBuilder/Value/AEScalarFnMetadataFactory.h"
#include "SQLEngine/AEBuilder/Value/AEScalarOrAggrFnBuilder.h"
#include "SQLEngine/AETree/AENodeVisitor.h"
#include "SQLEngine/AETree/AETerminalExprT.h"
#include "SQLEngine/AETree/Value/AELiteral.h"
#include "SQLEngine/AETree/Value/AENegate.h"
#include "SQLEngine/AETree/Value/AEScalarFn.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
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
using SQLEngine::AEScalarFn;
using SQLEngine::AEValueExpr;
using SQLEngine::AEValueList;
using Support::SqlTypeMetadata;

// An argument of a given name and type; the type can change, as a parameter's does once its
// value is known.
class ScalarFnArgument final : public SQLEngine::AETerminalExprT<AEValueExpr>
{
public:
    // An in_length of 0 or a negative in_precision keeps whatever the metadata factory sets for
    // the type; the scale is applied only together with a precision.
    ScalarFnArgument(const char* in_name, int16_t in_sqlType, uint32_t in_length, int16_t in_precision,
                     int16_t in_scale)
    {
        SetName(varav_wstring(in_name));
        Retype(in_sqlType, in_length, in_precision, in_scale);
    }

    ScalarFnArgument(const ScalarFnArgument& in_other) : SQLEngine::AETerminalExprT<AEValueExpr>(in_other) {}

    void AcceptVisitor(SQLEngine::AENodeVisitor& in_visitor) override { in_visitor.DefaultVisit(this); }
    AENode* Clone() const override { return new ScalarFnArgument(*this); }
    SQLEngine::AENodeType GetNodeType() const override { return SQLEngine::AE_NT_COLUMN; }
    varav_wstring GetLogString() const override { return varav_wstring("ScalarFnArgument"); }

    // Two arguments are equal when their names match, whatever their types, so a retyped argument
    // still equals an earlier clone. The other node must be a value expression, because its name
    // is read before the node kinds are compared. The casts are there because GetName is not
    // const.
    bool IsEqual(const AENode* in_other) const override
    {
        varav_wstring mine;
        varav_wstring theirs;
        const_cast<ScalarFnArgument*>(this)->GetName(mine);
        const_cast<AEValueExpr*>(in_other->GetAsValueExpr())->GetName(theirs);
        return (in_other->GetNodeType() == GetNodeType()) && (mine == theirs);
    }

    // Replaces the type metadata with a new object, even when the type stays the same, which lets
    // the update test tell a change of value from a change of address.
    void Retype(int16_t in_sqlType, uint32_t in_length, int16_t in_precision = -1, int16_t in_scale = 0)
    {
        AutoPtr<SqlTypeMetadata> type =
            Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_sqlType);
        if (0 != in_length)
        {
            type->SetLengthOrIntervalPrecision(in_length);
        }
        if (0 <= in_precision)
        {
            type->SetPrecision(in_precision);
            type->SetScale(in_scale);
        }
        // The length has to be read before the type is moved into SetMetadata, after which the
        // local pointer no longer holds it.
        ColumnMetadata().m_columnLength = type->GetLengthOrIntervalPrecision();
        ColumnMetadata().m_label = varav_wstring("label of the argument");
        SetMetadata(std::move(type));
    }
};

// The arguments the calls of the table are written over, by name: v20 VARCHAR(20), v300
// VARCHAR(300), v1000 VARCHAR(1000), wc10 WCHAR(10), i INTEGER, dec DECIMAL(10,2), dt DATE,
// ts TIMESTAMP, bin BINARY(8), literals written #12, #1.5 or #'text', negations written -x, and
// INTEGER values named by a number.
SharedPtr<AEValueExpr> ScalarFnArgumentOf(const std::string& in_name)
{
    struct Known
    {
        const char* m_name;
        int16_t m_type;
        uint32_t m_length;
        int16_t m_precision;
        int16_t m_scale;
    };
    // The length of wlv, 3000000000, fits an unsigned 32-bit number but not a signed one; doubled
    // for wide characters it no longer fits at all, which the octet length check uses.
    const Known kKnown[] = {
        {"v20", SQL_VARCHAR, 20, -1, 0},
        {"v300", SQL_VARCHAR, 300, -1, 0},
        {"v1000", SQL_VARCHAR, 1000, -1, 0},
        {"wc10", SQL_WCHAR, 10, -1, 0},
        {"i", SQL_INTEGER, 0, -1, 0},
        {"dec", SQL_DECIMAL, 0, 10, 2},
        {"wlv", SQL_WLONGVARCHAR, 3000000000u, -1, 0},
        {"dt", SQL_TYPE_DATE, 0, -1, 0},
        {"ts", SQL_TYPE_TIMESTAMP, 0, -1, 0},
        {"bin", SQL_BINARY, 8, -1, 0},
    };
    for (const Known& known : kKnown)
    {
        if (in_name == known.m_name)
        {
            return SharedPtr<AEValueExpr>(new ScalarFnArgument(known.m_name, known.m_type, known.m_length,
                                                               known.m_precision, known.m_scale));
        }
    }
    if ('#' == in_name[0])
    {
        // A literal: #'text', #12 or #1.5.
        const std::string text = in_name.substr(1);
        if ('\'' == text[0])
        {
            return SharedPtr<AEValueExpr>(
                new SQLEngine::AELiteral(SQLEngine::PS_LT_CHAR_STR, varav_wstring(text), false, false));
        }
        // The decimal point picks the kind: 12 becomes PS_LT_USINT and 1.5 becomes PS_LT_DECIMAL.
        // The negative numbers in the table are not literals with a sign but negations around a
        // literal.
        const SQLEngine::PSLiteralType kind =
            (std::string::npos == text.find('.')) ? SQLEngine::PS_LT_USINT : SQLEngine::PS_LT_DECIMAL;
        return SharedPtr<AEValueExpr>(new SQLEngine::AELiteral(kind, varav_wstring(text), false, true));
    }
    // The rest is read by the same rules, so -#1.5 gives a negation over the decimal literal 1.5
    // and -v20 a negation over the VARCHAR(20) argument. A plain 2, by contrast, is a value named
    // 2 and not a literal, so the checks on literal arguments have nothing to read in it.
    if ('-' == in_name[0])
    {
        return SharedPtr<AEValueExpr>(new SQLEngine::AENegate(ScalarFnArgumentOf(in_name.substr(1))));
    }
    // A number: an INTEGER value named by its text.
    return SharedPtr<AEValueExpr>(new ScalarFnArgument(in_name.c_str(), SQL_INTEGER, 0, -1, 0));
}

// A call as the function builder makes it: the number from the name and count, the types from
// the catalogue, the node, then the catalogue's check. A null argument list stands for a call
// without one.
SharedPtr<AEValueExpr> ScalarFnCall(const char* in_name, const std::vector<std::string>& in_arguments,
                                    bool in_hasList = true)
{
    AutoPtr<AEValueList> arguments;
    // Without a list the pointer stays null, which is different from an empty list; the catalogue
    // accepts either for PI.
    if (in_hasList)
    {
        arguments = AutoPtr<AEValueList>(new AEValueList());
        for (const std::string& argument : in_arguments)
        {
            arguments->AddNode(ScalarFnArgumentOf(argument));
        }
    }
    const varav_wstring name(in_name);
    // The count takes part in the lookup, so one name can lead to different functions: SUBSTRING
    // with two arguments is reported as SUBSTRING2 in an incompatible type error.
    const SQLEngine::SEScalarFnID id =
        SQLEngine::AEScalarOrAggrFnBuilder::GetScalarFnID(name, static_cast<uint32_t>(in_arguments.size()));
    return AEScalarFnFactoryTest::FactoryBuildCall(nullptr, name, id, std::move(arguments));
}

// Only the sizes that matter for the kind are printed: SQL_DECIMAL(10,2) shows precision and
// scale, SQL_VARCHAR(300) its length, and SQL_INTEGER or SQL_DOUBLE stand bare.
std::string ScalarFnTypeText(const SqlTypeMetadata& in_type)
{
    std::string text =
        Support::SqlDataTypeUtilities::GetInstance().GetStringForSqlType(in_type.GetSqlType()).GetAsUTF8();
    if (in_type.IsExactNumericType())
    {
        text += "(" + std::to_string(in_type.GetPrecision()) + "," + std::to_string(in_type.GetScale()) + ")";
    }
    else if (in_type.IsAnyCharacterType())
    {
        text += "(" + std::to_string(in_type.GetLengthOrIntervalPrecision()) + ")";
    }
    return text;
}

// "SQL_VARCHAR(300) size 300; expects SQL_VARCHAR(300), SQL_INTEGER".
std::string ScalarFnDump(AEValueExpr& in_call)
{
    std::string dump = ScalarFnTypeText(*in_call.GetMetadata()) + " size " +
                       std::to_string(in_call.GetColumnSize()) + "; expects";
    // The first type follows a space and later ones a comma, so a call that expects nothing ends
    // in a bare "expects".
    const char* separator = " ";
    for (const SqlTypeMetadata* type : in_call.GetAsScalarFn()->GetExpectedArgMetadata())
    {
        dump += separator + ScalarFnTypeText(*type);
        separator = ", ";
    }
    return dump;
}

std::string ScalarFnDumpOrError(const std::function<SharedPtr<AEValueExpr>()>& in_make)
{
    // Building and dumping both happen inside the try, and AlgebraErrorText gives the refusal in
    // the form used by the table, such as "error ScalarFnDomainError 22003: SQRT". Exceptions of
    // unrelated types pass through and fail the test.
    try
    {
        SharedPtr<AEValueExpr> call = in_make();
        return ScalarFnDump(*call);
    }
    catch (const Support::ErrorException& e)
    {
        return AlgebraErrorText(e);
    }
}

// One call, as "SELECT name(arguments) FROM t" writes it, with its typed dump or refusal.
struct ScalarFnCase
{
    const char* m_name;
    std::vector<std::string> m_arguments;
    const char* m_expected;
};

// Some results are less than obvious. VARCHAR(20) comes back as CHAR(20), while VARCHAR(300) and
// VARCHAR(1000) stay VARCHAR. LEFT over an INTEGER expects WCHAR(256). CONCAT adds its lengths, 20
// + 20 = 40. RAND reads the digits under a negation without the sign: 2147483648 is one past the
// largest signed 32-bit value and is refused even when negated, while 2147483647 passes. ATAN2 of
// a literal 0 and a column is accepted, two literal zeros are not. Count errors repeat the name as
// the call wrote it, Lower, but the domain error for log10 says LOG10.
const ScalarFnCase kScalarFnCases[] = {
    {"UCASE", {"v300"}, "SQL_VARCHAR(300) size 300; expects SQL_VARCHAR(300)"},
    {"upper", {"wc10"}, "SQL_WCHAR(10) size 10; expects SQL_WCHAR(10)"},
    {"UPPER", {"wlv"}, "SQL_WLONGVARCHAR(3000000000) size 3000000000; expects SQL_WLONGVARCHAR(3000000000)"},
    {"LOWER", {"v1000"}, "SQL_VARCHAR(1000) size 1000; expects SQL_VARCHAR(1000)"},
    {"LCASE", {"v20"}, "SQL_CHAR(20) size 20; expects SQL_CHAR(20)"},
    {"RTRIM", {"-v20"}, "SQL_CHAR(20) size 20; expects SQL_CHAR(20)"},
    {"LEFT", {"v300", "2"}, "SQL_VARCHAR(300) size 300; expects SQL_VARCHAR(300), SQL_INTEGER"},
    {"LEFT", {"i", "2"}, "SQL_WCHAR(256) size 256; expects SQL_WCHAR(256), SQL_INTEGER"},
    {"SUBSTRING", {"v20", "1", "3"}, "SQL_CHAR(20) size 20; expects SQL_CHAR(20), SQL_INTEGER, SQL_INTEGER"},
    {"SUBSTRING", {"v300", "1"}, "SQL_VARCHAR(300) size 300; expects SQL_VARCHAR(300), SQL_INTEGER"},
    {"LENGTH", {"v20"}, "SQL_INTEGER size 10; expects SQL_CHAR(20)"},
    {"ABS", {"dec"}, "SQL_DECIMAL(10,2) size 10; expects SQL_DECIMAL(10,2)"},
    {"FLOOR", {"v20"}, "SQL_DOUBLE size 15; expects SQL_DOUBLE"},
    {"SQRT", {"i"}, "SQL_DOUBLE size 15; expects SQL_DOUBLE"},
    {"ATAN2", {"i", "dec"}, "SQL_DOUBLE size 15; expects SQL_DOUBLE, SQL_DOUBLE"},
    {"POWER", {"dec", "i"}, "SQL_DOUBLE size 15; expects SQL_DOUBLE, SQL_INTEGER"},
    {"DEGREES", {"i"}, "SQL_DOUBLE size 15; expects SQL_DOUBLE"},
    {"RAND", {"#7"}, "SQL_DOUBLE size 15; expects SQL_INTEGER"},
    {"RAND", {}, "SQL_DOUBLE size 15; expects"},
    {"PI", {}, "SQL_DOUBLE size 15; expects"},
    // Literal arguments are read when the call is checked: numbers in their functions' domains.
    {"SQRT", {"#4"}, "SQL_DOUBLE size 15; expects SQL_DOUBLE"},
    {"SQRT", {"-#4"}, "error ScalarFnDomainError 22003: SQRT"},
    {"LOG", {"#0"}, "error ScalarFnDomainError 22003: LOG"},
    {"log10", {"-#1.5"}, "error ScalarFnDomainError 22003: LOG10"},
    {"ACOS", {"-#1"}, "SQL_DOUBLE size 15; expects SQL_DOUBLE"},
    {"ASIN", {"#1.5"}, "error ScalarFnDomainError 22003: ASIN"},
    {"COT", {"#0.0"}, "error ScalarFnDomainError 22003: COT"},
    {"ATAN2", {"#0", "#0"}, "error ScalarFnDomainError 22003: ATAN2"},
    {"ATAN2", {"#0", "i"}, "SQL_DOUBLE size 15; expects SQL_DOUBLE, SQL_DOUBLE"},
    {"POWER", {"#0", "-#2"}, "error ScalarFnDomainError 22003: POWER"},
    {"POWER", {"#0", "#2"}, "SQL_DOUBLE size 15; expects SQL_DOUBLE, SQL_INTEGER"},
    {"ABS", {"#'abc'"}, "error ScalarFnLiteralConvError 22018: abc"},
    {"RAND", {"#5000000000"}, "error ScalarFnIntegerLiteralConvError 22018: 5000000000"},
    {"RAND", {"-#2147483648"}, "error ScalarFnIntegerLiteralConvError 22018: 2147483648"},
    {"RAND", {"-#2147483647"}, "SQL_DOUBLE size 15; expects SQL_INTEGER"},
    // Refusals: counts, argument kinds, unknown names, functions the catalogue does not type yet.
    {"Lower", {"v20", "v20"}, "error InvalidScalarFnArgCount 42000: Lower"},
    {"LEFT", {"v20"}, "error InvalidScalarFnArgCount 42000: LEFT"},
    {"SUBSTRING", {"v20"}, "error InvalidScalarFnArgCount 42000: SUBSTRING"},
    {"CURRENT_TIMESTAMP", {"i", "i"}, "error InvalidScalarFnArgCount 42000: CURRENT_TIMESTAMP"},
    {"ABS", {"dt"}, "error IncompatibleArgTypeForScalarFn 22018: SQL_TYPE_DATE, 1, ABS"},
    {"SUBSTRING",
     {"v20", "ts"},
     "error IncompatibleArgTypeForScalarFn 22018: SQL_TYPE_TIMESTAMP, 2, SUBSTRING2"},
    {"SQRT", {"bin"}, "error IncompatibleArgTypeForScalarFn 22018: SQL_BINARY, 1, SQRT"},
    {"myfn", {"i"}, "error InvalidScalarFnName 42000: myfn"},
    {"NOW", {}, "SQL_TYPE_TIMESTAMP size 26; expects"},
    {"PI", {"i"}, "error InvalidScalarFnArgCount 42000: PI"},
    {"CONCAT", {"v20", "v20"}, "SQL_CHAR(40) size 40; expects SQL_CHAR(20), SQL_CHAR(20)"},
};

TEST(AEScalarFnTest, CallsAreTypedByTheCatalogueOrRefusedWithTheirSqlErrors)
{
    for (const ScalarFnCase& c : kScalarFnCases)
    {
        std::string sql = std::string("SELECT ") + c.m_name + "(";
        const char* separator = "";
        for (const std::string& argument : c.m_arguments)
        {
            sql += separator + argument;
            separator = ", ";
        }
        SCOPED_TRACE(sql + ") FROM t");
        EXPECT_EQ(c.m_expected, ScalarFnDumpOrError([&] { return ScalarFnCall(c.m_name, c.m_arguments); }));
    }
}

TEST(AEScalarFnTest, TheResultColumnIsUnnamedAndAsWideAsTheResult)
{
    // Wide text counts two bytes a character, kept at most the largest 32-bit size.
    EXPECT_EQ(20u, ScalarFnCall("UCASE", {"wc10"})->GetMetadata()->GetOctetLength());
    // 10 characters take 20 bytes, but 3000000000 would take 6000000000, above the limit of
    // 4294967295, so the result is held at that limit instead of wrapping round.
    EXPECT_EQ(UINT32_MAX, ScalarFnCall("UCASE", {"wlv"})->GetMetadata()->GetOctetLength());

    SharedPtr<AEValueExpr> call = ScalarFnCall("UCASE", {"v300"});
    EXPECT_TRUE(call->IsUnnamed());
    varav_wstring name;
    call->GetName(name);
    EXPECT_EQ("", name.GetAsUTF8());
    EXPECT_EQ(300u, call->GetColumnMetadata()->m_columnLength);
    // The argument's column was copied, its label with it.
    call->GetLabel(name);
    EXPECT_EQ("label of the argument", name.GetAsUTF8());
    EXPECT_EQ("AEScalarFn: UCASE", call->GetLogString().GetAsUTF8());
    EXPECT_EQ(SQLEngine::AE_NT_SCALAR_FN, call->GetNodeType());
    EXPECT_EQ(call.Get(), call->GetAsScalarFn());
    struct Recorder : SQLEngine::AENodeVisitor
    {
        void VisitScalarFn(AEScalarFn* in_node) override { m_seen = in_node; }
        AEScalarFn* m_seen = nullptr;
    } recorder;
    call->AcceptVisitor(recorder);
    EXPECT_EQ(call->GetAsScalarFn(), recorder.m_seen);
}

TEST(AEScalarFnTest, CallsAreEqualByNumberOrForUnknownFunctionsByNameCaseAside)
{
    struct Case
    {
        const char* m_label;
        SQLEngine::SEScalarFnID m_leftId;
        const char* m_leftName;
        SQLEngine::SEScalarFnID m_rightId;
        const char* m_rightName;
        bool m_isEqual;
    };
    // SE_SCALAR_FN_COUNT marks a function the catalogue does not know, and only then do names
    // decide. The second row gives both calls the name UCASE with different numbers, so the number
    // alone must separate them. The last row sets an unknown function named UCASE against the
    // known one, and the equal names do not help.
    const Case kCases[] = {
        {"UCASE and ucase", SQLEngine::SE_SCALAR_FN_UCASE, "UCASE", SQLEngine::SE_SCALAR_FN_UCASE, "ucase",
         true},
        {"UCASE and LCASE", SQLEngine::SE_SCALAR_FN_UCASE, "UCASE", SQLEngine::SE_SCALAR_FN_LCASE, "UCASE",
         false},
        {"myfn and MYFN", SQLEngine::SE_SCALAR_FN_COUNT, "myfn", SQLEngine::SE_SCALAR_FN_COUNT, "MYFN", true},
        {"myfn and otherfn", SQLEngine::SE_SCALAR_FN_COUNT, "myfn", SQLEngine::SE_SCALAR_FN_COUNT, "otherfn",
         false},
        {"myfn and UCASE", SQLEngine::SE_SCALAR_FN_COUNT, "UCASE", SQLEngine::SE_SCALAR_FN_UCASE, "UCASE",
         false},
    };
    // Builds the node without the catalogue, which allows pairings of number and name that a
    // lookup would not give. Column metadata and argument list are null, so a comparison has only
    // number and name to go by.
    auto make = [](SQLEngine::SEScalarFnID in_id, const char* in_name)
    {
        std::vector<SqlTypeMetadata*> none;
        return SharedPtr<AEValueExpr>(new AEScalarFn(
            varav_wstring(in_name), in_id,
            Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_VARCHAR),
            AutoPtr<DSI::DSIColumnMetadata>(), AutoPtr<AEValueList>(), none));
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_label);
        SharedPtr<AEValueExpr> left = make(c.m_leftId, c.m_leftName);
        SharedPtr<AEValueExpr> right = make(c.m_rightId, c.m_rightName);
        EXPECT_EQ(c.m_isEqual, left->IsEqual(right.Get()));
        EXPECT_EQ(c.m_isEqual, right->IsEqual(left.Get()));
    }
    // The arguments are compared by the whole comparison, not by the calls' own.
    SharedPtr<AEValueExpr> overV20 = ScalarFnCall("UCASE", {"v20"});
    SharedPtr<AEValueExpr> overV300 = ScalarFnCall("ucase", {"v300"});
    // IsEqual looks at the function only, so the differing arguments go unnoticed; IsEquivalent
    // goes on to compare them.
    EXPECT_TRUE(overV20->IsEqual(overV300.Get()));
    EXPECT_FALSE(overV20->IsEquivalent(overV300.Get()));
    // UPPER and UCASE count as different functions, so they are not equivalent even over the same
    // argument, whereas a change of case alone makes no difference.
    EXPECT_TRUE(overV20->IsEquivalent(ScalarFnCall("upper", {"v20"}).Get()) == false);
    EXPECT_TRUE(overV20->IsEquivalent(ScalarFnCall("Ucase", {"v20"}).Get()));
    EXPECT_FALSE(overV20->IsEqual(ScalarFnArgumentOf("v20").Get()));
}

TEST(AEScalarFnTest, TheArgumentListIsTheOnlyChildAndCanBeTakenAndSetAgain)
{
    std::vector<SqlTypeMetadata*> none;
    AEScalarFn bare(
        varav_wstring("NOW"), SQLEngine::SE_SCALAR_FN_NOW,
        Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_TYPE_TIMESTAMP),
        AutoPtr<DSI::DSIColumnMetadata>(), AutoPtr<AEValueList>(), none);
    EXPECT_FALSE(bare.HasArguments());
    EXPECT_EQ(0u, bare.GetChildCount());
    // Index 0 is the slot for the argument list and index 1 is outside the node. Asking for the
    // empty slot is an invalid operation, asking beyond it an invalid argument.
    EXPECT_EQ("InvalidOperation", CatchAlgebraError([&] { bare.GetChild(0); }).m_key);
    EXPECT_EQ("InvalidArgument", CatchAlgebraError([&] { bare.GetChild(1); }).m_key);
    EXPECT_EQ("InvalidOperation", CatchAlgebraError([&] { bare.TakeArguments(); }).m_key);
    EXPECT_EQ("InvalidArgument", CatchAlgebraError([&] { bare.SetArguments(AutoPtr<AEValueList>()); }).m_key);

    // Empty parentheses: no list at all, as the catalogue accepts for a function of no argument.
    SharedPtr<AEValueExpr> pi = ScalarFnCall("PI", {}, false);
    EXPECT_FALSE(pi->GetAsScalarFn()->HasArguments());
    EXPECT_EQ(0u, pi->GetChildCount());
    EXPECT_EQ("SQL_DOUBLE size 15; expects", ScalarFnDump(*pi));
    EXPECT_EQ("InvalidScalarFnArgCount", CatchAlgebraError([] { ScalarFnCall("ABS", {}, false); }).m_key);

    SharedPtr<AEValueExpr> call = ScalarFnCall("SUBSTRING", {"v20", "1", "3"});
    AEScalarFn* fn = call->GetAsScalarFn();
    ASSERT_TRUE(fn->HasArguments());
    EXPECT_EQ(1u, fn->GetChildCount());
    EXPECT_EQ(fn->GetArguments(), fn->GetChild(0));
    EXPECT_EQ(fn, fn->GetArguments()->GetParent());
    EXPECT_EQ(3u, fn->GetExpectedArgMetadata().size());
    EXPECT_EQ("InvalidArgument", CatchAlgebraError([&] { fn->GetChild(1); }).m_key);

    AutoPtr<AEValueList> other(new AEValueList());
    other->AddNode(ScalarFnArgumentOf("v300"));
    // The list is passed by reference and given up only on success. Refused because the call
    // already has arguments, SetArguments leaves the caller's pointer filled, so the same list can
    // be used again below.
    EXPECT_EQ("InvalidOperation", CatchAlgebraError([&] { fn->SetArguments(other); }).m_key);
    EXPECT_FALSE(other.IsNull());
    EXPECT_EQ("InvalidArgument", CatchAlgebraError([&] { fn->SetArguments(AutoPtr<AEValueList>()); }).m_key);

    // Taking the list first empties the slot, and only then is a new one accepted. Ownership moves
    // each way: the caller holds the three old arguments, and other becomes null once its list is
    // set.
    AutoPtr<AEValueList> taken = fn->TakeArguments();
    EXPECT_FALSE(fn->HasArguments());
    EXPECT_EQ(0u, fn->GetChildCount());
    EXPECT_EQ(3u, taken->GetChildCount());
    fn->SetArguments(other);
    EXPECT_TRUE(other.IsNull());
    EXPECT_EQ(fn, fn->GetArguments()->GetParent());
    EXPECT_EQ(1u, fn->GetArguments()->GetChildCount());
}

TEST(AEScalarFnTest, ACopyOwnsItsArgumentsAndExpectedTypesAndOutlivesTheSource)
{
    SharedPtr<AEValueExpr> call = ScalarFnCall("LEFT", {"v300", "2"});
    call->SetDynamicParameterExpr(false);
    AutoPtr<AENode> copy(call->Clone());
    AEScalarFn* copied = copy->GetAsValueExpr()->GetAsScalarFn();
    EXPECT_TRUE(copied->IsEquivalent(call.Get()));
    EXPECT_EQ(copied, copied->GetArguments()->GetParent());
    EXPECT_NE(call->GetAsScalarFn()->GetArguments(), copied->GetArguments());
    ASSERT_EQ(2u, copied->GetExpectedArgMetadata().size());
    EXPECT_NE(call->GetAsScalarFn()->GetExpectedArgMetadata()[0], copied->GetExpectedArgMetadata()[0]);
    EXPECT_EQ("LEFT", copied->GetScalarFnName().GetAsUTF8());
    EXPECT_EQ(SQLEngine::SE_SCALAR_FN_LEFT, copied->GetScalarFnID());
    // The text is taken while the source still exists and compared after it is destroyed, so the
    // clone has to produce the full dump from what it owns.
    const std::string dump = ScalarFnDump(*call);
    call.Clear();
    EXPECT_EQ(dump, ScalarFnDump(*copied));
}

TEST(AEScalarFnTest, ACallDependsOnAParameterWhenAnArgumentDoes)
{
    AutoPtr<AEValueList> arguments(new AEValueList());
    SharedPtr<AEValueExpr> marker = ScalarFnArgumentOf("v20");
    // The argument is marked before it joins the list and the call is built, and the node is
    // constructed directly because ScalarFnCall creates its own arguments.
    marker->SetDynamicParameterExpr(true);
    arguments->AddNode(marker);
    std::vector<SqlTypeMetadata*> none;
    AEScalarFn call(varav_wstring("UCASE"), SQLEngine::SE_SCALAR_FN_UCASE,
                    Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_VARCHAR),
                    AutoPtr<DSI::DSIColumnMetadata>(), std::move(arguments), none);
    EXPECT_TRUE(call.IsDynamicParameterExpr());
    EXPECT_FALSE(ScalarFnCall("UCASE", {"v20"})->IsDynamicParameterExpr());
}

TEST(AEScalarFnTest, UpdatingRetypesTheCallOnlyWhenTheCataloguesAnswerChanged)
{
    SharedPtr<AEValueExpr> call = ScalarFnCall("SUBSTRING", {"v20", "1", "3"});
    // The first element was made by ScalarFnArgumentOf from v20, hence the cast; Retype then
    // changes it in place under the finished call.
    ScalarFnArgument* text =
        static_cast<ScalarFnArgument*>(call->GetAsScalarFn()->GetArguments()->GetElement(0));
    text->Retype(SQL_VARCHAR, 20);
    // The argument has a new metadata object of the same type and length, so the result false
    // means the types were compared by value. With 300 the answer moves from CHAR(20) to
    // VARCHAR(300), both for the result and for the first expected type.
    EXPECT_FALSE(call->UpdateMetadata(nullptr));
    EXPECT_EQ("SQL_CHAR(20) size 20; expects SQL_CHAR(20), SQL_INTEGER, SQL_INTEGER", ScalarFnDump(*call));
    text->Retype(SQL_VARCHAR, 300);
    EXPECT_TRUE(call->UpdateMetadata(nullptr));
    EXPECT_EQ("SQL_VARCHAR(300) size 300; expects SQL_VARCHAR(300), SQL_INTEGER, SQL_INTEGER",
              ScalarFnDump(*call));
    EXPECT_TRUE(call->IsUnnamed());

    // A refused argument type leaves the call as it was.
    SharedPtr<AEValueExpr> absolute = ScalarFnCall("ABS", {"dec"});
    ScalarFnArgument* number =
        static_cast<ScalarFnArgument*>(absolute->GetAsScalarFn()->GetArguments()->GetElement(0));
    number->Retype(SQL_TYPE_DATE, 0);
    EXPECT_EQ("IncompatibleArgTypeForScalarFn",
              CatchAlgebraError([&] { absolute->UpdateMetadata(nullptr); }).m_key);
    // The refusal comes before anything in the call is replaced: it still shows DECIMAL(10,2)
    // although its argument is a DATE by now. Giving the argument a usable type lets a later
    // update succeed.
    EXPECT_EQ("SQL_DECIMAL(10,2) size 10; expects SQL_DECIMAL(10,2)", ScalarFnDump(*absolute));
    // A DECIMAL result follows its argument's precision and scale.
    number->Retype(SQL_DECIMAL, 0, 20, 4);
    EXPECT_TRUE(absolute->UpdateMetadata(nullptr));
    EXPECT_EQ("SQL_DECIMAL(20,4) size 20; expects SQL_DECIMAL(20,4)", ScalarFnDump(*absolute));
}

// UCASE(LCASE(UCASE(... v20))) far deeper than the parser allows, on a small stack.
TEST(AEScalarFnTest, NestedCallsAreTypedComparedCopiedAndFreedOnASmallStack)
{
    const std::string failure = RunAlgebraOnSmallStack(
        []
        {
            // Builds from the inside out in a loop, so building itself needs no recursion. With a
            // depth of 20000, step 0 is UCASE over the innermost argument and step 19999, LCASE,
            // ends up outermost.
            auto nest = [](uint32_t in_depth, const char* in_innermost)
            {
                SharedPtr<AEValueExpr> call = ScalarFnArgumentOf(in_innermost);
                for (uint32_t i = 0; i < in_depth; ++i)
                {
                    const varav_wstring name((0 == i % 2) ? "UCASE" : "LCASE");
                    const SQLEngine::SEScalarFnID id =
                        SQLEngine::AEScalarOrAggrFnBuilder::GetScalarFnID(name, 1);
                    AutoPtr<AEValueList> arguments(new AEValueList());
                    arguments->AddNode(call);
                    AutoPtr<SqlTypeMetadata> type;
                    AutoPtr<DSI::DSIColumnMetadata> column;
                    std::vector<SqlTypeMetadata*> expected;
                    // The metadata must be made while arguments still holds the list, since the
                    // next statement moves it into the node. Each level is typed from the level
                    // below, already finished.
                    SQLEngine::AEScalarFnMetadataFactory::MakeNewMetadata(nullptr, name, id, arguments.Get(),
                                                                          type, column, expected);
                    call = SharedPtr<AEValueExpr>(new AEScalarFn(name, id, std::move(type), std::move(column),
                                                                 std::move(arguments), expected));
                }
                return call;
            };
            SharedPtr<AEValueExpr> nested = nest(20000, "v20");
            EXPECT_EQ("SQL_CHAR(20) size 20; expects SQL_CHAR(20)", ScalarFnDump(*nested));
            AutoPtr<AENode> copy(nested->Clone());
            EXPECT_TRUE(copy->IsEquivalent(nested.Get()));
            EXPECT_FALSE(copy->IsEquivalent(nest(20000, "v300").Get()));
            // Destroying 20000 nested calls is part of the check: stack use that grew with each
            // level would be felt here, as in cloning and comparing. The clone must remain whole
            // afterwards.
            nested.Clear();
            EXPECT_EQ("SQL_CHAR(20) size 20; expects SQL_CHAR(20)", ScalarFnDump(*copy->GetAsValueExpr()));
        });
    EXPECT_EQ("", failure);
}

} // namespace
} // namespace AEAlgebraTest
} // namespace Tests
} // namespace Varav
