// Calls of the scalar function catalogue over argument lists built by hand, for the shapes and
// values the parser never writes: a call is typed by the catalogue, built into a node that takes
// the list over, then checked, as the function builder does it. Arguments are written as short
// texts (see FactoryArgumentOf).
#ifndef VARAV_TESTS_SQLENGINE_AEBUILDER_VALUE_AESCALARFNFACTORYTESTSUPPORT_H
#define VARAV_TESTS_SQLENGINE_AEBUILDER_VALUE_AESCALARFNFACTORYTESTSUPPORT_H

#include "AETree/AEAlgebraTestSupport.h"
#include "DSI/Client/DSIColumnMetadata.h"
#include "SQLEngine/AEBuilder/Value/AEScalarFnMetadataFactory.h"
#include "SQLEngine/AETree/AENodeVisitor.h"
#include "SQLEngine/AETree/AETerminalExprT.h"
#include "SQLEngine/AETree/Value/AELiteral.h"
#include "SQLEngine/AETree/Value/AENegate.h"
#include "SQLEngine/AETree/Value/AEParameter.h"
#include "SQLEngine/AETree/Value/AEScalarFn.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "Support/ErrorException.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <sqlext.h>

#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{
namespace AEScalarFnFactoryTest
{

using Support::AutoPtr;
using Support::SharedPtr;
using Support::SqlTypeMetadata;
using Support::varav_wstring;

// A column-like argument of a fixed type, with a column description of its own.
class FactoryArgument final : public SQLEngine::AETerminalExprT<SQLEngine::AEValueExpr>
{
public:
    FactoryArgument(const std::string& in_name, int16_t in_sqlType, uint32_t in_length, int16_t in_precision,
                    int16_t in_scale)
    {
        SetName(varav_wstring(in_name));
        AutoPtr<SqlTypeMetadata> type =
            Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_sqlType);
        if (0 != in_length)
        {
            type->SetLengthOrIntervalPrecision(in_length);
            if (type->IsCharacterType() || type->IsBinaryType())
            {
                type->SetOctetLength(in_length);
            }
        }
        if (0 <= in_precision)
        {
            type->SetPrecision(in_precision);
            type->SetScale(in_scale);
        }
        ColumnMetadata().m_columnLength = type->GetLengthOrIntervalPrecision();
        ColumnMetadata().m_label = varav_wstring("label of ") + varav_wstring(in_name);
        SetMetadata(std::move(type));
    }

    FactoryArgument(const FactoryArgument& in_other)
        : SQLEngine::AETerminalExprT<SQLEngine::AEValueExpr>(in_other)
    {
    }

    void AcceptVisitor(SQLEngine::AENodeVisitor& in_visitor) override { in_visitor.DefaultVisit(this); }
    SQLEngine::AENode* Clone() const override { return new FactoryArgument(*this); }
    SQLEngine::AENodeType GetNodeType() const override { return SQLEngine::AE_NT_COLUMN; }
    varav_wstring GetLogString() const override { return varav_wstring("FactoryArgument"); }
    bool IsEqual(const SQLEngine::AENode* in_other) const override { return in_other == this; }
};

