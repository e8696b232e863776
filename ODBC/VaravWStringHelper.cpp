/*
 * Hands a string back to an ODBC application through its buffer, in the driver manager's encoding,
 * with the length and a truncation warning. Both overloads follow the same path: Write encodes the
 * text and gives the full length, the length is stored if the caller asked for it, and Report
 * settles whether the cut counts as a truncation. They differ in the width of the length type, and
 * the 16-bit one must also narrow the result.
 */
#include "ODBC/VaravWStringHelper.h"

#include "ODBC/EncodedTextWriter.h"
#include "Support/IWarningListener.h"

using namespace Varav::Support;

namespace Varav
{
namespace ODBC
{

namespace
{

// Returns whether the text was cut. The writer's length flag has the opposite sense to
// in_isLengthInChars, hence the negation.
bool Write(const varav_wstring& in_value, bool in_isLengthInChars, SQLPOINTER out_buffer,
           SQLLEN in_bufferLength, SQLLEN& out_fullLength)
{
    return EncodedTextWriter::Write(in_value, varav_wstring::s_driverManagerEncoding, out_buffer,
                                    in_bufferLength, !in_isLengthInChars, out_fullLength);
}

// The listener and the flag are both optional and independent: without a listener the flag is
// still set, and it is written as false when nothing was cut.
void Report(bool in_isCut, SQLPOINTER in_buffer, IWarningListener* in_listener, bool* out_isTruncated)
{
    // A null buffer asks for the length only: nothing was cut.
    const bool isTruncated = in_isCut && (nullptr != in_buffer);
    if (isTruncated && (nullptr != in_listener))
    {
        in_listener->PostWarning(DIAG_STR_RIGHT_TRUNC_WARNING, 1, varav_wstring("StrRightTruncWarn"), -1, -1);
    }
    if (nullptr != out_isTruncated)
    {
        *out_isTruncated = isTruncated;
    }
}

} // namespace

void VaravWStringHelper::ExtractWStringForODBCReturnValue(const varav_wstring& in_value,
                                                          bool in_isLengthInChars, SQLPOINTER out_buffer,
                                                          SQLINTEGER in_bufferLength, SQLINTEGER* out_length,
                                                          IWarningListener* in_listener,
                                                          bool* out_isTruncated)
{
    SQLLEN fullLength = 0;
    const bool isCut = Write(in_value, in_isLengthInChars, out_buffer, in_bufferLength, fullLength);
    // Holds the full length even when the text was cut, so the application can learn how large a
    // buffer it needs.
    if (nullptr != out_length)
    {
        *out_length = static_cast<SQLINTEGER>(fullLength);
    }
    Report(isCut, out_buffer, in_listener, out_isTruncated);
}

void VaravWStringHelper::ExtractWStringForODBCReturnValue(const varav_wstring& in_value,
                                                          bool in_isLengthInChars, SQLPOINTER out_buffer,
                                                          SQLSMALLINT in_bufferLength,
                                                          SQLSMALLINT* out_length,
                                                          IWarningListener* in_listener,
                                                          bool* out_isTruncated)
{
    SQLLEN fullLength = 0;
    bool isCut = Write(in_value, in_isLengthInChars, out_buffer, in_bufferLength, fullLength);
    // The full length may exceed what a SQLSMALLINT can hold, so it is not simply cast. This step
    // also takes isCut and therefore has to run before Report reads it.
    const SQLSMALLINT shortLength = EncodedTextWriter::ToSmallLength(fullLength, isCut);
    if (nullptr != out_length)
    {
        *out_length = shortLength;
    }
    Report(isCut, out_buffer, in_listener, out_isTruncated);
}

} // namespace ODBC
} // namespace Varav
