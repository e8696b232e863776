// Holds, in order, the values a pair's SQL-to-C conversion functor is built from, for the pairs
// whose functor this build does not contain yet. The bulk builders fill it exactly as they will
// fill the pair's own functor.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_PENDINGSQLTOCFUNCTOR_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_PENDINGSQLTOCFUNCTOR_H

#include <cstdint>

namespace Varav
{
namespace Support
{

struct PendingSqlToCFunctor
{
    // Unused places are 0.
    int64_t values[4];
};

} // namespace Support
} // namespace Varav

#endif
