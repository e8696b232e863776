#include "Support/InvalidOperationException.h"

namespace Varav
{
namespace Support
{

const varav_wstring SI_EK_INVALID_OPR("InvalidOperation");

} // namespace Support
} // namespace Varav
