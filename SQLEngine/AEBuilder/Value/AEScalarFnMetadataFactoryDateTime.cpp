// The date and time functions of the scalar function catalogue: the result types of the date and
// time kinds, the keyword first argument of EXTRACT, TIMESTAMPADD and TIMESTAMPDIFF, the
// fractional-seconds precisions, and the check of timestamp literals while preparing. The values
// themselves are the execution layer's.
#include "SQLEngine/AEBuilder/Value/AEScalarFnMetadataFactory.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "SQLEngine/AETree/Value/AELiteral.h"
#include "SQLEngine/AETree/Value/AEValueExpr.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/SEConstants.h"
#include "SQLEngine/DSIExt/SEInvalidArgumentException.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/DSIExt/SEUtils.h"
#include "Support/SupportException.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/ZOVTimestamp.h"

#include <sqlext.h>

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

// Works out, while a statement is being prepared, the result type and the expected argument types
// of the date and time functions, and refuses arguments that cannot fit them. Each function has a
// MakeNewMetadata method, which fills the result and appends one expected type per argument in
// argument order, and a Validate method, which produces nothing and reports a bad call by
// throwing. Both lean on the Dt helpers, which keep no state beyond the constants here, so a call
// depends on its arguments alone. The argument count is checked before an element is read, because
// the later steps index the list without asking again. Where a literal is written, its text
// decides the fractional precision; elsewhere the type of the value does, or the full nine digits.
const char* const AESCALARFNDATETIME_SOURCE = "AEBuilder/Value/AEScalarFnMetadataFactoryDateTime";

// The interval keywords of TIMESTAMPADD and TIMESTAMPDIFF, compared ignoring case.
const varav_wstring* const DT_INTERVAL_KEYWORDS[] = {
    &SE_SCALAR_INTERVAL_FRACTION, &SE_SCALAR_INTERVAL_SECOND,  &SE_SCALAR_INTERVAL_MINUTE,
    &SE_SCALAR_INTERVAL_HOUR,     &SE_SCALAR_INTERVAL_DAY,     &SE_SCALAR_INTERVAL_WEEK,
    &SE_SCALAR_INTERVAL_MONTH,    &SE_SCALAR_INTERVAL_QUARTER, &SE_SCALAR_INTERVAL_YEAR,
};

// The largest fractional-seconds precision of a time or timestamp.
const int64_t DT_MAX_FRACTION_PRECISION = 9;

// What the execution layer converts a keyword argument to.
const uint32_t DT_KEYWORD_LENGTH = 256;

// The precision of a timestamp whose fractional digits are not known while preparing.
const int16_t DT_FULL_FRACTION_PRECISION = 9;

// The date-part functions whose literal argument must read as a timestamp (MONTH, MONTHNAME,
// QUARTER and YEAR accept any literal while preparing).
bool DtChecksTimestampLiteral(SEScalarFnID in_id)
{
    // The validator macro further down consults this list. A date-part function added without a
    // case here falls to the default, and its literals then go through preparation without being
    // read as timestamps.
    switch (in_id)
    {
    case SE_SCALAR_FN_DAYNAME:
    case SE_SCALAR_FN_DAYOFMONTH:
    case SE_SCALAR_FN_DAYOFWEEK:
    case SE_SCALAR_FN_DAYOFYEAR:
    case SE_SCALAR_FN_WEEK:
    case SE_SCALAR_FN_WEEK_ISO:
    case SE_SCALAR_FN_HOUR:
    case SE_SCALAR_FN_MINUTE:
    case SE_SCALAR_FN_SECOND:
        return true;
    default:
        return false;
    }
}

// The literal a literal argument holds: the argument itself, or a negation's operand.
AEValueExpr* DtLiteralOf(AEValueExpr* in_argument)
{
    // One level of negation is removed and no more: for -'x' the literal 'x' comes back, for a
    // doubly negated one the inner negation does. The child count is tested first so that a
    // negation without an operand is not indexed.
    if ((AE_NT_NEGATE == in_argument->GetNodeType()) && (0 < in_argument->GetChildCount()))
    {
        return in_argument->GetChild(0)->GetAsValueExpr();
    }
    // Whatever else comes in goes back as it is, literal or not. Callers therefore ask
    // HasDirectLiteralChild before they treat the result as a literal.
    return in_argument;
}

// The keyword (or EXTRACT field) an argument must be written as: a literal.
const varav_wstring& DtKeywordText(AEValueExpr* in_argument)
{
    // The keyword steers the types chosen while preparing, so its text has to be known now. A
    // column or an expression in this place has no text to compare and is refused before
    // GetAsLiteral is called on it.
    if (AE_NT_LITERAL != in_argument->GetNodeType())
    {
        SETHROW_INVALID_ARG_IN(AESCALARFNDATETIME_SOURCE);
    }
    return in_argument->GetAsLiteral()->GetLiteralValue();
}

