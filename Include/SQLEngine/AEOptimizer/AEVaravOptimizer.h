// The one entry into the algebra optimizer: run on every statement before it is materialized.
// It runs, in order and as the data engine's properties allow, join reordering and filter
// placement (queries only, when the reorder-joins property is exactly "Y"), the offer of
// operations to the data engine (whenever the data engine has an operation-handler factory,
// whatever the reorder-joins property says), and the caching pass (when the result-caching
// property is exactly "Y"). When the tree-log flags ask for them, and only under the driver's
// log settings (trace level, a log folder), the tree is written to "AETree.log" after each
// pass, and as GraphViz files.
#ifndef VARAV_SQLENGINE_AEOPTIMIZER_AEVARAVOPTIMIZER_H
#define VARAV_SQLENGINE_AEOPTIMIZER_AEVARAVOPTIMIZER_H

#include "SQLEngine/AEOptimizer/AEOptimizer.h"

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

class AEStatement;
class DSIExtDataEngineContext;
class DSIExtExecutorContext;
class DSIExtOperationHandlerFactory;
class DSIExtPassdownInformation;

class AEVaravOptimizer : public AEOptimizer
{
public:
    // Takes the context's operation-handler factory (may be null), pass-down information and
    // data-engine context, none owned. A null context throws SEInvalidArgumentException.
    AEVaravOptimizer(DSIExtExecutorContext* in_context, uint32_t in_parameterSetCount);

    ~AEVaravOptimizer() override;

    // Optimizes the tree below the statement in place. The reorder-joins and tree-log
    // properties are read first: a missing one fails with "InvalidDataEngineProp" (HY000)
    // before anything changes. Exceptions of the passes leave the tree as far as they got.
    void Optimize(AEStatement* in_statement) override;

private:
    AEVaravOptimizer(const AEVaravOptimizer&) = delete;
    AEVaravOptimizer& operator=(const AEVaravOptimizer&) = delete;

    DSIExtOperationHandlerFactory* m_handlerFactory;
    DSIExtPassdownInformation* m_passdownInfo;
    DSIExtDataEngineContext* m_context;
    uint32_t m_parameterSetCount;
};

} // namespace SQLEngine
} // namespace Varav

#endif
