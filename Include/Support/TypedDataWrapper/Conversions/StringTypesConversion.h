// Routines shared by the conversions of character data: re-encoding a text from one encoding
// into another through a stream converter kept by the caller.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_STRINGTYPESCONVERSION_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_STRINGTYPESCONVERSION_H

#include "Support/AutoPtr.h"
#include "Support/EncodingType.h"
#include "Support/IWStreamConverter.h"
#include "Support/TypedDataWrapper/IConversionListener.h"

#include <cstdint>

namespace Varav
{
namespace Support
{

class StringTypesConversion
{
public:
    // Re-encodes in_sourceLength bytes of text into the target (null: nothing is written).
    // Whole code points only; with in_terminate the target ends with one zero code unit.
    // out_written receives the bytes written (0 without a target); out_wholeLength, when
    // given, the byte length of the whole re-encoded text, measured through a stack buffer
    // where it did not fit. Text left over posts "StrRightTrunc". The stream converter is
    // reused when it suits the two encodings, otherwise replaced by a new one from the
    // platform's factory. Errors of the character-set conversion are thrown.
    static void ConvertCharHelper(const void* in_source, int32_t in_sourceLength, EncodingType in_sourceEncoding,
                                  void* out_target, int32_t in_targetLength, EncodingType in_targetEncoding,
                                  int32_t* out_written, int32_t* out_wholeLength, bool in_terminate,
                                  AutoPtr<IWStreamConverter>& io_streamConverter, IConversionListener& in_listener);
};

} // namespace Support
} // namespace Varav

#endif
