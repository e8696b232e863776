// One argument of a stored procedure call, which the procedure may also write: a setter stores
// a value, or NULL, into the output of the parameter marker the call passed for it. An argument
// that is not an output marker takes no value and reports nothing.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTPARAMETERVALUE_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTPARAMETERVALUE_H

#include "SQLEngine/DSIExt/DSIExtInputParameterValue.h"

namespace Varav
{
namespace SQLEngine
{

class DSIExtParameterValue : public DSIExtInputParameterValue
{
public:
    DSIExtParameterValue(const Support::SqlTypeMetadata* in_type, ETValueExpr* in_expression,
                         bool in_isDefault)
        : DSIExtInputParameterValue(in_type, in_expression, in_isDefault)
    {
    }

    ~DSIExtParameterValue() override {}

    // Each setter serves the family of its getter (InvalidOperation for another). The output
    // must be of the parameter's declared type: one of another type is refused rather than
    // written past.
    void SetBitValue(uint8_t in_value);
    void SetInt8Value(int8_t in_value);
    void SetUInt8Value(uint8_t in_value);
    void SetInt16Value(int16_t in_value);
    void SetUInt16Value(uint16_t in_value);
    void SetInt32Value(int32_t in_value);
    void SetUInt32Value(uint32_t in_value);
    void SetInt64Value(int64_t in_value);
    void SetUInt64Value(uint64_t in_value);
    void SetSingleValue(float in_value);
    void SetDoubleValue(double in_value);
    void SetNumericValue(const Support::ZOVExactNumericType& in_value);
    void SetDateValue(const Support::ZOVDate& in_value);
    void SetTimeValue(const Support::ZOVTime& in_value);
    void SetTimestampValue(const Support::ZOVTimestamp& in_value);
    void SetGuidValue(const Support::ZOVGuid& in_value);
    void SetDayValue(const Support::ZOVSingleFieldInterval& in_value);
    void SetHourValue(const Support::ZOVSingleFieldInterval& in_value);
    void SetMinuteValue(const Support::ZOVSingleFieldInterval& in_value);
    void SetMonthValue(const Support::ZOVSingleFieldInterval& in_value);
    void SetYearValue(const Support::ZOVSingleFieldInterval& in_value);
    void SetSecondValue(const Support::ZOVSecondInterval& in_value);
    void SetDayHourValue(const Support::ZOVDayHourInterval& in_value);
    void SetDayMinuteValue(const Support::ZOVDayMinuteInterval& in_value);
    void SetDaySecondValue(const Support::ZOVDaySecondInterval& in_value);
    void SetHourMinuteValue(const Support::ZOVHourMinuteInterval& in_value);
    void SetHourSecondValue(const Support::ZOVHourSecondInterval& in_value);
    void SetMinuteSecondValue(const Support::ZOVMinuteSecondInterval& in_value);
    void SetYearMonthValue(const Support::ZOVYearMonthInterval& in_value);
    void SetBinaryValue(const uint8_t* in_bytes, uint32_t in_length);
    // The bytes as they are, without a terminator.
    void SetStringValue(const std::string& in_value);
    // Stored in the output's encoding; the null string makes it NULL.
    void SetWideStringValue(const Support::varav_wstring& in_value);

    // Sets the output's NULL flag, whatever the type.
    void SetNull(bool in_isNull);

private:
    // The output value of the argument's marker, directly or under a conversion; null when
    // there is none.
    Support::SqlData* FindOutput() const;

    // The output, when there is one, after checking it holds the value type.
    Support::SqlData* OutputFor(const char* in_operation) const;

    template <class T>
    void SetFixed(Support::ZOVType in_type, const T& in_value, const char* in_unit, int in_line,
                  const char* in_operation);

    void SetBytes(const void* in_bytes, uint32_t in_length, const char* in_operation);
};

} // namespace SQLEngine
} // namespace Varav

#endif
