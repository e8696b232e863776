// The fetch buffer of the Avatica clients: the body of the server's answer to one fetch, or
// the error the fetch met, which the reader raises when it reaches this frame.
#ifndef VARAV_VIDOVEV_POAVATICABUFFER_H
#define VARAV_VIDOVEV_POAVATICABUFFER_H

#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Vidovev/_IPOFetchBuffer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

    // How many fetch answers in a row may hold no rows without ending the result: a server
    // that answers so is not read on for ever.
    static const uint32_t MAX_EMPTY_FETCHES = 4;

    // Counts in io_emptyRun the fetch answers in a row, this one last, whose frame held no
    // rows and was not the last; the MAX_EMPTY_FETCHES-th becomes the buffer's error,
    // "POFetchNoProgress" (08S01), and true is returned: the caller counts the connection as
    // lost. Kept by the thread that sends the fetches.
    bool CountEmptyFetch(bool in_isEmptyNotDone, uint32_t& io_emptyRun)
    {
        if (!in_isEmptyNotDone || (nullptr != GetError()))
        {
            io_emptyRun = 0;
            return false;
        }
        if (++io_emptyRun < MAX_EMPTY_FETCHES)
        {
            return false;
        }
        SetError(Support::ErrorException(
            Support::DIAG_COMM_LINK_FAILURE, 101, Support::varav_wstring("POFetchNoProgress"),
            std::vector<Support::varav_wstring>(1, Support::varav_wstring(std::to_string(io_emptyRun)))));
        return true;
    }

    std::string m_response;

private:
    std::unique_ptr<Support::ErrorException> m_error;
};

} // namespace Vidovev
} // namespace Varav

#endif