// The keyword of TIMESTAMPADD or TIMESTAMPDIFF: one of the nine interval keywords, else the
// function's own error. True for SQL_TSI_FRAC_SECOND.
bool DtCheckIntervalKeyword(AEValueExpr* in_argument, SESqlErrorType in_error)
{
    const varav_wstring& keyword = DtKeywordText(in_argument);
    // The false passed to IsEqual is what makes the comparison ignore case, so sql_tsi_day matches
    // as SQL_TSI_DAY does. The first match ends the search.
    for (const varav_wstring* candidate : DT_INTERVAL_KEYWORDS)
    {
        if (keyword.IsEqual(*candidate, false))
        {
            // This compares addresses, not texts: the candidate is the table's own pointer, so it
            // equals the address of the fraction constant just when that entry matched. It holds
            // as long as the table points at the constant itself and not at a copy.
            return candidate == &SE_SCALAR_INTERVAL_FRACTION;
        }
    }
    // Reached when no entry matched. The caller supplies the error, which lets TIMESTAMPADD and
    // TIMESTAMPDIFF share the search and still report a bad keyword each under its own code.
    throw SESqlErrorException(SESqlError(in_error));
}

// A null list is treated as a wrong count and gives the same SQL error. Once this returns, the
// caller may index elements 0 to in_count - 1 without another test.
void DtCheckExactCount(AEValueList* in_arguments, uint32_t in_count, const varav_wstring& in_name)
{
    if ((nullptr == in_arguments) || (in_count != in_arguments->GetChildCount()))
    {
        throw SESqlErrorException(SESqlError(SE_ERR_INVALID_SCALAR_FN_ARG_COUNT), {in_name});
    }
}

// The digits after a point at the given zero-based index of a text of the given length, counted
// in 64 bits so that no text length can wrap them.
int64_t DtDigitsAfter(int32_t in_pointIndex, int32_t in_length)
{
    // For '2024-01-31 08:00:00.25' the length is 22 and the point stands at index 19, so 22 - 19 -
    // 1 gives 2. A point at the very end gives 0. Each character after the point counts, a
    // trailing blank too, since the text is not trimmed here.
    return static_cast<int64_t>(in_length) - static_cast<int64_t>(in_pointIndex) - 1;
}

// A fractional-seconds precision read from a literal's text: more than nine digits is no time
// value, which the literal check would refuse as well.
int16_t DtFractionPrecisionOf(int64_t in_digits, const varav_wstring& in_text)
{
    // The range is tested on the 64-bit count, before the cast below narrows it to 16 bits; a very
    // long text could otherwise wrap into a small, plausible precision. 0 and 9 pass, 10 is
    // refused.
    if ((in_digits < 0) || (in_digits > DT_MAX_FRACTION_PRECISION))
    {
        throw SESqlErrorException(SESqlError(SE_ERR_SCALAR_FN_LITERAL_CONV_ERROR), {in_text});
    }
    return static_cast<int16_t>(in_digits);
}

// The timestamp check of a literal argument. The timestamp type refuses a text with its own
// errors, which the statement reports as the function's literal error.
typedef Support::ZOVTimestamp (*DtTimestampReader)(AEValueExpr*);

// The reader comes in as a pointer because this is a free function, while the reader its callers
// pass is a static member of the factory. Callers may give the argument with its negation or the
// literal already taken out of it.
void DtCheckTimestampLiteral(AEValueExpr* in_argument, DtTimestampReader in_reader)
{
    AEValueExpr* literal = DtLiteralOf(in_argument);
    try
    {
        // The timestamp itself is dropped. What matters is whether reading it throws, so a normal
        // return means the text was accepted.
        static_cast<void>(in_reader(literal));
    }
    catch (const Support::SupportException&)
    {
        // The message carries the text of the literal, without a negation sign that stood before
        // it. Exceptions not derived from SupportException pass through unchanged.
        throw SESqlErrorException(SESqlError(SE_ERR_SCALAR_FN_LITERAL_CONV_ERROR),
                                  {literal->GetAsLiteral()->GetLiteralValue()});
    }
}

// The four interval types with a seconds field.
bool DtIsSecondsInterval(int16_t in_sqlType)
{
    return (SQL_INTERVAL_SECOND == in_sqlType) || (SQL_INTERVAL_DAY_TO_SECOND == in_sqlType) ||
           (SQL_INTERVAL_HOUR_TO_SECOND == in_sqlType) || (SQL_INTERVAL_MINUTE_TO_SECOND == in_sqlType);
}

// A precision argument of CURRENT_TIME or CURRENT_TIMESTAMP: from 0 to 9. The value was read as
// a 32-bit integer, so nothing wraps before this check.
void DtCheckFractionPrecision(int32_t in_precision, AEValueExpr* in_argument, const varav_wstring& in_name)
{
    // The two ends of the range give different errors. CURRENT_TIME(-1) is a range error that
    // names the function, while CURRENT_TIME(10) is a precision error that quotes the written text
    // and the limit 9.
    if (in_precision < 0)
    {
        throw SESqlErrorException(SESqlError(SE_ERR_SCALAR_FN_RANGE_ERROR), {in_name});
    }
    if (in_precision > DT_MAX_FRACTION_PRECISION)
    {
        varav_wstring text = DtLiteralOf(in_argument)->GetAsLiteral()->GetLiteralValue();
        throw SESqlErrorException(SESqlError(SE_ERR_MAX_PRECISION_EXCEEDED),
                                  {text, varav_wstring(std::to_string(DT_MAX_FRACTION_PRECISION))});
    }
}

} // namespace

