/*
 * Answers questions about an encoding from its number: converter name, unit size, longest code
 * point and ASCII compatibility. The numbers index the two tables here and the ICU name array, so
 * the order of all three must follow EncodingType. The table methods have a fallback for numbers
 * outside their table; GetEncodingName has none, so a raw number has to pass CheckEncodingType
 * first.
 */
#include "Support/EncodingInfo.h"

#include "Support/ErrorException.h"
#include "Support/ICUUtils.h"
#include "Support/SupportError.h"

#include <cstdint>

namespace Varav
{
namespace Support
{

namespace
{

// Indexed by EncodingType 0 to 88; every larger value answers 2.
const uint8_t MAX_CODE_UNITS_IN_CODE_POINT[] = {
    4, 2, 2, 1, 1, 1, 1, 1, 1, 1, // 0-9
    1, 1, 1, 1, 1, 1, 2, 2, 2, 2, // 10-19
    2, 2, 2, 2, 2, 2, 2, 2, 2, 1, // 20-29
    1, 1, 2, 2, 1, 2, 1, 2, 2, 2, // 30-39
    1, 1, 1, 1, 1, 2, 1, 1, 1, 1, // 40-49
    1, 2, 1, 2, 2, 2, 2, 2, 2, 2, // 50-59
    2, 2, 1, 2, 2, 2, 1, 2, 1, 1, // 60-69
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, // 70-79
    2, 2, 1, 1, 1, 1, 1, 1, 1, // 80-88
};
// Taken from the array itself, so the range test in GetMaxCodeUnitsInCodePoint follows its real
// length.
const int MAX_CODE_UNITS_TABLE_SIZE = sizeof(MAX_CODE_UNITS_IN_CODE_POINT) / sizeof(MAX_CODE_UNITS_IN_CODE_POINT[0]);
static_assert(89 == MAX_CODE_UNITS_TABLE_SIZE, "one entry per encoding 0 to 88");

// Indexed by EncodingType 0 to 89; every larger value answers false.
const bool ASCII_COMPATIBLE[] = {
    true, false, false, false, false, true, true, true, true, true, // 0-9
    true, true, true, true, true, true, true, false, false, false, // 10-19
    true, false, false, false, false, false, false, false, false, true, // 20-29
    true, true, false, true, true, true, true, false, false, false, // 30-39
    true, false, false, false, false, false, false, false, false, false, // 40-49
    false, false, false, false, true, true, true, true, true, true, // 50-59
    true, true, false, false, false, false, false, false, true, true, // 60-69
    true, false, false, false, false, false, false, false, false, false, // 70-79
    false, false, true, true, false, true, true, true, true, true, // 80-89
};
const int ASCII_COMPATIBLE_TABLE_SIZE = sizeof(ASCII_COMPATIBLE) / sizeof(ASCII_COMPATIBLE[0]);
static_assert(90 == ASCII_COMPATIBLE_TABLE_SIZE, "one entry per encoding 0 to 89");

static_assert(NUM_ENCODING_TYPES == ICUUtils::ENCODING_COUNT, "one ICU converter name per encoding");

} // namespace

const char* EncodingInfo::GetEncodingName(EncodingType in_encoding)
{
    return ICUUtils::s_encodings[in_encoding];
}

// Encodings with characters of several bytes, such as SJIS, also answer 1, because their unit is
// the byte. Multiplied by GetMaxCodeUnitsInCodePoint, the result is the byte length of the longest
// code point: for UTF-8, 1 * 4 = 4.
int EncodingInfo::GetNumBytesInCodeUnit(EncodingType in_encoding)
{
    switch (in_encoding)
    {
    case ENC_UTF16_LE:
    case ENC_UTF16_BE:
        return 2;
    case ENC_UTF32_LE:
    case ENC_UTF32_BE:
        return 4;
    default:
        return 1;
    }
}

int EncodingInfo::GetMaxCodeUnitsInCodePoint(EncodingType in_encoding)
{
    // Negative numbers take the fallback too. Number 89 is past this table but inside
    // ASCII_COMPATIBLE, so the two methods need their own limits.
    if ((in_encoding >= 0) && (in_encoding < MAX_CODE_UNITS_TABLE_SIZE))
    {
        return MAX_CODE_UNITS_IN_CODE_POINT[in_encoding];
    }
    return 2;
}

bool EncodingInfo::IsAsciiCompatible(EncodingType in_encoding)
{
    if ((in_encoding >= 0) && (in_encoding < ASCII_COMPATIBLE_TABLE_SIZE))
    {
        return ASCII_COMPATIBLE[in_encoding];
    }
    return false;
}

void EncodingInfo::CheckEncodingType(short in_value)
{
    // The upper limit is the declared size of ICUUtils::s_encodings, so a number that passes is a
    // valid index there.
    if ((in_value < 0) || (in_value >= NUM_ENCODING_TYPES))
    {
        throw ErrorException(DIAG_GENERAL_ERROR, SUPPORT_COMPONENT_ID, varav_wstring("EncodingNotRecog"), -1, -1);
    }
}

} // namespace Support
} // namespace Varav
