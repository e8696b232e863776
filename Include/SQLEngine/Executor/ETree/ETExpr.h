// An expression of the execution tree: a relation, a condition or a value. Each family adds its
// own Open; Close releases what Open acquired, recursively; IsOpen is true while the expression
// and all it owns are open; Reset brings an open expression back to its state just after Open
// without closing it (how a subtree is scanned again).
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_ETEXPR_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_ETEXPR_H

#include "SQLEngine/Executor/ETree/ETNode.h"

namespace Varav
{
namespace SQLEngine
{

class ETExpr : public ETNode
{
public:
    ~ETExpr() override;

    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    virtual void Reset() = 0;

protected:
    ETExpr() {}
};

} // namespace SQLEngine
} // namespace Varav

#endif
