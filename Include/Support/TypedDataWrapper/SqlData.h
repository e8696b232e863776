// One SQL value (a column cell, a parameter or an intermediate result) with its type
// description, its length and its NULL flag. Result sets fill values row by row; converters
// read them into application buffers and write parameter values into them.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLDATA_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLDATA_H

#include <cstdint>

namespace Varav
{
namespace Support
{

class IWarningListener;
class SqlCData;
class SqlTypeMetadata;

class SqlData
{
public:
    // The metadata is not owned and must outlive the value.
    explicit SqlData(SqlTypeMetadata* in_metadata);

    virtual ~SqlData();

    // The first byte of the value: the inline value, an owned array or an attached pointer.
    virtual void* GetBuffer() = 0;

    // Fixed-length values keep their size, so this base ignores the call.
    virtual void SetLength(uint32_t in_length);

    // Only a value that points at someone else's bytes accepts a buffer: this base throws
    // InvalidOperationException.
    virtual void AttachBuffer(void* in_buffer, uint32_t in_length);

    SqlTypeMetadata* GetMetadata() const { return m_metadata; }

    // The number of bytes of the current value.
    uint32_t GetLength() const { return m_length; }

    // The length in bytes the complete converted value needs, before any truncation, as the
    // converter that filled the value reported it.
    uint32_t GetConvertedLength() const { return m_convertedLength; }
    void SetConvertedLength(uint32_t in_length) { m_convertedLength = in_length; }

    // When set, the buffer content means nothing.
    bool IsNull() const { return m_isNull; }
    void SetNull(bool in_isNull) { m_isNull = in_isNull; }

    // Fills this value from the application's buffer with the converter factory's converter
    // for the pair. A warning outcome goes to the listener; an error outcome is thrown, as is
    // the factory's InvalidTypeConversionException for a pair without a converter.
    void Convert(SqlCData& in_source, IWarningListener& in_listener);

    SqlData(const SqlData&) = delete;
    SqlData& operator=(const SqlData&) = delete;

protected:
    // For holders that own their length rules.
    void SetLengthField(uint32_t in_length) { m_length = in_length; }

    // Throws InvalidOperationException naming the refused operation and where it was refused.
    [[noreturn]] static void ThrowInvalidOperation(const wchar_t* in_operation, const wchar_t* in_file,
                                                   int in_line);

private:
    SqlTypeMetadata* m_metadata;
    uint32_t m_length = 0;
    uint32_t m_convertedLength = 0;
    bool m_isNull = false;
};

} // namespace Support
} // namespace Varav

#endif
