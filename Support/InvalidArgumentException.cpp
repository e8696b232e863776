#include "Support/InvalidArgumentException.h"

namespace Varav
{
namespace Support
{

const varav_wstring SI_EK_INVALID_ARG("InvalidArgument");

} // namespace Support
} // namespace Varav
