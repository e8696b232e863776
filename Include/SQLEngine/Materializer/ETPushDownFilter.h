// A conjunct offered for push-down, with the mark a node below sets when it takes it over.
#ifndef VARAV_SQLENGINE_MATERIALIZER_ETPUSHDOWNFILTER_H
#define VARAV_SQLENGINE_MATERIALIZER_ETPUSHDOWNFILTER_H

#include "SQLEngine/Materializer/IPushDownFilter.h"

namespace Varav
{
namespace SQLEngine
{

class ETPushDownFilter : public IPushDownFilter
{
public:
    // The conjunct is not owned; null is refused (InvalidArgument).
    explicit ETPushDownFilter(AEBooleanExpr* in_filter);
    ~ETPushDownFilter() override;

    AEBooleanExpr* GetFilter() override { return m_filter; }
    void SetIsPushedDown() override { m_isPushedDown = true; }
    bool WasPushedDown() override { return m_isPushedDown; }

private:
    AEBooleanExpr* m_filter;
    bool m_isPushedDown;
};

} // namespace SQLEngine
} // namespace Varav

#endif
