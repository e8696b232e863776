// The internal-error throws of the SQL generators and the parse-tree utilities: the engine's
// exceptions with the source file and the line of the failed check as parameters. Each source
// file that includes this defines PS_CHECK_SOURCE_FILE (its own name) first.
#ifndef VARAV_SQLENGINE_PSGENERATORCHECKS_H
#define VARAV_SQLENGINE_PSGENERATORCHECKS_H

#include "SQLEngine/DSIExt/SEInvalidArgumentException.h"
#include "SQLEngine/DSIExt/SEInvalidOperationException.h"
#include "SQLEngine/DSIExt/SEInvalidParseTreeException.h"
#include "Support/InvalidArgumentException.h"
#include "Support/InvalidOperationException.h"
#include "Support/NumberConverter.h"

#include <vector>

namespace Varav
{
namespace SQLEngine
{
namespace GeneratorChecks
{

inline std::vector<Support::varav_wstring> Where(const char* in_file, int in_line)
{
    return {Support::varav_wstring(in_file), Support::NumberConverter::ConvertInt32ToWString(in_line)};
}

[[noreturn]] inline void ThrowInvalidArgument(const char* in_file, int in_line)
{
    throw SEInvalidArgumentException(Support::SI_EK_INVALID_ARG, Where(in_file, in_line));
}

[[noreturn]] inline void ThrowInvalidParseTree(const char* in_file, int in_line)
{
    throw SEInvalidParseTreeException(SE_EK_INVALID_PT, Where(in_file, in_line));
}

[[noreturn]] inline void ThrowInvalidOperation(const char* in_operation, const char* in_file, int in_line)
{
    std::vector<Support::varav_wstring> params = Where(in_file, in_line);
    params.insert(params.begin(), Support::varav_wstring(in_operation));
    throw SEInvalidOperationException(Support::SI_EK_INVALID_OPR, params);
}

} // namespace GeneratorChecks
} // namespace SQLEngine
} // namespace Varav

#define PS_THROW_INVALID_ARGUMENT()                                                                          \
    ::Varav::SQLEngine::GeneratorChecks::ThrowInvalidArgument(PS_CHECK_SOURCE_FILE, __LINE__)
#define PS_THROW_INVALID_PARSE_TREE()                                                                        \
    ::Varav::SQLEngine::GeneratorChecks::ThrowInvalidParseTree(PS_CHECK_SOURCE_FILE, __LINE__)
#define PS_THROW_INVALID_OPERATION(op)                                                                       \
    ::Varav::SQLEngine::GeneratorChecks::ThrowInvalidOperation(op, PS_CHECK_SOURCE_FILE, __LINE__)

#endif
