// value op ALL (sub-query) over a typed comparison functor: the ALL form of
// ETQuantifiedComparisonT, under the name the factory uses.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETALLQUANTIFIEDCOMPARISONT_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETALLQUANTIFIEDCOMPARISONT_H

#include "SQLEngine/Executor/ETree/Boolean/ETQuantifiedComparisonT.h"

namespace Varav
{
namespace SQLEngine
{

template <class F> class ETAllQuantifiedComparisonT : public ETQuantifiedComparisonT<F, SE_QUANT_ALL>
{
public:
    using ETQuantifiedComparisonT<F, SE_QUANT_ALL>::ETQuantifiedComparisonT;
};

} // namespace SQLEngine
} // namespace Varav

#endif
