// A value expression of the execution tree: it writes its current value into a data request.
// Value expressions are shared by reference count (SharedPtr<ETValueExpr>) because one value
// node may be the operand of several parents; the count is a plain integer (see ETNode on
// threads) and the last release deletes the node.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETVALUEEXPR_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETVALUEEXPR_H

#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "SQLEngine/Executor/ETree/ETExpr.h"

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

class ETColumnRef;
class ETParameter;

class ETValueExpr : public ETExpr
{
public:
    ~ETValueExpr() override;

    // Forgets per-group or per-execution state; nothing here.
    void Reset() override {}

    // Prepares the expression and its operands before the first retrieval.
    virtual void Open() = 0;

    // Writes the value for the current row of the relations it refers to, from the request's
    // offset and at most its maximum size (-1: all), and sets its NULL flag; true when more of
    // the value remains to be fetched with a larger offset.
    virtual bool RetrieveData(ETDataRequest& io_request) = 0;

    // Folds the current row into accumulated state (aggregates); nothing here.
    virtual void Update() {}

    // Only a parameter marker or a column reference is one (InvalidOperation otherwise).
    virtual ETParameter* GetAsParameter();
    virtual const ETParameter* GetAsParameter() const;
    virtual ETColumnRef* GetAsColumnRef();
    virtual const ETColumnRef* GetAsColumnRef() const;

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
    ETValueExpr() : m_refCount(0) {}

private:
    int32_t m_refCount;
};

} // namespace SQLEngine
} // namespace Varav

#endif
