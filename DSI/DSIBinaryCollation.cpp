#include "DSI/DSIBinaryCollation.h"

namespace Varav
{
namespace DSI
{

bool DSIBinaryCollation::IsEqual(const ICollation& in_other) const
{
    return nullptr != dynamic_cast<const DSIBinaryCollation*>(&in_other);
}

} // namespace DSI
} // namespace Varav
