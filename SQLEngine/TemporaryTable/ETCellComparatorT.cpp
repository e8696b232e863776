/*
 * Compares table cells as values of their SQL type. MakeTypedCellComparator finds the row of a
 * type code and creates an ETCellComparatorT for the matching C++ type; its Compare copies both
 * values out of the cells and orders them by operator<, with a rule of its own for floating-point
 * NaN. GetFixedKeyKind goes the other way, from a comparator object to the key kind of its value
 * type, and has a fallback for types without one. The table, the list of kinds and the
 * instantiations at the end must be kept in step when a type is added.
 */
#include "SQLEngine/TemporaryTable/ETCellComparatorT.h"

#include "Support/TypedDataWrapper/ZOVDate.h"
#include "Support/TypedDataWrapper/ZOVDayHourInterval.h"
#include "Support/TypedDataWrapper/ZOVDayMinuteInterval.h"
#include "Support/TypedDataWrapper/ZOVDaySecondInterval.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"
#include "Support/TypedDataWrapper/ZOVGuid.h"
#include "Support/TypedDataWrapper/ZOVHourMinuteInterval.h"
#include "Support/TypedDataWrapper/ZOVHourSecondInterval.h"
#include "Support/TypedDataWrapper/ZOVMinuteSecondInterval.h"
#include "Support/TypedDataWrapper/ZOVSecondInterval.h"
#include "Support/TypedDataWrapper/ZOVSingleFieldInterval.h"
#include "Support/TypedDataWrapper/ZOVTime.h"
#include "Support/TypedDataWrapper/ZOVTimestamp.h"
#include "Support/TypedDataWrapper/ZOVYearMonthInterval.h"

#include <sqlext.h>

#include <cmath>
#include <cstring>
#include <type_traits>
#include <typeinfo>

