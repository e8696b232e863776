// The body of one request as the clients hand it to the transport.
#ifndef VARAV_VIDOVEV_DATATOSEND_H
#define VARAV_VIDOVEV_DATATOSEND_H

#include <cstdint>

namespace Varav
{
namespace Vidovev
{

struct _DataToSend
{
    const char* m_data; // not owned
    uint32_t m_length;
    uint32_t m_readPosition; // the bytes from here to m_length are sent
};

} // namespace Vidovev
} // namespace Varav

#endif
