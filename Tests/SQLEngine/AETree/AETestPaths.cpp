#include "AETree/AETestPaths.h"

namespace Varav
{
namespace Tests
{

const char* AETestSourceDir()
{
    return VARAV_SOURCE_DIR;
}

} // namespace Tests
} // namespace Varav
