/*
 * Negates a three-valued boolean: true and false swap, unknown stays unknown, and a code outside
 * these three raises an error.
 */
#include "SQLEngine/Executor/ETree/ETBoolean.h"

#include "SQLEngine/DSIExt/SEThrow.h"

namespace Varav
{
namespace SQLEngine
{

ETBoolean ETBoolean::operator!() const
{
    switch (m_code)
    {
    case ET_TRUE:
        return ET_FALSE;
    case ET_FALSE:
        return ET_TRUE;
    case ET_UNKNOWN:
        return ET_UNKNOWN;
    default:
        SETHROW_INVALID_OPR_IN("operator!", "../../../Include/SQLEngine/Executor/ETree/ETBoolean");
    }
}

} // namespace SQLEngine
} // namespace Varav
