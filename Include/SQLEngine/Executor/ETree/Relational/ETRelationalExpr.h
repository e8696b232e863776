// A relation of the execution tree: the node that produces the rows of an algebra relation once
// the tree is materialized, and the columns that describe them.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETRELATIONALEXPR_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETRELATIONALEXPR_H

#include "SQLEngine/Executor/ETree/ETNodeType.h"

#include <cstdint>

namespace Varav
{
namespace DSI
{
class IColumn;
}

namespace SQLEngine
{

class ETRelationalExpr
{
public:
    virtual ~ETRelationalExpr() {}

    virtual ETNodeType GetNodeType() const = 0;

    // The output column at the position, not handed over.
    virtual DSI::IColumn* GetColumn(uint16_t in_column) = 0;

    ETRelationalExpr() {}
    ETRelationalExpr(const ETRelationalExpr&) = delete;
    ETRelationalExpr& operator=(const ETRelationalExpr&) = delete;
};

} // namespace SQLEngine
} // namespace Varav

#endif
