// CAST and CONVERT of the scalar function catalogue: the target type named by the second
// argument (CONVERT's ODBC names, CAST's SQL-92 names, the data engine's own names first for
// CAST), the length, precision or scale written with it, and the conversion's result type.
#include "SQLEngine/AEBuilder/Value/AEScalarFnMetadataFactory.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "SQLEngine/AETree/AEUtils.h"
#include "SQLEngine/AETree/Value/AELiteral.h"
#include "SQLEngine/AETree/Value/AEValueExpr.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "SQLEngine/DSIExt/SEConstants.h"
#include "SQLEngine/DSIExt/SEInvalidArgumentException.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "Support/EncodingInfo.h"
#include "Support/NumberConverter.h"
#include "Support/ProductException.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <sqlext.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

using Support::AutoPtr;
using Support::SqlTypeMetadata;
using Support::varav_wstring;

namespace
{

const char* const AESCALARFNCONVERSION_SOURCE = "AEBuilder/Value/AEScalarFnMetadataFactoryConversion";

struct CvTypeName
{
    const varav_wstring* m_name;
    int16_t m_sqlType;
};

// CONVERT's type names, the ODBC names; the older date and time names give the newer codes.
const CvTypeName CV_CONVERT_TYPE_NAMES[] = {
    {&SE_BIGINT_STR, SQL_BIGINT},
    {&SE_BINARY_STR, SQL_BINARY},
    {&SE_BIT_STR, SQL_BIT},
    {&SE_CHAR_STR, SQL_CHAR},
    {&SE_DECIMAL_STR, SQL_DECIMAL},
    {&SE_DOUBLE_STR, SQL_DOUBLE},
    {&SE_FLOAT_STR, SQL_FLOAT},
    {&SE_GUID_STR, SQL_GUID},
    {&SE_INTEGER_STR, SQL_INTEGER},
    {&SE_LONGVARBINARY_STR, SQL_LONGVARBINARY},
    {&SE_LONGVARCHAR_STR, SQL_LONGVARCHAR},
    {&SE_NUMERIC_STR, SQL_NUMERIC},
    {&SE_REAL_STR, SQL_REAL},
    {&SE_SMALLINT_STR, SQL_SMALLINT},
    {&SE_TYPEDATE_STR, SQL_TYPE_DATE},
    {&SE_DATE_STR, SQL_TYPE_DATE},
    {&SE_TYPETIME_STR, SQL_TYPE_TIME},
    {&SE_TIME_STR, SQL_TYPE_TIME},
    {&SE_TYPETIMESTAMP_STR, SQL_TYPE_TIMESTAMP},
    {&SE_TIMESTAMP_STR, SQL_TYPE_TIMESTAMP},
    {&SE_TINYINT_STR, SQL_TINYINT},
    {&SE_VARBINARY_STR, SQL_VARBINARY},
    {&SE_VARCHAR_STR, SQL_VARCHAR},
    {&SE_WCHAR_STR, SQL_WCHAR},
    {&SE_WVARCHAR_STR, SQL_WVARCHAR},
    {&SE_WLONGVARCHAR_STR, SQL_WLONGVARCHAR},
    {&SE_INTERVAL_DAY_STR, SQL_INTERVAL_DAY},
    {&SE_INTERVAL_DAY_TO_HOUR_STR, SQL_INTERVAL_DAY_TO_HOUR},
    {&SE_INTERVAL_DAY_TO_MINUTE_STR, SQL_INTERVAL_DAY_TO_MINUTE},
    {&SE_INTERVAL_DAY_TO_SECOND_STR, SQL_INTERVAL_DAY_TO_SECOND},
    {&SE_INTERVAL_HOUR_STR, SQL_INTERVAL_HOUR},
    {&SE_INTERVAL_HOUR_TO_MINUTE_STR, SQL_INTERVAL_HOUR_TO_MINUTE},
    {&SE_INTERVAL_HOUR_TO_SECOND_STR, SQL_INTERVAL_HOUR_TO_SECOND},
    {&SE_INTERVAL_MINUTE_STR, SQL_INTERVAL_MINUTE},
    {&SE_INTERVAL_MINUTE_TO_SECOND_STR, SQL_INTERVAL_MINUTE_TO_SECOND},
    {&SE_INTERVAL_MONTH_STR, SQL_INTERVAL_MONTH},
    {&SE_INTERVAL_SECOND_STR, SQL_INTERVAL_SECOND},
    {&SE_INTERVAL_YEAR_STR, SQL_INTERVAL_YEAR},
    {&SE_INTERVAL_YEAR_TO_MONTH_STR, SQL_INTERVAL_YEAR_TO_MONTH},
};

// The two interval names of earlier releases, with an underscore after INTERVAL; the names with a
// blank, as the other interval names are written, are in the table below.
const varav_wstring CV_INTERVAL_UNDERSCORE_DAY_TO_SECOND("INTERVAL_DAY TO SECOND");
const varav_wstring CV_INTERVAL_UNDERSCORE_HOUR_TO_SECOND("INTERVAL_HOUR TO SECOND");

// CAST's SQL-92 type names; a name none of them matches is tried as a CONVERT name.
const CvTypeName CV_CAST_TYPE_NAMES[] = {
    {&SE_SQL92_CHARACTER_STR, SQL_CHAR},
    {&SE_SQL92_CHAR_STR, SQL_CHAR},
    {&SE_SQL92_CHARACTER_VARYING_STR, SQL_VARCHAR},
    {&SE_SQL92_CHAR_VARYING_STR, SQL_VARCHAR},
    {&SE_SQL92_VARCHAR_STR, SQL_VARCHAR},
    {&SE_SQL92_NATIONAL_CHARACTER_STR, SQL_WCHAR},
    {&SE_SQL92_NATIONAL_CHAR_STR, SQL_WCHAR},
    {&SE_SQL92_NCHAR_STR, SQL_WCHAR},
    {&SE_SQL92_NATIONAL_CHARACTER_VARYING_STR, SQL_WVARCHAR},
    {&SE_SQL92_NATIONAL_CHAR_VARYING_STR, SQL_WVARCHAR},
    {&SE_SQL92_NCHAR_VARYING_STR, SQL_WVARCHAR},
    {&SE_SQL92_BIT_STR, SQL_BIT},
    {&SE_SQL92_NUMERIC_STR, SQL_NUMERIC},
    {&SE_SQL92_DECIMAL_STR, SQL_DECIMAL},
    {&SE_SQL92_DEC_STR, SQL_DECIMAL},
    {&SE_SQL92_INTEGER_STR, SQL_INTEGER},
    {&SE_SQL92_INT_STR, SQL_INTEGER},
    {&SE_SQL92_SMALLINT_STR, SQL_SMALLINT},
    {&SE_SQL92_DATE_STR, SQL_TYPE_DATE},
    {&SE_SQL92_TIME_STR, SQL_TYPE_TIME},
    {&SE_SQL92_TIMESTAMP_STR, SQL_TYPE_TIMESTAMP},
    {&SE_SQL92_FLOAT_STR, SQL_FLOAT},
    {&SE_SQL92_REAL_STR, SQL_REAL},
    {&SE_SQL92_DOUBLE_PRECISION_STR, SQL_DOUBLE},
    {&SE_SQL92_INTERVAL_DAY_STR, SQL_INTERVAL_DAY},
    {&SE_SQL92_INTERVAL_DAY_TO_HOUR_STR, SQL_INTERVAL_DAY_TO_HOUR},
    {&SE_SQL92_INTERVAL_DAY_TO_MINUTE_STR, SQL_INTERVAL_DAY_TO_MINUTE},
    {&SE_SQL92_INTERVAL_DAY_TO_SECOND_STR, SQL_INTERVAL_DAY_TO_SECOND},
    {&CV_INTERVAL_UNDERSCORE_DAY_TO_SECOND, SQL_INTERVAL_DAY_TO_SECOND},
    {&SE_SQL92_INTERVAL_HOUR_STR, SQL_INTERVAL_HOUR},
    {&SE_SQL92_INTERVAL_HOUR_TO_MINUTE_STR, SQL_INTERVAL_HOUR_TO_MINUTE},
    {&SE_SQL92_INTERVAL_HOUR_TO_SECOND_STR, SQL_INTERVAL_HOUR_TO_SECOND},
    {&CV_INTERVAL_UNDERSCORE_HOUR_TO_SECOND, SQL_INTERVAL_HOUR_TO_SECOND},
    {&SE_SQL92_INTERVAL_MINUTE_STR, SQL_INTERVAL_MINUTE},
    {&SE_SQL92_INTERVAL_MINUTE_TO_SECOND_STR, SQL_INTERVAL_MINUTE_TO_SECOND},
    {&SE_SQL92_INTERVAL_MONTH_STR, SQL_INTERVAL_MONTH},
    {&SE_SQL92_INTERVAL_SECOND_STR, SQL_INTERVAL_SECOND},
    {&SE_SQL92_INTERVAL_YEAR_STR, SQL_INTERVAL_YEAR},
    {&SE_SQL92_INTERVAL_YEAR_TO_MONTH_STR, SQL_INTERVAL_YEAR_TO_MONTH},
};

// The largest length of a character or binary target, the long types' size.
const uint64_t CV_MAX_WRITTEN_LENGTH = 2147483647;

// The largest precision of an exact numeric target, and of a fraction or interval field.
const uint64_t CV_MAX_EXACT_PRECISION = 38;
const uint64_t CV_MAX_FIELD_PRECISION = 9;

// The length of a target that takes nothing from its source.
const uint32_t CV_DEFAULT_LENGTH = 256;

// What the execution layer converts the type-name argument to.
const uint32_t CV_TYPE_NAME_LENGTH = 256;

int16_t CvFindTypeName(const CvTypeName* in_begin, const CvTypeName* in_end, const varav_wstring& in_name)
{
    for (const CvTypeName* entry = in_begin; entry != in_end; ++entry)
    {
        if (in_name.IsEqual(*entry->m_name, false))
        {
            return entry->m_sqlType;
        }
    }
    return 0;
}

bool CvIsSecondsInterval(int16_t in_sqlType)
{
    return (SQL_INTERVAL_SECOND == in_sqlType) || (SQL_INTERVAL_DAY_TO_SECOND == in_sqlType) ||
           (SQL_INTERVAL_HOUR_TO_SECOND == in_sqlType) || (SQL_INTERVAL_MINUTE_TO_SECOND == in_sqlType);
}

// Which of the two functions: their names, their count and unknown-name errors.
struct CvFunction
{
    SEScalarFnID m_id;
    bool m_isCast;
};

const CvFunction CV_CONVERT = {SE_SCALAR_FN_CONVERT, false};
const CvFunction CV_CAST = {SE_SCALAR_FN_CAST, true};

// The scale written after the precision (CAST(x AS DECIMAL(10,2))), a literal; null when none.
AEValueExpr* CvWrittenScaleArgument(AEValueList* in_arguments)
{
    if ((nullptr == in_arguments) || (4 != in_arguments->GetChildCount()))
    {
        return nullptr;
    }
    AEValueExpr* scale = in_arguments->GetElement(3);
    return (AE_NT_LITERAL == scale->GetNodeType()) ? scale : nullptr;
}

// The arguments must be the value and the type-name literal, and after them only the literal of a
// written length, for CAST followed by the literal of a written scale.
void CvCheckArguments(const CvFunction& in_function, AEValueList* in_arguments, AEValueExpr* in_writtenLength)
{
    const uint32_t count = (nullptr == in_arguments) ? 0 : in_arguments->GetChildCount();
    const bool hasLength = (nullptr != in_writtenLength);
    const bool hasScale =
        in_function.m_isCast && hasLength && (nullptr != CvWrittenScaleArgument(in_arguments));
    if ((2 != count) && !((3 == count) && hasLength) && !((4 == count) && hasScale))
    {
        throw SESqlErrorException(SESqlError(SE_ERR_INVALID_SCALAR_FN_ARG_COUNT),
                                  {in_function.m_isCast ? SE_CAST_STR : SE_CONVERT_STR});
    }
    if (AE_NT_LITERAL != in_arguments->GetElement(1)->GetNodeType())
    {
        SETHROW_INVALID_ARG_IN(AESCALARFNCONVERSION_SOURCE);
    }
}

// The target type as written, with its length, as an error names it ("CHAR(0)").
varav_wstring CvWrittenTypeText(const varav_wstring& in_typeName, uint64_t in_length)
{
    return in_typeName + varav_wstring("(") + varav_wstring(std::to_string(in_length)) + varav_wstring(")");
}

// The same with a precision and a scale ("DECIMAL(10,12)").
varav_wstring CvWrittenTypeText(const varav_wstring& in_typeName, uint64_t in_precision, uint64_t in_scale)
{
    return in_typeName + varav_wstring("(") + varav_wstring(std::to_string(in_precision)) +
           varav_wstring(",") + varav_wstring(std::to_string(in_scale)) + varav_wstring(")");
}

// The written scale's value; a text that is no unsigned number is refused as a written length is.
uint64_t CvWrittenScale(AEValueExpr* in_scale)
{
    const varav_wstring& text = in_scale->GetAsLiteral()->GetLiteralValue();
    try
    {
        return Support::NumberConverter::ConvertWStringToUInt64(text, true);
    }
    catch (const Support::ProductException&)
    {
        throw SESqlErrorException(SESqlError(SE_ERR_SCALAR_FN_INTEGER_LITERAL_CONV_ERROR), {text});
    }
}

// The scale written after the precision: only an exact numeric has one, no larger than its
// precision. Anything else is refused, naming the type as written.
void CvApplyWrittenScale(SqlTypeMetadata& io_result, const varav_wstring& in_typeName, uint64_t in_precision,
                         uint64_t in_scale)
{
    if (!io_result.IsExactNumericType() || (in_scale > in_precision))
    {
        throw SESqlErrorException(SESqlError(SE_ERR_INVALID_SQL_DATA_TYPE_SPECIFIED),
                                  {CvWrittenTypeText(in_typeName, in_precision, in_scale)});
    }
    io_result.SetScale(static_cast<int16_t>(in_scale));
}

// The number of characters after the first point of a literal's trimmed text, counted in 64 bits.
int64_t CvDigitsAfterPoint(const varav_wstring& in_text)
{
    varav_wstring trimmed(in_text);
    trimmed.Trim();
    const int point = trimmed.Find(varav_wstring("."), 0);
    if (point < 0)
    {
        return 0;
    }
    return static_cast<int64_t>(trimmed.GetLength()) - static_cast<int64_t>(point) - 1;
}

// The octet length of a character or binary type of the given length.
uint32_t CvOctetLength(const SqlTypeMetadata& in_type, uint32_t in_length)
{
    if (!in_type.IsWideCharacterType())
    {
        return in_length;
    }
    const uint64_t octets =
        static_cast<uint64_t>(in_length) *
        static_cast<uint64_t>(Support::EncodingInfo::GetNumBytesInCodeUnit(in_type.GetEncoding()));
    return static_cast<uint32_t>(std::min<uint64_t>(octets, UINT32_MAX));
}

} // namespace

