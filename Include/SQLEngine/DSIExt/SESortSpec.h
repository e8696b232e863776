// One key of a row order: a column position counted from 0 and its direction.
#ifndef VARAV_SQLENGINE_DSIEXT_SESORTSPEC_H
#define VARAV_SQLENGINE_DSIEXT_SESORTSPEC_H

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

struct SESortSpec
{
    SESortSpec(uint16_t in_column, bool in_isAscending) : m_column(in_column), m_isAscending(in_isAscending)
    {
    }

    bool operator==(const SESortSpec& in_other) const
    {
        return (m_column == in_other.m_column) && (m_isAscending == in_other.m_isAscending);
    }

    uint16_t m_column;
    bool m_isAscending;
};

} // namespace SQLEngine
} // namespace Varav

#endif
