// Every built-in comparison node class is instantiated here, and only here: 24 value types by
// six operators, and the character comparisons by six operators and two NULL modes.
#include "SQLEngine/Executor/ETree/Boolean/ETComparisonFactory.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "SQLEngine/DSIExt/IFunctorFactory.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/Executor/ETree/Boolean/ETCharComparisonT.h"
#include "SQLEngine/Executor/ETree/Boolean/ETComparisonFunctorsT.h"
#include "SQLEngine/Executor/ETree/Boolean/ETComparisonT.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/ZOVDate.h"
#include "Support/TypedDataWrapper/ZOVDayHourInterval.h"
#include "Support/TypedDataWrapper/ZOVDayMinuteInterval.h"
#include "Support/TypedDataWrapper/ZOVDaySecondInterval.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"
#include "Support/TypedDataWrapper/ZOVGuid.h"
#include "Support/TypedDataWrapper/ZOVHourMinuteInterval.h"
#include "Support/TypedDataWrapper/ZOVHourSecondInterval.h"
#include "Support/TypedDataWrapper/ZOVMinuteSecondInterval.h"
#include "Support/TypedDataWrapper/ZOVSecondInterval.h"
#include "Support/TypedDataWrapper/ZOVSingleFieldInterval.h"
#include "Support/TypedDataWrapper/ZOVTime.h"
#include "Support/TypedDataWrapper/ZOVTimestamp.h"
#include "Support/TypedDataWrapper/ZOVYearMonthInterval.h"

#include <sql.h>
#include <sqlext.h>

#include <string>

using namespace Varav::DSI;
using namespace Varav::Support;

#define ETCOMPARISONFACTORY_SOURCE "ETree/Boolean/ETComparisonFactory"

