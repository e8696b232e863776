// The base of every builder: a parse-tree visitor that leaves its product in a holder, from which
// Build hands it to the caller. Value expressions travel in a SharedPtr, everything else (lists,
// statements, relational and boolean expressions) in an owning AutoPtr. A builder lives on its
// caller's stack for one node (or several nodes in turn) and one query scope.
#ifndef VARAV_SQLENGINE_AEBUILDER_AEBUILDERBASET_H
#define VARAV_SQLENGINE_AEBUILDER_AEBUILDERBASET_H

#include "SQLEngine/AEBuilder/AEParseTreeVisitor.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Parser/PSParseNode.h"
#include "Support/AutoPtr.h"
#include "Support/SharedPtr.h"

#include <utility>

namespace Varav
{
namespace SQLEngine
{

class AEQueryScope;

// The visitor base is protected: outside code reaches a builder only through Build, while the
// builders themselves may still hand *this to a node (AcceptVisitor) for a run in place.
template <class T, class Ptr = Support::AutoPtr<T>> class AEBuilderBaseT : protected AEParseTreeVisitor
{
public:
    typedef Ptr ResultPtr;

    ~AEBuilderBaseT() override {}

    // Runs the builder over the node: a null node throws SEInvalidArgumentException; otherwise
    // whatever an earlier run left is released, the node is visited and its product handed over
    // (ownership for an AutoPtr, a new reference for a SharedPtr, which the builder keeps too
    // until its next run or its end). A visit that built nothing gives an empty pointer.
    Ptr Build(PSParseNode* in_node)
    {
        if (nullptr == in_node)
        {
            SETHROW_INVALID_ARG_IN("AEBuilder/AEBuilderBaseT");
        }
        m_result.Clear();
        in_node->AcceptVisitor(*this);
        return HandOver(m_result);
    }

    // The scope in which the builder resolves names (null for builders that need none).
    AEQueryScope* GetQueryScope() const { return m_queryScope; }

protected:
    explicit AEBuilderBaseT(AEQueryScope* in_queryScope = nullptr) : m_queryScope(in_queryScope) {}

    // The product of the current run.
    Ptr m_result;

    // Not owned.
    AEQueryScope* m_queryScope;

private:
    AEBuilderBaseT(const AEBuilderBaseT&) = delete;
    AEBuilderBaseT& operator=(const AEBuilderBaseT&) = delete;

    static Support::AutoPtr<T> HandOver(Support::AutoPtr<T>& io_result) { return std::move(io_result); }
    static Support::SharedPtr<T> HandOver(Support::SharedPtr<T>& in_result) { return in_result; }
};

} // namespace SQLEngine
} // namespace Varav

#endif
