// A message source for the diagnostics tests: the text of a key is "<locale>:<key>" followed by
// its parameters, and its native code is 7000 plus the component, so a test can see which
// locale, key and parameters a record was made from.
#ifndef VARAV_TESTS_ODBC_KEYECHOMESSAGESOURCE_H
#define VARAV_TESTS_ODBC_KEYECHOMESSAGESOURCE_H

#include "Support/IMessageSource.h"
#include "Support/varav_wstring.h"

#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{

class KeyEchoMessageSource : public Support::IMessageSource
{
public:
    int GetNativeErrorCode(const Support::varav_wstring&, int in_componentId) override { return 7000 + in_componentId; }

    void LoadMessage(const std::string& in_locale, const Support::varav_wstring& in_key, int in_componentId,
                     Support::varav_wstring& out_text) override
    {
        int code = 0;
        LoadMessage(in_locale, in_key, in_componentId, out_text, code);
    }

    void LoadMessage(const std::string& in_locale, const Support::varav_wstring& in_key, int in_componentId,
                     Support::varav_wstring& out_text, int& out_nativeErrorCode) override
    {
        LoadMessage(in_locale, in_key, in_componentId, std::vector<Support::varav_wstring>(), out_text,
                    out_nativeErrorCode);
    }

    void LoadMessage(const std::string& in_locale, const Support::varav_wstring& in_key, int in_componentId,
                     const std::vector<Support::varav_wstring>& in_params, Support::varav_wstring& out_text) override
    {
        int code = 0;
        LoadMessage(in_locale, in_key, in_componentId, in_params, out_text, code);
    }

    void LoadMessage(const std::string& in_locale, const Support::varav_wstring& in_key, int in_componentId,
                     const std::vector<Support::varav_wstring>& in_params, Support::varav_wstring& out_text,
                     int& out_nativeErrorCode) override
    {
        ++m_loads;
        out_text = Support::varav_wstring(in_locale + ":") + in_key;
        for (const Support::varav_wstring& param : in_params)
        {
            out_text += Support::varav_wstring(" ") + param;
        }
        out_nativeErrorCode = 7000 + in_componentId;
    }

    int m_loads = 0;
};

} // namespace Tests
} // namespace Varav

#endif