// ---- Functions without arguments. ----

void AEScalarFnMetadataFactory::MakeNewMetadataCurDate(DSIExtDataEngineContext*, AEValueList*,
                                                       AutoPtr<SqlTypeMetadata>& out_result,
                                                       AutoPtr<DSI::DSIColumnMetadata>&,
                                                       std::vector<SqlTypeMetadata*>&, const varav_wstring&)
{
    // The metadata methods share one parameter list, so what this function does not use stays
    // unnamed. Nothing is appended to the expected types, as there is no argument to convert; the
    // other functions of this group do the same.
    out_result = CreateTypeMetadata(SQL_TYPE_DATE);
}

void AEScalarFnMetadataFactory::MakeNewMetadataCurTime(DSIExtDataEngineContext*, AEValueList*,
                                                       AutoPtr<SqlTypeMetadata>& out_result,
                                                       AutoPtr<DSI::DSIColumnMetadata>&,
                                                       std::vector<SqlTypeMetadata*>&, const varav_wstring&)
{
    out_result = CreateTypeMetadata(SQL_TYPE_TIME);
}

void AEScalarFnMetadataFactory::MakeNewMetadataCurrentDate(DSIExtDataEngineContext*, AEValueList*,
                                                           AutoPtr<SqlTypeMetadata>& out_result,
                                                           AutoPtr<DSI::DSIColumnMetadata>&,
                                                           std::vector<SqlTypeMetadata*>&,
                                                           const varav_wstring&)
{
    out_result = CreateTypeMetadata(SQL_TYPE_DATE);
}

void AEScalarFnMetadataFactory::MakeNewMetadataCurrentTime(DSIExtDataEngineContext*, AEValueList*,
                                                           AutoPtr<SqlTypeMetadata>& out_result,
                                                           AutoPtr<DSI::DSIColumnMetadata>&,
                                                           std::vector<SqlTypeMetadata*>&,
                                                           const varav_wstring&)
{
    // The form with a precision is a function of its own in the catalogue, with its own id, and
    // goes through MakeNewMetadataCurrentTime1. No precision is set here, so the type keeps the
    // one CreateTypeMetadata gives it.
    out_result = CreateTypeMetadata(SQL_TYPE_TIME);
}

void AEScalarFnMetadataFactory::MakeNewMetadataCurrentTimestamp(DSIExtDataEngineContext*, AEValueList*,
                                                                AutoPtr<SqlTypeMetadata>& out_result,
                                                                AutoPtr<DSI::DSIColumnMetadata>&,
                                                                std::vector<SqlTypeMetadata*>&,
                                                                const varav_wstring&)
{
    out_result = CreateTimestampMetadata();
}

void AEScalarFnMetadataFactory::MakeNewMetadataNow(DSIExtDataEngineContext*, AEValueList*,
                                                   AutoPtr<SqlTypeMetadata>& out_result,
                                                   AutoPtr<DSI::DSIColumnMetadata>&,
                                                   std::vector<SqlTypeMetadata*>&, const varav_wstring&)
{
    out_result = CreateTimestampMetadata();
}

void AEScalarFnMetadataFactory::ValidateCurDate(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                                const varav_wstring&)
{
    // The function's id alone selects the rule the count is checked against, and the name handed
    // in is not used. The five validators that follow differ from this one in nothing but the id,
    // so a copied one must have its id changed.
    ValidateRuleArgumentCount(SE_SCALAR_FN_CURDATE, in_arguments);
}

void AEScalarFnMetadataFactory::ValidateCurTime(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                                const varav_wstring&)
{
    ValidateRuleArgumentCount(SE_SCALAR_FN_CURTIME, in_arguments);
}

void AEScalarFnMetadataFactory::ValidateCurrentDate(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                                    const varav_wstring&)
{
    ValidateRuleArgumentCount(SE_SCALAR_FN_CURRENT_DATE, in_arguments);
}

void AEScalarFnMetadataFactory::ValidateCurrentTime(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                                    const varav_wstring&)
{
    ValidateRuleArgumentCount(SE_SCALAR_FN_CURRENT_TIME, in_arguments);
}

void AEScalarFnMetadataFactory::ValidateCurrentTimestamp(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                                         const varav_wstring&)
{
    ValidateRuleArgumentCount(SE_SCALAR_FN_CURRENT_TIMESTAMP, in_arguments);
}

void AEScalarFnMetadataFactory::ValidateNow(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                            const varav_wstring&)
{
    ValidateRuleArgumentCount(SE_SCALAR_FN_NOW, in_arguments);
}

// ---- CURRENT_TIME and CURRENT_TIMESTAMP with a precision. ----