int16_t AEScalarFnMetadataFactory::ValidateConvertDataType(const varav_wstring& in_typeName)
{
    return CvFindTypeName(std::begin(CV_CONVERT_TYPE_NAMES), std::end(CV_CONVERT_TYPE_NAMES), in_typeName);
}

int16_t AEScalarFnMetadataFactory::ValidateCastDataType(const varav_wstring& in_typeName)
{
    const int16_t sqlType =
        CvFindTypeName(std::begin(CV_CAST_TYPE_NAMES), std::end(CV_CAST_TYPE_NAMES), in_typeName);
    return (0 != sqlType) ? sqlType : ValidateConvertDataType(in_typeName);
}

namespace
{

// The target type's code: for CAST the data engine's own names first, then the SQL-92 names,
// then the ODBC names; for CONVERT the ODBC names only.
typedef int16_t (*CvNameLookup)(const varav_wstring&);

int16_t CvTargetType(const CvFunction& in_function, DSIExtDataEngineContext* in_context,
                     const varav_wstring& in_typeName, CvNameLookup in_castLookup,
                     CvNameLookup in_convertLookup)
{
    if (!in_function.m_isCast)
    {
        const int16_t sqlType = in_convertLookup(in_typeName);
        if (0 == sqlType)
        {
            throw SESqlErrorException(SESqlError(SE_ERR_INVALID_SECOND_ARG_FOR_CONVERT_FN));
        }
        return sqlType;
    }
    int16_t sqlType = (nullptr == in_context) ? 0 : in_context->GetSqlTypeForTypeName(in_typeName);
    if (0 == sqlType)
    {
        sqlType = in_castLookup(in_typeName);
    }
    if (0 == sqlType)
    {
        throw SESqlErrorException(SESqlError(SE_ERR_INVALID_SQL_DATA_TYPE_SPECIFIED), {in_typeName});
    }
    return sqlType;
}

// The length, precision or scale written with the target (CAST(x AS CHAR(3))) given to the
// result: the length of a character or binary type, the precision (scale 0) of an exact numeric,
// the fractional-seconds precision of a time or timestamp, the leading precision of an interval.
// Other types have nothing it could describe and keep their own. A value the type cannot take is
// refused, naming the type as written.
void CvApplyWrittenLength(SqlTypeMetadata& io_result, const varav_wstring& in_typeName, uint64_t in_length)
{
    const int16_t sqlType = io_result.GetSqlType();
    const bool isText =
        io_result.IsCharacterType() || io_result.IsWideCharacterType() || io_result.IsBinaryType();
    const bool isFraction = (SQL_TYPE_TIME == sqlType) || (SQL_TYPE_TIMESTAMP == sqlType);
    uint64_t smallest = 1;
    uint64_t largest = 0;
    if (isText)
    {
        largest = CV_MAX_WRITTEN_LENGTH;
    }
    else if (io_result.IsExactNumericType())
    {
        largest = CV_MAX_EXACT_PRECISION;
    }
    else if (isFraction)
    {
        smallest = 0;
        largest = CV_MAX_FIELD_PRECISION;
    }
    else if (io_result.IsIntervalType())
    {
        largest = CV_MAX_FIELD_PRECISION;
    }
    else
    {
        return;
    }
    if ((in_length < smallest) || (in_length > largest))
    {
        throw SESqlErrorException(SESqlError(SE_ERR_INVALID_SQL_DATA_TYPE_SPECIFIED),
                                  {CvWrittenTypeText(in_typeName, in_length)});
    }
    if (isText)
    {
        const uint32_t length = static_cast<uint32_t>(in_length);
        io_result.SetLengthOrIntervalPrecision(length);
        io_result.SetOctetLength(CvOctetLength(io_result, length));
    }
    else if (io_result.IsExactNumericType())
    {
        io_result.SetPrecision(static_cast<int16_t>(in_length));
        io_result.SetScale(0);
    }
    else if (isFraction)
    {
        io_result.SetPrecision(static_cast<int16_t>(in_length));
    }
    else
    {
        io_result.SetLengthOrIntervalPrecision(static_cast<uint32_t>(in_length));
    }
}

} // namespace

