#include "DSI/DSIDriverSingleton.h"

namespace Varav
{
namespace DSI
{

IDriver* DSIDriverSingleton::s_dsiDriver = nullptr;

} // namespace DSI
} // namespace Varav