void AEScalarFnMetadataFactory::MakeFractionPrecisionMetadata(SEScalarFnID in_id, int16_t in_sqlType,
                                                              AEValueList* in_arguments,
                                                              TypeHolder& out_result,
                                                              ExpectedTypes& out_expectedArguments)
{
    // Comes first because element 0 is read below without a further test.
    DtCheckExactCount(in_arguments, 1, GetNameText(in_id));
    AutoPtr<SqlTypeMetadata> result = CreateTypeMetadata(in_sqlType);
    // An argument that is no literal has no value until the statement runs. The result is then
    // declared with nine digits, the widest precision, so that whatever value arrives later fits
    // the declared type.
    int32_t precision = DT_FULL_FRACTION_PRECISION;
    AEValueExpr* argument = in_arguments->GetElement(0);
    if (HasDirectLiteralChild(argument))
    {
        precision = GetIntegerLiteralValue(argument);
        // Has to stand before the cast to 16 bits below. After it the value is known to lie
        // between 0 and 9, so CURRENT_TIMESTAMP(3) gives precision 3 and nothing is cut off by the
        // narrowing.
        DtCheckFractionPrecision(precision, argument, GetNameText(in_id));
    }
    result->SetPrecision(static_cast<int16_t>(precision));
    // The result is handed over after the checks that can refuse the argument, so a refused
    // precision leaves out_result as the caller passed it. The local holder must not be used after
    // the move.
    out_result = std::move(result);
    // This describes the precision argument itself, not the result: the argument is to arrive as
    // an INTEGER.
    AppendExpectedType(out_expectedArguments, CreateTypeMetadata(SQL_INTEGER));
}

void AEScalarFnMetadataFactory::ValidateFractionPrecision(SEScalarFnID in_id, AEValueList* in_arguments)
{
    // Must run before element 0 is taken, since it is what establishes that there is an argument.
    ValidateCountAndKinds(in_id, in_arguments);
    AEValueExpr* argument = in_arguments->GetElement(0);
    // The same range check as in MakeFractionPrecisionMetadata, so that validation refuses a bad
    // literal on its own. A precision that is not written as a literal passes here, as its value
    // is not yet known.
    if (HasDirectLiteralChild(argument))
    {
        DtCheckFractionPrecision(GetIntegerLiteralValue(argument), argument, GetNameText(in_id));
    }
}

void AEScalarFnMetadataFactory::MakeNewMetadataCurrentTime1(DSIExtDataEngineContext*,
                                                            AEValueList* in_arguments,
                                                            TypeHolder& out_result, ColumnHolder&,
                                                            ExpectedTypes& out_expectedArguments,
                                                            const varav_wstring&)
{
    MakeFractionPrecisionMetadata(SE_SCALAR_FN_CURRENT_TIME_1, SQL_TYPE_TIME, in_arguments, out_result,
                                  out_expectedArguments);
}

void AEScalarFnMetadataFactory::MakeNewMetadataCurrentTimestamp1(DSIExtDataEngineContext*,
                                                                 AEValueList* in_arguments,
                                                                 TypeHolder& out_result, ColumnHolder&,
                                                                 ExpectedTypes& out_expectedArguments,
                                                                 const varav_wstring&)
{
    MakeFractionPrecisionMetadata(SE_SCALAR_FN_CURRENT_TIMESTAMP_1, SQL_TYPE_TIMESTAMP, in_arguments,
                                  out_result, out_expectedArguments);
}

void AEScalarFnMetadataFactory::ValidateCurrentTime1(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                                     const varav_wstring&)
{
    ValidateFractionPrecision(SE_SCALAR_FN_CURRENT_TIME_1, in_arguments);
}

void AEScalarFnMetadataFactory::ValidateCurrentTimestamp1(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                                          const varav_wstring&)
{
    ValidateFractionPrecision(SE_SCALAR_FN_CURRENT_TIMESTAMP_1, in_arguments);
}

// ---- Date parts of one argument. ----

// DAYNAME and MONTHNAME: a wide name of up to 64 characters.
void AEScalarFnMetadataFactory::MakeNewMetadataDayName(DSIExtDataEngineContext*, AEValueList*,
                                                       AutoPtr<SqlTypeMetadata>& out_result,
                                                       AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
                                                       std::vector<SqlTypeMetadata*>& out_expectedArguments,
                                                       const varav_wstring&)
{
    // One constant feeds both the type and the column metadata, which keeps the two lengths in
    // agreement. Change the length here and not at one of the uses.
    const uint32_t nameLength = 64;
    out_result = CreateStringMetadata(SQL_WCHAR, nameLength);
    out_columnMetadata = CreateUnderivedColumnMetadata(nameLength);
    AppendExpectedType(out_expectedArguments, CreateTimestampMetadata());
}

void AEScalarFnMetadataFactory::MakeNewMetadataMonthName(DSIExtDataEngineContext* in_context,
                                                         AEValueList* in_arguments,
                                                         AutoPtr<SqlTypeMetadata>& out_result,
                                                         AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
                                                         std::vector<SqlTypeMetadata*>& out_expectedArguments,
                                                         const varav_wstring& in_name)
{
    // MONTHNAME has the same shape as DAYNAME, so a change to the length, the type or the expected
    // argument there changes both functions. The context, arguments and name are passed on only to
    // satisfy the shared signature.
    MakeNewMetadataDayName(in_context, in_arguments, out_result, out_columnMetadata, out_expectedArguments,
                           in_name);
}