namespace Varav
{
namespace SQLEngine
{

using namespace Varav::Support;

namespace
{

// A cell's value starts 4 bytes into the cell, so it is not aligned for its type: copy it out.
template <typename T> struct CellValueOfCellComparatorT
{
    // Reads sizeof(T) bytes whatever the cell's length, so in_bytes must point to at least that
    // many.
    explicit CellValueOfCellComparatorT(const unsigned char* in_bytes)
    {
        std::memcpy(static_cast<void*>(m_storage), in_bytes, sizeof(T));
    }
    const T& Get() const { return *reinterpret_cast<const T*>(m_storage); }

    // Raw storage with the alignment of T, which is what lets Get read it as a T. No constructor
    // or destructor of T runs, so T must be usable as a plain copy of its bytes.
    alignas(T) unsigned char m_storage[sizeof(T)];
};

// Needs nothing of T but operator<: two values count as equal when neither is less than the other.
// 3 and 5 give -1, 5 and 3 give 1, 4 and 4 give 0.
template <typename T> int32_t CompareByLessOfCellComparatorT(const T& in_left, const T& in_right)
{
    if (in_left < in_right)
    {
        return -1;
    }
    return (in_right < in_left) ? 1 : 0;
}

// NaN sorts above every number, +infinity included, and equals itself; -0.0 equals 0.0.
template <typename F> int32_t CompareFloatingOfCellComparatorT(F in_left, F in_right)
{
    const bool leftNaN = std::isnan(in_left);
    const bool rightNaN = std::isnan(in_right);
    // NaN must be handled before operator<, which is false both ways for it: NaN would then equal
    // 1 and also 2, although 1 is less than 2, and a sort could not rely on the order.
    if (leftNaN || rightNaN)
    {
        return (leftNaN == rightNaN) ? 0 : (leftNaN ? 1 : -1);
    }
    return CompareByLessOfCellComparatorT(in_left, in_right);
}

template <typename T> int32_t CompareCells(const unsigned char* in_left, const unsigned char* in_right)
{
    CellValueOfCellComparatorT<T> left(in_left);
    CellValueOfCellComparatorT<T> right(in_right);
    // The branch is chosen at compile time, so std::isnan is never compiled for the interval, date
    // and other class types, which it does not accept.
    if constexpr (std::is_floating_point<T>::value)
    {
        return CompareFloatingOfCellComparatorT(left.Get(), right.Get());
    }
    else
    {
        return CompareByLessOfCellComparatorT(left.Get(), right.Get());
    }
}

// A plain function pointer lets one table create comparators of different template types.
typedef ICellComparator* (*CellComparatorMaker)();

template <typename T> ICellComparator* MakeCellComparatorOfType()
{
    return new ETCellComparatorT<T>();
}

// The typed comparator of each SQL type; the integers have a signed and an unsigned one.
struct TypedCellComparatorRow
{
    int16_t m_sqlType;
    // Used when the column is not unsigned. The flag matters only for the integer rows from
    // SQL_TINYINT to SQL_BIGINT: the byte FF is -1 as signed char and sorts before 01, but is 255
    // as unsigned char and sorts after it.
    CellComparatorMaker m_signed;
    CellComparatorMaker m_unsigned;
};

// Rows whose type has no sign choice name the same maker twice, so the caller's flag changes
// nothing there. SQL_FLOAT is a double, as in ODBC, and only SQL_REAL is a float. The older and
// newer codes for date, time and timestamp lead to the same value type.
const TypedCellComparatorRow TYPED_CELL_COMPARATORS[] = {
    {SQL_BIT, &MakeCellComparatorOfType<unsigned char>, &MakeCellComparatorOfType<unsigned char>},
    {SQL_TINYINT, &MakeCellComparatorOfType<signed char>, &MakeCellComparatorOfType<unsigned char>},
    {SQL_SMALLINT, &MakeCellComparatorOfType<short>, &MakeCellComparatorOfType<unsigned short>},
    {SQL_INTEGER, &MakeCellComparatorOfType<int>, &MakeCellComparatorOfType<unsigned int>},
    {SQL_BIGINT, &MakeCellComparatorOfType<long long>, &MakeCellComparatorOfType<unsigned long long>},
    {SQL_REAL, &MakeCellComparatorOfType<float>, &MakeCellComparatorOfType<float>},
    {SQL_FLOAT, &MakeCellComparatorOfType<double>, &MakeCellComparatorOfType<double>},
    {SQL_DOUBLE, &MakeCellComparatorOfType<double>, &MakeCellComparatorOfType<double>},
    {SQL_NUMERIC, &MakeCellComparatorOfType<ZOVExactNumericType>,
     &MakeCellComparatorOfType<ZOVExactNumericType>},
    {SQL_DECIMAL, &MakeCellComparatorOfType<ZOVExactNumericType>,
     &MakeCellComparatorOfType<ZOVExactNumericType>},
    {SQL_DATE, &MakeCellComparatorOfType<ZOVDate>, &MakeCellComparatorOfType<ZOVDate>},
    {SQL_TYPE_DATE, &MakeCellComparatorOfType<ZOVDate>, &MakeCellComparatorOfType<ZOVDate>},
    {SQL_TIME, &MakeCellComparatorOfType<ZOVTime>, &MakeCellComparatorOfType<ZOVTime>},
    {SQL_TYPE_TIME, &MakeCellComparatorOfType<ZOVTime>, &MakeCellComparatorOfType<ZOVTime>},
    {SQL_TIMESTAMP, &MakeCellComparatorOfType<ZOVTimestamp>, &MakeCellComparatorOfType<ZOVTimestamp>},
    {SQL_TYPE_TIMESTAMP, &MakeCellComparatorOfType<ZOVTimestamp>, &MakeCellComparatorOfType<ZOVTimestamp>},
    {SQL_INTERVAL_YEAR, &MakeCellComparatorOfType<ZOVSingleFieldInterval>,
     &MakeCellComparatorOfType<ZOVSingleFieldInterval>},
    {SQL_INTERVAL_MONTH, &MakeCellComparatorOfType<ZOVSingleFieldInterval>,
     &MakeCellComparatorOfType<ZOVSingleFieldInterval>},
    {SQL_INTERVAL_DAY, &MakeCellComparatorOfType<ZOVSingleFieldInterval>,
     &MakeCellComparatorOfType<ZOVSingleFieldInterval>},
    {SQL_INTERVAL_HOUR, &MakeCellComparatorOfType<ZOVSingleFieldInterval>,
     &MakeCellComparatorOfType<ZOVSingleFieldInterval>},
    {SQL_INTERVAL_MINUTE, &MakeCellComparatorOfType<ZOVSingleFieldInterval>,
     &MakeCellComparatorOfType<ZOVSingleFieldInterval>},
    {SQL_INTERVAL_SECOND, &MakeCellComparatorOfType<ZOVSecondInterval>,
     &MakeCellComparatorOfType<ZOVSecondInterval>},
    {SQL_INTERVAL_YEAR_TO_MONTH, &MakeCellComparatorOfType<ZOVYearMonthInterval>,
     &MakeCellComparatorOfType<ZOVYearMonthInterval>},
    {SQL_INTERVAL_DAY_TO_HOUR, &MakeCellComparatorOfType<ZOVDayHourInterval>,
     &MakeCellComparatorOfType<ZOVDayHourInterval>},
    {SQL_INTERVAL_DAY_TO_MINUTE, &MakeCellComparatorOfType<ZOVDayMinuteInterval>,
     &MakeCellComparatorOfType<ZOVDayMinuteInterval>},
    {SQL_INTERVAL_DAY_TO_SECOND, &MakeCellComparatorOfType<ZOVDaySecondInterval>,
     &MakeCellComparatorOfType<ZOVDaySecondInterval>},
    {SQL_INTERVAL_HOUR_TO_MINUTE, &MakeCellComparatorOfType<ZOVHourMinuteInterval>,
     &MakeCellComparatorOfType<ZOVHourMinuteInterval>},
    {SQL_INTERVAL_HOUR_TO_SECOND, &MakeCellComparatorOfType<ZOVHourSecondInterval>,
     &MakeCellComparatorOfType<ZOVHourSecondInterval>},
    {SQL_INTERVAL_MINUTE_TO_SECOND, &MakeCellComparatorOfType<ZOVMinuteSecondInterval>,
     &MakeCellComparatorOfType<ZOVMinuteSecondInterval>},
    {SQL_GUID, &MakeCellComparatorOfType<ZOVGuid>, &MakeCellComparatorOfType<ZOVGuid>},
};

} // namespace

// The two lengths are ignored, since the size of the value follows from T. Nothing here tests for
// a null cell, so both pointers must lead to real values.
template <typename T>
int32_t ETCellComparatorT<T>::Compare(const unsigned char* in_left, uint32_t, const unsigned char* in_right,
                                      uint32_t)
{
    return CompareCells<T>(in_left, in_right);
}

// The caller owns the new comparator through the returned AutoPtr.
AutoPtr<ICellComparator> MakeTypedCellComparator(int16_t in_sqlType, bool in_isUnsigned)
{
    for (const TypedCellComparatorRow& row : TYPED_CELL_COMPARATORS)
    {
        if (row.m_sqlType == in_sqlType)
        {
            return AutoPtr<ICellComparator>(in_isUnsigned ? row.m_unsigned() : row.m_signed());
        }
    }
    // A type without a row, such as a character or binary type, gives an empty pointer and no
    // exception, so the caller must test the result before using it.
    return AutoPtr<ICellComparator>();
}

// Works on the class of the comparator and not on an SQL type, so one made for SQL_BIT gives
// ET_KEY_UINT8, just like one for unsigned SQL_TINYINT.
ETFixedKeyKind GetFixedKeyKind(const ICellComparator& in_comparator)
{
    struct KindOfType
    {
        // A reference is enough, since type_info objects live until the program ends.
        const std::type_info& m_type;
        ETFixedKeyKind m_kind;
    };
    static const KindOfType KINDS[] = {
        {typeid(ETCellComparatorT<signed char>), ET_KEY_INT8},
        {typeid(ETCellComparatorT<unsigned char>), ET_KEY_UINT8},
        {typeid(ETCellComparatorT<short>), ET_KEY_INT16},
        {typeid(ETCellComparatorT<unsigned short>), ET_KEY_UINT16},
        {typeid(ETCellComparatorT<int>), ET_KEY_INT32},
        {typeid(ETCellComparatorT<unsigned int>), ET_KEY_UINT32},
        {typeid(ETCellComparatorT<long long>), ET_KEY_INT64},
        {typeid(ETCellComparatorT<unsigned long long>), ET_KEY_UINT64},
        {typeid(ETCellComparatorT<float>), ET_KEY_FLOAT},
        {typeid(ETCellComparatorT<double>), ET_KEY_DOUBLE},
        {typeid(ETCellComparatorT<ZOVExactNumericType>), ET_KEY_EXACT_NUMERIC},
    };
    // Through a reference to a polymorphic class, typeid gives the class of the actual object. The
    // match is exact, so a class derived from one in the list would not be found.
    const std::type_info& type = typeid(in_comparator);
    for (const KindOfType& row : KINDS)
    {
        if (row.m_type == type)
        {
            return row.m_kind;
        }
    }
    // Dates, times, intervals, GUIDs and comparators of other classes have no kind of their own
    // and end here.
    return ET_KEY_BY_COMPARATOR;
}

// Compare is defined in this source file, so these explicit instantiations provide its code to
// other files that use the template. A value type used elsewhere but not instantiated here could
// fail to link.
template class ETCellComparatorT<unsigned char>;
template class ETCellComparatorT<signed char>;
template class ETCellComparatorT<unsigned short>;
template class ETCellComparatorT<short>;
template class ETCellComparatorT<unsigned int>;
template class ETCellComparatorT<int>;
template class ETCellComparatorT<unsigned long long>;
template class ETCellComparatorT<long long>;
template class ETCellComparatorT<float>;
template class ETCellComparatorT<double>;
template class ETCellComparatorT<ZOVExactNumericType>;
template class ETCellComparatorT<ZOVDate>;
template class ETCellComparatorT<ZOVTime>;
template class ETCellComparatorT<ZOVTimestamp>;
template class ETCellComparatorT<ZOVSingleFieldInterval>;
template class ETCellComparatorT<ZOVSecondInterval>;
template class ETCellComparatorT<ZOVYearMonthInterval>;
template class ETCellComparatorT<ZOVDayHourInterval>;
template class ETCellComparatorT<ZOVDayMinuteInterval>;
template class ETCellComparatorT<ZOVDaySecondInterval>;
template class ETCellComparatorT<ZOVHourMinuteInterval>;
template class ETCellComparatorT<ZOVHourSecondInterval>;
template class ETCellComparatorT<ZOVMinuteSecondInterval>;
template class ETCellComparatorT<ZOVGuid>;

} // namespace SQLEngine
} // namespace Varav