void AEScalarFnMetadataFactory::MakeConversionMetadata(int16_t in_targetType, AEValueList* in_arguments,
                                                       AutoPtr<SqlTypeMetadata>& out_result,
                                                       AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
                                                       std::vector<SqlTypeMetadata*>& out_expectedArguments)
{
    out_result = CreateTypeMetadata(in_targetType);
    SqlTypeMetadata& result = *out_result;
    AEValueExpr* source = in_arguments->GetElement(0);

    // A parameter takes the type expected of it, the target's, and gives nothing of its own:
    // asking its type now would fix it before the call exists. It is typed as a source of no
    // length or scale of its own.
    const bool isParameter = IsParameterArgument(source);
    const SqlTypeMetadata* sourceType = isParameter ? nullptr : source->GetMetadata();

    const bool isTargetText = result.IsCharacterType() || result.IsWideCharacterType();
    const bool isSourceText =
        (nullptr != sourceType) && (sourceType->IsCharacterType() || sourceType->IsWideCharacterType());
    const bool isSourceBinary = (nullptr != sourceType) && sourceType->IsBinaryType();
    const bool isSecondsInterval = CvIsSecondsInterval(result.GetSqlType());
    if ((isTargetText && isSourceText) || (result.IsBinaryType() && isSourceBinary))
    {
        result.SetLengthOrIntervalPrecision(sourceType->GetLengthOrIntervalPrecision());
    }
    else if (result.IsIntervalType())
    {
        result.SetLengthOrIntervalPrecision(static_cast<uint32_t>(CV_MAX_FIELD_PRECISION));
    }
    else
    {
        result.SetLengthOrIntervalPrecision(CV_DEFAULT_LENGTH);
    }
    if (isTargetText || result.IsBinaryType())
    {
        result.SetOctetLength(CvOctetLength(result, result.GetLengthOrIntervalPrecision()));
    }

    AEValueExpr* literal = nullptr;
    if (AE_NT_LITERAL == source->GetNodeType())
    {
        literal = source;
    }
    else if ((AE_NT_NEGATE == source->GetNodeType()) && (0 < source->GetChildCount()) &&
             (AE_NT_LITERAL == source->GetChild(0)->GetNodeType()))
    {
        literal = source->GetChild(0)->GetAsValueExpr();
    }

    if ((nullptr != literal) && (PS_LT_CHAR_STR == literal->GetAsLiteral()->GetLiteralType()))
    {
        // The digits written after the point: a time's fraction, a number's scale.
        const varav_wstring& text = literal->GetAsLiteral()->GetLiteralValue();
        const int64_t digits = CvDigitsAfterPoint(text);
        if (result.IsDateTimeType() || isSecondsInterval)
        {
            if (digits > static_cast<int64_t>(CV_MAX_FIELD_PRECISION))
            {
                throw SESqlErrorException(SESqlError(SE_ERR_MAX_PRECISION_EXCEEDED),
                                          {text, varav_wstring(std::to_string(CV_MAX_FIELD_PRECISION))});
            }
            result.SetPrecision(static_cast<int16_t>(digits));
        }
        else
        {
            if (result.IsExactNumericType() && (digits > static_cast<int64_t>(CV_MAX_EXACT_PRECISION)))
            {
                throw SESqlErrorException(SESqlError(SE_ERR_MAX_PRECISION_EXCEEDED),
                                          {text, varav_wstring(std::to_string(CV_MAX_EXACT_PRECISION))});
            }
            result.SetScale(static_cast<int16_t>(std::min<int64_t>(digits, CV_MAX_EXACT_PRECISION)));
        }
    }
    else if ((nullptr != literal) && (nullptr != sourceType) &&
             (sourceType->IsIntegerType() || sourceType->IsApproximateNumericType() ||
              sourceType->IsExactNumericType()) &&
             Support::SqlDataTypeUtilities::GetInstance().IsExactNumericType(in_targetType))
    {
        // The literal itself becomes of the target type, with the precision and scale its text
        // gives.
        literal->GetAsLiteral()->UpdateSqlType(in_targetType);
        result.SetScale(source->GetMetadata()->GetScale());
    }
    else if (result.IsDateTimeType() || isSecondsInterval)
    {
        result.SetPrecision(static_cast<int16_t>(CV_MAX_FIELD_PRECISION));
    }
    else if (!result.IsIntervalType() && (nullptr != sourceType))
    {
        result.SetScale(sourceType->GetScale());
    }

    uint64_t writtenLength = 0;
    if (GetWrittenTypeLength(in_arguments, writtenLength))
    {
        const varav_wstring& typeName = in_arguments->GetElement(1)->GetAsLiteral()->GetLiteralValue();
        AEValueExpr* scaleArgument = CvWrittenScaleArgument(in_arguments);
        if (nullptr != scaleArgument)
        {
            // Checked before the precision is applied, so that a type without a scale is named
            // as written, with both numbers.
            const uint64_t scale = CvWrittenScale(scaleArgument);
            if (!result.IsExactNumericType())
            {
                CvApplyWrittenScale(result, typeName, writtenLength, scale);
            }
            CvApplyWrittenLength(result, typeName, writtenLength);
            CvApplyWrittenScale(result, typeName, writtenLength, scale);
        }
        else
        {
            CvApplyWrittenLength(result, typeName, writtenLength);
        }
    }

    if (isTargetText)
    {
        if (isSourceText)
        {
            AEValueExpr* described = source;
            if ((AE_NT_NEGATE == described->GetNodeType()) && (0 < described->GetChildCount()))
            {
                described = described->GetChild(0)->GetAsValueExpr();
            }
            out_columnMetadata =
                AutoPtr<DSI::DSIColumnMetadata>(new DSI::DSIColumnMetadata(*described->GetColumnMetadata()));
        }
        else
        {
            out_columnMetadata = CreateUnderivedColumnMetadata(0);
        }
        out_columnMetadata->m_columnLength = result.GetLengthOrIntervalPrecision();
    }

    AppendExpectedType(out_expectedArguments, AutoPtr<SqlTypeMetadata>(new SqlTypeMetadata(result)));
    AppendExpectedType(out_expectedArguments, CreateStringMetadata(SQL_CHAR, CV_TYPE_NAME_LENGTH));
    AEValueExpr* lengthArgument = GetWrittenTypeLengthArgument(in_arguments);
    if (nullptr != lengthArgument)
    {
        AppendExpectedType(out_expectedArguments,
                           AutoPtr<SqlTypeMetadata>(new SqlTypeMetadata(*lengthArgument->GetMetadata())));
    }
    AEValueExpr* scaleArgument = CvWrittenScaleArgument(in_arguments);
    if (nullptr != scaleArgument)
    {
        AppendExpectedType(out_expectedArguments,
                           AutoPtr<SqlTypeMetadata>(new SqlTypeMetadata(*scaleArgument->GetMetadata())));
    }
}

