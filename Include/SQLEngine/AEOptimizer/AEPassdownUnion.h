// Offers a union of two data-engine tables to the data engine's union handler.
#ifndef VARAV_SQLENGINE_AEOPTIMIZER_AEPASSDOWNUNION_H
#define VARAV_SQLENGINE_AEOPTIMIZER_AEPASSDOWNUNION_H

#include "SQLEngine/AETree/Relational/AERelationalExpr.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AEUnion;
class DSIExtOperationHandlerFactory;

class AEPassdownUnion
{
public:
    // Borrows the factory.
    explicit AEPassdownUnion(DSIExtOperationHandlerFactory* in_factory);

    virtual ~AEPassdownUnion() {}

    // A table over the data engine's result, named like the union's left operand, or null when
    // the union stays. A result whose columns do not match the union's is refused with
    // SELogicErrorException.
    Support::AutoPtr<AERelationalExpr> Passdown(AEUnion* in_union);

private:
    DSIExtOperationHandlerFactory* m_factory;

    AEPassdownUnion(const AEPassdownUnion&) = delete;
    AEPassdownUnion& operator=(const AEPassdownUnion&) = delete;
};

} // namespace SQLEngine
} // namespace Varav

#endif
