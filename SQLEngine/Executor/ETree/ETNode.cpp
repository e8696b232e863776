/*
 * Gives execution tree nodes two services: tying a tree to one thread, and freeing deep trees
 * without deep recursion. Claiming stamps the node and its descendants with a thread tag that
 * later checks compare. ReleaseLater queues nested releases in a per-thread list that the
 * outermost call drains.
 */
#include "SQLEngine/Executor/ETree/ETNode.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

namespace
{

// A tag unique to each living thread: the address of a thread-local byte.
uintptr_t ETNodeCurrentThreadTag()
{
    static thread_local char s_tag = 0;
    return reinterpret_cast<uintptr_t>(&s_tag);
}

// An object paired with its deleter, so one list can hold objects of different types.
struct ETNodePendingRelease
{
    void* m_object;
    void (*m_free)(void*);
};

// The releases queued while an outermost release of this thread runs.
thread_local std::vector<ETNodePendingRelease>* t_etNodePendingReleases = nullptr;

} // namespace

ETNode::ETNode() : m_ownerThread(0), m_isStackCovered(false) {}

ETNode::~ETNode() {}

void ETNode::ClaimForCurrentThread()
{
    const uintptr_t tag = ETNodeCurrentThreadTag();
    std::vector<ETNode*> pending(1, this);
    while (!pending.empty())
    {
        ETNode* node = pending.back();
        pending.pop_back();
        node->m_ownerThread = tag;
        const uint32_t count = node->GetChildCount();
        // Pushed in reverse, so the first child is popped and stamped first.
        for (uint32_t i = count; i > 0; --i)
        {
            ETNode* child = node->GetChild(i - 1);
            if (nullptr != child)
            {
                pending.push_back(child);
            }
        }
    }
}

bool ETNode::IsClaimedByAnotherThread() const
{
    // Tag 0 means unclaimed, which no thread can match by chance because the address of s_tag is
    // never null.
    return (0 != m_ownerThread) && (ETNodeCurrentThreadTag() != m_ownerThread);
}

void ETNode::CheckOwnerThread() const
{
    if (IsClaimedByAnotherThread())
    {
        std::fprintf(stderr, "execution tree node used by a thread that does not own its tree\n");
        assert(!"execution tree node used by a thread that does not own its tree");
        // Still stops the process where NDEBUG removes the assert above.
        std::abort();
    }
}

// If freeing A releases B, and freeing B releases C, B is queued while A is freed and C while B is
// freed. The loop frees each in turn, so the stack does not grow with the chain. A deleter must
// not throw, since noexcept would end the program.
void ETNode::ReleaseLater(void* in_object, FreeFunction in_free) noexcept
{
    if (nullptr != t_etNodePendingReleases)
    {
        try
        {
            t_etNodePendingReleases->push_back(ETNodePendingRelease{in_object, in_free});
            return;
        }
        catch (...)
        {
            // Without memory for the list, release at once: deeper, but nothing leaks.
            in_free(in_object);
            return;
        }
    }
    std::vector<ETNodePendingRelease> pending;
    t_etNodePendingReleases = &pending;
    in_free(in_object);
    while (!pending.empty())
    {
        // Copied out before the call, because the deleter may push to the list and move its
        // storage.
        const ETNodePendingRelease next = pending.back();
        pending.pop_back();
        next.m_free(next.m_object);
    }
    // Cleared before the local list is destroyed, so the next release on this thread starts a list
    // of its own.
    t_etNodePendingReleases = nullptr;
}

} // namespace SQLEngine
} // namespace Varav
