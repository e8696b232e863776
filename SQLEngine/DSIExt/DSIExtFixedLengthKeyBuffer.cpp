/*
 * Instantiates the fixed-length key buffer template for the listed number, date, time, interval
 * and GUID types. This compiles the template's members here, where other code can link to them.
 */
#include "SQLEngine/DSIExt/DSIExtFixedLengthKeyBuffer.h"

namespace Varav
{
namespace SQLEngine
{

// Both signed and unsigned char are named because plain char is a third, distinct type in C++. In
// the same way long differs from int and long long, and the list does not cover it.
template class DSIExtFixedLengthKeyBuffer<signed char>;
template class DSIExtFixedLengthKeyBuffer<unsigned char>;
template class DSIExtFixedLengthKeyBuffer<short>;
template class DSIExtFixedLengthKeyBuffer<unsigned short>;
template class DSIExtFixedLengthKeyBuffer<int>;
template class DSIExtFixedLengthKeyBuffer<unsigned int>;
template class DSIExtFixedLengthKeyBuffer<long long>;
template class DSIExtFixedLengthKeyBuffer<unsigned long long>;
template class DSIExtFixedLengthKeyBuffer<float>;
template class DSIExtFixedLengthKeyBuffer<double>;
template class DSIExtFixedLengthKeyBuffer<Support::ZOVExactNumericType>;
template class DSIExtFixedLengthKeyBuffer<Support::ZOVDate>;
template class DSIExtFixedLengthKeyBuffer<Support::ZOVTime>;
template class DSIExtFixedLengthKeyBuffer<Support::ZOVTimestamp>;
// Each interval layout is a type of its own and needs its own line, as would a new fixed-length
// key type.
template class DSIExtFixedLengthKeyBuffer<Support::ZOVSingleFieldInterval>;
template class DSIExtFixedLengthKeyBuffer<Support::ZOVSecondInterval>;
template class DSIExtFixedLengthKeyBuffer<Support::ZOVYearMonthInterval>;
template class DSIExtFixedLengthKeyBuffer<Support::ZOVDayHourInterval>;
template class DSIExtFixedLengthKeyBuffer<Support::ZOVDayMinuteInterval>;
template class DSIExtFixedLengthKeyBuffer<Support::ZOVDaySecondInterval>;
template class DSIExtFixedLengthKeyBuffer<Support::ZOVHourMinuteInterval>;
template class DSIExtFixedLengthKeyBuffer<Support::ZOVHourSecondInterval>;
template class DSIExtFixedLengthKeyBuffer<Support::ZOVMinuteSecondInterval>;
template class DSIExtFixedLengthKeyBuffer<Support::ZOVGuid>;

} // namespace SQLEngine
} // namespace Varav
