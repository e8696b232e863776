#include "SQLEngine/AETree/Value/AEAggrFunction.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "SQLEngine/AEBuilder/AEInvalidAetException.h"
#include "SQLEngine/AETree/AEMetadataUtils.h"
#include "SQLEngine/AETree/AENodeVisitor.h"
#include "SQLEngine/AETree/AEUtils.h"
#include "SQLEngine/DSIExt/SEConstants.h"
#include "SQLEngine/DSIExt/SELogicErrorException.h"
#include "SQLEngine/DSIExt/SEOperatorID.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/DSIExt/SEUtils.h"
#include "Support/NumberConverter.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>

using Varav::Support::AutoPtr;
using Varav::Support::SqlTypeMetadata;
using Varav::Support::SqlTypeMetadataFactory;
using Varav::Support::varav_wstring;

namespace Varav
{
namespace SQLEngine
{

namespace
{

const char* const AEAGGRFUNCTION_SOURCE = "AETree/Value/AEAggrFunction";

// The precision of AVG and the variance functions over an exact number, and the digits a
// division by a group count adds to its scale.
const int16_t AGGR_DIVIDE_PRECISION = 38;
const int16_t AGGR_GROUP_COUNT_PRECISION = 10;
// The precision of SUM over an exact number: the largest an exact number has.
const int16_t AGGR_SUM_PRECISION = 38;

// Which operand types a function accepts.
enum OperandRule
{
    OPERAND_ANY,
    OPERAND_NUMERIC,
    OPERAND_NOT_TEXT_OR_DATE,
    OPERAND_NOT_LONG_BINARY,
    OPERAND_NONE
};

// How the result type follows from the operand's.
enum ResultRule
{
    RESULT_COUNT,
    RESULT_OPERAND,
    RESULT_SUM,
    RESULT_DIVIDED,
    RESULT_NONE
};

struct AggrFunctionRule
{
    SEAggrFunctionID m_id;
    OperandRule m_operand;
    ResultRule m_result;
    // Whether an empty group (or an empty input) gives NULL.
    bool m_isNullOverEmptyGroup;
};

const AggrFunctionRule AGGR_FUNCTION_RULES[] = {
    {SE_AGGR_FN_AVG, OPERAND_NOT_TEXT_OR_DATE, RESULT_DIVIDED, true},
    {SE_AGGR_FN_COUNT, OPERAND_ANY, RESULT_COUNT, false},
    {SE_AGGR_FN_COUNT_STAR, OPERAND_NONE, RESULT_NONE, false},
    {SE_AGGR_FN_MAX, OPERAND_NOT_LONG_BINARY, RESULT_OPERAND, true},
    {SE_AGGR_FN_MIN, OPERAND_NOT_LONG_BINARY, RESULT_OPERAND, true},
    {SE_AGGR_FN_STDDEV, OPERAND_NUMERIC, RESULT_DIVIDED, true},
    {SE_AGGR_FN_STDDEV_POP, OPERAND_NUMERIC, RESULT_DIVIDED, true},
    {SE_AGGR_FN_SUM, OPERAND_NOT_TEXT_OR_DATE, RESULT_SUM, true},
    {SE_AGGR_FN_VAR, OPERAND_NUMERIC, RESULT_DIVIDED, true},
    {SE_AGGR_FN_VAR_POP, OPERAND_NUMERIC, RESULT_DIVIDED, true},
};

// The rule of the id, or null for COUNT(*) and ids outside the table.
const AggrFunctionRule* FindRule(SEAggrFunctionID in_id)
{
    for (const AggrFunctionRule& rule : AGGR_FUNCTION_RULES)
    {
        if ((rule.m_id == in_id) && (OPERAND_NONE != rule.m_operand))
        {
            return &rule;
        }
    }
    return nullptr;
}

const AggrFunctionRule& GetRule(SEAggrFunctionID in_id)
{
    const AggrFunctionRule* rule = FindRule(in_id);
    if (nullptr == rule)
    {
        AETHROW_INVALID_AET_IN(AEAGGRFUNCTION_SOURCE);
    }
    return *rule;
}

bool IsNumericOrBit(const SqlTypeMetadata& in_type)
{
    return in_type.IsIntegerType() || in_type.IsApproximateNumericType() || in_type.IsExactNumericType() ||
           (SQL_BIT == in_type.GetSqlType());
}

bool IsAccepted(OperandRule in_rule, const SqlTypeMetadata& in_type)
{
    switch (in_rule)
    {
    case OPERAND_ANY:
        return true;
    case OPERAND_NUMERIC:
        return IsNumericOrBit(in_type);
    case OPERAND_NOT_TEXT_OR_DATE:
        return !(in_type.IsBinaryType() || in_type.IsCharacterType() || in_type.IsWideCharacterType() ||
                 in_type.IsDateTimeType());
    case OPERAND_NOT_LONG_BINARY:
        return SQL_LONGVARBINARY != in_type.GetSqlType();
    case OPERAND_NONE:
        break;
    }
    return false;
}

AutoPtr<SqlTypeMetadata> NewType(int16_t in_sqlType, bool in_isUnsigned = false)
{
    return SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_sqlType, in_isUnsigned);
}

// SUM's type, also that of AVG and the variance functions over anything but an exact number.
// A sum of exact numbers keeps its operand's type and scale with the widest precision, so that
// only a total that no exact type could hold is out of range.
AutoPtr<SqlTypeMetadata> SumType(const SqlTypeMetadata& in_operand)
{
    if (in_operand.IsExactNumericType())
    {
        AutoPtr<SqlTypeMetadata> type = AEUtils::CloneMetadata(in_operand);
        type->SetPrecision(std::max<int16_t>(AGGR_SUM_PRECISION, in_operand.GetPrecision()));
        return type;
    }
    if (in_operand.IsApproximateNumericType() || in_operand.IsIntegerType() ||
        (SQL_BIT == in_operand.GetSqlType()))
    {
        return NewType(SQL_DOUBLE);
    }
    AutoPtr<SqlTypeMetadata> type = NewType(in_operand.GetSqlType());
    if (in_operand.IsIntervalType())
    {
        type->SetLengthOrIntervalPrecision(in_operand.GetLengthOrIntervalPrecision());
        type->SetPrecision(in_operand.GetPrecision());
    }
    return type;
}

} // namespace

AEAggrFunction::AEAggrFunction(SEAggrFunctionID in_functionId, SESetQuantifier in_setQuantifier,
                               Support::SharedPtr<AEValueExpr> in_operand)
    : AEUnaryValueExpr(std::move(in_operand)), m_functionId(in_functionId), m_setQuantifier(in_setQuantifier)
{
    if (nullptr == FindRule(m_functionId))
    {
        GetOperand()->SetParent(nullptr);
        AETHROW_INVALID_AET_IN(AEAGGRFUNCTION_SOURCE);
    }
    m_functionName = SEGetStringForAggrFn(m_functionId);
    try
    {
        CheckOperandType();
        InitializeMetadata();
    }
    catch (...)
    {
        // The operand stays its holders' alone, without a link to a node that never was.
        GetOperand()->SetParent(nullptr);
        throw;
    }
}

AEAggrFunction::AEAggrFunction(const AEAggrFunction& in_other)
    : AEUnaryValueExpr(in_other), m_functionId(in_other.m_functionId),
      m_functionName(in_other.m_functionName), m_setQuantifier(in_other.m_setQuantifier)
{
}

AEAggrFunction::~AEAggrFunction() {}

void AEAggrFunction::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitAggrFunction(this);
}

