#include "SQLEngine/AETree/AENode.h"

#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/SEThrow.h"

#include <algorithm>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

namespace
{

const char* const AENODE_SOURCE = "AETree/AENode";

// Children waiting to be released by the outermost release on this thread.
struct PendingRelease
{
    void* m_object;
    void (*m_free)(void*);
};

thread_local std::vector<PendingRelease>* t_pendingReleases = nullptr;

// Clones waiting to be made by the outermost clone on this thread.
struct PendingClone
{
    void* m_slot;
    const AENode* m_source;
    AENode* m_parent;
    void (*m_assign)(void*, AENode*, AENode*);
};

thread_local std::vector<PendingClone>* t_pendingClones = nullptr;

// Validate and IsEquivalent learn whether a node keeps the default by asking it: the walk names
// the node it is about to call, and the default, finding itself named, answers "walk my
// children" instead of walking them itself.
thread_local const AENode* t_validateProbe = nullptr;
thread_local bool t_validateProbeHit = false;
thread_local const AENode* t_equivalentProbe = nullptr;
thread_local bool t_equivalentProbeHit = false;

// Restores a probe on leaving a walk, so a walk started inside an override leaves the outer
// walk's probe as it found it.
class ProbeScope
{
public:
    ProbeScope(const AENode*& io_probe, bool& io_hit)
        : m_probe(io_probe), m_hit(io_hit), m_savedProbe(io_probe), m_savedHit(io_hit)
    {
        io_probe = nullptr;
        io_hit = false;
    }

    ~ProbeScope()
    {
        m_probe = m_savedProbe;
        m_hit = m_savedHit;
    }

private:
    const AENode*& m_probe;
    bool& m_hit;
    const AENode* m_savedProbe;
    bool m_savedHit;
};

// Whether the call is the walk's question to this node; answers it.
bool IsProbe(const AENode* in_node, const AENode*& io_probe, bool& io_hit)
{
    if (io_probe != in_node)
    {
        return false;
    }
    io_probe = nullptr;
    io_hit = true;
    return true;
}

// Asks the node through its own operation; true when it keeps the default (and so leaves its
// children to the walk).
template <class Call>
bool CallKeepsDefault(const AENode* in_node, const AENode*& io_probe, bool& io_hit, Call in_call)
{
    // An override may recurse on its own; this is where its depth is bounded.
    SECheckStackLeft();
    io_probe = in_node;
    io_hit = false;
    in_call();
    const bool hit = io_hit;
    io_probe = nullptr;
    io_hit = false;
    return hit;
}

} // namespace

AENode::~AENode() {}

void AENode::ReleaseLater(void* in_object, FreeFunction in_free) noexcept
{
    if (nullptr != t_pendingReleases)
    {
        try
        {
            t_pendingReleases->push_back(PendingRelease{in_object, in_free});
            return;
        }
        catch (...)
        {
            // Without memory for the list, release at once: deeper, but nothing leaks.
            in_free(in_object);
            return;
        }
    }
    std::vector<PendingRelease> pending;
    t_pendingReleases = &pending;
    in_free(in_object);
    while (!pending.empty())
    {
        const PendingRelease next = pending.back();
        pending.pop_back();
        next.m_free(next.m_object);
    }
    t_pendingReleases = nullptr;
}

void AENode::CloneLater(void* io_slot, const AENode* in_source, AENode* in_parent, AssignFunction in_assign)
{
    if (nullptr != t_pendingClones)
    {
        t_pendingClones->push_back(PendingClone{io_slot, in_source, in_parent, in_assign});
        return;
    }
    // The outermost clone: make this child, then every clone that it and its descendants left
    // on the list, each node's children in index order. A failure leaves the nodes made so far
    // with their holders, which release them as the failed copy constructors unwind.
    struct ListScope
    {
        explicit ListScope(std::vector<PendingClone>* in_list) { t_pendingClones = in_list; }
        ~ListScope() { t_pendingClones = nullptr; }
    };
    std::vector<PendingClone> pending;
    ListScope scope(&pending);
    pending.push_back(PendingClone{io_slot, in_source, in_parent, in_assign});
    while (!pending.empty())
    {
        const PendingClone next = pending.back();
        pending.pop_back();
        const size_t mark = pending.size();
        AENode* clone = next.m_source->Clone();
        next.m_assign(next.m_slot, clone, next.m_parent);
        std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(mark), pending.end());
    }
}

void AENode::Validate()
{
    if (IsProbe(this, t_validateProbe, t_validateProbeHit))
    {
        return;
    }
    ProbeScope scope(t_validateProbe, t_validateProbeHit);
    std::vector<AENode*> pending;
    AENode* node = this;
    for (;;)
    {
        // The node's children go on the list so that the first comes off first.
        const size_t mark = pending.size();
        for (AENodeIterator children = node->GetChildren(); children.HasMore();)
        {
            AENode* child = children.GetNext();
            if (nullptr != child)
            {
                pending.push_back(child);
            }
        }
        std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(mark), pending.end());
        node = nullptr;
        while ((nullptr == node) && !pending.empty())
        {
            AENode* next = pending.back();
            pending.pop_back();
            if (CallKeepsDefault(next, t_validateProbe, t_validateProbeHit, [next] { next->Validate(); }))
            {
                node = next;
            }
        }
        if (nullptr == node)
        {
            return;
        }
    }
}

