/*
 * Supplies the checks and refusals that the comparison factory's methods share, so that they fail
 * alike. MakeCollator either gives a collator or throws, and CheckOperator returns only for an
 * operator in range. The two refusing methods end in an exception whenever they are called, so
 * callers put no fallback after them. Callers pass their own name where the error is to show which
 * operation failed.
 */
#include "SQLEngine/Executor/ETree/Boolean/ETComparisonFactoryUtils.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <string>
#include <vector>

using namespace Varav::DSI;
using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

const char* const ETComparisonFactoryUtils::SOURCE = "ETree/Boolean/ETComparisonFactory";

AutoPtr<ICollator> ETComparisonFactoryUtils::MakeCollator(SqlTypeMetadata* in_operandType,
                                                          const DSIColumnMetadata& in_columnMetadata,
                                                          const char* in_operation)
{
    // The collation is held for the call, so that the collator never outlives it here.
    SharedPtr<ICollation> collation = in_columnMetadata.m_collation;
    // Stays null when the column has no collation, so that case and a collation that creates
    // nothing share the one throw below.
    AutoPtr<ICollator> collator;
    if (!collation.IsNull())
    {
        // The encoding comes from the operand type, not from the column, because the operands are
        // compared in that type.
        collator = collation->CreateCollator(in_operandType->GetEncoding());
    }
    if (collator.IsNull())
    {
        throw SEInvalidArgumentException(SI_EK_INVALID_ARG, SEPlaceParams(in_operation, SOURCE, __LINE__));
    }
    return collator;
}

void ETComparisonFactoryUtils::CheckOperator(SEComparisonType in_type, const char* in_operation)
{
    // The unsigned cast lets one test cover both ends: -1 becomes 4294967295 and is refused like a
    // value just above SE_COMP_LE. It relies on SE_COMP_LE being the highest operator.
    if (static_cast<uint32_t>(in_type) > static_cast<uint32_t>(SE_COMP_LE))
    {
        throw SEInvalidArgumentException(SI_EK_INVALID_ARG, SEPlaceParams(in_operation, SOURCE, __LINE__));
    }
}

void ETComparisonFactoryUtils::RefuseBinary(const char* in_operation)
{
    SETHROW_INVALID_OPR_IN(in_operation, SOURCE);
}

void ETComparisonFactoryUtils::RefuseType(int16_t in_sqlType)
{
    // The message takes its parameters by position: type name, source, place.
    std::vector<varav_wstring> params;
    params.push_back(SqlDataTypeUtilities::GetInstance().GetStringForSqlType(in_sqlType));
    params.push_back(varav_wstring(SOURCE));
    params.push_back(varav_wstring(std::to_string(__LINE__)));
    throw SESqlErrorException(SESqlError(SE_ERR_INVALID_SQL_DATA_TYPE), params);
}

} // namespace SQLEngine
} // namespace Varav
