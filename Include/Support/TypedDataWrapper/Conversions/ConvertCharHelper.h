// Transcodes character data from one encoding into another through a stream converter that the
// caller keeps between calls, reports whether the target was too small and can measure the
// length of the whole converted text. The text converters of both widths are built on it.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_CONVERTCHARHELPER_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_CONVERTCHARHELPER_H

#include "Support/AutoPtr.h"
#include "Support/EncodingType.h"
#include "Support/IWStreamConverter.h"
#include "Support/TypedDataWrapper/ConversionResult.h"

namespace Varav
{
namespace Support
{

// Converts the source (a byte length, or -3 for NUL-terminated text) into at most in_targetRoom
// bytes at in_target and stores the bytes written in *out_written. A null target writes
// nothing and stores 0. When out_fullLength is given it receives the byte length of the whole
// converted text (terminators not counted), measured on through a scratch buffer when the
// target was too small. The cache is reused while it converts the pair of encodings and
// replaced otherwise. Returns the string-truncation result when the text did not fit, else
// null. Exceptions of the stream converter and its factory pass through; the cache then keeps
// its earlier converter when the factory threw.
AutoPtr<ConversionResult> ConvertCharHelper(const void* in_source, int in_sourceLength,
                                            EncodingType in_sourceEncoding, void* in_target,
                                            int in_targetRoom, EncodingType in_targetEncoding,
                                            int* out_written, int* out_fullLength, bool in_isNulTerminated,
                                            AutoPtr<IWStreamConverter>& io_cache);

} // namespace Support
} // namespace Varav

#endif