bool AENode::IsEquivalent(const AENode* in_other) const
{
    if (IsProbe(this, t_equivalentProbe, t_equivalentProbeHit))
    {
        return true;
    }
    return IsEquivalentByDefault(in_other);
}

bool AENode::IsEquivalentByDefault(const AENode* in_other) const
{
    ProbeScope scope(t_equivalentProbe, t_equivalentProbeHit);
    typedef std::pair<const AENode*, const AENode*> Pair;
    std::vector<Pair> pending;
    Pair pair(this, in_other);
    for (;;)
    {
        // The default step: the nodes alike, and as many children on each side.
        const AENode* left = pair.first;
        const AENode* right = pair.second;
        if ((nullptr == right) || !left->IsEqual(right))
        {
            return false;
        }
        const uint32_t count = left->GetChildCount();
        if (count != right->GetChildCount())
        {
            return false;
        }
        for (uint32_t i = count; i > 0; --i)
        {
            pending.push_back(Pair(left->GetChild(i - 1), right->GetChild(i - 1)));
        }
        pair = Pair(nullptr, nullptr);
        while ((nullptr == pair.first) && !pending.empty())
        {
            const Pair next = pending.back();
            pending.pop_back();
            if ((nullptr == next.first) || (nullptr == next.second))
            {
                if (next.first != next.second)
                {
                    return false;
                }
                continue;
            }
            bool isEquivalent = false;
            if (CallKeepsDefault(next.first, t_equivalentProbe, t_equivalentProbeHit,
                                 [&] { isEquivalent = next.first->IsEquivalent(next.second); }))
            {
                if (!isEquivalent)
                {
                    return false;
                }
                pair = next;
            }
            else if (!isEquivalent)
            {
                return false;
            }
        }
        if (nullptr == pair.first)
        {
            return true;
        }
    }
}

bool AENode::IsBooleanExpr() const
{
    return false;
}

bool AENode::IsQueryOperation() const
{
    return false;
}

bool AENode::IsRelationalExpr() const
{
    return false;
}

bool AENode::IsStatement() const
{
    return false;
}

bool AENode::IsValueExpr() const
{
    return false;
}

AEBooleanExpr* AENode::GetAsBooleanExpr()
{
    SETHROW_INVALID_OPR_IN("GetAsBooleanExpr", AENODE_SOURCE);
}

const AEBooleanExpr* AENode::GetAsBooleanExpr() const
{
    SETHROW_INVALID_OPR_IN("GetAsBooleanExpr", AENODE_SOURCE);
}

AEQueryOperation* AENode::GetAsQueryOperation()
{
    SETHROW_INVALID_OPR_IN("GetAsQueryOperation", AENODE_SOURCE);
}

const AEQueryOperation* AENode::GetAsQueryOperation() const
{
    SETHROW_INVALID_OPR_IN("GetAsQueryOperation", AENODE_SOURCE);
}

AERelationalExpr* AENode::GetAsRelationalExpr()
{
    SETHROW_INVALID_OPR_IN("GetAsRelationalExpr", AENODE_SOURCE);
}

const AERelationalExpr* AENode::GetAsRelationalExpr() const
{
    SETHROW_INVALID_OPR_IN("GetAsRelationalExpr", AENODE_SOURCE);
}

AESetClause* AENode::GetAsSetClause()
{
    SETHROW_INVALID_OPR_IN("GetAsSetClause", AENODE_SOURCE);
}

const AESetClause* AENode::GetAsSetClause() const
{
    SETHROW_INVALID_OPR_IN("GetAsSetClause", AENODE_SOURCE);
}

AESetClauseList* AENode::GetAsSetClauseList()
{
    SETHROW_INVALID_OPR_IN("GetAsSetClauseList", AENODE_SOURCE);
}

const AESetClauseList* AENode::GetAsSetClauseList() const
{
    SETHROW_INVALID_OPR_IN("GetAsSetClauseList", AENODE_SOURCE);
}

AEStatement* AENode::GetAsStatement()
{
    SETHROW_INVALID_OPR_IN("GetAsStatement", AENODE_SOURCE);
}

const AEStatement* AENode::GetAsStatement() const
{
    SETHROW_INVALID_OPR_IN("GetAsStatement", AENODE_SOURCE);
}

AEValueExpr* AENode::GetAsValueExpr()
{
    SETHROW_INVALID_OPR_IN("GetAsValueExpr", AENODE_SOURCE);
}

const AEValueExpr* AENode::GetAsValueExpr() const
{
    SETHROW_INVALID_OPR_IN("GetAsValueExpr", AENODE_SOURCE);
}

AEValueList* AENode::GetAsValueList()
{
    SETHROW_INVALID_OPR_IN("GetAsValueList", AENODE_SOURCE);
}

const AEValueList* AENode::GetAsValueList() const
{
    SETHROW_INVALID_OPR_IN("GetAsValueList", AENODE_SOURCE);
}

bool AENode::IsEqual(const AENode* in_other) const
{
    return (nullptr != in_other) && (GetNodeType() == in_other->GetNodeType());
}

AENode* AENode::GetRoot()
{
    AENode* node = this;
    while (nullptr != node->m_parent)
    {
        node = node->m_parent;
    }
    return node;
}

AENodeIterator AENode::GetChildren()
{
    return AENodeIterator(this);
}

} // namespace SQLEngine
} // namespace Varav
