/*
 * Keeps a heap copy of the posted conversion result in m_result for later reading.
 */
#include "Support/TypedDataWrapper/Conversions/SingleRowConversionListener.h"

namespace Varav
{
namespace Support
{

void SingleRowConversionListener::Post(const ConversionResult& in_result)
{
    m_result = new ConversionResult(in_result);
}

} // namespace Support
} // namespace Varav
