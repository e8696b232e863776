/*
 * Checks when cached pushed parameter data is dropped: ClearCache takes effect at once if no
 * reference is held, and otherwise waits until the last one is gone. References share one cache,
 * which stays usable even after its manager is destroyed.
 */
#include "SQLEngine/DSIExt/DSIExtParameterCacheManager.h"

#include <gtest/gtest.h>

#include <memory>

using Varav::SQLEngine::DSIExtParameterCacheManager;
using Varav::SQLEngine::PushedParamData;

namespace
{

// Appends a three-byte piece under outer key 0 and the given parameter. The new array is handed
// over to the cache; the tests never delete it themselves.
void Push(DSIExtParameterCacheManager::ParameterCacheReference& io_reference, uint16_t in_parameter)
{
    io_reference.GetParameterCache()[0][in_parameter].push_back(
        PushedParamData{12, 3, new uint8_t[3]{1, 2, 3}});
}

TEST(DSIExtParameterCacheManagerTest, ClearWaitsForTheLastReference)
{
    DSIExtParameterCacheManager manager;
    {
        DSIExtParameterCacheManager::ParameterCacheReference first = manager.GetParameterCacheReference();
        Push(first, 1);
        Push(first, 1);
        DSIExtParameterCacheManager::ParameterCacheReference copy = first;
        // Two references are alive here, so the clear stays pending and both pieces remain
        // readable until the block ends.
        manager.ClearCache();
        EXPECT_EQ(2u, copy.GetParameterCache()[0][1].size());
    }
    EXPECT_TRUE(manager.GetParameterCacheReference().GetParameterCache().empty());

    DSIExtParameterCacheManager::ParameterCacheReference reference = manager.GetParameterCacheReference();
    Push(reference, 2);
}

TEST(DSIExtParameterCacheManagerTest, ClearWithoutReferencesIsImmediateAndReferencesOutliveTheManager)
{
    std::unique_ptr<DSIExtParameterCacheManager> manager(new DSIExtParameterCacheManager());
    {
        DSIExtParameterCacheManager::ParameterCacheReference reference =
            manager->GetParameterCacheReference();
        Push(reference, 1);
    }
    manager->ClearCache();
    EXPECT_TRUE(manager->GetParameterCacheReference().GetParameterCache().empty());
    DSIExtParameterCacheManager::ParameterCacheReference survivor = manager->GetParameterCacheReference();
    Push(survivor, 3);
    // The survivor alone now keeps the cache alive.
    manager.reset();
    EXPECT_EQ(1u, survivor.GetParameterCache()[0][3].size());
}

} // namespace
