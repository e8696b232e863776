// Interval values for conversion tests: SQL interval storage built from its fields, and the
// ODBC interval structure read back field by field.
#ifndef VARAV_TESTS_COMMON_INTERVALTESTVALUES_H
#define VARAV_TESTS_COMMON_INTERVALTESTVALUES_H

#include <sql.h>
#include <sqlext.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace Varav
{
namespace Tests
{

static_assert(sizeof(SQL_INTERVAL_STRUCT) == 28, "the ODBC interval structure is 28 bytes");

// The storage of an SQL interval value: the fields as unsigned 32-bit numbers (the fraction
// last for the kinds with seconds), the negative flag and three fill bytes.
inline std::vector<unsigned char> SqlInterval(std::initializer_list<uint32_t> in_fields,
                                              bool in_isNegative = false)
{
    std::vector<unsigned char> bytes(in_fields.size() * 4 + 4, 0);
    size_t offset = 0;
    for (uint32_t field : in_fields)
    {
        std::memcpy(&bytes[offset], &field, 4);
        offset += 4;
    }
    bytes[offset] = in_isNegative ? 1 : 0;
    return bytes;
}

// An interval structure whose every byte is 0xAB, so that untouched members show.
inline SQL_INTERVAL_STRUCT FilledIntervalStruct()
{
    SQL_INTERVAL_STRUCT value;
    std::memset(&value, 0xAB, sizeof(value));
    return value;
}

const uint32_t UNTOUCHED32 = 0xABABABABu;

// interval_type as stored: an enumeration in the headers, so an untouched member is read as bytes.
inline int32_t IntervalType(const SQL_INTERVAL_STRUCT& in_value)
{
    int32_t type;
    std::memcpy(&type, &in_value.interval_type, sizeof(type));
    return type;
}

} // namespace Tests
} // namespace Varav

#endif
