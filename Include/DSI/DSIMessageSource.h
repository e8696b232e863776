#ifndef VARAV_DSI_DSIMESSAGESOURCE_H
#define VARAV_DSI_DSIMESSAGESOURCE_H

#include "Support/IMessageSource.h"
#include "Support/varav_wstring.h"

#include <string>
#include <vector>

namespace Varav
{
namespace DSI
{

class DSIMessageManager;

// The driver's message source: looks messages up through its manager in the XML message
// files and fills their numbered placeholders (%1%, %2%, ...) with the exception's
// parameters.
class DSIMessageSource : public Support::IMessageSource
{
public:
    // With the vendor prefix on, every found message begins with "[Varav]" (or the name given
    // to SetVendorName).
    explicit DSIMessageSource(bool in_vendorPrefixOn);

    virtual ~DSIMessageSource();

    void RegisterMessages(const std::string& in_fileBaseName, int in_componentId);

    void RegisterMessages(const std::string& in_fileBaseName, const std::vector<int>& in_componentIds);

    void SetVendorName(const Support::varav_wstring& in_vendorName);

    void SetVendorStringPrefixed(bool in_vendorPrefixOn);

    // Always answered from the en-US messages; -1 when there is no message.
    int GetNativeErrorCode(const Support::varav_wstring& in_key, int in_componentId) override;

    void LoadMessage(const std::string& in_locale, const Support::varav_wstring& in_key, int in_componentId,
                     Support::varav_wstring& out_message) override;

    void LoadMessage(const std::string& in_locale, const Support::varav_wstring& in_key, int in_componentId,
                     Support::varav_wstring& out_message, int& out_nativeErrorCode) override;

    void LoadMessage(const std::string& in_locale, const Support::varav_wstring& in_key, int in_componentId,
                     const std::vector<Support::varav_wstring>& in_params,
                     Support::varav_wstring& out_message) override;

    void LoadMessage(const std::string& in_locale, const Support::varav_wstring& in_key, int in_componentId,
                     const std::vector<Support::varav_wstring>& in_params,
                     Support::varav_wstring& out_message, int& out_nativeErrorCode) override;

    // Fills the placeholders %n% with the n-th parameter (from 1). A placeholder without a
    // parameter stays as written; problems are logged as warnings. Never throws.
    Support::varav_wstring
    GetParameterizedMessage(const Support::varav_wstring& in_message,
                            const std::vector<Support::varav_wstring>& in_params) const;

    // The index (from 0) of the placeholder opening at or after in_start, or -1; the
    // positions of its two percent signs (-1 when missing).
    int GetParameterIndex(const Support::varav_wstring& in_message, int in_start, int& out_opening,
                          int& out_closing) const;

private:
    DSIMessageSource(const DSIMessageSource&) = delete;
    DSIMessageSource& operator=(const DSIMessageSource&) = delete;

    DSIMessageManager* m_manager;
};

} // namespace DSI
} // namespace Varav

#endif
