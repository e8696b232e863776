// The listener of one value conversion: keeps a heap copy of the last outcome posted, so that
// a converter can hand the caller one owned result, or none.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_SINGLEROWCONVERSIONLISTENER_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_SINGLEROWCONVERSIONLISTENER_H

#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/IConversionListener.h"

namespace Varav
{
namespace Support
{

class SingleRowConversionListener : public IConversionListener
{
public:
    SingleRowConversionListener() {}

    virtual ~SingleRowConversionListener() {}

    // The copy is made before the earlier result is released: should the copy fail, the
    // listener still holds that earlier result.
    virtual void Post(const ConversionResult& in_result) override;

    // The held result, now owned by the caller (null when nothing was posted); the listener
    // then holds nothing.
    ConversionResult* TakeResult() { return m_result.Detach(); }

    SingleRowConversionListener(const SingleRowConversionListener&) = delete;
    SingleRowConversionListener& operator=(const SingleRowConversionListener&) = delete;

private:
    AutoPtr<ConversionResult> m_result;
};

} // namespace Support
} // namespace Varav

#endif
