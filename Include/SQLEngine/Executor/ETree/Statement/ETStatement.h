// An executable statement: the root of an execution tree, shared through SharedPtr between the
// result factory that made it and the results that read it. The reference count is a plain
// integer (see ETNode on threads); the last release deletes the statement and its tree.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_STATEMENT_ETSTATEMENT_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_STATEMENT_ETSTATEMENT_H

#include "SQLEngine/Executor/ETree/ETNode.h"

namespace Varav
{
namespace SQLEngine
{

class ETProcedureCall;
class ETQuery;
class ETRowCountStatement;

class ETStatement : public ETNode
{
public:
    ~ETStatement() override;

    uint32_t GetChildCount() const override { return 1; }

    // Safe down-casts: InvalidOperation unless the statement is of that kind.
    virtual ETProcedureCall* GetAsProcedureCall();
    virtual ETQuery* GetAsQuery();
    virtual ETRowCountStatement* GetAsRowCountStatement();

    // The reference count, for SharedPtr.
    void Retain()
    {
        AssertOwnerThread();
        ++m_refCount;
    }

    // Deletes the node when the last reference goes. Out of line: the compiler then does not
    // take the delete for a use of a freed node in callers that read the count afterwards.
    void Release();

    int32_t GetRefCount() const { return m_refCount; }

protected:
    ETStatement() : m_refCount(0) {}

private:
    int32_t m_refCount;
};

} // namespace SQLEngine
} // namespace Varav

#endif
