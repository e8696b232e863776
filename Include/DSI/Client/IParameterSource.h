// A data store's view of one parameter: its metadata, read and, while the parameters are being
// described, written; and, while a statement runs, its value.
#ifndef VARAV_DSI_CLIENT_IPARAMETERSOURCE_H
#define VARAV_DSI_CLIENT_IPARAMETERSOURCE_H

#include "Support/EncodingType.h"

#include <cstdint>

namespace Varav
{
namespace Support
{
class SqlData;
class varav_wstring;
} // namespace Support
namespace DSI
{

// Directions as the data store names them; 5 is a procedure's return value.
enum ParameterType
{
    PARAM_INPUT = 1,
    PARAM_INPUT_OUTPUT = 2,
    PARAM_OUTPUT = 4,
    PARAM_RETURN_VALUE = 5
};

class IParameterSource
{
public:
    virtual ~IParameterSource() {}

    virtual uint32_t GetLength() = 0;
    virtual void GetName(Support::varav_wstring& out_name) = 0;
    virtual ParameterType GetParameterType() = 0;
    virtual int16_t GetPrecision() = 0;
    virtual int16_t GetScale() = 0;
    virtual int16_t GetSqlType() = 0;
    // 0 no nulls, 1 nullable, 2 unknown.
    virtual int32_t IsNullable() = 0;
    virtual bool IsUnsigned() = 0;
    virtual uint16_t GetParameterNumber() = 0;
    virtual bool IsCaseSensitive() = 0;
    virtual bool IsUnnamed() = 0;
    virtual uint32_t GetOctetLength() = 0;
    virtual bool HasBindingChanged() = 0;

    virtual void SetCaseSensitive(bool in_isCaseSensitive) = 0;
    virtual void SetLength(uint32_t in_length) = 0;
    virtual void SetName(const Support::varav_wstring& in_name) = 0;
    virtual void SetParameterType(int32_t in_type) = 0;
    virtual void SetPrecision(int16_t in_precision) = 0;
    virtual void SetScale(int16_t in_scale) = 0;
    virtual void SetEncoding(Support::EncodingType in_encoding) = 0;
    virtual void SetNullable(int32_t in_nullable) = 0;
    virtual void SetSQLType(int16_t in_type) = 0;
    virtual void SetUnnamed(bool in_isUnnamed) = 0;
    virtual void SetUnsigned(bool in_isUnsigned) = 0;

    // Values: the SQL value an output parameter is written into; whether the input came in
    // pieces at execution; whether it is NULL or the default; its bytes and its SQL value.
    virtual Support::SqlData* GetSqlDataForOutput() = 0;
    virtual bool IsPushedValue() = 0;
    virtual bool IsNull() = 0;
    virtual bool IsInputDefaultValue() = 0;
    // Null for a NULL value (io_length then unchanged).
    virtual const void* GetInputData(uint32_t& io_length) = 0;
    virtual Support::SqlData* GetInputSqlData() = 0;
};

} // namespace DSI
} // namespace Varav

#endif
