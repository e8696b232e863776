#ifndef VARAV_SUPPORT_IODBCSTRINGCONVERTER_H
#define VARAV_SUPPORT_IODBCSTRINGCONVERTER_H

// Moves text across the ODBC boundary: narrow SQLCHAR buffers in the application's encoding,
// wide SQLWCHAR buffers in the driver manager's encoding. Lengths are int; SQL_NTS (-3) marks
// NUL-terminated input.

namespace Varav
{
namespace Support
{

class varav_wstring;

class IODBCStringConverter
{
public:
    virtual ~IODBCStringConverter() {}

    // Writes whole code points and a terminator; returns bytes (or code units) written without
    // the terminator and reports whether the text was cut.
    virtual int ConvertWStringToSQLWCHARString(const varav_wstring& in_text, unsigned char* out_buffer,
                                               int in_bufferLength, bool in_isLengthInBytes,
                                               bool& out_isTruncated) = 0;

    // Length of the text in the driver manager's encoding, without terminator.
    virtual int GetLengthAsSQLWCHARString(const varav_wstring& in_text, bool in_isLengthInBytes) = 0;

    virtual void ConvertSQLWCHARCharsToWString(const unsigned char* in_text, int in_length,
                                               bool in_isLengthInBytes, varav_wstring& out_text) = 0;

    // The flag is accepted for symmetry with the wide form; narrow lengths are always bytes.
    virtual void ConvertSQLCHARCharsToWString(const unsigned char* in_text, int in_length,
                                              bool in_isLengthInBytes, varav_wstring& out_text) = 0;

    // Room a SQLWCHAR buffer needs at most for a narrow text, assuming every byte may become
    // one code point.
    virtual int GetSQLCHARToSQLWCHARMaxBufferLength(const unsigned char* in_text, int in_length,
                                                    bool in_isResultInBytes, bool in_countTerminator) = 0;
};

} // namespace Support
} // namespace Varav

#endif
