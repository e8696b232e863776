// Turns a message key of a component into its text in a locale; shared between threads.
#ifndef VARAV_SUPPORT_IMESSAGESOURCE_H
#define VARAV_SUPPORT_IMESSAGESOURCE_H

#include "Support/ThreadSafeSharedObject.h"
#include "Support/varav_wstring.h"

#include <string>
#include <vector>

namespace Varav
{
namespace Support
{

class IMessageSource : public ThreadSafeSharedObject
{
public:
    virtual ~IMessageSource() {}

    // The native error code that the message file gives the key.
    virtual int GetNativeErrorCode(const varav_wstring& in_key, int in_componentId) = 0;

    // Each form always fills out_text (with the message, or with a text that says why there is
    // none) and, where present, out_nativeErrorCode (-1 when no message was found).
    virtual void LoadMessage(
        const std::string& in_locale,
        const varav_wstring& in_key,
        int in_componentId,
        varav_wstring& out_text) = 0;

    virtual void LoadMessage(
        const std::string& in_locale,
        const varav_wstring& in_key,
        int in_componentId,
        varav_wstring& out_text,
        int& out_nativeErrorCode) = 0;

    virtual void LoadMessage(
        const std::string& in_locale,
        const varav_wstring& in_key,
        int in_componentId,
        const std::vector<varav_wstring>& in_params,
        varav_wstring& out_text) = 0;

    virtual void LoadMessage(
        const std::string& in_locale,
        const varav_wstring& in_key,
        int in_componentId,
        const std::vector<varav_wstring>& in_params,
        varav_wstring& out_text,
        int& out_nativeErrorCode) = 0;
};

} // namespace Support
} // namespace Varav

#endif
