// The conversion listener of a pass that converts a whole rowset of one column: outcomes are
// recorded under the row being converted, which the pass's owner and converter advance
// through the shared row counter.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_IBULKCONVERSIONLISTENER_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_IBULKCONVERSIONLISTENER_H

#include "Support/TypedDataWrapper/IConversionListener.h"

#include <cstdint>

namespace Varav
{
namespace Support
{

class IBulkConversionListener : public IConversionListener
{
public:
    virtual ~IBulkConversionListener() {}

    // The counter of the row being converted; converters advance it after each row.
    virtual uint32_t& GetRowNumberSource() const = 0;

    // Copies the current value of the given counter into the listener's own counter.
    virtual void RegisterRowNumberSource(const uint32_t& in_rowNumberSource) = 0;
};

} // namespace Support
} // namespace Varav

#endif
