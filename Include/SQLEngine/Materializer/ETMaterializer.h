// The builder that turns an optimized algebra statement into an execution tree. For now it
// holds only what the nodes it builds read from it: the statement's executor context and the
// data engine's functor factory.
#ifndef VARAV_SQLENGINE_MATERIALIZER_ETMATERIALIZER_H
#define VARAV_SQLENGINE_MATERIALIZER_ETMATERIALIZER_H

namespace Varav
{
namespace SQLEngine
{

class DSIExtExecutorContext;
class IFunctorFactory;

class ETMaterializer
{
public:
    // The context is not owned and must outlive the materializer. The functor factory is the
    // one the data engine's custom behaviour provider offers (none when there is no provider,
    // or no data-engine context).
    explicit ETMaterializer(DSIExtExecutorContext* in_executorContext);

    virtual ~ETMaterializer();

    // The statement's executor context: the warning listener, the data-engine context and the
    // cancel flag.
    DSIExtExecutorContext* GetExecutorContext() const { return m_executorContext; }

    // The data engine's own arithmetic and comparisons, passed on to the node factories; may
    // be null.
    IFunctorFactory* GetFunctorFactory() const { return m_functorFactory; }

    ETMaterializer(const ETMaterializer&) = delete;
    ETMaterializer& operator=(const ETMaterializer&) = delete;

private:
    DSIExtExecutorContext* m_executorContext;
    IFunctorFactory* m_functorFactory;
};

} // namespace SQLEngine
} // namespace Varav

#endif
