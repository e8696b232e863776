// A data engine's arithmetic over two operands (+, -, *, /).
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTBINARYVALUEFUNCTOR_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTBINARYVALUEFUNCTOR_H

#include "SQLEngine/DSIExt/DSIExtBinaryFunctor.h"

namespace Varav
{
namespace SQLEngine
{

class DSIExtBinaryValueFunctor : public DSIExtBinaryFunctor
{
public:
    // Writes the result of the operand values into the request; the answer is the node's own
    // (whether more of the value remains to be read).
    virtual bool RetrieveData(ETDataRequest& io_result) = 0;
};

} // namespace SQLEngine
} // namespace Varav

#endif
