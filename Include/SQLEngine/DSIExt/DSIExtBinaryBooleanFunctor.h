// A data engine's comparison of two operands.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTBINARYBOOLEANFUNCTOR_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTBINARYBOOLEANFUNCTOR_H

#include "SQLEngine/DSIExt/DSIExtBinaryFunctor.h"
#include "SQLEngine/Executor/ETree/ETBoolean.h"

namespace Varav
{
namespace SQLEngine
{

class DSIExtBinaryBooleanFunctor : public DSIExtBinaryFunctor
{
public:
    // The comparison's three-valued result for the operand values.
    virtual ETBoolean Evaluate() = 0;
};

} // namespace SQLEngine
} // namespace Varav

#endif
