/*
 * Turns an SESqlError, or a bare message key, into an engine exception that can be thrown. With an
 * SESqlError, the state, key, row and column are taken from it; with a key alone, the state is the
 * general error and the position is -1, -1. Each form also comes with message parameters.
 */
#include "SQLEngine/DSIExt/SESqlErrorException.h"

namespace Varav
{
namespace SQLEngine
{

using namespace Varav::Support;

SESqlErrorException::SESqlErrorException(const SESqlError& in_error)
    : SESqlEngineException(in_error.GetDiagState(), in_error.GetMessageKey(), in_error.GetRowNumber(),
                           in_error.GetColumnNumber())
{
}

SESqlErrorException::SESqlErrorException(const SESqlError& in_error,
                                         const std::vector<varav_wstring>& in_msgParams)
    : SESqlEngineException(in_error.GetDiagState(), in_error.GetMessageKey(), in_msgParams,
                           in_error.GetRowNumber(), in_error.GetColumnNumber())
{
}

SESqlErrorException::SESqlErrorException(const varav_wstring& in_msgKey)
    : SESqlEngineException(DIAG_GENERAL_ERROR, in_msgKey, -1, -1)
{
}

SESqlErrorException::SESqlErrorException(const varav_wstring& in_msgKey,
                                         const std::vector<varav_wstring>& in_msgParams)
    : SESqlEngineException(DIAG_GENERAL_ERROR, in_msgKey, in_msgParams, -1, -1)
{
}

} // namespace SQLEngine
} // namespace Varav
