/*
 * Checks the reference-counting pointer with a plain and a thread-safe shared object, and the
 * static instance slot of the singleton wrapper. The tracked objects add one to a counter owned by
 * the test when they are destroyed, so the tests can tell a kept object from one deleted once or
 * too often. Reference counts are read only while some holder keeps the object alive.
 */
#include "Support/SharedPtr.h"
#include "Support/SingletonWrapperT.h"
#include "Support/ThreadSafeSharedObject.h"
#include "Support/UnsafeSharedObject.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace Varav::Support;

namespace
{

struct UnsafeTracked : public UnsafeSharedObjectT<UnsafeTracked>
{
    explicit UnsafeTracked(int* io_deaths) : m_deaths(io_deaths) {}
    ~UnsafeTracked() override { ++*m_deaths; }
    int* m_deaths;
};

struct SafeTracked : public ThreadSafeSharedObject
{
    explicit SafeTracked(int* io_deaths) : m_deaths(io_deaths) {}
    ~SafeTracked() override { ++*m_deaths; }
    int* m_deaths;
};

TEST(SharedPtrTest, TheLastHolderDeletesTheObject)
{
    int deaths = 0;
    // The raw pointer is only for reading the count; it dangles once first goes out of scope.
    UnsafeTracked* object = new UnsafeTracked(&deaths);
    {
        SharedPtr<UnsafeTracked> first(object);
        {
            SharedPtr<UnsafeTracked> second(first);
            EXPECT_EQ(2, object->GetRefCount());
        }
        EXPECT_EQ(0, deaths);
        EXPECT_EQ(1, object->GetRefCount());
    }
    EXPECT_EQ(1, deaths);
}

TEST(SharedPtrTest, SelfAssignmentAndReassigningTheSameObjectKeepIt)
{
    int deaths = 0;
    SharedPtr<UnsafeTracked> holder(new UnsafeTracked(&deaths));
    SharedPtr<UnsafeTracked>& alias = holder;
    holder = alias;
    // The holder has the only reference. If assignment released it before taking the new one, the
    // count would reach 0 and the object would be deleted while still wanted.
    holder = holder.Get();
    EXPECT_EQ(0, deaths);
    EXPECT_EQ(1, holder->GetRefCount());

    // Both objects share one counter: replacing the first brings it to 1, and clearing the second
    // to 2.
    holder = new UnsafeTracked(&deaths);
    EXPECT_EQ(1, deaths);
    holder.Clear();
    EXPECT_EQ(2, deaths);
    EXPECT_TRUE(holder.IsNull());
}

TEST(SharedPtrTest, ThreadSafeObjectSurvivesConcurrentHoldersAndIsDeletedOnce)
{
    int deaths = 0;
    {
        SharedPtr<SafeTracked> root(new SafeTracked(&deaths));
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t)
        {
            // Each pass takes and drops two references, one by copying and one by assignment: 8
            // threads * 2000 passes * 2 = 32000 in all. A lost update would show as a wrong final
            // count or an early deletion.
            threads.emplace_back([&root]() {
                for (int i = 0; i < 2000; ++i)
                {
                    SharedPtr<SafeTracked> copy(root);
                    SharedPtr<SafeTracked> other;
                    other = copy;
                }
            });
        }
        // The threads refer to root, so they must all have ended before it is read or destroyed.
        for (std::thread& thread : threads)
        {
            thread.join();
        }
        EXPECT_EQ(1, root->GetRefCount());
        EXPECT_EQ(0, deaths);
    }
    EXPECT_EQ(1, deaths);
}

struct Service
{
    int m_value = 0;
};

TEST(SingletonWrapperTTest, HoldsNullUntilTheStartUpSetsTheInstance)
{
    EXPECT_EQ(nullptr, SingletonWrapperT<Service>::s_instance);
    Service service;
    SingletonWrapperT<Service>::s_instance = &service;
    EXPECT_EQ(&service, SingletonWrapperT<Service>::s_instance);
    // The slot is static and would otherwise keep pointing to the local service after the test,
    // and a repeated run in the same process would fail its first check.
    SingletonWrapperT<Service>::s_instance = nullptr;
}

} // namespace
