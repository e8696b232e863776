#ifndef VARAV_SUPPORT_ODBCSTRINGCONVERTER_H
#define VARAV_SUPPORT_ODBCSTRINGCONVERTER_H

// The process's ODBC boundary converter. Reading borrows pooled converters from the general
// string converter; writing and measuring SQLWCHAR text use one converter of the driver
// manager's encoding under this object's lock.

#include "Support/EncodingType.h"
#include "Support/IODBCStringConverter.h"
#include "Support/PlatformAbstraction/CriticalSection.h"

#include <unicode/ucnv.h>

#include <cstdint>

namespace Varav
{
namespace Support
{

class IWStringConverter;

class ODBCStringConverter : public IODBCStringConverter
{
public:
    // Reads through in_stringConverter, which must outlive this object, and works in the
    // driver-manager encoding in force now (varav_wstring::s_driverManagerEncoding).
    explicit ODBCStringConverter(IWStringConverter& in_stringConverter);
    ~ODBCStringConverter() override;

    ODBCStringConverter(const ODBCStringConverter&) = delete;
    ODBCStringConverter& operator=(const ODBCStringConverter&) = delete;

    int ConvertWStringToSQLWCHARString(const varav_wstring& in_text, unsigned char* out_buffer,
                                       int in_bufferLength, bool in_isLengthInBytes,
                                       bool& out_isTruncated) override;
    int GetLengthAsSQLWCHARString(const varav_wstring& in_text, bool in_isLengthInBytes) override;
    void ConvertSQLWCHARCharsToWString(const unsigned char* in_text, int in_length, bool in_isLengthInBytes,
                                       varav_wstring& out_text) override;
    void ConvertSQLCHARCharsToWString(const unsigned char* in_text, int in_length, bool in_isLengthInBytes,
                                      varav_wstring& out_text) override;
    int GetSQLCHARToSQLWCHARMaxBufferLength(const unsigned char* in_text, int in_length,
                                            bool in_isResultInBytes, bool in_countTerminator) override;

    // Byte length of a NUL-terminated SQLWCHAR text, without terminator.
    int GetSQLWCHARStringLength(const unsigned char* in_text);

    EncodingType GetEncoding() const { return m_encoding; }

private:
    // Clears state a previous use left in the converter; the lock is held.
    void FlushConverter();

    IWStringConverter& m_stringConverter;
    EncodingType m_encoding;
    uint8_t m_codeUnitSize;
    uint8_t m_unitsPerCodePoint;
    uint8_t m_bytesPerCodePoint;
    UConverter* m_converter;
    CriticalSection m_lock;
    bool m_needsReset;
};

} // namespace Support
} // namespace Varav

#endif
