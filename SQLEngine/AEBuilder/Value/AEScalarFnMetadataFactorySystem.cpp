// The system functions of the scalar function catalogue: IFNULL, USER, DATABASE and NULL. Their
// values come from the execution layer; the catalogue fixes their types.
#include "SQLEngine/AEBuilder/Value/AEScalarFnMetadataFactory.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "SQLEngine/AETree/AETreeWalker.h"
#include "SQLEngine/AETree/AEUtils.h"
#include "SQLEngine/AETree/Value/AEParameter.h"
#include "SQLEngine/AETree/Value/AEValueExpr.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/SEConstants.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/DSIExt/SEUtils.h"
#include "Support/EncodingInfo.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <sqlext.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

using Support::AutoPtr;
using Support::SqlTypeMetadata;
using Support::SqlTypeMetadataFactory;
using Support::varav_wstring;

namespace
{

const char* const AESCALARFNSYSTEM_SOURCE = "AEBuilder/Value/AEScalarFnMetadataFactorySystem";

// The longest user and database names the connection gives.
const uint32_t SYSTEM_FN_USER_LENGTH = 128;
const uint32_t SYSTEM_FN_DATABASE_LENGTH = 31;

// An IFNULL argument's own type (a negation is not looked through).
const SqlTypeMetadata& SystemFnArgumentType(AEValueList* in_arguments, uint32_t in_index)
{
    const SqlTypeMetadata* type = in_arguments->GetElement(in_index)->GetMetadata();
    if (nullptr == type)
    {
        SETHROW_INVALID_OPR_IN("IFNULL", AESCALARFNSYSTEM_SOURCE);
    }
    return *type;
}

bool SystemFnIsTextOrBinary(const SqlTypeMetadata& in_type)
{
    return in_type.IsCharacterType() || in_type.IsWideCharacterType() || in_type.IsBinaryType();
}

// The octet length of a character or binary type of the given length: a byte per unit for
// narrow characters and binary values, the encoding's code unit for wide characters; kept at
// most the largest 32-bit size.
uint32_t SystemFnOctetLength(const SqlTypeMetadata& in_type, uint32_t in_length)
{
    const uint64_t unit = in_type.IsWideCharacterType()
                              ? Support::EncodingInfo::GetNumBytesInCodeUnit(in_type.GetEncoding())
                              : 1;
    return static_cast<uint32_t>(std::min<uint64_t>(static_cast<uint64_t>(in_length) * unit, UINT32_MAX));
}

// The largest precision of an exact number.
const int16_t SYSTEM_FN_MAX_EXACT_PRECISION = 38;

bool SystemFnIsExactNumber(const SqlTypeMetadata& in_type)
{
    return in_type.IsIntegerType() || in_type.IsExactNumericType();
}

// Whether the value's type follows what a parameter in it was bound with at this execution (its
// type is a bound value's, whose size is that value's, not its place's).
bool SystemFnFollowsBinding(AEValueExpr* in_value)
{
    for (AETreeWalker walker(in_value); walker.HasMore();)
    {
        AENode* node = walker.GetNext();
        if ((AE_NT_PARAMETER == node->GetNodeType()) &&
            node->GetAsValueExpr()->GetAsParameter()->IsTypedByBinding())
        {
            return true;
        }
    }
    return false;
}

} // namespace

void AEScalarFnMetadataFactory::MakeNewMetadataDatabase(DSIExtDataEngineContext*, AEValueList*,
                                                        AutoPtr<SqlTypeMetadata>& out_result,
                                                        AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
                                                        std::vector<SqlTypeMetadata*>&, const varav_wstring&)
{
    out_result = CreateStringMetadata(SQL_WCHAR, SYSTEM_FN_DATABASE_LENGTH);
    out_columnMetadata = CreateUnderivedColumnMetadata(SYSTEM_FN_DATABASE_LENGTH);
}