int16_t AEScalarFnMetadataFactory::GetConversionTarget(bool in_isCast, DSIExtDataEngineContext* in_context,
                                                       AEValueList* in_arguments)
{
    const CvFunction& function = in_isCast ? CV_CAST : CV_CONVERT;
    CvCheckArguments(function, in_arguments, GetWrittenTypeLengthArgument(in_arguments));
    return CvTargetType(function, in_context, in_arguments->GetElement(1)->GetAsLiteral()->GetLiteralValue(),
                        &ValidateCastDataType, &ValidateConvertDataType);
}

void AEScalarFnMetadataFactory::ValidateConversion(bool in_isCast, DSIExtDataEngineContext* in_context,
                                                   AEValueList* in_arguments)
{
    const int16_t target = GetConversionTarget(in_isCast, in_context, in_arguments);
    AEValueExpr* operand = in_arguments->GetElement(0);
    int16_t source = GetOperandMetadata(operand)->GetSqlType();
    if (AEUtils::IsDynamicParameter(operand))
    {
        // Text bound without a size takes its kind's long type so that rows may hold any length;
        // its value converts as text of that kind does.
        source = (SQL_LONGVARCHAR == source)    ? SQL_VARCHAR
                 : (SQL_WLONGVARCHAR == source) ? SQL_WVARCHAR
                                                : source;
    }
    if (!AEUtils::IsConversionLegal(source, target))
    {
        throw SESqlErrorException(SESqlError(in_isCast ? SE_ERR_CAST_CONVERSION_NOT_SUPPORTED
                                                       : SE_ERR_CONVERT_CONVERSION_NOT_SUPPORTED));
    }
}

