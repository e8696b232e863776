/*
 * Keeps the state shared by boolean nodes: the type metadata and column metadata, a prepared
 * counterpart of each, and an optimized flag. Copying a node duplicates the metadata objects, and
 * the setters take over what they are given. Two helpers work on compare types: one rejects bound
 * parameters that cannot convert to the compare type, the other tells whether two types belong to
 * the same family. The casts to concrete node classes all throw here.
 */
#include "SQLEngine/AETree/Boolean/AEBooleanExpr.h"

#include "SQLEngine/AETree/AEUtils.h"
#include "SQLEngine/AETree/Value/AEParameter.h"
#include "SQLEngine/AETree/Value/AEValueExpr.h"
#include "SQLEngine/DSIExt/SESqlError.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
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

// The optimized flag is carried over, but the materialized expression is not: a copy starts with
// null there, whatever the source holds.
AEBooleanExpr::AEBooleanExpr(const AEBooleanExpr& in_other)
    : AENode(in_other), m_hasBeenOptimized(in_other.m_hasBeenOptimized), m_materializedExpr(nullptr)
{
    // Each node owns its metadata, so the copy needs objects of its own; sharing the pointers
    // would leave two owners for one object. A null in the source stays null in the copy.
    if (!in_other.m_metadata.IsNull())
    {
        m_metadata.Attach(new SqlTypeMetadata(*in_other.m_metadata));
    }
    if (!in_other.m_columnMetadata.IsNull())
    {
        m_columnMetadata.Attach(new DSIColumnMetadata(*in_other.m_columnMetadata));
    }
    if (!in_other.m_preparedMetadata.IsNull())
    {
        m_preparedMetadata.Attach(new SqlTypeMetadata(*in_other.m_preparedMetadata));
    }
    if (!in_other.m_preparedColumnMetadata.IsNull())
    {
        m_preparedColumnMetadata.Attach(new DSIColumnMetadata(*in_other.m_preparedColumnMetadata));
    }
}

AEBooleanExpr::~AEBooleanExpr()
{
    m_columnMetadata.Clear();
    m_metadata.Clear();
}

void AEBooleanExpr::SetMetadata(SqlTypeMetadata* in_metadata)
{
    // The node takes ownership of the argument. Passing the object it already holds changes
    // nothing, so a caller may hand back the result of an earlier get.
    if (in_metadata != m_metadata.Get())
    {
        m_metadata.Attach(in_metadata);
    }
}

namespace
{
// Numbers, dates and times, intervals: the types whose values a bound one of another of these
// families never reads as.
bool IsNumberOrDatetime(int16_t in_sqlType)
{
    const Varav::Support::SqlDataTypeUtilities& types = Varav::Support::SqlDataTypeUtilities::GetInstance();
    return types.IsNumericType(in_sqlType) || types.IsDatetimeType(in_sqlType) ||
           types.IsIntervalType(in_sqlType);
}

// The parameter a value is, under any number of minus signs, or null.
const AEParameter* BoundParameterOf(const Varav::SQLEngine::AENode* in_node)
{
    const Varav::SQLEngine::AENode* node = in_node;
    // For a doubly negated parameter the loop takes two steps and ends on the parameter itself. A
    // negation without children ends the loop too and then fails the parameter test below.
    while ((nullptr != node) && (AE_NT_NEGATE == node->GetNodeType()) && (0 < node->GetChildCount()))
    {
        node = node->GetChild(0);
    }
    if ((nullptr == node) || (AE_NT_PARAMETER != node->GetNodeType()))
    {
        return nullptr;
    }
    const AEParameter* parameter = node->GetAsValueExpr()->GetAsParameter();
    // A parameter whose type did not come from its binding is treated like no parameter, so
    // callers skip it.
    return parameter->IsTypedByBinding() ? parameter : nullptr;
}
} // namespace

// Looks only at children that are value lists, and in those only at elements that are a bound
// parameter, possibly negated. A parameter deeper inside another expression, such as an addition,
// is not checked. The first offending value throws.
void AEBooleanExpr::RefuseUnconvertibleBoundValues(const SqlTypeMetadata& in_compareType) const
{
    const int16_t compareType = in_compareType.GetSqlType();
    // With a character compare type, for example, there is nothing to refuse and no child is
    // visited.
    if (!IsNumberOrDatetime(compareType))
    {
        return;
    }
    for (uint32_t i = 0; i < GetChildCount(); ++i)
    {
        const AENode* child = GetChild(i);
        if ((nullptr == child) || (AE_NT_VALUE_LIST != child->GetNodeType()))
        {
            continue;
        }
        for (uint32_t j = 0; j < child->GetChildCount(); ++j)
        {
            const AEParameter* parameter = BoundParameterOf(child->GetChild(j));
            if (nullptr == parameter)
            {
                continue;
            }
            const int16_t boundType = const_cast<AEParameter*>(parameter)->GetMetadata()->GetSqlType();
            // Both tests must hold before a value is refused. A bound character value passes even
            // against a numeric compare type, while a bound date against an integer is refused if
            // the conversion is not legal.
            if (IsNumberOrDatetime(boundType) && !AEUtils::IsConversionLegal(boundType, compareType))
            {
                throw SESqlErrorException(SESqlError(SE_ERR_RESTRICTED_DATA_TYPE_VIOLATION));
            }
        }
    }
}

// Integer to decimal gives true, and date to integer gives false. Intervals and character types
// belong to neither family here, so even two identical character types give false.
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

// Each line defines a const and a non-const cast that throws with the cast's name, so check the
// node type before calling one on a general boolean node.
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
