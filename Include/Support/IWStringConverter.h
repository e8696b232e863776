// The platform's process-wide converter between UTF-16 text and byte buffers in any encoding.
// Byte lengths take -3 (SQL_NTS) for NUL-terminated input where an operation says so.
#ifndef VARAV_SUPPORT_IWSTRINGCONVERTER_H
#define VARAV_SUPPORT_IWSTRINGCONVERTER_H

#include "Support/EncodingType.h"

namespace Varav
{
namespace Support
{

class varav_wstring;

class IWStringConverter
{
public:
    virtual ~IWStringConverter() {}

    // Makes out_text from the bytes: null for a null pointer, empty for a zero length.
    virtual void ConvertToWString(
        const unsigned char* in_bytes,
        int in_byteLength,
        EncodingType in_encoding,
        varav_wstring& out_text) = 0;

    // The byte length of the text in the encoding, without terminator.
    virtual int GetLengthAsEncoding(const varav_wstring& in_text, EncodingType in_encoding) = 0;

    virtual int GetLengthAsEncoding(const void* in_codeUnits, unsigned int in_count, EncodingType in_encoding) = 0;

    // Writes as much of the text as fits; returns the bytes copied for UTF-16LE, otherwise the
    // byte length the whole text needs.
    virtual int ConvertFromWString(
        const varav_wstring& in_text,
        unsigned char* out_buffer,
        int in_bufferLength,
        EncodingType in_encoding,
        bool& out_isTruncated) = 0;

    virtual int ConvertFromWString(
        const void* in_codeUnits,
        unsigned int in_count,
        unsigned char* out_buffer,
        int in_bufferLength,
        EncodingType in_encoding,
        bool& out_isTruncated) = 0;

    // The byte length of a NUL-terminated buffer, without terminator.
    virtual int GetNulTerminatedStringLength(const void* in_buffer, EncodingType in_encoding) = 0;

    // False when the target is too small.
    virtual bool ConvertFromASCIIString(
        const char* in_text,
        int in_count,
        void* out_buffer,
        int in_bufferLength,
        EncodingType in_encoding,
        bool in_addTerminator) = 0;

    // True when every code unit held an ASCII byte only.
    virtual bool ConvertToASCIIString(
        const void* in_codeUnits,
        int in_byteLength,
        EncodingType in_encoding,
        char* out_text,
        int in_textLength) = 0;
};

} // namespace Support
} // namespace Varav

#endif
