// The receiver of conversion outcomes for converters that report instead of returning: a
// converter posts each outcome it detects (a shared predefined result) and the listener
// decides what becomes of it.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_ICONVERSIONLISTENER_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_ICONVERSIONLISTENER_H

namespace Varav
{
namespace Support
{

class ConversionResult;

class IConversionListener
{
public:
    virtual ~IConversionListener() {}

    // The result is shared; the listener copies what it keeps.
    virtual void Post(const ConversionResult& in_result) = 0;
};

} // namespace Support
} // namespace Varav

#endif