// One argument: a column by name (dt DATE, tm TIME, ts3 and ts6 TIMESTAMP(3) and (6), v40
// VARCHAR(40), wv40 WVARCHAR(40), c8 CHAR(8), i INTEGER, dec DECIMAL(12,2), dbl DOUBLE, g GUID,
// bin BINARY(4), is4_3 INTERVAL SECOND(4,3), ids2_3 INTERVAL DAY TO SECOND(2,3), iym INTERVAL
// YEAR TO MONTH(3)); 'text' a character literal; #12 or #1.5 a number literal; kw:TEXT a type
// or interval keyword literal; ? a parameter (numbered in order); -x the negation of x.
inline SharedPtr<SQLEngine::AEValueExpr> FactoryArgumentOf(const std::string& in_text,
                                                           uint16_t& io_parameters)
{
    struct Known
    {
        const char* m_name;
        int16_t m_type;
        uint32_t m_length;
        int16_t m_precision;
        int16_t m_scale;
    };
    const Known kKnown[] = {
        {"dt", SQL_TYPE_DATE, 0, -1, 0},
        {"tm", SQL_TYPE_TIME, 0, -1, 0},
        {"ts3", SQL_TYPE_TIMESTAMP, 0, 3, 0},
        {"ts6", SQL_TYPE_TIMESTAMP, 0, 6, 0},
        {"v40", SQL_VARCHAR, 40, -1, 0},
        {"wv40", SQL_WVARCHAR, 40, -1, 0},
        {"c8", SQL_CHAR, 8, -1, 0},
        {"i", SQL_INTEGER, 0, -1, 0},
        {"dec", SQL_DECIMAL, 0, 12, 2},
        {"dbl", SQL_DOUBLE, 0, -1, 0},
        {"g", SQL_GUID, 0, -1, 0},
        {"bin", SQL_BINARY, 4, -1, 0},
        {"is4_3", SQL_INTERVAL_SECOND, 4, 3, 0},
        {"ids2_3", SQL_INTERVAL_DAY_TO_SECOND, 2, 3, 0},
        {"iym", SQL_INTERVAL_YEAR_TO_MONTH, 3, -1, 0},
    };
    for (const Known& known : kKnown)
    {
        if (in_text == known.m_name)
        {
            return SharedPtr<SQLEngine::AEValueExpr>(new FactoryArgument(
                known.m_name, known.m_type, known.m_length, known.m_precision, known.m_scale));
        }
    }
    if ('\'' == in_text[0])
    {
        return SharedPtr<SQLEngine::AEValueExpr>(
            new SQLEngine::AELiteral(SQLEngine::PS_LT_CHAR_STR, varav_wstring(in_text), false, false));
    }
    if ('#' == in_text[0])
    {
        const std::string number = in_text.substr(1);
        const SQLEngine::PSLiteralType kind =
            (std::string::npos == number.find('.')) ? SQLEngine::PS_LT_USINT : SQLEngine::PS_LT_DECIMAL;
        return SharedPtr<SQLEngine::AEValueExpr>(
            new SQLEngine::AELiteral(kind, varav_wstring(number), false, true));
    }
    if (0 == in_text.compare(0, 3, "kw:"))
    {
        return SharedPtr<SQLEngine::AEValueExpr>(new SQLEngine::AELiteral(
            SQLEngine::PS_LT_DATATYPE, varav_wstring(in_text.substr(3)), false, false));
    }
    if ("?" == in_text)
    {
        return SharedPtr<SQLEngine::AEValueExpr>(new SQLEngine::AEParameter(++io_parameters, false, nullptr));
    }
    if ('-' == in_text[0])
    {
        return SharedPtr<SQLEngine::AEValueExpr>(
            new SQLEngine::AENegate(FactoryArgumentOf(in_text.substr(1), io_parameters)));
    }
    throw std::logic_error("unknown argument " + in_text);
}

// A call: the name as written, the function's number, the arguments ({} for no list at all,
// {"<empty>"} for a list without element), and what the test expects.
struct FactoryCase
{
    const char* m_name;
    SQLEngine::SEScalarFnID m_id;
    std::vector<std::string> m_arguments;
    const char* m_expected;
};

inline std::string FactoryCallText(const FactoryCase& in_case)
{
    std::string text = std::string(in_case.m_name) + "(";
    const char* separator = "";
    for (const std::string& argument : in_case.m_arguments)
    {
        text += separator + argument;
        separator = ", ";
    }
    return text + ")";
}

