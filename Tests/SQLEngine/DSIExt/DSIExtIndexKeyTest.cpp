/*
 * Checks how an index key stores its segments, each a byte array with a length, when they are
 * overwritten in place. The caller keeps one capacity per segment and passes it by reference, so
 * SetSegment can tell whether the present array is large enough and can update the number.
 */
#include "SQLEngine/DSIExt/DSIExtIndexKey.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace Varav::SQLEngine;

namespace
{

// Keeps a NULL segment apart from an empty one, which gives "". The length is passed on because
// the bytes have no terminator.
std::string IndexKeySegmentText(const DSIExtIndexKey& in_key, uint16_t in_position)
{
    const DSIExtIndexKey::Segment& segment = in_key.GetSegment(in_position);
    if (nullptr == segment.first)
    {
        return "NULL";
    }
    return std::string(reinterpret_cast<const char*>(segment.first), segment.second);
}

// A segment rewritten in place keeps its array while the values fit, takes a larger one when they
// do not, and drops it for NULL; the other segments stay as they were.
TEST(DSIExtIndexKeyTest, SetSegmentReusesItsArray)
{
    // The capacities start at 0 to agree with segments that have no array yet.
    DSIExtIndexKey key(new std::vector<DSIExtIndexKey::Segment>(2, DSIExtIndexKey::Segment(nullptr, 0)));
    std::vector<uint32_t> capacities(2, 0);
    const unsigned char kLong[] = {'a', 'b', 'c', 'd'};
    const unsigned char kShort[] = {'x', 'y'};

    key.SetSegment(0, kLong, 4, capacities[0]);
    EXPECT_EQ("abcd", IndexKeySegmentText(key, 0));
    EXPECT_EQ("NULL", IndexKeySegmentText(key, 1));
    EXPECT_EQ(4u, capacities[0]);
    const unsigned char* first = key.GetSegment(0).first;

    key.SetSegment(0, kShort, 2, capacities[0]);
    EXPECT_EQ("xy", IndexKeySegmentText(key, 0));
    // The same address shows that the shorter value was written into the existing array; its
    // capacity stays 4 although only 2 bytes are used.
    EXPECT_EQ(first, key.GetSegment(0).first);
    EXPECT_EQ(4u, capacities[0]);

    key.SetSegment(0, kShort, 0, capacities[0]);
    EXPECT_EQ("", IndexKeySegmentText(key, 0));
    // A length of 0 with a non-null pointer is an empty value, so the array must remain.
    EXPECT_NE(nullptr, key.GetSegment(0).first);

    key.SetSegment(1, kShort, 2, capacities[1]);
    // Four bytes do not fit into the capacity of 2, so a larger array is taken.
    key.SetSegment(1, kLong, 4, capacities[1]);
    EXPECT_EQ("abcd", IndexKeySegmentText(key, 1));
    EXPECT_EQ(4u, capacities[1]);

    key.SetSegment(0, nullptr, 0, capacities[0]);
    EXPECT_EQ("NULL", IndexKeySegmentText(key, 0));
    EXPECT_EQ(0u, capacities[0]);
    EXPECT_EQ("abcd", IndexKeySegmentText(key, 1));
}

} // namespace
