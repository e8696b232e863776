// One row of a property table: the key, the kind of value stored and the value. The property
// tables of the driver, connection and statement bases are arrays of these.
#ifndef VARAV_DSI_DSIPROPERTYDEFAULT_H
#define VARAV_DSI_DSIPROPERTYDEFAULT_H

#include "Support/AttributeData.h"

#include <cstdint>

namespace Varav
{
namespace DSI
{

struct DSIPropertyDefault
{
    int32_t m_key;
    Support::AttributeType m_type;
    // The value of a numeric kind, cut to the kind's width.
    uint32_t m_number;
    // The text of a wide-string kind in ASCII; null makes the null string.
    const char* m_text;

    // A new value of the row's kind that the caller owns.
    Support::AttributeData* MakeValue() const;
};

} // namespace DSI
} // namespace Varav

#endif
