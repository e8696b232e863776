// value op ANY (sub-query) over a typed comparison functor: the ANY form of
// ETQuantifiedComparisonT, under the name the factory uses.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETANYQUANTIFIEDCOMPARISONT_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETANYQUANTIFIEDCOMPARISONT_H

#include "SQLEngine/Executor/ETree/Boolean/ETQuantifiedComparisonT.h"

namespace Varav
{
namespace SQLEngine
{

template <class F> class ETAnyQuantifiedComparisonT : public ETQuantifiedComparisonT<F, SE_QUANT_ANY>
{
public:
    using ETQuantifiedComparisonT<F, SE_QUANT_ANY>::ETQuantifiedComparisonT;
};

} // namespace SQLEngine
} // namespace Varav

#endif
