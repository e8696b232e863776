/*
 * Writes values into the output buffer of a parameter marker found in the expression. Each typed
 * setter first has CheckType compare its type code with the value's family, then gets the buffer
 * from OutputFor, which locates it through FindOutput and checks the buffer's own family. When
 * there is no output buffer the setters return quietly, so a normal return does not prove that a
 * value was stored. Fixed-size values go through SetFixed, binary and narrow strings through
 * SetBytes, and wide strings through a conversion routine.
 */
#include "SQLEngine/DSIExt/DSIExtParameterValue.h"

#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/Value/ETParameter.h"
#include "SQLEngine/Executor/ETree/Value/ETValueExpr.h"
#include "Support/TypedDataWrapper/ConversionUtilities.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <cstring>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace
{

// These names only appear as the unit in CheckType's error and do not affect which buffer is
// written.
const char kSetterInputUnit[] = "DSIExtInputParameterValue";
const char kSetterOutputUnit[] = "DSIExtParameterValue";

} // namespace

// Two shapes of expression lead to a buffer: a parameter node itself, or a convert node whose
// first child is a parameter. Anything else gives null, including a convert inside another
// convert, because only one level is searched.
SqlData* DSIExtParameterValue::FindOutput() const
{
    ETValueExpr* expression = GetExpression();
    if (nullptr == expression)
    {
        return nullptr;
    }
    ETValueExpr* marker = nullptr;
    if (ET_NT_PARAMETER == expression->GetNodeType())
    {
        marker = expression;
    }
    else if (ET_NT_CONVERT == expression->GetNodeType())
    {
        ETNode* child = expression->GetChild(0);
        if ((nullptr != child) && (ET_NT_PARAMETER == child->GetNodeType()))
        {
            // The cast relies on the node type tested just above, as GetChild returns a plain
            // ETNode.
            marker = static_cast<ETValueExpr*>(child);
        }
    }
    if (nullptr == marker)
    {
        return nullptr;
    }
    ETParameter* parameter = marker->GetAsParameter();
    return (nullptr == parameter) ? nullptr : parameter->GetOutputData();
}

SqlData* DSIExtParameterValue::OutputFor(const char* in_operation) const
{
    SqlData* output = FindOutput();
    // Families are compared rather than exact types, so a VARCHAR buffer accepts a CHAR value,
    // both being ZOV_SQL_CHAR. A marker below a convert can have another family than the value,
    // and then the call throws.
    if ((nullptr != output) && (ValueFamily(output->GetMetadata()->GetZOVType()) != GetValueType()))
    {
        // A marker bound with another type: its buffer does not hold this value.
        SETHROW_INVALID_OPR(in_operation);
    }
    return output;
}

// T must be the C++ type that the buffer holds for in_type, since the value is stored through a
// cast pointer. The setters pass their own __LINE__, so a type error points at the setter and not
// at this shared code.
template <class T>
void DSIExtParameterValue::SetFixed(ZOVType in_type, const T& in_value, const char* in_unit, int in_line,
                                    const char* in_operation)
{
    // Checking before the buffer lookup makes a wrong setter throw even when there is no output to
    // write.
    CheckType(in_type, in_unit, in_line);
    SqlData* output = OutputFor(in_operation);
    if (nullptr == output)
    {
        return;
    }
    // An earlier SetNull(true) would otherwise still mark the new value as NULL.
    output->SetNull(false);
    *static_cast<T*>(output->GetBuffer()) = in_value;
}

// CheckType is not run here, so callers must do that first.
void DSIExtParameterValue::SetBytes(const void* in_bytes, uint32_t in_length, const char* in_operation)
{
    SqlData* output = OutputFor(in_operation);
    if (nullptr == output)
    {
        return;
    }
    output->SetLength(in_length);
    // The length is read back to see whether the buffer took all of it. If 10 bytes were asked for
    // and 8 granted, this throws before a byte is copied, rather than storing a cut value.
    if (output->GetLength() < in_length)
    {
        SETHROW_INVALID_OPR(in_operation);
    }
    output->SetNull(false);
    // With length 0 in_bytes may be null, which memcpy does not allow even for a size of 0.
    if (0 != in_length)
    {
        std::memcpy(output->GetBuffer(), in_bytes, in_length);
    }
}

// T is deduced from in_value, so the setter's parameter type decides how many bytes are written,
// here one.
void DSIExtParameterValue::SetBitValue(uint8_t in_value)
{
    SetFixed(ZOV_SQL_BIT, in_value, kSetterOutputUnit, __LINE__, "SetBitValue");
}