namespace Varav
{
namespace SQLEngine
{

namespace
{

typedef SharedPtr<ETValueExpr> ETComparisonOperand;

// The comparison of one value type under the operator.
template <class T>
ETBooleanExpr* MakeTypedComparison(SEComparisonType in_type, SqlTypeMetadata* in_operandType,
                                   const ETComparisonOperand& in_left, const ETComparisonOperand& in_right)
{
    switch (in_type)
    {
    case SE_COMP_EQUAL:
        return new ETComparisonT<ETEQFunctorT<T>>(in_type, in_operandType, in_left, in_right);
    case SE_COMP_NOT_EQUAL:
        return new ETComparisonT<ETNEFunctorT<T>>(in_type, in_operandType, in_left, in_right);
    case SE_COMP_GT:
        return new ETComparisonT<ETGTFunctorT<T>>(in_type, in_operandType, in_left, in_right);
    case SE_COMP_GE:
        return new ETComparisonT<ETGEFunctorT<T>>(in_type, in_operandType, in_left, in_right);
    case SE_COMP_LT:
        return new ETComparisonT<ETLTFunctorT<T>>(in_type, in_operandType, in_left, in_right);
    case SE_COMP_LE:
        return new ETComparisonT<ETLEFunctorT<T>>(in_type, in_operandType, in_left, in_right);
    }
    SETHROW_INVALID_ARG_IN(ETCOMPARISONFACTORY_SOURCE);
}

template <bool EmptyIsNull>
ETBooleanExpr* MakeCharComparison(SEComparisonType in_type, SqlTypeMetadata* in_operandType,
                                  const ETComparisonOperand& in_left, const ETComparisonOperand& in_right,
                                  AutoPtr<ICollator> in_collator)
{
    switch (in_type)
    {
    case SE_COMP_EQUAL:
        return new ETCharComparisonT<ETCharEQ, EmptyIsNull>(in_type, in_operandType, in_left, in_right,
                                                            std::move(in_collator));
    case SE_COMP_NOT_EQUAL:
        return new ETCharComparisonT<ETCharNE, EmptyIsNull>(in_type, in_operandType, in_left, in_right,
                                                            std::move(in_collator));
    case SE_COMP_GT:
        return new ETCharComparisonT<ETCharGT, EmptyIsNull>(in_type, in_operandType, in_left, in_right,
                                                            std::move(in_collator));
    case SE_COMP_GE:
        return new ETCharComparisonT<ETCharGE, EmptyIsNull>(in_type, in_operandType, in_left, in_right,
                                                            std::move(in_collator));
    case SE_COMP_LT:
        return new ETCharComparisonT<ETCharLT, EmptyIsNull>(in_type, in_operandType, in_left, in_right,
                                                            std::move(in_collator));
    case SE_COMP_LE:
        return new ETCharComparisonT<ETCharLE, EmptyIsNull>(in_type, in_operandType, in_left, in_right,
                                                            std::move(in_collator));
    }
    SETHROW_INVALID_ARG_IN(ETCOMPARISONFACTORY_SOURCE);
}

typedef ETBooleanExpr* (*ETTypedComparisonMaker)(SEComparisonType, SqlTypeMetadata*,
                                                 const ETComparisonOperand&, const ETComparisonOperand&);

// The value type of each SQL type compared by value; the integer types by their sign.
struct ETComparisonKind
{
    int16_t m_sqlType;
    ETTypedComparisonMaker m_signed;
    ETTypedComparisonMaker m_unsigned;
};

#define ETCOMPARISON_KIND(in_sqlType, in_type)                                                               \
    {                                                                                                        \
        in_sqlType, &MakeTypedComparison<in_type>, &MakeTypedComparison<in_type>                             \
    }

const ETComparisonKind kETComparisonKinds[] = {
    {SQL_TINYINT, &MakeTypedComparison<signed char>, &MakeTypedComparison<unsigned char>},
    {SQL_SMALLINT, &MakeTypedComparison<short>, &MakeTypedComparison<unsigned short>},
    {SQL_INTEGER, &MakeTypedComparison<int>, &MakeTypedComparison<unsigned int>},
    {SQL_BIGINT, &MakeTypedComparison<long long>, &MakeTypedComparison<unsigned long long>},
    ETCOMPARISON_KIND(SQL_BIT, unsigned char),
    ETCOMPARISON_KIND(SQL_REAL, float),
    ETCOMPARISON_KIND(SQL_FLOAT, double),
    ETCOMPARISON_KIND(SQL_DOUBLE, double),
    ETCOMPARISON_KIND(SQL_NUMERIC, ZOVExactNumericType),
    ETCOMPARISON_KIND(SQL_DECIMAL, ZOVExactNumericType),
    ETCOMPARISON_KIND(SQL_DATE, ZOVDate),
    ETCOMPARISON_KIND(SQL_TYPE_DATE, ZOVDate),
    ETCOMPARISON_KIND(SQL_TIME, ZOVTime),
    ETCOMPARISON_KIND(SQL_TYPE_TIME, ZOVTime),
    ETCOMPARISON_KIND(SQL_TIMESTAMP, ZOVTimestamp),
    ETCOMPARISON_KIND(SQL_TYPE_TIMESTAMP, ZOVTimestamp),
    ETCOMPARISON_KIND(SQL_GUID, ZOVGuid),
    ETCOMPARISON_KIND(SQL_INTERVAL_YEAR, ZOVSingleFieldInterval),
    ETCOMPARISON_KIND(SQL_INTERVAL_MONTH, ZOVSingleFieldInterval),
    ETCOMPARISON_KIND(SQL_INTERVAL_DAY, ZOVSingleFieldInterval),
    ETCOMPARISON_KIND(SQL_INTERVAL_HOUR, ZOVSingleFieldInterval),
    ETCOMPARISON_KIND(SQL_INTERVAL_MINUTE, ZOVSingleFieldInterval),
    ETCOMPARISON_KIND(SQL_INTERVAL_SECOND, ZOVSecondInterval),
    ETCOMPARISON_KIND(SQL_INTERVAL_YEAR_TO_MONTH, ZOVYearMonthInterval),
    ETCOMPARISON_KIND(SQL_INTERVAL_DAY_TO_HOUR, ZOVDayHourInterval),
    ETCOMPARISON_KIND(SQL_INTERVAL_DAY_TO_MINUTE, ZOVDayMinuteInterval),
    ETCOMPARISON_KIND(SQL_INTERVAL_DAY_TO_SECOND, ZOVDaySecondInterval),
    ETCOMPARISON_KIND(SQL_INTERVAL_HOUR_TO_MINUTE, ZOVHourMinuteInterval),
    ETCOMPARISON_KIND(SQL_INTERVAL_HOUR_TO_SECOND, ZOVHourSecondInterval),
    ETCOMPARISON_KIND(SQL_INTERVAL_MINUTE_TO_SECOND, ZOVMinuteSecondInterval),
};

#undef ETCOMPARISON_KIND

} // namespace

AutoPtr<ETBooleanExpr>
ETComparisonFactory::MakeNewComparison(SEComparisonType in_type, SqlTypeMetadata* in_operandType,
                                       const DSIColumnMetadata& in_columnMetadata,
                                       SharedPtr<ETValueExpr> in_left, SharedPtr<ETValueExpr> in_right,
                                       IFunctorFactory* in_functorFactory, bool in_isEmptyStringNull)
{
    if ((nullptr == in_operandType) || in_left.IsNull() || in_right.IsNull() ||
        (static_cast<uint32_t>(in_type) > static_cast<uint32_t>(SE_COMP_LE)))
    {
        SETHROW_INVALID_ARG_IN(ETCOMPARISONFACTORY_SOURCE);
    }
    if (nullptr != in_functorFactory)
    {
        AutoPtr<DSIExtBinaryBooleanFunctor> functor =
            in_functorFactory->CreateComparisonFunctor(in_type, in_operandType, in_columnMetadata);
        if (!functor.IsNull())
        {
            // The node takes the functor over, also when it throws.
            return AutoPtr<ETBooleanExpr>(
                new ETComparison(in_type, in_operandType, in_left, in_right, functor.Detach()));
        }
    }
    const int16_t sqlType = in_operandType->GetSqlType();
    const SqlDataTypeUtilities& typeUtilities = SqlDataTypeUtilities::GetInstance();
    if (typeUtilities.IsAnyCharacterType(sqlType))
    {
        AutoPtr<ICollator> collator;
        if (!in_columnMetadata.m_collation.IsNull())
        {
            collator = in_columnMetadata.m_collation->CreateCollator(in_operandType->GetEncoding());
        }
        if (collator.IsNull())
        {
            SETHROW_INVALID_ARG_IN(ETCOMPARISONFACTORY_SOURCE);
        }
        return AutoPtr<ETBooleanExpr>(
            in_isEmptyStringNull
                ? MakeCharComparison<true>(in_type, in_operandType, in_left, in_right, std::move(collator))
                : MakeCharComparison<false>(in_type, in_operandType, in_left, in_right, std::move(collator)));
    }
    if (typeUtilities.IsBinaryType(sqlType))
    {
        SETHROW_INVALID_OPR_IN("MakeNewComparison", ETCOMPARISONFACTORY_SOURCE);
    }
    for (const ETComparisonKind& kind : kETComparisonKinds)
    {
        if (kind.m_sqlType == sqlType)
        {
            ETTypedComparisonMaker maker = in_operandType->IsUnsigned() ? kind.m_unsigned : kind.m_signed;
            return AutoPtr<ETBooleanExpr>(maker(in_type, in_operandType, in_left, in_right));
        }
    }
    std::vector<varav_wstring> params;
    params.push_back(SqlDataTypeUtilities::GetInstance().GetStringForSqlType(sqlType));
    params.push_back(varav_wstring(ETCOMPARISONFACTORY_SOURCE));
    params.push_back(varav_wstring(std::to_string(__LINE__)));
    throw SESqlErrorException(SESqlError(SE_ERR_INVALID_SQL_DATA_TYPE), params);
}

} // namespace SQLEngine
} // namespace Varav
