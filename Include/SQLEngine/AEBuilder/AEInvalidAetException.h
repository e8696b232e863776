// An algebra tree that breaks the shape the engine relies on: a general error (HY000) with the
// key "InvalidAET" and the source file and line of the failed check.
#ifndef VARAV_SQLENGINE_AEBUILDER_AEINVALIDAETEXCEPTION_H
#define VARAV_SQLENGINE_AEBUILDER_AEINVALIDAETEXCEPTION_H

#include "SQLEngine/DSIExt/SESqlEngineException.h"

#include <vector>

namespace Varav
{
namespace SQLEngine
{

class AEInvalidAetException : public SESqlEngineException
{
public:
    AEInvalidAetException(const Support::varav_wstring& in_msgKey,
                          const std::vector<Support::varav_wstring>& in_msgParams);
};

// The message key "InvalidAET".
extern const Support::varav_wstring AE_EK_INVALID_AET;

// The path of the source below the engine's tree and the line in decimal.
std::vector<Support::varav_wstring> AEPlaceParams(const char* in_path, int in_line);

} // namespace SQLEngine
} // namespace Varav

#define AETHROW_INVALID_AET_IN(in_path)                                                                      \
    throw ::Varav::SQLEngine::AEInvalidAetException(::Varav::SQLEngine::AE_EK_INVALID_AET,                   \
                                                    ::Varav::SQLEngine::AEPlaceParams(in_path, __LINE__))

#endif
