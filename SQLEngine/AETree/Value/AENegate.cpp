#include "SQLEngine/AETree/Value/AENegate.h"

#include "SQLEngine/AETree/AENodeVisitor.h"
#include "SQLEngine/AETree/Value/AEAggrFunction.h"
#include "SQLEngine/AETree/Value/AEProxyColumn.h"
#include "SQLEngine/DSIExt/SESqlError.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEUtils.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <sqlext.h>

namespace Varav
{
namespace SQLEngine
{

namespace
{

// A negated unsigned BIGINT needs its 20 digits and the sign.
const int16_t AENEGATE_UNSIGNED_BIGINT_DIGITS = 20;

bool IsUnsignedInteger(const Support::SqlTypeMetadata& in_type)
{
    return in_type.IsIntegerType() && in_type.IsUnsigned();
}

// Whether the value is a count, also through the columns that stand for it.
bool IsCount(AEValueExpr* in_value)
{
    while (nullptr != in_value)
    {
        switch (in_value->GetNodeType())
        {
        case AE_NT_AGGR_FUNCTION:
            return SE_AGGR_FN_COUNT == in_value->GetAsAggrFunction()->GetFunctionID();
        case AE_NT_PROXY_COLUMN:
            in_value = in_value->GetAsProxyColumn()->GetRefVal();
            break;
        default:
            return false;
        }
    }
    return false;
}

Support::AutoPtr<Support::SqlTypeMetadata> SignedTypeFor(int16_t in_unsignedType, bool in_isCount)
{
    int16_t sqlType = in_isCount ? SQL_BIGINT : SQL_DECIMAL;
    switch (in_unsignedType)
    {
    case SQL_TINYINT:
        sqlType = SQL_SMALLINT;
        break;
    case SQL_SMALLINT:
        sqlType = SQL_INTEGER;
        break;
    case SQL_INTEGER:
        sqlType = SQL_BIGINT;
        break;
    default:
        break;
    }
    Support::AutoPtr<Support::SqlTypeMetadata> result =
        Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(sqlType, false);
    if (SQL_DECIMAL == sqlType)
    {
        result->SetPrecision(AENEGATE_UNSIGNED_BIGINT_DIGITS);
        result->SetScale(0);
        result->SetLengthOrIntervalPrecision(AENEGATE_UNSIGNED_BIGINT_DIGITS);
    }
    return result;
}

} // namespace

AENegate::AENegate(Support::SharedPtr<AEValueExpr> in_operand)
    : AEUnaryValueExpr(std::move(in_operand)), m_signedFrom(0), m_isCountOperand(false)
{
    // The negation of a parameter's value changes with it, as a sum over it does.
    SetDynamicParameterFlag(GetOperand()->IsDynamicParameterExpr());
    // Whether the operand is a count is known from the start: the aggregate is later replaced by
    // a column of the aggregation that stands for it, and the type may first be asked for then.
    m_isCountOperand = IsCount(GetOperand());
}

AENegate::AENegate(const AENegate& in_other)
    : AEUnaryValueExpr(in_other), m_signedFrom(in_other.m_signedFrom),
      m_isCountOperand(in_other.m_isCountOperand)
{
}

AENegate::~AENegate() {}

void AENegate::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitNegate(this);
}

AENode* AENegate::Clone() const
{
    return new AENegate(*this);
}

Support::varav_wstring AENegate::GetLogString() const
{
    return Support::varav_wstring("AENegate");
}

Support::SqlTypeMetadata* AENegate::GetMetadata()
{
    Support::SqlTypeMetadata* operandType = AEUnaryValueExpr::GetMetadata();
    if ((nullptr == operandType) || !IsUnsignedInteger(*operandType))
    {
        return operandType;
    }
    // The operand's type can change while the statement is prepared (a literal retyped, a
    // parameter's type inferred): the own type follows it.
    const int16_t sqlType = operandType->GetSqlType();
    if (!m_isCountOperand && IsCount(GetOperand()))
    {
        m_isCountOperand = true;
        m_signedFrom = 0;
    }
    if (m_signedFrom != sqlType)
    {
        SetMetadata(SignedTypeFor(sqlType, m_isCountOperand));
        m_signedFrom = sqlType;
    }
    return AEValueExpr::GetMetadata();
}

bool AENegate::UpdateMetadata(DSIExtDataEngineContext*)
{
    // A date, time or timestamp has no negation: one a parameter is bound as (its type follows
    // the binding) is refused as the statement runs, as one written so is while it is prepared.
    const Support::SqlTypeMetadata* operandType = AEUnaryValueExpr::GetMetadata();
    if (nullptr != operandType)
    {
        const Support::ZOVType zovType = operandType->GetZOVType();
        if ((Support::ZOV_SQL_TYPE_DATE == zovType) || (Support::ZOV_SQL_TYPE_TIME == zovType) ||
            (Support::ZOV_SQL_TYPE_TIMESTAMP == zovType))
        {
            throw SESqlErrorException(
                SESqlError(SE_ERR_INVALID_ARITHMETIC_OPERAND_TYPE),
                {Support::SqlDataTypeUtilities::GetInstance().GetStringForSqlType(operandType->GetSqlType()),
                 SEGetStringForArithmeticFn(SE_ARITH_EXPR_NEGATE)});
        }
    }
    GetMetadata();
    return true;
}

uint32_t AENegate::GetColumnSize()
{
    Support::SqlTypeMetadata* type = GetMetadata();
    if (type == AEUnaryValueExpr::GetMetadata())
    {
        return AEUnaryValueExpr::GetColumnSize();
    }
    return type->GetColumnSize(0);
}

} // namespace SQLEngine
} // namespace Varav
