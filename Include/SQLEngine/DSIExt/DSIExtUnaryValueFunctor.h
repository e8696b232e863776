// A data engine's negation of one operand; never called for a NULL operand.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTUNARYVALUEFUNCTOR_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTUNARYVALUEFUNCTOR_H

#include "SQLEngine/DSIExt/DSIExtUnaryFunctor.h"

namespace Varav
{
namespace SQLEngine
{

class DSIExtUnaryValueFunctor : public DSIExtUnaryFunctor
{
public:
    virtual bool RetrieveData(ETDataRequest& io_result) = 0;
};

} // namespace SQLEngine
} // namespace Varav

#endif
