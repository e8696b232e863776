// The root of every execution-tree node: statements, relations, conditions and values. A node
// keeps its children for life; the statement node owns the whole tree.
//
// Threads: one statement's tree is used by one thread at a time, the thread that executes or
// fetches for the statement. Reference counts inside the tree (value expressions, statements)
// are plain integers for that reason. ClaimForCurrentThread records the owning thread in every
// node of a subtree (a statement does it when it opens); debug builds then assert, on every
// change of a node's reference count, that the change comes from that thread.
//
// Every node class derives from ETNode through its first base (further interfaces such as a
// cache listener come after it), so that a node's address is its ETNode's: the visitor's
// defaults rely on it.
//
// Depth: a tree may be as deep as the statements the parser accepts. Destruction never
// recurses (children are released through a work list), the walker and the log iterate, and
// operations that do recurse (Open, Close, Reset, Move, Evaluate) call SECheckRowStackLeft at each
// level, so a tree too deep for the thread's stack is refused cleanly. The per-row calls of a
// value or condition node are the exception: ETStackCoverage marks, when the tree is built, the
// nodes whose nearest checking caller is a few levels up and made room for them, and those skip
// the check (CheckStackLeftPerRow). A node holding children outside the operand templates
// releases them with ReleaseChild in its destructor.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_ETNODE_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_ETNODE_H

#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/Executor/ETree/ETNodeIterator.h"
#include "SQLEngine/Executor/ETree/ETNodeType.h"
#include "Support/AutoPtr.h"
#include "Support/SharedPtr.h"
#include "Support/varav_wstring.h"

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

class ETNodeVisitor;

class ETNode
{
public:
    virtual ~ETNode();

    // Calls the visitor's Visit method of the node's family, once.
    virtual void AcceptVisitor(ETNodeVisitor* in_visitor) = 0;

    virtual ETNodeType GetNodeType() const = 0;

    virtual uint32_t GetChildCount() const = 0;

    // The child at the 0-based index; an index at or past the count is refused
    // (InvalidArgument or InvalidOperation, as the node's class says).
    virtual ETNode* GetChild(uint32_t in_index) const = 0;

    // The node's text in tree logs: its class name, then what tells it apart.
    virtual Support::varav_wstring GetLogString() const = 0;

    virtual bool IsRelationalExpr() const { return false; }

    // An iterator over the children, before the first.
    ETNodeIterator GetChildren() const { return ETNodeIterator(this); }

    // Records the calling thread as the owner of this node and of every node below it (without
    // recursion). Later reference-count changes from another thread fail an assertion in
    // debug builds.
    void ClaimForCurrentThread();

    // Whether a thread other than the caller has claimed the node.
    bool IsClaimedByAnotherThread() const;

    // Whether the node's per-row calls skip the stack check: a checking caller at most
    // SE_STACK_COVERED_RUN levels up made room for them (ETStackCoverage decides it).
    bool IsStackCovered() const { return m_isStackCovered; }
    void SetStackCovered(bool in_isCovered) { m_isStackCovered = in_isCovered; }

    ETNode(const ETNode&) = delete;
    ETNode& operator=(const ETNode&) = delete;

protected:
    ETNode();

    // Asserts (debug builds) that the calling thread is the owner, when one is recorded. Every
    // reference count change calls it.
    void AssertOwnerThread() const
    {
#ifndef NDEBUG
        CheckOwnerThread();
#endif
    }

    // The stack check of a per-row call (RetrieveData, Evaluate): none when the node is covered.
    void CheckStackLeftPerRow() const
    {
        if (!m_isStackCovered)
        {
            SECheckRowStackLeft();
        }
    }

    // Releases an owned or shared child without recursing: the release is queued on a work list
    // of the thread, which the outermost release empties. A null slot is left alone.
    template <class T, class D> static void ReleaseChild(Support::AutoPtr<T, D>& io_slot)
    {
        T* child = io_slot.Detach();
        if (nullptr != child)
        {
            ReleaseLater(child, &FreeOwned<T, D>);
        }
    }

    template <class T> static void ReleaseChild(Support::SharedPtr<T>& io_slot)
    {
        T* child = io_slot.Get();
        if (nullptr != child)
        {
            // The extra reference keeps the object until the work list drops it.
            child->Retain();
            io_slot.Clear();
            ReleaseLater(child, &FreeShared<T>);
        }
    }

    typedef void (*FreeFunction)(void* in_object);

    // Frees the object through in_free now or, inside another release, after it.
    static void ReleaseLater(void* in_object, FreeFunction in_free) noexcept;

private:
    template <class T, class D> static void FreeOwned(void* in_object)
    {
        D::Free(static_cast<T*>(in_object));
    }

    template <class T> static void FreeShared(void* in_object) { static_cast<T*>(in_object)->Release(); }

    void CheckOwnerThread() const;

    // A tag of the owning thread; 0 while none is recorded.
    uintptr_t m_ownerThread;

    bool m_isStackCovered;
};

} // namespace SQLEngine
} // namespace Varav

#endif