void AEScalarFnMetadataFactory::MakeNewMetadataUser(DSIExtDataEngineContext*, AEValueList*,
                                                    AutoPtr<SqlTypeMetadata>& out_result,
                                                    AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
                                                    std::vector<SqlTypeMetadata*>&, const varav_wstring&)
{
    out_result = CreateStringMetadata(SQL_WCHAR, SYSTEM_FN_USER_LENGTH);
    out_columnMetadata = CreateUnderivedColumnMetadata(SYSTEM_FN_USER_LENGTH);
}

void AEScalarFnMetadataFactory::MakeNewMetadataNull(DSIExtDataEngineContext*, AEValueList*,
                                                    AutoPtr<SqlTypeMetadata>& out_result,
                                                    AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
                                                    std::vector<SqlTypeMetadata*>&, const varav_wstring&)
{
    AutoPtr<SqlTypeMetadata> result = CreateTypeMetadata(SQL_WCHAR);
    result->SetOctetLength(Support::EncodingInfo::GetNumBytesInCodeUnit(result->GetEncoding()));
    result->SetLengthOrIntervalPrecision(1);
    out_columnMetadata = CreateUnderivedColumnMetadata(result->GetLengthOrIntervalPrecision());
    out_result = std::move(result);
}

// The first argument's type, as long as the longer of two character or binary arguments. A first
// argument whose type is a bound value's (7 bound as a DECIMAL of one digit) gives the kind, and the
// second's exact number keeps its digits: a DECIMAL with as many digits before and after the point
// as either has.
void AEScalarFnMetadataFactory::MakeNewMetadataIfNull(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                                      AutoPtr<SqlTypeMetadata>& out_result,
                                                      AutoPtr<DSI::DSIColumnMetadata>&,
                                                      std::vector<SqlTypeMetadata*>& out_expectedArguments,
                                                      const varav_wstring&)
{
    ValidateRuleArgumentCount(SE_SCALAR_FN_IFNULL, in_arguments);
    AutoPtr<SqlTypeMetadata> result = AEUtils::CloneMetadata(SystemFnArgumentType(in_arguments, 0));
    const SqlTypeMetadata& second = SystemFnArgumentType(in_arguments, 1);
    if (SystemFnIsTextOrBinary(*result) && SystemFnIsTextOrBinary(second) &&
        (second.GetLengthOrIntervalPrecision() > result->GetLengthOrIntervalPrecision()))
    {
        // The octet length follows the length, so that a value of the second argument's length
        // finds room in the buffers described.
        const uint32_t length = second.GetLengthOrIntervalPrecision();
        const int16_t secondType = second.GetSqlType();
        if (((SQL_LONGVARCHAR == secondType) || (SQL_WLONGVARCHAR == secondType) ||
             (SQL_LONGVARBINARY == secondType)) &&
            (static_cast<uint32_t>(INT32_MAX) <= length))
        {
            // A value that nothing bounds (text bound without a size, of the long type at the
            // largest length) makes the result the long type of the first's kind, as rows that
            // hold it (DISTINCT, a sort) keep it: no fixed length of that many characters.
            AutoPtr<SqlTypeMetadata> unbounded = SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(
                AEUtils::LongTypeOfKind(*result), result->IsUnsigned(), Support::ZOV_BUFFER_OWNED);
            unbounded->SetOctetLength(result->GetOctetLength());
            result = std::move(unbounded);
        }
        result->SetLengthOrIntervalPrecision(length);
        result->SetOctetLength(std::max(result->GetOctetLength(), SystemFnOctetLength(*result, length)));
    }
    else if (SystemFnIsExactNumber(*result) && SystemFnIsExactNumber(second) &&
             SystemFnFollowsBinding(in_arguments->GetElement(0)))
    {
        const int16_t scale = std::max(result->GetScale(), second.GetScale());
        const int16_t whole = std::max<int16_t>(result->GetPrecision() - result->GetScale(),
                                                second.GetPrecision() - second.GetScale());
        const int16_t precision = std::min<int16_t>(SYSTEM_FN_MAX_EXACT_PRECISION, whole + scale);
        if ((scale != result->GetScale()) || (precision != result->GetPrecision()))
        {
            AutoPtr<SqlTypeMetadata> widened = SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(
                (SQL_NUMERIC == result->GetSqlType()) ? SQL_NUMERIC : SQL_DECIMAL, false,
                Support::ZOV_BUFFER_OWNED);
            widened->SetPrecision(precision);
            widened->SetScale(std::min(scale, precision));
            widened->SetLengthOrIntervalPrecision(static_cast<uint32_t>(precision));
            result = std::move(widened);
        }
    }
    AppendExpectedType(out_expectedArguments, AEUtils::CloneMetadata(*result));
    AppendExpectedType(out_expectedArguments, AEUtils::CloneMetadata(*result));
    out_result = std::move(result);
}

