// A buffer that a client's fetch fills with one frame of rows, or with the failure it met.
#ifndef VARAV_VIDOVEV_IPOFETCHBUFFER_H
#define VARAV_VIDOVEV_IPOFETCHBUFFER_H

namespace Varav
{
namespace Vidovev
{

class _IPOFetchBuffer
{
public:
    virtual ~_IPOFetchBuffer() {}
};

} // namespace Vidovev
} // namespace Varav

#endif