varav_wstring AEAggrFunction::GetLogString() const
{
    varav_wstring text(L"AEAggrFunction: ");
    text += m_functionName;
    text += varav_wstring(L" ");
    text += AEUtils::GetSetQuantifierString(m_setQuantifier);
    return text;
}

void AEAggrFunction::Validate()
{
    CheckOperandType();
    AENode::Validate();
}

void AEAggrFunction::CheckOperandType()
{
    const AggrFunctionRule& rule = GetRule(m_functionId);
    if (OPERAND_ANY == rule.m_operand)
    {
        return;
    }
    AEValueExpr* operand = GetOperand();
    if (nullptr == operand)
    {
        SETHROW_INVALID_OPR_IN("Validate", AEAGGRFUNCTION_SOURCE);
    }
    const SqlTypeMetadata* type = operand->GetMetadata();
    if (IsAccepted(rule.m_operand, *type))
    {
        return;
    }
    // MAX and MIN refuse only one type, which their message names whatever the operand.
    const int16_t named = (OPERAND_NOT_LONG_BINARY == rule.m_operand)
                              ? static_cast<int16_t>(SQL_LONGVARBINARY)
                              : type->GetSqlType();
    throw SESqlErrorException(
        SESqlError(SE_ERR_INVALID_OPERAND_TYPE_FOR_SET_FN),
        {Support::SqlDataTypeUtilities::GetInstance().GetStringForSqlType(named), m_functionName});
}