void DSIExtParameterValue::SetInt8Value(int8_t in_value)
{
    SetFixed(ZOV_SQL_STINYINT, in_value, kSetterOutputUnit, __LINE__, "SetInt8Value");
}

void DSIExtParameterValue::SetUInt8Value(uint8_t in_value)
{
    SetFixed(ZOV_SQL_UTINYINT, in_value, kSetterOutputUnit, __LINE__, "SetUInt8Value");
}

void DSIExtParameterValue::SetInt16Value(int16_t in_value)
{
    SetFixed(ZOV_SQL_SSMALLINT, in_value, kSetterOutputUnit, __LINE__, "SetInt16Value");
}

// The unsigned code is distinct from the signed one, so a ZOV_SQL_SSMALLINT parameter is refused
// here and needs SetInt16Value.
void DSIExtParameterValue::SetUInt16Value(uint16_t in_value)
{
    SetFixed(ZOV_SQL_USMALLINT, in_value, kSetterOutputUnit, __LINE__, "SetUInt16Value");
}

void DSIExtParameterValue::SetInt32Value(int32_t in_value)
{
    SetFixed(ZOV_SQL_SINTEGER, in_value, kSetterOutputUnit, __LINE__, "SetInt32Value");
}

void DSIExtParameterValue::SetUInt32Value(uint32_t in_value)
{
    SetFixed(ZOV_SQL_UINTEGER, in_value, kSetterOutputUnit, __LINE__, "SetUInt32Value");
}

void DSIExtParameterValue::SetInt64Value(int64_t in_value)
{
    SetFixed(ZOV_SQL_SBIGINT, in_value, kSetterOutputUnit, __LINE__, "SetInt64Value");
}

void DSIExtParameterValue::SetUInt64Value(uint64_t in_value)
{
    SetFixed(ZOV_SQL_UBIGINT, in_value, kSetterOutputUnit, __LINE__, "SetUInt64Value");
}

void DSIExtParameterValue::SetSingleValue(float in_value)
{
    SetFixed(ZOV_SQL_REAL, in_value, kSetterOutputUnit, __LINE__, "SetSingleValue");
}

// A ZOV_SQL_FLOAT parameter is written here as well, since its family is ZOV_SQL_DOUBLE;
// ZOV_SQL_REAL takes SetSingleValue.
void DSIExtParameterValue::SetDoubleValue(double in_value)
{
    SetFixed(ZOV_SQL_DOUBLE, in_value, kSetterOutputUnit, __LINE__, "SetDoubleValue");
}

// Also the setter for DECIMAL, which belongs to the NUMERIC family.
void DSIExtParameterValue::SetNumericValue(const ZOVExactNumericType& in_value)
{
    SetFixed(ZOV_SQL_NUMERIC, in_value, kSetterOutputUnit, __LINE__, "SetNumericValue");
}

void DSIExtParameterValue::SetDateValue(const ZOVDate& in_value)
{
    SetFixed(ZOV_SQL_TYPE_DATE, in_value, kSetterOutputUnit, __LINE__, "SetDateValue");
}

void DSIExtParameterValue::SetTimeValue(const ZOVTime& in_value)
{
    SetFixed(ZOV_SQL_TYPE_TIME, in_value, kSetterOutputUnit, __LINE__, "SetTimeValue");
}

void DSIExtParameterValue::SetTimestampValue(const ZOVTimestamp& in_value)
{
    SetFixed(ZOV_SQL_TYPE_TIMESTAMP, in_value, kSetterOutputUnit, __LINE__, "SetTimestampValue");
}

void DSIExtParameterValue::SetGuidValue(const ZOVGuid& in_value)
{
    SetFixed(ZOV_SQL_GUID, in_value, kSetterOutputUnit, __LINE__, "SetGuidValue");
}

// The five single-field interval setters take the same struct, so only the type code keeps a
// number of days out of an hour parameter.
void DSIExtParameterValue::SetDayValue(const ZOVSingleFieldInterval& in_value)
{
    SetFixed(ZOV_SQL_INTERVAL_DAY, in_value, kSetterInputUnit, __LINE__, "SetDayValue");
}

void DSIExtParameterValue::SetHourValue(const ZOVSingleFieldInterval& in_value)
{
    SetFixed(ZOV_SQL_INTERVAL_HOUR, in_value, kSetterInputUnit, __LINE__, "SetHourValue");
}

void DSIExtParameterValue::SetMinuteValue(const ZOVSingleFieldInterval& in_value)
{
    SetFixed(ZOV_SQL_INTERVAL_MINUTE, in_value, kSetterInputUnit, __LINE__, "SetMinuteValue");
}

