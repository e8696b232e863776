#ifndef VARAV_SUPPORT_ICUUTILS_H
#define VARAV_SUPPORT_ICUUTILS_H

// Ties the driver's encoding codes to the ICU converters that implement them, and reads
// encoding names from settings back into codes.

#include "Support/EncodingType.h"

#include <unicode/ucnv.h>

#include <map>
#include <string>

namespace Varav
{
namespace Support
{

class ICUUtils
{
public:
    // Number of encodings the driver knows, valid codes being 0 to ENCODING_COUNT - 1.
    static const int ENCODING_COUNT = NUM_ENCODING_TYPES;

    // ICU converter name of every encoding code, in code order.
    static const char* const s_encodings[NUM_ENCODING_TYPES];

    // Upper-case names (the converter names and a few common aliases) to encoding codes.
    static std::map<std::string, EncodingType> s_encodingNameToEnumMap;

    static void InitializeEncodingMap();

    // The code of a name in the map, without regard to case; -1 when it is not there.
    static EncodingType GetEncodingEnum_Internal(const std::string& in_name);

    // The code of a name or of one of ICU's aliases of it; throws "EncodingNotRecog".
    static EncodingType GetEncodingEnum(const std::string& in_name);

    // The code of ICU's default converter (from the process's locale); throws "EncodingNotRecog".
    static EncodingType GetDefaultAnsiEncoding();

    // Opens a fresh ICU converter for an encoding; throws "ICUCreateUConverterErr" with the
    // converter name, or "EncodingNotRecog" for a code outside the table.
    static UConverter* OpenConverter(EncodingType in_encoding);

    // Throws "EncodingNotRecog" for a code outside the table.
    static void CheckEncoding(EncodingType in_encoding);

    // Throws a conversion error of the support library (HY000) with the given message key.
    [[noreturn]] static void ThrowError(const char* in_key);
    [[noreturn]] static void ThrowError(const char* in_key, const char* in_parameter);
};

} // namespace Support
} // namespace Varav

#endif