bool AEAggrFunction::UpdateMetadata(DSIExtDataEngineContext*)
{
    CheckOperandType();
    InitializeMetadata();
    return true;
}

void AEAggrFunction::InitializeMetadata()
{
    AEValueExpr* operand = GetOperand();
    if (nullptr == operand)
    {
        SETHROW_INVALID_OPR_IN("InitializeMetadata", AEAGGRFUNCTION_SOURCE);
    }
    const AggrFunctionRule& rule = GetRule(m_functionId);

    DSI::DSIColumnMetadata& column = ColumnMetadata();
    column = *operand->GetColumnMetadata();
    column.m_unnamed = true;
    if (rule.m_isNullOverEmptyGroup)
    {
        // An empty input, or a group that an outer join filled with NULLs, gives NULL even over
        // a column that holds none.
        column.m_nullable = SQL_NULLABLE;
    }

    AutoPtr<SqlTypeMetadata> result;
    switch (rule.m_result)
    {
    case RESULT_COUNT:
    {
        result = NewType(SQL_BIGINT, true);
        column.m_columnLength = 20;
        const varav_wstring empty(L"");
        column.m_name = empty;
        column.m_catalogName = empty;
        column.m_schemaName = empty;
        column.m_tableName = empty;
        break;
    }
    case RESULT_OPERAND:
        result = AEUtils::CloneMetadata(*operand->GetMetadata());
        break;
    case RESULT_SUM:
        result = SumType(*operand->GetMetadata());
        break;
    case RESULT_DIVIDED:
    {
        const SqlTypeMetadata& type = *operand->GetMetadata();
        if (!type.IsExactNumericType())
        {
            result = SumType(type);
            break;
        }
        result = NewType(SQL_DECIMAL);
        result->SetPrecision(AGGR_DIVIDE_PRECISION);
        int16_t scale = AEMetadataUtils::CalcScale(SE_OP_DIVIDE, AGGR_DIVIDE_PRECISION, AGGR_GROUP_COUNT_PRECISION,
                                                   type.GetScale(), 0);
        if (SE_AGGR_FN_AVG == m_functionId)
        {
            // An average has as many integer digits as its argument: the decimals it adds give
            // way to them in a wide argument, so that every average fits the type.
            const int16_t integerDigits =
                static_cast<int16_t>(std::max(0, type.GetPrecision() - type.GetScale()));
            const int16_t room = static_cast<int16_t>(std::max(0, AGGR_DIVIDE_PRECISION - integerDigits));
            scale = std::max<int16_t>(std::min(scale, room), std::min(type.GetScale(), room));
        }
        result->SetScale(scale);
        break;
    }
    case RESULT_NONE:
        AETHROW_INVALID_AET_IN(AEAGGRFUNCTION_SOURCE);
    }
    SetMetadata(std::move(result));
}

bool AEAggrFunction::IsEqual(const AENode* in_other) const
{
    if ((nullptr == in_other) || (AE_NT_AGGR_FUNCTION != in_other->GetNodeType()))
    {
        return false;
    }
    const AEAggrFunction* other = static_cast<const AEAggrFunction*>(in_other);
    return (m_functionId == other->m_functionId) && (m_setQuantifier == other->m_setQuantifier);
}

SqlTypeMetadata* AEAggrFunction::GetMetadata()
{
    return AEValueExpr::GetMetadata();
}

DSI::DSIColumnMetadata* AEAggrFunction::GetColumnMetadata()
{
    return AEValueExpr::GetColumnMetadata();
}

uint32_t AEAggrFunction::GetColumnSize()
{
    return GetMetadata()->GetColumnSize(ColumnMetadata().m_columnLength);
}

int32_t AEAggrFunction::IsNullable()
{
    return ColumnMetadata().m_nullable;
}

} // namespace SQLEngine
} // namespace Varav
