/*
 * Defines an exception that carries a message key and parameters as a general error, and the
 * helper that packs a source path and line number into such parameters for the builders'
 * exceptions.
 */
#include "SQLEngine/AEBuilder/AEInvalidAetException.h"

#include "Support/NumberConverter.h"

namespace Varav
{
namespace SQLEngine
{

const Support::varav_wstring AE_EK_INVALID_AET("InvalidAET");

AEInvalidAetException::AEInvalidAetException(const Support::varav_wstring& in_msgKey,
                                             const std::vector<Support::varav_wstring>& in_msgParams)
    : SESqlEngineException(Support::DIAG_GENERAL_ERROR, in_msgKey, in_msgParams, -1, -1)
{
}

std::vector<Support::varav_wstring> AEPlaceParams(const char* in_path, int in_line)
{
    // The order is fixed: path first, then the line as text.
    return std::vector<Support::varav_wstring>{Support::varav_wstring(in_path),
                                               Support::NumberConverter::ConvertInt32ToWString(in_line)};
}

} // namespace SQLEngine
} // namespace Varav
