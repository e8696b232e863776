// One argument of a stored procedure or a data engine's scalar function as the data engine
// reads it: fetched anew from the argument's expression at every read, into a value of the
// parameter's declared type, or in pieces into the caller's own value. An argument that takes
// the parameter's default cannot be read.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTINPUTPARAMETERVALUE_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTINPUTPARAMETERVALUE_H

#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "Support/TypedDataWrapper/TypedDataWrapperDefns.h"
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
#include "Support/varav_wstring.h"

#include <cstdint>
#include <string>

namespace Varav
{
namespace SQLEngine
{

class ETValueExpr;

class DSIExtInputParameterValue
{
public:
    // The type stays the caller's (the value keeps a copy); the expression is borrowed, may be
    // null, and must outlive the value.
    DSIExtInputParameterValue(const Support::SqlTypeMetadata* in_type, ETValueExpr* in_expression,
                              bool in_isDefault);

    // Same expression, type and flags, with its own empty value buffer.
    DSIExtInputParameterValue(const DSIExtInputParameterValue& in_other) = default;
    DSIExtInputParameterValue& operator=(const DSIExtInputParameterValue& in_other) = default;

    virtual ~DSIExtInputParameterValue() {}

    bool IsDefaultValue() const { return m_isDefault; }

    // Whether the last read found NULL or found no expression.
    bool IsNull() const { return m_isNull; }

    // Reads the argument into io_target from the byte offset, at most in_maxSize bytes (-1:
    // all), in any type the caller chooses; true when more remains.
    bool RetrieveData(Support::SqlData* io_target, int32_t in_offset, int32_t in_maxSize);

    // Each getter serves one family of types (InvalidOperation for another) and refuses an
    // argument that takes the default (CannotRetrieveDefaultParam). NULL gives the
    // family's zero value; the string getters then leave the string as it was.
    uint8_t GetBitValue();
    int8_t GetInt8Value();
    uint8_t GetUInt8Value();
    int16_t GetInt16Value();
    uint16_t GetUInt16Value();
    int32_t GetInt32Value();
    uint32_t GetUInt32Value();
    int64_t GetInt64Value();
    uint64_t GetUInt64Value();
    float GetSingleValue();
    double GetDoubleValue();
    Support::ZOVExactNumericType GetNumericValue();
    Support::ZOVDate GetDateValue();
    Support::ZOVTime GetTimeValue();
    Support::ZOVTimestamp GetTimestampValue();
    Support::ZOVGuid GetGuidValue();
    Support::ZOVSingleFieldInterval GetDayValue();
    Support::ZOVSingleFieldInterval GetHourValue();
    Support::ZOVSingleFieldInterval GetMinuteValue();
    Support::ZOVSingleFieldInterval GetMonthValue();
    Support::ZOVSingleFieldInterval GetYearValue();
    Support::ZOVSecondInterval GetSecondValue();
    Support::ZOVDayHourInterval GetDayHourValue();
    Support::ZOVDayMinuteInterval GetDayMinuteValue();
    Support::ZOVDaySecondInterval GetDaySecondValue();
    Support::ZOVHourMinuteInterval GetHourMinuteValue();
    Support::ZOVHourSecondInterval GetHourSecondValue();
    Support::ZOVMinuteSecondInterval GetMinuteSecondValue();
    Support::ZOVYearMonthInterval GetYearMonthValue();
    // The bytes stay valid until the next read through this value; null for NULL.
    const uint8_t* GetBinaryValue(uint32_t& out_length);
    // The bytes as they are, in the value's character encoding.
    void GetStringValue(std::string& io_value);
    void GetWideStringValue(Support::varav_wstring& io_value);

protected:
    // The first type code of a value type's family: one accessor serves the whole family.
    static Support::ZOVType ValueFamily(Support::ZOVType in_type);

    // The value type's family check (InvalidOperation naming the unit that refuses).
    void CheckType(Support::ZOVType in_type, const char* in_unit, int in_line) const;

    // Reads the whole argument into the value buffer; false when it is NULL.
    bool Fetch(Support::ZOVType in_type);

    template <class T> T GetFixed(Support::ZOVType in_type);

    ETValueExpr* GetExpression() const { return m_expression; }
    Support::ZOVType GetValueType() const { return m_valueType; }

private:
    ETDataRequest m_request;
    ETValueExpr* m_expression;
    Support::ZOVType m_valueType;
    bool m_isNull;
    bool m_isDefault;
};

} // namespace SQLEngine
} // namespace Varav

#endif
