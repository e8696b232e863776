// Arithmetic and conversions on the exact-numeric register (the fields of a
// ZOVExactNumericType). The routines never throw and never allocate: a result that cannot be
// held puts the register into the error state (status 1, exponent 0, two words 0), and the
// caller reads the status word after each call.
#ifndef VARAV_SUPPORT_NUMARITH_H
#define VARAV_SUPPORT_NUMARITH_H

#include "Support/TypedDataWrapper/ZOVExactNumericType.h"

#include <cstdint>

typedef Varav::Support::ZOVExactNumericType NumRegister;

extern "C" {

// Comparison results of NumCompareRegisters and NumCompareRegisterToZero.
enum
{
    NUM_COMPARE_LESS = 1,
    NUM_COMPARE_EQUAL = 2,
    NUM_COMPARE_GREATER = 3
};

// Scaling by powers of ten: the value stays, the register integer and the exponent change.
void ExpandRegisterScale(NumRegister* reg, uint16_t digits);
void ContractRegisterScale(NumRegister* reg, uint16_t digits);

// Divides a non-negative register's integer by the divisor; returns the new word count.
uint16_t DivideRegisterByScalar(NumRegister* reg, uint16_t divisor, uint16_t* remainder);

int NumCompareRegisterToZero(const NumRegister* reg);
int NumCompareRegisters(const NumRegister* a, const NumRegister* b);
void NumNegateRegister(NumRegister* reg);
void NumAddRegisters(NumRegister* a, const NumRegister* b);
void NumSubtractRegisters(NumRegister* a, const NumRegister* b);
void NumMultiplyRegisters(NumRegister* a, const NumRegister* b);

// a := a * b, rounded half away from zero to the target exponent when the product has more
// decimals. The whole product is formed before it is rounded, so every digit the rounding keeps
// is exact; error state when the rounded product does not fit 16 words.
void NumMultiplyRegistersRounded(NumRegister* a, const NumRegister* b, int16_t exponent);

// a := a / b, truncated toward zero, with at least the decimals that smallestExponent asks
// for where 16 words allow. Returns 0 for a zero divisor (a is then in the error state).
int NumDivideRegisters(NumRegister* a, const NumRegister* b, int16_t smallestExponent);

// Rounds half away from zero to the target exponent; nothing when it is not above the
// register's exponent.
void NumRoundRegister(NumRegister* reg, int16_t exponent);

// Rescales to the target exponent toward zero, then keeps only the low `precision` digits
// (and marks the register invalid) when it has more.
void NumTruncateRegister(NumRegister* reg, uint16_t precision, int16_t exponent);

// Loading and reading integers, digit strings and IEEE values.
void NumConvertBIT32ToRegister(NumRegister* reg, int16_t exponent, uint32_t value);
void NumConvertSBIT32ToRegister(NumRegister* reg, int16_t exponent, int32_t value);
bool NumConvertRegisterToBIT32(const NumRegister* reg, uint32_t* value);
bool NumConvertRegisterToSBIT32(const NumRegister* reg, int32_t* value);
bool NumConvertRegisterToBIT64(const NumRegister* reg, uint64_t* value);
bool NumConvertRegisterToSBIT64(const NumRegister* reg, int64_t* value);

// Writes exactly `length` digits of the magnitude (no sign, no NUL), right-aligned and
// zero-padded, with the zeros of a positive exponent at the right end. The count of leading
// zeros can pass 32767 (a value with an exponent near -32768), hence 32 bits.
bool NumConvertRegisterToDigitString(const NumRegister* reg, uint16_t length, char* buffer,
                                     int32_t* leadingZeros);
void NumConvertDigitStringToRegister(NumRegister* reg, uint16_t count, int16_t exponent, const char* digits);

bool NumConvertIEEEDBLToRegister(NumRegister* reg, const double* value);
bool NumConvertIEEESGLToRegister(NumRegister* reg, const float* value);
void NumConvertRegisterToIEEEDBL(const NumRegister* reg, double* value);
void NumConvertRegisterToIEEESGL(const NumRegister* reg, float* value);

} // extern "C"

namespace Varav
{
namespace Support
{

// Building blocks of the routines above.
void ExpandRegisterSign(NumRegister* reg, uint16_t fill, uint16_t count);
void AddRegisterAndScalar(NumRegister* reg, uint16_t addend);
void MultiplyRegisterByScalar(NumRegister* reg, uint16_t factor);
void AdjustRegisterOperands(uint16_t digitDifference, NumRegister* larger, NumRegister* smaller);
void ConvertIEEERescaleRegister(NumRegister* reg, int16_t binaryExponent);

} // namespace Support
} // namespace Varav

#endif
