// A value expression of the execution tree: it writes its current value into a data request.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETVALUEEXPR_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETVALUEEXPR_H

#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "SQLEngine/Executor/ETree/ETNodeType.h"

#include <cstddef>

namespace Varav
{
namespace SQLEngine
{

class ETParameter;

class ETValueExpr
{
public:
    virtual ~ETValueExpr() {}

    virtual ETNodeType GetNodeType() const = 0;

    virtual size_t GetChildCount() const { return 0; }

    // Null past the last child.
    virtual ETValueExpr* GetChild(size_t) const { return nullptr; }

    // Writes the value from the request's offset, at most its maximum size (-1: all), and sets
    // its NULL flag; true when more of the value remains.
    virtual bool RetrieveData(ETDataRequest& io_request) = 0;

    // Only a parameter marker is one (InvalidOperation otherwise).
    virtual ETParameter* GetAsParameter();

    ETValueExpr() {}
    ETValueExpr(const ETValueExpr&) = delete;
    ETValueExpr& operator=(const ETValueExpr&) = delete;
};

} // namespace SQLEngine
} // namespace Varav

#endif
