// The kind predicates that the C and the SQL type metadata share, checked against one bit set
// so that a case table names each type's kinds in one column.
#ifndef VARAV_TESTS_COMMON_TYPEKINDTESTUTILS_H
#define VARAV_TESTS_COMMON_TYPEKINDTESTUTILS_H

#include <gtest/gtest.h>

namespace Varav
{
namespace Tests
{

enum TypeKind : unsigned
{
    IS_APPROX = 1 << 0,
    IS_BINARY = 1 << 1,
    IS_CHAR = 1 << 2,
    IS_DATETIME = 1 << 3,
    IS_EXACT = 1 << 4,
    IS_INTEGER = 1 << 5,
    IS_INTERVAL = 1 << 6,
    IS_LOB = 1 << 7,
    IS_TIME = 1 << 8,
    IS_WIDE = 1 << 9
};

// Expects each kind predicate of in_metadata to answer true exactly for the kinds in in_kinds.
template <class TMetadata> void ExpectTypeKinds(const TMetadata& in_metadata, unsigned in_kinds)
{
    EXPECT_EQ(0 != (in_kinds & IS_APPROX), in_metadata.IsApproximateNumericType());
    EXPECT_EQ(0 != (in_kinds & IS_BINARY), in_metadata.IsBinaryType());
    EXPECT_EQ(0 != (in_kinds & IS_CHAR), in_metadata.IsCharacterType());
    EXPECT_EQ(0 != (in_kinds & IS_DATETIME), in_metadata.IsDateTimeType());
    EXPECT_EQ(0 != (in_kinds & IS_EXACT), in_metadata.IsExactNumericType());
    EXPECT_EQ(0 != (in_kinds & IS_INTEGER), in_metadata.IsIntegerType());
    EXPECT_EQ(0 != (in_kinds & IS_INTERVAL), in_metadata.IsIntervalType());
    EXPECT_EQ(0 != (in_kinds & IS_LOB), in_metadata.IsLOBType());
    EXPECT_EQ(0 != (in_kinds & IS_TIME), in_metadata.IsTimeType());
    EXPECT_EQ(0 != (in_kinds & IS_WIDE), in_metadata.IsWideCharacterType());
}

} // namespace Tests
} // namespace Varav

#endif
