// The description of one parameter of a statement or procedure, without its value: number,
// direction, SQL type with its facts, name, nullability and case sensitivity.
#ifndef VARAV_DSI_CLIENT_IPARAMETERMETADATA_H
#define VARAV_DSI_CLIENT_IPARAMETERMETADATA_H

#include "DSI/Client/IParameterSource.h"
#include "Support/EncodingType.h"

#include <cstdint>

namespace Varav
{
namespace Support
{
class varav_wstring;
}

namespace DSI
{

class IParameterMetadata
{
public:
    virtual ~IParameterMetadata() {}

    // The length and the interval precision are one stored value.
    virtual int32_t GetIntervalPrecision() const = 0;
    virtual uint32_t GetLength() const = 0;
    // The null string when the parameter is unnamed.
    virtual const Support::varav_wstring& GetName() const = 0;
    virtual int32_t GetNumPrecRadix() const = 0;
    virtual ParameterType GetParameterType() const = 0;
    virtual int16_t GetPrecision() const = 0;
    virtual int16_t GetScale() const = 0;
    virtual Support::EncodingType GetEncoding() const = 0;
    virtual int16_t GetSqlType() const = 0;
    // 0 no nulls, 1 nullable, 2 unknown.
    virtual int32_t IsNullable() const = 0;
    virtual bool IsUnsigned() const = 0;
    virtual uint16_t GetParameterNumber() const = 0;
    virtual bool IsCaseSensitive() const = 0;
    virtual bool IsUnnamed() const = 0;

    virtual void SetCaseSensitive(bool in_isCaseSensitive) = 0;
    virtual void SetIntervalPrecision(int32_t in_precision) = 0;
    virtual void SetLength(uint32_t in_length) = 0;
    virtual void SetName(const Support::varav_wstring& in_name) = 0;
    virtual void SetParameterType(ParameterType in_type) = 0;
    virtual void SetPrecision(int16_t in_precision) = 0;
    virtual void SetScale(int16_t in_scale) = 0;
    virtual void SetEncoding(Support::EncodingType in_encoding) = 0;
    virtual void SetNullable(int32_t in_nullable) = 0;
    // Resets the type facts to the new type's defaults.
    virtual void SetSQLType(int16_t in_type) = 0;
    // True clears the name; false leaves it as it is.
    virtual void SetUnnamed(bool in_isUnnamed) = 0;
};

} // namespace DSI
} // namespace Varav

#endif