// The call of the function with the number, as the function builder makes it: typed by the
// catalogue, built into a node that takes the argument list (null: a call without one) over,
// then checked; a data engine's context where one is given.
inline SharedPtr<SQLEngine::AEValueExpr> FactoryBuildCall(SQLEngine::DSIExtDataEngineContext* in_context,
                                                          const varav_wstring& in_name,
                                                          SQLEngine::SEScalarFnID in_id,
                                                          AutoPtr<SQLEngine::AEValueList> in_arguments)
{
    AutoPtr<SqlTypeMetadata> type;
    AutoPtr<DSI::DSIColumnMetadata> column;
    std::vector<SqlTypeMetadata*> expected;
    struct ExpectedOwner
    {
        std::vector<SqlTypeMetadata*>& m_types;
        ~ExpectedOwner()
        {
            for (SqlTypeMetadata* t : m_types)
            {
                delete t;
            }
        }
    } owner{expected};
    SQLEngine::AEScalarFnMetadataFactory::MakeNewMetadata(in_context, in_name, in_id, in_arguments.Get(),
                                                          type, column, expected);
    SQLEngine::AEValueList* list = in_arguments.Get();
    SharedPtr<SQLEngine::AEValueExpr> call(new SQLEngine::AEScalarFn(
        in_name, in_id, std::move(type), std::move(column), std::move(in_arguments), expected));
    SQLEngine::AEScalarFnMetadataFactory::ValidateMetadata(in_context, in_name, in_id, list);
    return call;
}

// Typed by the catalogue, built, then checked; a data engine's context where one is given.
inline SharedPtr<SQLEngine::AEValueExpr> FactoryCall(const FactoryCase& in_case,
                                                     SQLEngine::DSIExtDataEngineContext* in_context = nullptr)
{
    AutoPtr<SQLEngine::AEValueList> arguments;
    if (!in_case.m_arguments.empty())
    {
        arguments = AutoPtr<SQLEngine::AEValueList>(new SQLEngine::AEValueList());
        uint16_t parameters = 0;
        for (const std::string& argument : in_case.m_arguments)
        {
            if ("<empty>" != argument)
            {
                arguments->AddNode(FactoryArgumentOf(argument, parameters));
            }
        }
    }
    return FactoryBuildCall(in_context, varav_wstring(in_case.m_name), in_case.m_id, std::move(arguments));
}

// "SQL_TYPE_TIMESTAMP(26, 3, 0)": the type's name, its length (or leading precision), precision
// and scale, " UNSIGNED" for an unsigned number.
inline std::string FactoryTypeText(const SqlTypeMetadata& in_type)
{
    std::string text =
        Support::SqlDataTypeUtilities::GetInstance().GetStringForSqlType(in_type.GetSqlType()).GetAsUTF8();
    text += "(" + std::to_string(in_type.GetLengthOrIntervalPrecision()) + ", " +
            std::to_string(in_type.GetPrecision()) + ", " + std::to_string(in_type.GetScale()) + ")";
    const bool isNumber =
        in_type.IsIntegerType() || in_type.IsExactNumericType() || in_type.IsApproximateNumericType();
    return (isNumber && in_type.IsUnsigned()) ? text + " UNSIGNED" : text;
}

// The result type and the expected argument types, or the refusal as "error KEY STATE: params".
inline std::string FactoryCallDumpOrError(const FactoryCase& in_case,
                                          SQLEngine::DSIExtDataEngineContext* in_context = nullptr)
{
    try
    {
        SharedPtr<SQLEngine::AEValueExpr> call = FactoryCall(in_case, in_context);
        std::string dump = FactoryTypeText(*call->GetMetadata()) + "; expects";
        const char* separator = " ";
        for (const SqlTypeMetadata* type : call->GetAsScalarFn()->GetExpectedArgMetadata())
        {
            dump += separator + FactoryTypeText(*type);
            separator = ", ";
        }
        return dump;
    }
    catch (const Support::ErrorException& e)
    {
        return AEAlgebraTest::AlgebraErrorText(e);
    }
}

} // namespace AEScalarFnFactoryTest
} // namespace Tests
} // namespace Varav

#endif
