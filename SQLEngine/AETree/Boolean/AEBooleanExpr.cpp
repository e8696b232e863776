#include "SQLEngine/AETree/Boolean/AEBooleanExpr.h"

#include "SQLEngine/DSIExt/SEThrow.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"

using namespace Varav::SQLEngine;
using Varav::DSI::DSIColumnMetadata;
using Varav::Support::SqlTypeMetadata;

namespace
{
const char* const AEBOOLEANEXPR_SOURCE = "AETree/Boolean/AEBooleanExpr";
}

// A cast of the family that this class does not answer.
#define AEBOOLEANEXPR_REFUSE_CAST(in_type, in_name)                                                          \
    in_type* AEBooleanExpr::in_name() { SETHROW_INVALID_OPR_IN(#in_name, AEBOOLEANEXPR_SOURCE); }             \
    const in_type* AEBooleanExpr::in_name() const { SETHROW_INVALID_OPR_IN(#in_name, AEBOOLEANEXPR_SOURCE); }

AEBooleanExpr::AEBooleanExpr() : m_hasBeenOptimized(false), m_materializedExpr(nullptr) {}

AEBooleanExpr::AEBooleanExpr(const AEBooleanExpr& in_other)
    : AENode(in_other), m_hasBeenOptimized(in_other.m_hasBeenOptimized), m_materializedExpr(nullptr)
{
    if (!in_other.m_metadata.IsNull())
    {
        m_metadata.Attach(new SqlTypeMetadata(*in_other.m_metadata));
    }
    if (!in_other.m_columnMetadata.IsNull())
    {
        m_columnMetadata.Attach(new DSIColumnMetadata(*in_other.m_columnMetadata));
    }
}

AEBooleanExpr::~AEBooleanExpr()
{
    m_columnMetadata.Clear();
    m_metadata.Clear();
}

void AEBooleanExpr::SetMetadata(SqlTypeMetadata* in_metadata)
{
    if (in_metadata != m_metadata.Get())
    {
        m_metadata.Attach(in_metadata);
    }
}

bool AEBooleanExpr::IsSameCompareFamily(const SqlTypeMetadata& in_before, const SqlTypeMetadata& in_after)
{
    const Varav::Support::SqlDataTypeUtilities& types = Varav::Support::SqlDataTypeUtilities::GetInstance();
    const int16_t before = in_before.GetSqlType();
    const int16_t after = in_after.GetSqlType();
    return (types.IsNumericType(before) && types.IsNumericType(after)) ||
           (types.IsDatetimeType(before) && types.IsDatetimeType(after));
}

void AEBooleanExpr::SetColumnMetadata(DSIColumnMetadata* in_columnMetadata)
{
    if (in_columnMetadata != m_columnMetadata.Get())
    {
        m_columnMetadata.Attach(in_columnMetadata);
    }
}

AEBOOLEANEXPR_REFUSE_CAST(AEBinaryBooleanExpr, GetAsBinaryBooleanExpr)
AEBOOLEANEXPR_REFUSE_CAST(AEAnd, GetAsAnd)
AEBOOLEANEXPR_REFUSE_CAST(AEBooleanTrue, GetAsBooleanTrue)
AEBOOLEANEXPR_REFUSE_CAST(AEComparison, GetAsComparison)
AEBOOLEANEXPR_REFUSE_CAST(AEExistsPredicate, GetAsExistsPredicate)
AEBOOLEANEXPR_REFUSE_CAST(AEInPredicate, GetAsInPredicate)
AEBOOLEANEXPR_REFUSE_CAST(AELikePredicate, GetAsLikePredicate)
AEBOOLEANEXPR_REFUSE_CAST(AENot, GetAsNot)
AEBOOLEANEXPR_REFUSE_CAST(AENullPredicate, GetAsNullPredicate)
AEBOOLEANEXPR_REFUSE_CAST(AEOr, GetAsOr)
AEBOOLEANEXPR_REFUSE_CAST(AEQuantifiedComparison, GetAsQuantifiedComparison)

#undef AEBOOLEANEXPR_REFUSE_CAST
