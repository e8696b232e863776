// Call-stack capture for diagnostics; this platform captures nothing.
#pragma once

#include <string>
#include <vector>

namespace Varav {
namespace Support {

class CallStack
{
public:
    static void Generate(std::vector<std::string>& io_frames) { (void)io_frames; }
};

} // namespace Support
} // namespace Varav
