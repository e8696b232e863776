// The description of one SQL type as the driver knows it: ODBC codes, sizes, precision and
// scale, the names and literal affixes catalog results report, sign, encoding and buffer
// ownership. Every column, parameter and intermediate value carries one. Made by
// SqlTypeMetadataFactory, which fills in the defaults of a type.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLTYPEMETADATA_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLTYPEMETADATA_H

#include "Support/TypedDataWrapper/TypeMetadata.h"
#include "Support/varav_wstring.h"

#include <memory>

namespace Varav
{
namespace Support
{

class SqlTypeMetadata : public TypeMetadata
{
public:
    SqlTypeMetadata() {}
    SqlTypeMetadata(const SqlTypeMetadata&) = default;
    SqlTypeMetadata& operator=(const SqlTypeMetadata&) = default;
    virtual ~SqlTypeMetadata() {}

    // Only exact numeric types are checked: a negative precision, then a negative scale,
    // throws.
    virtual void CheckValidity() const override;

    // The column size for a value of the given (actual or declared) length: the length for
    // character and binary types, derived from precision and leading precision for exact
    // numerics, times, timestamps and intervals, the stored size otherwise.
    virtual uint32_t GetColumnSize(uint32_t in_length) const;

    // The display size for a value of the given length, by the same rules.
    virtual uint32_t GetDisplaySize(uint32_t in_length) const;

    void SetColumnSize(uint32_t in_size) { m_columnSize = in_size; }
    void SetDisplaySize(uint32_t in_size) { m_displaySize = in_size; }

    int16_t GetDataSourceType() const { return m_dataSourceType; }
    void SetDataSourceType(int16_t in_type) { m_dataSourceType = in_type; }

    // The concise ODBC SQL code.
    int16_t GetSqlType() const { return m_sqlType; }
    void SetSqlType(int16_t in_type) { m_sqlType = in_type; }

    // Non-zero for a driver-defined type, whose own name then appears in messages.
    uint16_t GetUserDataType() const { return m_userDataType; }
    void SetUserDataType(uint16_t in_type) { m_userDataType = in_type; }

    int16_t GetVerboseType() const { return m_verboseType; }
    void SetVerboseType(int16_t in_type) { m_verboseType = in_type; }

    int16_t GetDataTypeVersion() const { return m_dataTypeVersion; }
    void SetDataTypeVersion(int16_t in_version) { m_dataTypeVersion = in_version; }

    // The ODBC datetime/interval subcode.
    int16_t GetIntervalCode() const { return m_intervalCode; }
    void SetIntervalCode(int16_t in_code) { m_intervalCode = in_code; }

    // The maximum length of character and binary types, the leading precision of intervals.
    // An interval leading precision above 9 throws BadPrecisionException.
    uint32_t GetLengthOrIntervalPrecision() const { return m_lengthOrIntervalPrecision; }
    void SetLengthOrIntervalPrecision(uint32_t in_length);

    int16_t GetScale() const { return m_scale; }
    // Not checked here; CheckValidity catches a negative scale.
    void SetScale(int16_t in_scale) { m_scale = in_scale; }

    // For intervals, times and timestamps the fractional-seconds precision. Checked for
    // intervals, exact numerics (whose octet length follows it), times and timestamps;
    // throws BadPrecisionException and leaves the value unchanged when it is out of range.
    int16_t GetPrecision() const { return m_precision; }
    void SetPrecision(int16_t in_precision);

    const varav_wstring& GetCreateParams() const { return m_texts->m_createParams; }
    const varav_wstring& GetLiteralPrefix() const { return m_texts->m_literalPrefix; }
    const varav_wstring& GetLiteralSuffix() const { return m_texts->m_literalSuffix; }
    const varav_wstring& GetLocalTypeName() const { return m_texts->m_localTypeName; }
    // Without the "SQL_" prefix ("CHAR", "TYPE_TIMESTAMP").
    const varav_wstring& GetTypeName() const { return m_texts->m_typeName; }
    // A text read before a change of the same description may no longer be there after it.
    void SetCreateParams(const varav_wstring& in_text);
    void SetLiteralPrefix(const varav_wstring& in_text);
    void SetLiteralSuffix(const varav_wstring& in_text);
    void SetLocalTypeName(const varav_wstring& in_text);
    void SetTypeName(const varav_wstring& in_text);

    ZOVBufferOwnership GetBufferOwnership() const { return m_bufferOwnership; }
    void SetBufferOwnership(ZOVBufferOwnership in_ownership) { m_bufferOwnership = in_ownership; }

    bool IsFixedPrecScale() const { return m_isFixedPrecScale; }
    void SetIsFixedPrecScale(bool in_value) { m_isFixedPrecScale = in_value; }

    // Changing the sign goes through the metadata factory, which also changes the type code,
    // sizes and local type name of the integer types.
    bool IsUnsigned() const { return m_isUnsigned; }
    void SetIsUnsigned(bool in_isUnsigned);

    bool IsWideType() const { return m_isWideType; }
    void SetIsWideType(bool in_value) { m_isWideType = in_value; }

    // Whether the precision field means something for this type: approximate and exact
    // numerics, times, timestamps and intervals.
    bool HasPrecision() const { return m_isPrecisionBearing; }

    // Derives the precision-bearing flag from the category flags.
    void OnSqlTypeSet();

private:
    friend class SqlTypeMetadataFactory;

    struct Texts
    {
        varav_wstring m_createParams;
        varav_wstring m_literalPrefix;
        varav_wstring m_literalSuffix;
        varav_wstring m_localTypeName;
        varav_wstring m_typeName;
    };

    // One block of five empty texts for every description made empty.
    static const std::shared_ptr<Texts>& EmptyTexts();

    // The texts to change: the description's own, copied from the shared block first.
    Texts& EditTexts();

    uint32_t m_columnSize = 0;
    uint32_t m_displaySize = 0;
    int16_t m_dataSourceType = 0;
    int16_t m_sqlType = 0;
    uint16_t m_userDataType = 0;
    int16_t m_verboseType = 0;
    int16_t m_dataTypeVersion = 1;
    int16_t m_intervalCode = 0;
    uint32_t m_lengthOrIntervalPrecision = 0;
    int16_t m_scale = 0;
    int16_t m_precision = 0;
    // The texts, empty until set, shared between copies (and by the factory between every
    // description of one standard type) until one of them changes: every value of a
    // statement carries a description, and most never change a text.
    std::shared_ptr<Texts> m_texts = EmptyTexts();
    ZOVBufferOwnership m_bufferOwnership = ZOV_BUFFER_OWNED;
    bool m_isFixedPrecScale = false;
    bool m_isUnsigned = false;
    bool m_isWideType = false;
    bool m_isPrecisionBearing = false;
};

} // namespace Support
} // namespace Varav

#endif
