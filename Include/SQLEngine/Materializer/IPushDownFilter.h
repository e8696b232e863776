// One conjunct of an enclosing condition, offered to the nodes below. A node that takes it over
// (a table scan evaluating it through an index) marks it; its creator then drops the conjunct
// from its own condition. The conjunct stays part of the algebra tree.
#ifndef VARAV_SQLENGINE_MATERIALIZER_IPUSHDOWNFILTER_H
#define VARAV_SQLENGINE_MATERIALIZER_IPUSHDOWNFILTER_H

namespace Varav
{
namespace SQLEngine
{

class AEBooleanExpr;

class IPushDownFilter
{
public:
    virtual ~IPushDownFilter() {}

    virtual AEBooleanExpr* GetFilter() = 0;
    virtual void SetIsPushedDown() = 0;
    virtual bool WasPushedDown() = 0;
};

} // namespace SQLEngine
} // namespace Varav

#endif