void AEScalarFnMetadataFactory::MakeNewMetadataConvert(DSIExtDataEngineContext* in_context,
                                                       AEValueList* in_arguments,
                                                       AutoPtr<SqlTypeMetadata>& out_result,
                                                       AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
                                                       std::vector<SqlTypeMetadata*>& out_expectedArguments,
                                                       const varav_wstring&)
{
    MakeConversionMetadata(GetConversionTarget(false, in_context, in_arguments), in_arguments, out_result,
                           out_columnMetadata, out_expectedArguments);
}

void AEScalarFnMetadataFactory::MakeNewMetadataCast(DSIExtDataEngineContext* in_context,
                                                    AEValueList* in_arguments,
                                                    AutoPtr<SqlTypeMetadata>& out_result,
                                                    AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
                                                    std::vector<SqlTypeMetadata*>& out_expectedArguments,
                                                    const varav_wstring&)
{
    MakeConversionMetadata(GetConversionTarget(true, in_context, in_arguments), in_arguments, out_result,
                           out_columnMetadata, out_expectedArguments);
}

void AEScalarFnMetadataFactory::ValidateConvert(DSIExtDataEngineContext* in_context,
                                                AEValueList* in_arguments, const varav_wstring&)
{
    ValidateConversion(false, in_context, in_arguments);
}

void AEScalarFnMetadataFactory::ValidateCast(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                             const varav_wstring&)
{
    ValidateConversion(true, in_context, in_arguments);
}

} // namespace SQLEngine
} // namespace Varav
