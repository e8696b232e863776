#include "Support/UnsafeSharedObject.h"

namespace Varav
{
namespace Support
{

UnsafeSharedObject::~UnsafeSharedObject() {}

} // namespace Support
} // namespace Varav
