// The description of the application side of a conversion: the ODBC C type bound or asked
// for, its type code, the size of a fixed-size C value, the application's buffer length, the
// precision and scale the application declared and the encoding of its character data. Made
// by SqlCTypeMetadataFactory.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLCTYPEMETADATA_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLCTYPEMETADATA_H

#include "Support/AttributeData.h"
#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/TypeMetadata.h"

namespace Varav
{
namespace Support
{

class SqlCTypeMetadata : public TypeMetadata
{
public:
    // The remaining fields are set by SqlCTypeMetadataFactory::ResetTypeDefaults.
    explicit SqlCTypeMetadata(int16_t in_cType);

    SqlCTypeMetadata(const SqlCTypeMetadata&) = default;
    SqlCTypeMetadata& operator=(const SqlCTypeMetadata&) = default;
    virtual ~SqlCTypeMetadata() {}

    // Only SQL_C_NUMERIC is checked: a negative precision throws BadPrecisionException.
    virtual void CheckValidity() const override;

    // Driver-defined descriptor fields; this class has none, so both throw
    // InvalidOperationException.
    virtual void SetField(int16_t in_field, AutoPtr<AttributeData> in_value);
    virtual const AttributeData* GetField(int16_t in_field) const;

    // The ODBC C code.
    int16_t GetCType() const { return m_cType; }

    // A fixed-size C type: converters write exactly the capacity; for every other type they
    // are bounded by the octet length (the application's buffer length).
    bool IsFixedLength() const { return m_isFixed; }
    int32_t GetFixedCapacity() const { return m_fixedCapacity; }
    // Stores the capacity and marks the type fixed-size.
    void SetFixedCapacity(int32_t in_capacity);

    // The leading precision of intervals, a length for the others. Stored unchecked; a caller
    // that sets it for the application marks it with SetLengthOrIntervalPrecisionOverridden.
    uint32_t GetLengthOrIntervalPrecision() const { return m_lengthOrIntervalPrecision; }
    void SetLengthOrIntervalPrecision(uint32_t in_length) { m_lengthOrIntervalPrecision = in_length; }
    bool IsLengthOrIntervalPrecisionDefault() const { return m_isLengthDefault; }
    void SetLengthOrIntervalPrecisionOverridden() { m_isLengthDefault = false; }

    int16_t GetPrecision() const { return m_precision; }
    void SetPrecision(int16_t in_precision) { m_precision = in_precision; }
    bool IsPrecisionDefault() const { return m_isPrecisionDefault; }
    void SetPrecisionOverridden() { m_isPrecisionDefault = false; }

    int16_t GetScale() const { return m_scale; }
    void SetScale(int16_t in_scale) { m_scale = in_scale; }

    // Whether a buffer of this C type carries a precision of its own.
    bool RequiresPrecision() const { return m_requiresPrecision; }

private:
    friend class SqlCTypeMetadataFactory;

    int16_t m_cType;
    int32_t m_fixedCapacity = 0;
    uint32_t m_lengthOrIntervalPrecision = 0;
    int16_t m_precision = 0;
    int16_t m_scale = 0;
    bool m_isFixed = false;
    bool m_requiresPrecision;
    bool m_isLengthDefault = true;
    bool m_isPrecisionDefault = true;
};

} // namespace Support
} // namespace Varav

#endif