// The integer date parts take a timestamp, HOUR, MINUTE and SECOND included.
#define AESCALARFN_DATETIME_INTEGER_PART(WORD)                                                               \
    void AEScalarFnMetadataFactory::MakeNewMetadata##WORD(                                                   \
        DSIExtDataEngineContext*, AEValueList*, AutoPtr<SqlTypeMetadata>& out_result,                        \
        AutoPtr<DSI::DSIColumnMetadata>&, std::vector<SqlTypeMetadata*>& out_expectedArguments,              \
        const varav_wstring&)                                                                                \
    {                                                                                                        \
        out_result = CreateTypeMetadata(SQL_INTEGER);                                                        \
        AppendExpectedType(out_expectedArguments, CreateTimestampMetadata());                                \
    }

// Each line defines one method, and the word must match the name declared in the class. SECOND
// gives an INTEGER here, so the type has no room for a fraction; EXTRACT of SECOND differs, giving
// a NUMERIC that carries one.
AESCALARFN_DATETIME_INTEGER_PART(DayOfMonth)
AESCALARFN_DATETIME_INTEGER_PART(DayOfWeek)
AESCALARFN_DATETIME_INTEGER_PART(DayOfYear)
AESCALARFN_DATETIME_INTEGER_PART(Hour)
AESCALARFN_DATETIME_INTEGER_PART(Minute)
AESCALARFN_DATETIME_INTEGER_PART(Month)
AESCALARFN_DATETIME_INTEGER_PART(Quarter)
AESCALARFN_DATETIME_INTEGER_PART(Second)
AESCALARFN_DATETIME_INTEGER_PART(Week)
AESCALARFN_DATETIME_INTEGER_PART(WeekIso)
AESCALARFN_DATETIME_INTEGER_PART(Year)

#undef AESCALARFN_DATETIME_INTEGER_PART

// The validator of a date part: one argument of the function's kind, and for most of them a
// literal argument that reads as a timestamp. A negated literal is checked by its operand's text.
#define AESCALARFN_DATETIME_PART_VALIDATOR(WORD, ID)                                                         \
    void AEScalarFnMetadataFactory::Validate##WORD(DSIExtDataEngineContext*, AEValueList* in_arguments,      \
                                                   const varav_wstring&)                                     \
    {                                                                                                        \
        ValidateCountAndKinds(ID, in_arguments);                                                             \
        AEValueExpr* argument = in_arguments->GetElement(0);                                                 \
        if (DtChecksTimestampLiteral(ID) && HasDirectLiteralChild(argument))                                 \
        {                                                                                                    \
            DtCheckTimestampLiteral(argument, &GetTimestampLiteralValue);                                    \
        }                                                                                                    \
    }

AESCALARFN_DATETIME_PART_VALIDATOR(DayName, SE_SCALAR_FN_DAYNAME)
AESCALARFN_DATETIME_PART_VALIDATOR(DayOfMonth, SE_SCALAR_FN_DAYOFMONTH)
AESCALARFN_DATETIME_PART_VALIDATOR(DayOfWeek, SE_SCALAR_FN_DAYOFWEEK)
AESCALARFN_DATETIME_PART_VALIDATOR(DayOfYear, SE_SCALAR_FN_DAYOFYEAR)
AESCALARFN_DATETIME_PART_VALIDATOR(Hour, SE_SCALAR_FN_HOUR)
AESCALARFN_DATETIME_PART_VALIDATOR(Minute, SE_SCALAR_FN_MINUTE)
AESCALARFN_DATETIME_PART_VALIDATOR(Month, SE_SCALAR_FN_MONTH)
AESCALARFN_DATETIME_PART_VALIDATOR(MonthName, SE_SCALAR_FN_MONTHNAME)
AESCALARFN_DATETIME_PART_VALIDATOR(Quarter, SE_SCALAR_FN_QUARTER)
AESCALARFN_DATETIME_PART_VALIDATOR(Second, SE_SCALAR_FN_SECOND)
AESCALARFN_DATETIME_PART_VALIDATOR(Week, SE_SCALAR_FN_WEEK)
AESCALARFN_DATETIME_PART_VALIDATOR(WeekIso, SE_SCALAR_FN_WEEK_ISO)
AESCALARFN_DATETIME_PART_VALIDATOR(Year, SE_SCALAR_FN_YEAR)

#undef AESCALARFN_DATETIME_PART_VALIDATOR

// ---- EXTRACT. ----

