/*
 * Follows owned map values by counting destructions as entries are replaced, erased, released and
 * finally destroyed with the map.
 */
#include "Support/AutoValueMap.h"

#include <gtest/gtest.h>

#include <string>

using namespace Varav::Support;

namespace
{

struct Tracked
{
    explicit Tracked(int* io_deaths) : m_deaths(io_deaths) {}
    ~Tracked() { ++*m_deaths; }
    int* m_deaths;
};

TEST(AutoValueMapTest, OwnsItsValuesThroughReplacementErasureAndDestruction)
{
    int deaths = 0;
    Tracked* kept;
    {
        AutoValueMap<std::string, Tracked> map;
        map.Insert("a", new Tracked(&deaths));
        map.Insert("b", new Tracked(&deaths));
        map.Insert("c", nullptr);
        map["d"] = new Tracked(&deaths);

        map.Insert("a", new Tracked(&deaths));
        EXPECT_EQ(1, deaths);

        EXPECT_TRUE(map.DeleteErase("b"));
        EXPECT_FALSE(map.DeleteErase("zz"));
        EXPECT_TRUE(map.DeleteErase("c"));
        // Erasing "c" succeeds because the key exists, but its null value adds no destruction.
        EXPECT_EQ(2, deaths);

        kept = map.ReleaseOwnership("d");
        ASSERT_NE(nullptr, kept);
        EXPECT_EQ(1u, map.size());
    }
    // The third is the second "a", freed with the map; "d" was released and survives.
    EXPECT_EQ(3, deaths);
    delete kept;
    EXPECT_EQ(4, deaths);
}

} // namespace
