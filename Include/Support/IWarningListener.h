// The receiver of the diagnostic records of one handle. Lower layers post warnings (and the
// errors of a multi-row pass, which must not stop it) here instead of throwing; the ODBC
// layer's diagnostics manager implements it.
#ifndef VARAV_SUPPORT_IWARNINGLISTENER_H
#define VARAV_SUPPORT_IWARNINGLISTENER_H

#include "Support/DiagState.h"

#include <string>
#include <vector>

namespace Varav
{
namespace Support
{

class ErrorException;
class SQLState;
class varav_wstring;

class IWarningListener
{
public:
    virtual ~IWarningListener() {}

    // The locale that message texts are loaded in.
    virtual std::string GetLocale() = 0;

    // Each post adds one record; a post fails only by running out of memory. Row and column
    // are -1 when unknown.
    virtual void PostError(DiagState in_stateKey, int in_componentId, const varav_wstring& in_msgKey,
                           const std::vector<varav_wstring>& in_msgParams, int in_rowNum, int in_colNum) = 0;
    virtual void PostError(DiagState in_stateKey, int in_componentId, const varav_wstring& in_msgKey, int in_rowNum,
                           int in_colNum) = 0;
    virtual void PostError(const SQLState& in_sqlState, int in_componentId, const varav_wstring& in_msgKey,
                           const std::vector<varav_wstring>& in_msgParams, int in_rowNum, int in_colNum) = 0;
    virtual void PostError(const SQLState& in_sqlState, int in_componentId, const varav_wstring& in_msgKey,
                           int in_rowNum, int in_colNum) = 0;
    virtual void PostError(ErrorException& in_exception) = 0;

    virtual void PostPreformattedError(DiagState in_stateKey, int in_nativeError, const varav_wstring& in_text,
                                       int in_rowNum, int in_colNum) = 0;
    virtual void PostPreformattedError(const SQLState& in_sqlState, int in_nativeError, const varav_wstring& in_text,
                                       int in_rowNum, int in_colNum) = 0;
    virtual void PostPreformattedWarning(DiagState in_stateKey, int in_nativeError, const varav_wstring& in_text,
                                         int in_rowNum, int in_colNum) = 0;
    virtual void PostPreformattedWarning(const SQLState& in_sqlState, int in_nativeError,
                                         const varav_wstring& in_text, int in_rowNum, int in_colNum) = 0;

    virtual void PostWarning(DiagState in_stateKey, int in_componentId, const varav_wstring& in_msgKey, int in_rowNum,
                             int in_colNum) = 0;
    virtual void PostWarning(const SQLState& in_sqlState, int in_componentId, const varav_wstring& in_msgKey,
                             int in_rowNum, int in_colNum) = 0;
    virtual void PostWarning(DiagState in_stateKey, int in_componentId, const varav_wstring& in_msgKey,
                             const std::vector<varav_wstring>& in_msgParams, int in_rowNum, int in_colNum) = 0;
    virtual void PostWarning(const SQLState& in_sqlState, int in_componentId, const varav_wstring& in_msgKey,
                             const std::vector<varav_wstring>& in_msgParams, int in_rowNum, int in_colNum) = 0;
    virtual void PostWarning(ErrorException& in_exception, DiagState in_stateKey) = 0;
    virtual void PostWarning(ErrorException& in_exception, const SQLState& in_sqlState) = 0;

    virtual void SetLocale(const std::string& in_locale) = 0;
};

} // namespace Support
} // namespace Varav

#endif
