#ifndef VARAV_DSI_DSIEXCEPTION_H
#define VARAV_DSI_DSIEXCEPTION_H

#include "Support/ErrorException.h"
#include "Support/varav_wstring.h"

#include <vector>

namespace Varav
{
namespace DSI
{

// Failures of the data-store interface layer; their messages belong to component 2.
class DSIException : public Support::ErrorException
{
public:
    // The message component of the data-store interface layer.
    static const int DSI_COMPONENT_ID = 2;

    DSIException(Support::DiagState in_state, const Support::varav_wstring& in_key,
                 const std::vector<Support::varav_wstring>& in_params, int in_row, int in_column);

    DSIException(const Support::varav_wstring& in_key, const std::vector<Support::varav_wstring>& in_params,
                 int in_row, int in_column);

    DSIException(Support::DiagState in_state, const Support::varav_wstring& in_key, int in_row,
                 int in_column);

    DSIException(const Support::varav_wstring& in_key, int in_row, int in_column);

    DSIException(bool in_preformatted, const Support::varav_wstring& in_text, int in_nativeErrorCode,
                 int in_row, int in_column);
};

} // namespace DSI
} // namespace Varav

#endif
