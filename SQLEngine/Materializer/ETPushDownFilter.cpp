/*
 * Pairs a filter offered for push-down with a flag that starts out false, and refuses a null
 * filter at construction.
 */
#include "SQLEngine/Materializer/ETPushDownFilter.h"

#include "SQLEngine/DSIExt/SEThrow.h"

namespace Varav
{
namespace SQLEngine
{

ETPushDownFilter::ETPushDownFilter(AEBooleanExpr* in_filter) : m_filter(in_filter), m_isPushedDown(false)
{
    if (nullptr == in_filter)
    {
        SETHROW_INVALID_ARG_IN("Materializer/ETPushDownFilter");
    }
}

ETPushDownFilter::~ETPushDownFilter() {}

} // namespace SQLEngine
} // namespace Varav
