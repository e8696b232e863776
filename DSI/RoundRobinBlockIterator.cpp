/*
 * Hands out row blocks in order; calling Next once m_position has reached m_end throws.
 */
#include "DSI/RoundRobinBlockIterator.h"

#include "DSI/DSIExceptionUtilities.h"

namespace Varav
{
namespace DSI
{

RowBlock* RoundRobinBlockIterator::Next()
{
    if (m_position == m_end)
    {
        DSIExceptionUtilities::DSIThrowInvalidOperationException("Next", __FILE__, __LINE__);
    }
    return *m_position++;
}

} // namespace DSI
} // namespace Varav
