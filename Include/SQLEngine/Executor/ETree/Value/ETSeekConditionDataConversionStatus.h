// How a seek key value came out of its conversion into the index column's type: exactly, out
// of the type's range on one side, or rounded to a neighbouring value of the type. The
// seek-condition generators keep, tighten, drop or empty a seek from it.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETSEEKCONDITIONDATACONVERSIONSTATUS_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETSEEKCONDITIONDATACONVERSIONSTATUS_H

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

enum ETSeekConditionDataConversionStatus : int32_t
{
    // The key equals the value (no conversion, or an exact one).
    ET_SCD_EXACT = 0,
    // The value lies below the smallest value of the key type; there is no key.
    ET_SCD_BELOW_RANGE = 1,
    // The value lies above the largest value of the key type; there is no key.
    ET_SCD_ABOVE_RANGE = 2,
    // The key is the next value of the key type below the value (key < value).
    ET_SCD_ROUNDED_DOWN = 3,
    // The key is the next value of the key type above the value (key > value).
    ET_SCD_ROUNDED_UP = 4,
    // The value compares with no value at all (a floating-point NaN): no row matches an
    // equality or either end of a range; there is no key.
    ET_SCD_NOT_COMPARABLE = 5
};

} // namespace SQLEngine
} // namespace Varav

#endif
