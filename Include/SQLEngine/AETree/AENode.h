// The base of every node of the algebra tree, the engine's form of one statement between the
// parse tree and the execution tree. A node owns its children (value expressions through
// SharedPtr, everything else through AutoPtr) and keeps a link to its parent.
//
// Trees can be far deeper than a thread's stack allows for one frame per level, so nothing here
// recurses along the tree: destruction, cloning, validation and comparison run on work lists of
// their own. Node classes take part through the holder helpers below (ReleaseChild in their
// destructors, CloneChild in their copy constructors, TakeHolder in their setters); a class
// that overrides Validate or IsEquivalent and recurses itself calls SECheckStackLeft first.
//
// AENode is the first base of every node class (the visitor relies on it).
#ifndef VARAV_SQLENGINE_AENODE_H
#define VARAV_SQLENGINE_AENODE_H

#include "SQLEngine/AETree/AENodeIterator.h"
#include "SQLEngine/AETree/AENodeType.h"
#include "Support/AutoPtr.h"
#include "Support/SharedPtr.h"
#include "Support/varav_wstring.h"

#include <cstdint>
#include <utility>

namespace Varav
{
namespace SQLEngine
{

class AENodeVisitor;
class AEBooleanExpr;
class AEQueryOperation;
class AERelationalExpr;
class AESetClause;
class AESetClauseList;
class AEStatement;
class AEValueExpr;
class AEValueList;

class AENode
{
public:
    AENode() : m_parent(nullptr) {}

    // The copy has no parent; node classes build their copy constructors (and Clone) on it.
    AENode(const AENode&) : m_parent(nullptr) {}

    virtual ~AENode();

    // Calls the visitor's operation for the node's own class.
    virtual void AcceptVisitor(AENodeVisitor& in_visitor) = 0;

    // A deep copy, owned by the caller, without parent; each cloned child has its new holder as
    // parent.
    virtual AENode* Clone() const = 0;

    virtual AENodeType GetNodeType() const = 0;

    // One line describing the node, for the tree logs.
    virtual Support::varav_wstring GetLogString() const = 0;

    virtual uint32_t GetChildCount() const = 0;

    // The child at the index, which may be null in a slot emptied during a rewrite. An index
    // outside the node's shape throws SEInvalidArgumentException.
    virtual AENode* GetChild(uint32_t in_index) = 0;
    virtual const AENode* GetChild(uint32_t in_index) const = 0;

    // Validates every node below, children in index order, each through its own Validate. A
    // class that overrides it replaces the walk below itself; calling AENode::Validate() from
    // the override has its children walked as well (inside a walk, once the override returns).
    virtual void Validate();

    // Whether the two subtrees are alike: IsEqual on this pair, then each pair of children by
    // the child's own IsEquivalent. A class that overrides it and wants the default comparison
    // as well calls IsEquivalentByDefault, not AENode::IsEquivalent.
    virtual bool IsEquivalent(const AENode* in_other) const;

    // The default comparison of IsEquivalent, whatever the class.
    bool IsEquivalentByDefault(const AENode* in_other) const;

    // The family tests; true only in the family's base class.
    virtual bool IsBooleanExpr() const;
    virtual bool IsQueryOperation() const;
    virtual bool IsRelationalExpr() const;
    virtual bool IsStatement() const;
    virtual bool IsValueExpr() const;

    // The family casts: the node itself in the family's base class. Here they throw
    // SEInvalidOperationException naming the operation.
    virtual AEBooleanExpr* GetAsBooleanExpr();
    virtual const AEBooleanExpr* GetAsBooleanExpr() const;
    virtual AEQueryOperation* GetAsQueryOperation();
    virtual const AEQueryOperation* GetAsQueryOperation() const;
    virtual AERelationalExpr* GetAsRelationalExpr();
    virtual const AERelationalExpr* GetAsRelationalExpr() const;
    virtual AESetClause* GetAsSetClause();
    virtual const AESetClause* GetAsSetClause() const;
    virtual AESetClauseList* GetAsSetClauseList();
    virtual const AESetClauseList* GetAsSetClauseList() const;
    virtual AEStatement* GetAsStatement();
    virtual const AEStatement* GetAsStatement() const;
    virtual AEValueExpr* GetAsValueExpr();
    virtual const AEValueExpr* GetAsValueExpr() const;
    virtual AEValueList* GetAsValueList();
    virtual const AEValueList* GetAsValueList() const;

    // Whether the two nodes themselves (not their children) are alike: here, the same node
    // type. Classes with more identity (names, values) override it.
    virtual bool IsEqual(const AENode* in_other) const;

    AENode* GetParent() const { return m_parent; }

    // Sets the link only; ownership stays with whoever holds the node.
    void SetParent(AENode* in_parent) { m_parent = in_parent; }

    // The top of the tree: the node itself when it has no parent.
    AENode* GetRoot();

    // A cursor before the first child.
    AENodeIterator GetChildren();

    // Holder helpers for node classes.

    // Releases the held child without recursing along the tree (for destructors).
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

    // Fills the slot of a node under construction with a clone of the source's child (or
    // leaves it empty when that is null), with in_parent as the clone's parent. The clone may
    // be made after this call returns, but before the outermost Clone on the thread returns.
    template <class T, class D>
    static void CloneChild(Support::AutoPtr<T, D>& out_slot, const T* in_source, AENode* in_parent)
    {
        if (nullptr != in_source)
        {
            CloneLater(&out_slot, in_source, in_parent, &AssignOwned<T, D>);
        }
    }

    template <class T>
    static void CloneChild(Support::SharedPtr<T>& out_slot, const T* in_source, AENode* in_parent)
    {
        if (nullptr != in_source)
        {
            CloneLater(&out_slot, in_source, in_parent, &AssignShared<T>);
        }
    }

    // Moves an owned child from the caller's holder; a shared child is shared (the caller
    // keeps its reference).
    template <class T, class D>
    static void TakeHolder(Support::AutoPtr<T, D>& out_slot, Support::AutoPtr<T, D>& io_from)
    {
        out_slot = std::move(io_from);
    }

    template <class T> static void TakeHolder(Support::SharedPtr<T>& out_slot, Support::SharedPtr<T>& io_from)
    {
        out_slot = io_from;
    }

private:
    AENode& operator=(const AENode&) = delete;

    typedef void (*FreeFunction)(void* in_object);
    typedef void (*AssignFunction)(void* io_slot, AENode* in_clone, AENode* in_parent);

    static void ReleaseLater(void* in_object, FreeFunction in_free) noexcept;
    static void CloneLater(void* io_slot, const AENode* in_source, AENode* in_parent,
                           AssignFunction in_assign);

    template <class T, class D> static void FreeOwned(void* in_object)
    {
        D::Free(static_cast<T*>(in_object));
    }

    template <class T> static void FreeShared(void* in_object) { static_cast<T*>(in_object)->Release(); }

    template <class T, class D> static void AssignOwned(void* io_slot, AENode* in_clone, AENode* in_parent)
    {
        T* clone = static_cast<T*>(in_clone);
        static_cast<Support::AutoPtr<T, D>*>(io_slot)->Attach(clone);
        clone->SetParent(in_parent);
    }

    template <class T> static void AssignShared(void* io_slot, AENode* in_clone, AENode* in_parent)
    {
        T* clone = static_cast<T*>(in_clone);
        *static_cast<Support::SharedPtr<T>*>(io_slot) = clone;
        clone->SetParent(in_parent);
    }

    AENode* m_parent;
};

} // namespace SQLEngine
} // namespace Varav

#endif
