#include "DSI/DSIDriverSingleton.h"

namespace Varav
{
namespace DSI
{

std::atomic<IDriver*> DSIDriverSingleton::s_dsiDriver(nullptr);

} // namespace DSI
} // namespace Varav
