// Raising the engine's internal errors: each names the function (or operation) and the source
// file and line of the failed check, the three parameters of their message texts.
#ifndef VARAV_SQLENGINE_SETHROW_H
#define VARAV_SQLENGINE_SETHROW_H

#include "SQLEngine/DSIExt/SEInvalidArgumentException.h"
#include "SQLEngine/DSIExt/SEInvalidOperationException.h"
#include "SQLEngine/DSIExt/SEInvalidParseTreeException.h"
#include "Support/varav_wstring.h"

#include <vector>

namespace Varav
{
namespace SQLEngine
{

// The name, the file name without its folders, and the line in decimal.
std::vector<Support::varav_wstring> SESourceParams(const char* in_name, const char* in_file, int in_line);

// The name, the path as given (relative to the engine's source tree, without extension, such as
// "AETree/AENode"), and the line in decimal.
std::vector<Support::varav_wstring> SEPlaceParams(const char* in_name, const char* in_path, int in_line);

} // namespace SQLEngine
} // namespace Varav

#define SETHROW_INVALID_ARG()                                                                                \
    throw ::Varav::SQLEngine::SEInvalidArgumentException(                                                    \
        ::Varav::Support::SI_EK_INVALID_ARG,                                                                 \
        ::Varav::SQLEngine::SESourceParams(__func__, __FILE__, __LINE__))

#define SETHROW_INVALID_OPR(in_operation)                                                                    \
    throw ::Varav::SQLEngine::SEInvalidOperationException(                                                   \
        ::Varav::Support::SI_EK_INVALID_OPR,                                                                 \
        ::Varav::SQLEngine::SESourceParams(in_operation, __FILE__, __LINE__))

// The same with the place given as a path of the engine's tree, for code whose messages name it.
#define SETHROW_INVALID_ARG_IN(in_path)                                                                      \
    throw ::Varav::SQLEngine::SEInvalidArgumentException(                                                    \
        ::Varav::Support::SI_EK_INVALID_ARG, ::Varav::SQLEngine::SEPlaceParams(__func__, in_path, __LINE__))

#define SETHROW_INVALID_OPR_IN(in_operation, in_path)                                                        \
    throw ::Varav::SQLEngine::SEInvalidOperationException(                                                   \
        ::Varav::Support::SI_EK_INVALID_OPR,                                                                 \
        ::Varav::SQLEngine::SEPlaceParams(in_operation, in_path, __LINE__))

#endif
