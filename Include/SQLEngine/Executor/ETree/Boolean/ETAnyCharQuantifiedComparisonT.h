// value op ANY (sub-query) over character values: the ANY form of
// ETCharQuantifiedComparisonT, under the name the factory uses.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETANYCHARQUANTIFIEDCOMPARISONT_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETANYCHARQUANTIFIEDCOMPARISONT_H

#include "SQLEngine/Executor/ETree/Boolean/ETCharQuantifiedComparisonT.h"

namespace Varav
{
namespace SQLEngine
{

template <class F> class ETAnyCharQuantifiedComparisonT : public ETCharQuantifiedComparisonT<F, SE_QUANT_ANY>
{
public:
    using ETCharQuantifiedComparisonT<F, SE_QUANT_ANY>::ETCharQuantifiedComparisonT;
};

} // namespace SQLEngine
} // namespace Varav

#endif
