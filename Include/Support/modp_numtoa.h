// Fast number to text: decimal integers and doubles with a fixed number of significant digits.
// Every routine writes from the start of the buffer and ends the text with a NUL.
#ifndef VARAV_SUPPORT_MODP_NUMTOA_H
#define VARAV_SUPPORT_MODP_NUMTOA_H

#include <cstddef>
#include <cstdint>

extern "C" {

// Decimal text of an integer; the buffer holds at least 21 characters (12 for 32 bits).
size_t modp_itoa10(int32_t value, char* buffer);
size_t modp_uitoa10(uint32_t value, char* buffer);
size_t modp_litoa10(int64_t value, char* buffer);
size_t modp_ulitoa10(uint64_t value, char* buffer);

// `decimals` digits after the point (at most 15), trailing zeros kept; values above 2^31 - 1
// or below 10^-decimals are written with "%e".
size_t modp_dtoa(double value, char* buffer, int decimals);

// As modp_dtoa with trailing zeros removed; the fallback is "%.*g".
size_t modp_dtoa2(double value, char* buffer, int decimals);

// `precision` significant digits (at most 15) for a value with a whole part, `precision`
// decimals for one below 1, trailing zeros removed; "%.*g" outside 10^-precision to 2^31 - 1.
// Returns the text length. The buffer holds at least 24 characters.
size_t modp_dtoa3(double value, char* buffer, unsigned short precision);

} // extern "C"

#endif
