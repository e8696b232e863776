// A user-visible SQL error of the engine: the diagnostic state and key of an SESqlError (or a
// general error with a key) and the message parameters.
#ifndef VARAV_SQLENGINE_SESQLERROREXCEPTION_H
#define VARAV_SQLENGINE_SESQLERROREXCEPTION_H

#include "SQLEngine/DSIExt/SESqlEngineException.h"
#include "SQLEngine/DSIExt/SESqlError.h"

#include <vector>

namespace Varav
{
namespace SQLEngine
{

class SESqlErrorException : public SESqlEngineException
{
public:
    explicit SESqlErrorException(const SESqlError& in_error);

    SESqlErrorException(const SESqlError& in_error, const std::vector<Support::varav_wstring>& in_msgParams);

    // A general error (HY000) with the given key.
    explicit SESqlErrorException(const Support::varav_wstring& in_msgKey);

    SESqlErrorException(const Support::varav_wstring& in_msgKey,
                        const std::vector<Support::varav_wstring>& in_msgParams);
};

} // namespace SQLEngine
} // namespace Varav

#endif
