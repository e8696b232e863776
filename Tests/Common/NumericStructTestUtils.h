// Reading an SQL_NUMERIC_STRUCT back in tests: its magnitude has more digits than any integer
// type holds, so a test compares them as text.
#ifndef VARAV_TESTS_COMMON_NUMERICSTRUCTTESTUTILS_H
#define VARAV_TESTS_COMMON_NUMERICSTRUCTTESTUTILS_H

#include <sql.h>

#include <cstring>
#include <string>

namespace Varav
{
namespace Tests
{

// The decimal digits of a structure's magnitude (16 bytes, least significant first), without
// its sign or scale: "0" for zero.
inline std::string MagnitudeDigits(const SQL_NUMERIC_STRUCT& in_numeric)
{
    unsigned char bytes[SQL_MAX_NUMERIC_LEN];
    std::memcpy(bytes, in_numeric.val, sizeof(bytes));
    std::string digits;
    bool isZero = false;
    while (!isZero)
    {
        unsigned remainder = 0;
        isZero = true;
        for (int i = SQL_MAX_NUMERIC_LEN - 1; i >= 0; --i)
        {
            const unsigned value = remainder * 256 + bytes[i];
            bytes[i] = static_cast<unsigned char>(value / 10);
            remainder = value % 10;
            isZero = isZero && (0 == bytes[i]);
        }
        digits.insert(digits.begin(), static_cast<char>('0' + remainder));
    }
    return digits;
}

} // namespace Tests
} // namespace Varav

#endif