void AEScalarFnMetadataFactory::MakeNewMetadataExtract(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                                       AutoPtr<SqlTypeMetadata>& out_result,
                                                       AutoPtr<DSI::DSIColumnMetadata>&,
                                                       std::vector<SqlTypeMetadata*>& out_expectedArguments,
                                                       const varav_wstring&)
{
    DtCheckExactCount(in_arguments, 2, GetNameText(SE_SCALAR_FN_EXTRACT));
    // SECOND is the one field that changes the result type, and case is ignored in the comparison.
    // Any other field text leads to the INTEGER result in this method.
    const bool isSecond =
        DtKeywordText(in_arguments->GetElement(0)).IsEqual(SE_SCALAR_EXTRACT_SECOND_STRING, false);
    AutoPtr<SqlTypeMetadata> result = CreateTypeMetadata(isSecond ? SQL_NUMERIC : SQL_INTEGER);
    AutoPtr<SqlTypeMetadata> field = CreateStringMetadata(SQL_CHAR, DT_KEYWORD_LENGTH);
    AutoPtr<SqlTypeMetadata> expected;

    AEValueExpr* value = in_arguments->GetElement(1);
    if (IsParameterArgument(value))
    {
        // A parameter takes the timestamp expected of it; asking its type now would fix it
        // before the call exists.
        expected = CreateTimestampMetadata();
        expected->SetPrecision(DT_FULL_FRACTION_PRECISION);
        if (isSecond)
        {
            // Seconds have two whole digits at most, 00 to 59, and nine digits of fraction may
            // follow. The result is therefore NUMERIC with precision 9 + 2 = 11 and scale 9.
            result->SetPrecision(DT_FULL_FRACTION_PRECISION + 2);
            result->SetScale(DT_FULL_FRACTION_PRECISION);
        }
    }
    else
    {
        const SqlTypeMetadata& type = *value->GetMetadata();
        if (type.IsIntervalType())
        {
            // An interval is expected as it is and not converted to a timestamp. A new object is
            // made because the list receives a holder of its own, while this type belongs to the
            // value.
            expected = AutoPtr<SqlTypeMetadata>(new SqlTypeMetadata(type));
            // EXTRACT(SECOND) from an interval without a seconds field, such as DAY TO HOUR, skips
            // this block, and the NUMERIC keeps the precision and scale it was created with.
            if (isSecond && DtIsSecondsInterval(type.GetSqlType()))
            {
                const int32_t scale = type.GetPrecision();
                // In INTERVAL SECOND the seconds are the leading field, whose digits are given by
                // the interval precision. In the other three kinds they follow a larger field and
                // stay below 60, so two digits do. A leading precision of 4 with 3 fractional
                // digits gives NUMERIC(7,3); DAY TO SECOND with 6 fractional digits gives
                // NUMERIC(8,6).
                const int32_t leading = (SQL_INTERVAL_SECOND == type.GetSqlType())
                                            ? static_cast<int32_t>(type.GetLengthOrIntervalPrecision())
                                            : 2;
                result->SetPrecision(static_cast<int16_t>(scale + leading));
                result->SetScale(static_cast<int16_t>(scale));
            }
        }
        else if (type.IsDateTimeType())
        {
            const int16_t sqlType = type.GetSqlType();
            // Both the older and the newer ODBC timestamp code are accepted, and such a value
            // keeps its own type, so no conversion of kind is asked for.
            if ((SQL_TIMESTAMP == sqlType) || (SQL_TYPE_TIMESTAMP == sqlType))
            {
                expected = AutoPtr<SqlTypeMetadata>(new SqlTypeMetadata(type));
            }
            else
            {
                // A date or a time is to be converted to a timestamp. It takes over the precision
                // of the source type so that the conversion neither drops fractional digits nor
                // claims more than the value has.
                expected = CreateTimestampMetadata();
                expected->SetPrecision(type.GetPrecision());
            }
            if (isSecond)
            {
                // A time with precision 3 gives NUMERIC(5,3), just enough for 59.999.
                result->SetPrecision(static_cast<int16_t>(type.GetPrecision() + 2));
                result->SetScale(type.GetPrecision());
            }
        }
        else if (type.IsCharacterType() || type.IsWideCharacterType())
        {
            expected = CreateTimestampMetadata();
            // The type of a character string tells nothing about the fraction in its text, so nine
            // digits are assumed until a literal shows otherwise below.
            expected->SetPrecision(DT_FULL_FRACTION_PRECISION);
            if (isSecond)
            {
                // The node itself has to be a literal here. A negated literal or a string column
                // takes the other branch and gets the full NUMERIC(11,9).
                if (AE_NT_LITERAL == value->GetNodeType())
                {
                    const varav_wstring& text = value->GetAsLiteral()->GetLiteralValue();
                    const int32_t point = text.Find(varav_wstring("."), 0);
                    // For '10:11:12.25' the length is 11 and the first point is at index 8, so the
                    // scale is 2 and the result NUMERIC(4,2). Without a point the scale is 0 and
                    // the result NUMERIC(2,0). A fraction of more than nine digits throws here,
                    // before an output is touched.
                    const int16_t scale =
                        (point < 0) ? 0 : DtFractionPrecisionOf(DtDigitsAfter(point, text.GetLength()), text);
                    result->SetPrecision(static_cast<int16_t>(scale + 2));
                    result->SetScale(scale);
                    // The timestamp the text is converted to gets the same number of fractional
                    // digits as the result. For fields other than SECOND the expected precision
                    // stays at nine, since the fraction does not show in their result.
                    expected->SetPrecision(scale);
                }
                else
                {
                    result->SetPrecision(DT_FULL_FRACTION_PRECISION + 2);
                    result->SetScale(DT_FULL_FRACTION_PRECISION);
                }
            }
        }
        else
        {
            // A value that is no interval, date, time or character type, an integer for instance,
            // ends here. The position given is 2, counting the field as the first argument.
            throw SESqlErrorException(
                SESqlError(SE_ERR_INCOMPATIBLE_ARG_TYPE_FOR_SCALAR_FN),
                {Support::SqlDataTypeUtilities::GetInstance().GetStringForSqlType(type.GetSqlType()),
                 varav_wstring("2"), SEGetStringForScalarFn(SE_SCALAR_FN_EXTRACT)});
        }
    }
    // The three holders are handed over together at the end, so a value refused above leaves the
    // caller with no half-filled result. The field must be appended before the value, because
    // expected types are matched to arguments by position.
    out_result = std::move(result);
    AppendExpectedType(out_expectedArguments, std::move(field));
    AppendExpectedType(out_expectedArguments, std::move(expected));
}

