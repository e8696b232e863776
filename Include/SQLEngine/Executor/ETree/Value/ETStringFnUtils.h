// What the string functions share: whether the narrow data of an encoding must be handled by
// characters rather than by bytes.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETSTRINGFNUTILS_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETSTRINGFNUTILS_H

#include "Support/EncodingType.h"

namespace Varav
{
namespace SQLEngine
{

class ETStringFnUtils
{
public:
    // Whether one character of the encoding may take more than one byte (UTF-8, the East Asian
    // encodings, UTF-16 and UTF-32). An unspecified encoding counts as the application's narrow
    // encoding; an unknown one as multi-byte.
    static bool IsMultiByteEncoding(Support::EncodingType in_encoding);

    ETStringFnUtils() = delete;
};

} // namespace SQLEngine
} // namespace Varav

#endif
