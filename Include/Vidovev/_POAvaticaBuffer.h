// The fetch buffer of the Avatica clients: the body of the server's answer to one fetch, or
// the error the fetch met, which the reader raises when it reaches this frame.
#ifndef VARAV_VIDOVEV_POAVATICABUFFER_H
#define VARAV_VIDOVEV_POAVATICABUFFER_H

#include "Support/ErrorException.h"
#include "Vidovev/_IPOFetchBuffer.h"

#include <memory>
#include <string>

namespace Varav
{
namespace Vidovev
{

class _POAvaticaBuffer : public _IPOFetchBuffer
{
public:
    virtual ~_POAvaticaBuffer() {}

    // Replaces any failure recorded before.
    void SetError(const Support::ErrorException& in_error)
    {
        m_error.reset(new Support::ErrorException(in_error));
    }
    void ClearError() { m_error.reset(); }
    const Support::ErrorException* GetError() const { return m_error.get(); }

    std::string m_response;

private:
    std::unique_ptr<Support::ErrorException> m_error;
};

} // namespace Vidovev
} // namespace Varav

#endif
