// value op ALL (sub-query) over character values: the ALL form of
// ETCharQuantifiedComparisonT, under the name the factory uses.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETALLCHARQUANTIFIEDCOMPARISONT_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETALLCHARQUANTIFIEDCOMPARISONT_H

#include "SQLEngine/Executor/ETree/Boolean/ETCharQuantifiedComparisonT.h"

namespace Varav
{
namespace SQLEngine
{

template <class F> class ETAllCharQuantifiedComparisonT : public ETCharQuantifiedComparisonT<F, SE_QUANT_ALL>
{
public:
    using ETCharQuantifiedComparisonT<F, SE_QUANT_ALL>::ETCharQuantifiedComparisonT;
};

} // namespace SQLEngine
} // namespace Varav

#endif