void DSIExtParameterValue::SetMonthValue(const ZOVSingleFieldInterval& in_value)
{
    SetFixed(ZOV_SQL_INTERVAL_MONTH, in_value, kSetterInputUnit, __LINE__, "SetMonthValue");
}

void DSIExtParameterValue::SetYearValue(const ZOVSingleFieldInterval& in_value)
{
    SetFixed(ZOV_SQL_INTERVAL_YEAR, in_value, kSetterInputUnit, __LINE__, "SetYearValue");
}

void DSIExtParameterValue::SetSecondValue(const ZOVSecondInterval& in_value)
{
    SetFixed(ZOV_SQL_INTERVAL_SECOND, in_value, kSetterInputUnit, __LINE__, "SetSecondValue");
}

// Each two-field range has its own struct as well as its own code, so code and parameter type must
// be changed together.
void DSIExtParameterValue::SetDayHourValue(const ZOVDayHourInterval& in_value)
{
    SetFixed(ZOV_SQL_INTERVAL_DAY_TO_HOUR, in_value, kSetterInputUnit, __LINE__, "SetDayHourValue");
}

void DSIExtParameterValue::SetDayMinuteValue(const ZOVDayMinuteInterval& in_value)
{
    SetFixed(ZOV_SQL_INTERVAL_DAY_TO_MINUTE, in_value, kSetterInputUnit, __LINE__, "SetDayMinuteValue");
}

void DSIExtParameterValue::SetDaySecondValue(const ZOVDaySecondInterval& in_value)
{
    SetFixed(ZOV_SQL_INTERVAL_DAY_TO_SECOND, in_value, kSetterInputUnit, __LINE__, "SetDaySecondValue");
}

void DSIExtParameterValue::SetHourMinuteValue(const ZOVHourMinuteInterval& in_value)
{
    SetFixed(ZOV_SQL_INTERVAL_HOUR_TO_MINUTE, in_value, kSetterInputUnit, __LINE__, "SetHourMinuteValue");
}

void DSIExtParameterValue::SetHourSecondValue(const ZOVHourSecondInterval& in_value)
{
    SetFixed(ZOV_SQL_INTERVAL_HOUR_TO_SECOND, in_value, kSetterInputUnit, __LINE__, "SetHourSecondValue");
}

void DSIExtParameterValue::SetMinuteSecondValue(const ZOVMinuteSecondInterval& in_value)
{
    SetFixed(ZOV_SQL_INTERVAL_MINUTE_TO_SECOND, in_value, kSetterInputUnit, __LINE__, "SetMinuteSecondValue");
}

void DSIExtParameterValue::SetYearMonthValue(const ZOVYearMonthInterval& in_value)
{
    SetFixed(ZOV_SQL_INTERVAL_YEAR_TO_MONTH, in_value, kSetterInputUnit, __LINE__, "SetYearMonthValue");
}

// The one family code covers VARBINARY and LONGVARBINARY parameters too.
void DSIExtParameterValue::SetBinaryValue(const uint8_t* in_bytes, uint32_t in_length)
{
    CheckType(ZOV_SQL_BINARY, kSetterOutputUnit, __LINE__);
    SetBytes(in_bytes, in_length, "SetBinaryValue");
}

void DSIExtParameterValue::SetStringValue(const std::string& in_value)
{
    CheckType(ZOV_SQL_CHAR, kSetterInputUnit, __LINE__);
    // Passing data and size writes zero bytes inside the string as well and adds no terminator.
    SetBytes(in_value.data(), static_cast<uint32_t>(in_value.size()), "SetStringValue");
}

// SetBytes is not used because the text must first be converted for the output's SqlData, and the
// conversion routine writes there itself.
void DSIExtParameterValue::SetWideStringValue(const varav_wstring& in_value)
{
    CheckType(ZOV_SQL_WCHAR, kSetterInputUnit, __LINE__);
    SqlData* output = OutputFor("SetWideStringValue");
    if (nullptr == output)
    {
        return;
    }
    ConversionUtilities::ConvertWStringToSqlData(in_value, output);
    // For a null string the flag stays as the conversion left it; clearing it regardless could
    // make a NULL look like a value.
    if (!in_value.IsNull())
    {
        output->SetNull(false);
    }
}

// Uses FindOutput directly, so neither type check applies: the null flag does not depend on the
// buffer's layout. Passing false clears the flag without storing a value.
void DSIExtParameterValue::SetNull(bool in_isNull)
{
    SqlData* output = FindOutput();
    if (nullptr != output)
    {
        output->SetNull(in_isNull);
    }
}

} // namespace SQLEngine
} // namespace Varav