void AEScalarFnMetadataFactory::ValidateDatabase(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                                 const varav_wstring&)
{
    ValidateRuleArgumentCount(SE_SCALAR_FN_DATABASE, in_arguments);
}

void AEScalarFnMetadataFactory::ValidateNull(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                             const varav_wstring&)
{
    ValidateRuleArgumentCount(SE_SCALAR_FN_NULL, in_arguments);
}

void AEScalarFnMetadataFactory::ValidateUser(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                             const varav_wstring&)
{
    ValidateRuleArgumentCount(SE_SCALAR_FN_USER, in_arguments);
}

namespace
{

bool IsExactNumber(int16_t in_type)
{
    switch (in_type)
    {
    case SQL_NUMERIC:
    case SQL_DECIMAL:
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
        return true;
    default:
        return false;
    }
}

// Intervals of more than one field (DAY TO HOUR, YEAR TO MONTH, ...).
bool IsManyFieldInterval(int16_t in_type)
{
    return (SQL_INTERVAL_YEAR_TO_MONTH <= in_type) && (in_type <= SQL_INTERVAL_MINUTE_TO_SECOND);
}

} // namespace

// The first argument must convert to the second's type, and a value of the second must convert to
// the first's, which IFNULL gives: a pair that no conversion joins that way (a VARBINARY where the
// first argument is an INTEGER) is refused while the statement is prepared, not met at the first
// row whose first value is NULL. The type classes' table lets numbers and intervals meet, but a
// number converts only to and from an interval of one field.
void AEScalarFnMetadataFactory::ValidateIfNull(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                               const varav_wstring&)
{
    ValidateRuleArgumentCount(SE_SCALAR_FN_IFNULL, in_arguments);
    const SqlTypeMetadata& firstType = SystemFnArgumentType(in_arguments, 0);
    const SqlTypeMetadata& secondType = SystemFnArgumentType(in_arguments, 1);
    const int16_t first = firstType.GetSqlType();
    const int16_t second = secondType.GetSqlType();
    const bool isJoined = nullptr != Support::SqlConverterFactory::GetInstance().GetSqlToSqlBuilder(
                                         secondType.GetZOVType(), firstType.GetZOVType());
    const bool isNumberAndFields = (IsExactNumber(first) && IsManyFieldInterval(second)) ||
                                   (IsManyFieldInterval(first) && IsExactNumber(second));
    if (!AEUtils::IsConversionLegal(first, second) || !isJoined || isNumberAndFields)
    {
        throw SESqlErrorException(SESqlError(SE_ERR_INCOMPATIBLE_ARG_TYPE_FOR_SCALAR_FN),
                                  {Support::SqlDataTypeUtilities::GetInstance().GetStringForSqlType(second),
                                   varav_wstring("2"), SEGetStringForScalarFn(SE_SCALAR_FN_IFNULL)});
    }
}

} // namespace SQLEngine
} // namespace Varav