void AEScalarFnMetadataFactory::ValidateExtract(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                                const varav_wstring&)
{
    DtCheckExactCount(in_arguments, 2, GetNameText(SE_SCALAR_FN_EXTRACT));
    AEValueExpr* value = in_arguments->GetElement(1);
    const SqlTypeMetadata* type = value->GetMetadata();
    // An interval is accepted without the two checks below: both ask for a date or time value, and
    // the text of an interval literal does not read as a timestamp.
    if (type->IsIntervalType())
    {
        return;
    }
    // The value is reported as the first argument here, the field not being one the user typed.
    ValidateArgumentType(SE_SCALAR_FN_EXTRACT, type->GetSqlType(), SE_FN_ARG_DATETIME, 1);
    // Text in a column or an expression can be judged only once its rows are read, so the check is
    // limited to literals.
    if (HasDirectLiteralChild(value))
    {
        DtCheckTimestampLiteral(value, &GetTimestampLiteralValue);
    }
}

// ---- TIMESTAMPADD and TIMESTAMPDIFF. ----

void AEScalarFnMetadataFactory::MakeNewMetadataTimestampAdd(
    DSIExtDataEngineContext*, AEValueList* in_arguments, AutoPtr<SqlTypeMetadata>& out_result,
    AutoPtr<DSI::DSIColumnMetadata>&, std::vector<SqlTypeMetadata*>& out_expectedArguments,
    const varav_wstring&)
{
    DtCheckExactCount(in_arguments, 3, GetNameText(SE_SCALAR_FN_TIMESTAMPADD));
    // The keyword is checked before a type is made, and the answer is kept because fractions of a
    // second need a different result precision.
    const bool isFraction =
        DtCheckIntervalKeyword(in_arguments->GetElement(0), SE_ERR_INVALID_FIRST_ARG_FOR_TS_ADD_FN);
    AutoPtr<SqlTypeMetadata> result = CreateTimestampMetadata();

    // The precision of the timestamp added to: a date or time value's own; for any other value
    // (a character string, a parameter) all nine digits, whose precision field says nothing of
    // a timestamp's fraction.
    AEValueExpr* timestamp = in_arguments->GetElement(2);
    int16_t precision = DT_FULL_FRACTION_PRECISION;
    if (!IsParameterArgument(timestamp))
    {
        const SqlTypeMetadata* type = timestamp->GetMetadata();
        if (type->IsDateTimeType())
        {
            precision = type->GetPrecision();
        }
    }
    if (isFraction)
    {
        // Adding fractions of a second can produce digits the original timestamp did not have, so
        // the result gets all nine whatever the precision of the operand. The expected argument
        // type further down still uses the operand's own.
        result->SetPrecision(DT_FULL_FRACTION_PRECISION);
    }
    else
    {
        if (HasDirectLiteralChild(timestamp))
        {
            AEValueExpr* literal = DtLiteralOf(timestamp);
            // The digits are counted in a character literal alone. A literal of another kind keeps
            // the precision determined from its type above.
            if (PS_LT_CHAR_STR == literal->GetAsLiteral()->GetLiteralType())
            {
                // Runs before the digits are counted, so the text is already known to read as a
                // timestamp. Text that does not is reported with the literal error and never
                // reaches the count.
                DtCheckTimestampLiteral(literal, &GetTimestampLiteralValue);
                const varav_wstring& text = literal->GetAsLiteral()->GetLiteralValue();
                // Counting starts from the last point in the text. '2024-01-31 08:00:00.25' gives
                // precision 2, and a text without a point gives 0.
                const int32_t point = text.FindLast(varav_wstring("."));
                precision =
                    (point < 0) ? 0 : DtFractionPrecisionOf(DtDigitsAfter(point, text.GetLength()), text);
            }
        }
        // Adding seconds, days or any larger unit leaves the fraction as it was, so the operand's
        // precision is enough for the result.
        result->SetPrecision(precision);
    }
    AutoPtr<SqlTypeMetadata> expected = CreateTimestampMetadata();
    expected->SetPrecision(precision);

    out_result = std::move(result);
    AppendExpectedType(out_expectedArguments, CreateStringMetadata(SQL_CHAR, DT_KEYWORD_LENGTH));
    // The count is taken as a BIGINT, so large counts do not have to fit 32 bits. Its place
    // between the keyword and the timestamp follows the order of the arguments.
    AppendExpectedType(out_expectedArguments, CreateTypeMetadata(SQL_BIGINT));
    AppendExpectedType(out_expectedArguments, std::move(expected));
}

