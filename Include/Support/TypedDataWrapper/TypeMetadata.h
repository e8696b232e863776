// What SQL and C type descriptions have in common: the type code, radix, octet length,
// character encoding and the category flags that converters and value holders test.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_TYPEMETADATA_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_TYPEMETADATA_H

#include "Support/EncodingType.h"
#include "Support/TypedDataWrapper/TypedDataWrapperDefns.h"

namespace Varav
{
namespace Support
{

class TypeMetadata
{
public:
    virtual ~TypeMetadata() {}

    // Throws when the description cannot describe any value (a negative precision or scale).
    virtual void CheckValidity() const = 0;

    ZOVType GetZOVType() const { return m_zovType; }
    void SetZOVType(ZOVType in_type) { m_zovType = in_type; }

    // 10, 2 or 0.
    int32_t GetNumPrecRadix() const { return m_numPrecRadix; }
    void SetNumPrecRadix(int32_t in_radix) { m_numPrecRadix = in_radix; }

    // For SQL types the size in bytes of a value of a fixed-size type; for C types the length
    // of the application's buffer.
    uint32_t GetOctetLength() const { return m_octetLength; }
    void SetOctetLength(uint32_t in_length) { m_octetLength = in_length; }

    // The encoding of character data of this type; ENC_UNSPECIFIED (-1) when unset.
    EncodingType GetEncoding() const { return m_encoding; }
    void SetEncoding(EncodingType in_encoding) { m_encoding = in_encoding; }

    bool IsApproximateNumericType() const { return m_isApproximateNumeric; }
    bool IsBinaryType() const { return m_isBinary; }
    // Narrow character types only; see IsAnyCharacterType.
    bool IsCharacterType() const { return m_isCharacter; }
    bool IsDateTimeType() const { return m_isDateTime; }
    bool IsExactNumericType() const { return m_isExactNumeric; }
    bool IsIntegerType() const { return m_isInteger; }
    bool IsIntervalType() const { return m_isInterval; }
    bool IsLOBType() const { return m_isLOB; }
    // The value has a time of day: TIME and TIMESTAMP.
    bool IsTimeType() const { return m_isTime; }
    bool IsWideCharacterType() const { return m_isWideCharacter; }
    bool IsAnyCharacterType() const { return m_isCharacter || m_isWideCharacter; }

    void SetIsApproximateNumericType(bool in_value) { m_isApproximateNumeric = in_value; }
    void SetIsBinaryType(bool in_value) { m_isBinary = in_value; }
    void SetIsCharacterType(bool in_value) { m_isCharacter = in_value; }
    void SetIsDateTimeType(bool in_value) { m_isDateTime = in_value; }
    void SetIsExactNumericType(bool in_value) { m_isExactNumeric = in_value; }
    void SetIsIntegerType(bool in_value) { m_isInteger = in_value; }
    void SetIsIntervalType(bool in_value) { m_isInterval = in_value; }
    void SetIsLOBType(bool in_value) { m_isLOB = in_value; }
    void SetIsTimeType(bool in_value) { m_isTime = in_value; }
    void SetIsWideCharacterType(bool in_value) { m_isWideCharacter = in_value; }

    // Clears the ten category flags.
    void ClearCategoryFlags();

protected:
    TypeMetadata() {}
    TypeMetadata(const TypeMetadata&) = default;
    TypeMetadata& operator=(const TypeMetadata&) = default;

private:
    ZOVType m_zovType = ZOV_SQL_NOTYPE;
    int32_t m_numPrecRadix = 0;
    uint32_t m_octetLength = 0;
    EncodingType m_encoding = ENC_UNSPECIFIED;
    bool m_isApproximateNumeric = false;
    bool m_isBinary = false;
    bool m_isCharacter = false;
    bool m_isDateTime = false;
    bool m_isExactNumeric = false;
    bool m_isInteger = false;
    bool m_isInterval = false;
    bool m_isLOB = false;
    bool m_isTime = false;
    bool m_isWideCharacter = false;
};

} // namespace Support
} // namespace Varav

#endif
