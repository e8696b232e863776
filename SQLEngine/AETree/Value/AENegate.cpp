#include "SQLEngine/AETree/Value/AENegate.h"

#include "SQLEngine/AETree/AENodeVisitor.h"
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

Support::AutoPtr<Support::SqlTypeMetadata> SignedTypeFor(int16_t in_unsignedType)
{
    int16_t sqlType = SQL_DECIMAL;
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
    : AEUnaryValueExpr(std::move(in_operand)), m_signedFrom(0)
{
    // The negation of a parameter's value changes with it, as a sum over it does.
    SetDynamicParameterFlag(GetOperand()->IsDynamicParameterExpr());
}

AENegate::AENegate(const AENegate& in_other) : AEUnaryValueExpr(in_other), m_signedFrom(in_other.m_signedFrom)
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
    if (m_signedFrom != sqlType)
    {
        SetMetadata(SignedTypeFor(sqlType));
        m_signedFrom = sqlType;
    }
    return AEValueExpr::GetMetadata();
}

bool AENegate::UpdateMetadata(DSIExtDataEngineContext*)
{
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
