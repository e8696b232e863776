// Orders two stored values of one fixed-size type by the type's own order. Integers compare
// signed or unsigned as the type is; floating-point values compare as IEEE numbers except that
// NaN has one place, above every number and equal to itself, so that sorts, groups and
// DISTINCT see a strict weak order. The instances for the engine's value types are made in one
// unit only; MakeTypedCellComparator picks the one for a column type.
#ifndef VARAV_SQLENGINE_TEMPORARYTABLE_ETCELLCOMPARATORT_H
#define VARAV_SQLENGINE_TEMPORARYTABLE_ETCELLCOMPARATORT_H

#include "SQLEngine/Executor/ETree/ICellComparator.h"
#include "SQLEngine/TemporaryTable/ETColumnKey.h"
#include "Support/AutoPtr.h"

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

template <typename T> class ETCellComparatorT : public ICellComparator
{
public:
    ETCellComparatorT() {}

    // Reads a T from the start of each buffer (any alignment); the lengths are not read.
    int32_t Compare(const unsigned char* in_left, uint32_t in_leftLength, const unsigned char* in_right,
                    uint32_t in_rightLength) override;
};

// The typed comparator for the SQL type (BIT, the integers by the unsigned flag, REAL, FLOAT,
// DOUBLE, NUMERIC, DECIMAL, the dates, times, timestamps, intervals and GUID), or null when
// the type has none.
Support::AutoPtr<ICellComparator> MakeTypedCellComparator(int16_t in_sqlType, bool in_isUnsigned);

// The fixed-width kind whose in-place comparison gives the same order as in_comparator: set when
// in_comparator is exactly the typed comparator of an integer, REAL, DOUBLE or exact numeric (not
// a class derived from it); ET_KEY_BY_COMPARATOR for every other comparator.
ETFixedKeyKind GetFixedKeyKind(const ICellComparator& in_comparator);

} // namespace SQLEngine
} // namespace Varav

#endif
