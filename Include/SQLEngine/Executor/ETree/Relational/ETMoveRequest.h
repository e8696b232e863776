// One move asked of a relational expression: a direction and, for absolute and relative moves,
// a row number or a distance. Operators pass on unchanged the request they received.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETMOVEREQUEST_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETMOVEREQUEST_H

#include "DSI/Client/DSIDirection.h"

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

struct ETMoveRequest
{
    ETMoveRequest() : m_direction(DSI::DSI_DIR_NEXT), m_offset(0) {}
    ETMoveRequest(DSI::DSIDirection in_direction, int32_t in_offset)
        : m_direction(in_direction), m_offset(in_offset)
    {
    }

    DSI::DSIDirection m_direction;
    int32_t m_offset;
};

} // namespace SQLEngine
} // namespace Varav

#endif