void AEScalarFnMetadataFactory::MakeNewMetadataTimestampDiff(
    DSIExtDataEngineContext*, AEValueList* in_arguments, AutoPtr<SqlTypeMetadata>& out_result,
    AutoPtr<DSI::DSIColumnMetadata>&, std::vector<SqlTypeMetadata*>& out_expectedArguments,
    const varav_wstring&)
{
    DtCheckExactCount(in_arguments, 3, GetNameText(SE_SCALAR_FN_TIMESTAMPDIFF));
    // Called for its error alone. The answer about the fraction keyword is dropped, because the
    // result is a BIGINT whichever unit is counted.
    DtCheckIntervalKeyword(in_arguments->GetElement(0), SE_ERR_INVALID_FIRST_ARG_FOR_TS_DIFF_FN);
    AutoPtr<SqlTypeMetadata> start = CreateTimestampMetadata();
    // Both ends are expected with nine fractional digits, so that no digit is lost in the
    // conversion before the difference is taken. Two separate objects are needed, as each is moved
    // into the list.
    start->SetPrecision(DT_FULL_FRACTION_PRECISION);
    AutoPtr<SqlTypeMetadata> end = CreateTimestampMetadata();
    end->SetPrecision(DT_FULL_FRACTION_PRECISION);

    out_result = CreateTypeMetadata(SQL_BIGINT);
    AppendExpectedType(out_expectedArguments, CreateStringMetadata(SQL_CHAR, DT_KEYWORD_LENGTH));
    AppendExpectedType(out_expectedArguments, std::move(start));
    AppendExpectedType(out_expectedArguments, std::move(end));
}

void AEScalarFnMetadataFactory::ValidateTimestampAdd(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                                     const varav_wstring&)
{
    // The checks run from the general to the particular: count, keyword, argument types, then
    // literal texts. The first that fails decides which error the user sees, so reordering them
    // changes the message for a call with several mistakes.
    DtCheckExactCount(in_arguments, 3, GetNameText(SE_SCALAR_FN_TIMESTAMPADD));
    DtCheckIntervalKeyword(in_arguments->GetElement(0), SE_ERR_INVALID_FIRST_ARG_FOR_TS_ADD_FN);
    AEValueExpr* count = in_arguments->GetElement(1);
    AEValueExpr* timestamp = in_arguments->GetElement(2);
    // The argument positions in the errors are one-based and include the keyword, so element 1 is
    // reported as argument 2 and element 2 as argument 3.
    ValidateArgumentType(SE_SCALAR_FN_TIMESTAMPADD, GetOperandMetadata(count)->GetSqlType(),
                         SE_FN_ARG_INTEGER, 2);
    ValidateArgumentType(SE_SCALAR_FN_TIMESTAMPADD, GetOperandMetadata(timestamp)->GetSqlType(),
                         SE_FN_ARG_DATETIME, 3);
    // Called for whatever stands as the count, without asking for a literal first, unlike the
    // timestamp check below.
    ValidateIntegerLiteral(count);
    if (HasDirectLiteralChild(timestamp))
    {
        DtCheckTimestampLiteral(timestamp, &GetTimestampLiteralValue);
    }
}

void AEScalarFnMetadataFactory::ValidateTimestampDiff(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                                      const varav_wstring&)
{
    DtCheckExactCount(in_arguments, 3, GetNameText(SE_SCALAR_FN_TIMESTAMPDIFF));
    DtCheckIntervalKeyword(in_arguments->GetElement(0), SE_ERR_INVALID_FIRST_ARG_FOR_TS_DIFF_FN);
    AEValueExpr* start = in_arguments->GetElement(1);
    AEValueExpr* end = in_arguments->GetElement(2);
    // Both types are checked before either literal is read. A wrong type in the end argument is
    // therefore reported ahead of an unreadable start literal.
    ValidateArgumentType(SE_SCALAR_FN_TIMESTAMPDIFF, GetOperandMetadata(start)->GetSqlType(),
                         SE_FN_ARG_DATETIME, 2);
    ValidateArgumentType(SE_SCALAR_FN_TIMESTAMPDIFF, GetOperandMetadata(end)->GetSqlType(),
                         SE_FN_ARG_DATETIME, 3);
    // Start comes before end, so when both literals are unreadable the error quotes the text of
    // the start.
    for (AEValueExpr* argument : {start, end})
    {
        if (HasDirectLiteralChild(argument))
        {
            DtCheckTimestampLiteral(argument, &GetTimestampLiteralValue);
        }
    }
}

} // namespace SQLEngine
} // namespace Varav
