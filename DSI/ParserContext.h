#ifndef VARAV_DSI_PARSERCONTEXT_H
#define VARAV_DSI_PARSERCONTEXT_H

#include "Support/varav_wstring.h"

#include <cstdint>

namespace Varav
{
namespace DSI
{

// The state of one message lookup, handed to the XML parser's callbacks.
struct ParserContext
{
    // Inside a Package with the wanted component id.
    bool m_packageMatched;

    // The Error with the wanted key has been found.
    bool m_found;

    // The found Error has text other than white space; one without is taken as missing.
    bool m_hasText;

    // The message text is complete, or the wanted package has ended: nothing more is read.
    bool m_done;

    Support::varav_wstring m_wantedKey;

    Support::varav_wstring m_defaultComponent;

    Support::varav_wstring m_messageText;

    int32_t m_wantedComponentId;

    int32_t m_nativeErrorCode;

    uint16_t m_paramCount;

    bool m_showComponentName;

    // Depth of nested elements inside the matched Package, so its own end tag is recognised.
    int32_t m_packageDepth;
};

} // namespace DSI
} // namespace Varav

#endif
