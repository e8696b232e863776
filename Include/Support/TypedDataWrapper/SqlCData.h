// The driver's view of one application buffer: where the bytes are, how many there are, at
// which offset the current value starts and of which ODBC C type they are, and, after an
// SQL-to-C conversion, how long the converted value is and whether it is NULL. It owns its C
// type description but never the application's memory.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLCDATA_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLCDATA_H

#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"

#include <cstdint>

namespace Varav
{
namespace Support
{

class IWarningListener;
class SqlData;

class SqlCData
{
public:
    // Throws the C metadata factory's InvalidArgumentException for a code without defaults.
    explicit SqlCData(int16_t in_cType);

    ~SqlCData();

    // Clears the per-use fields and gives the view the defaults of the C type. The
    // description object is kept when the type does not change, so the application's explicit
    // settings stay marked as such. A failure leaves the description as it was.
    void SetSqlCType(int16_t in_cType);

    // Data pointer none, offset 0, converted length 0, not NULL, buffer present; the data
    // length and the description stay.
    void ClearFields();

    // Forgets the application's buffer without touching it.
    void DetachBuffer() { m_data = nullptr; }

    SqlCTypeMetadata* GetMetadata() const { return m_metadata.Get(); }

    // The start of the application's buffer (not owned).
    void* GetDataPointer() const { return m_data; }
    void SetDataPointer(void* in_data) { m_data = in_data; }

    // Where the current value lives: the data pointer moved by the offset; null without a
    // data pointer.
    uint8_t* GetBuffer() const
    {
        return (nullptr == m_data) ? nullptr : static_cast<uint8_t*>(m_data) + m_offset;
    }

    // The number of input bytes available at the value, read by C-to-SQL conversions.
    uint32_t GetLength() const { return m_length; }
    void SetLength(uint32_t in_length) { m_length = in_length; }

    // Byte offset of the current value from the data pointer (array rows, values in chunks).
    int32_t GetOffset() const { return m_offset; }
    void SetOffset(int32_t in_offset) { m_offset = in_offset; }

    // The length of the converted value, reported to the application as its length.
    int32_t GetConvertedLength() const { return m_convertedLength; }
    void SetConvertedLength(int32_t in_length) { m_convertedLength = in_length; }

    bool IsNull() const { return m_isNull; }
    void SetNull(bool in_isNull) { m_isNull = in_isNull; }

    // When false, SQL-to-C conversions write nothing and only compute the converted length.
    bool IsBufferPresent() const { return m_isBufferPresent; }
    void SetBufferPresent(bool in_isPresent) { m_isBufferPresent = in_isPresent; }

    // Writes the SQL value into this buffer with the converter factory's converter for the
    // pair. A warning outcome goes to the listener; an error outcome is thrown, as is the
    // factory's InvalidTypeConversionException for a pair without a converter.
    void Convert(SqlData& in_source, IWarningListener& in_listener);

    SqlCData(const SqlCData&) = delete;
    SqlCData& operator=(const SqlCData&) = delete;

private:
    AutoPtr<SqlCTypeMetadata> m_metadata;
    void* m_data = nullptr;
    uint32_t m_length = 0;
    int32_t m_offset = 0;
    int32_t m_convertedLength = 0;
    bool m_isNull = false;
    bool m_isBufferPresent = true;
};

} // namespace Support
} // namespace Varav

#endif
