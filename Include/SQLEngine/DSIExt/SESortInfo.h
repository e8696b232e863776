// The order in which a data engine delivers the rows of a relation it took over: a value of
// the engine's choosing and the sort keys; -1 and no keys when no order applies.
#ifndef VARAV_SQLENGINE_DSIEXT_SESORTINFO_H
#define VARAV_SQLENGINE_DSIEXT_SESORTINFO_H

#include "SQLEngine/DSIExt/SESortSpec.h"

#include <cstdint>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

struct SESortInfo
{
    SESortInfo() : m_sortInfo(-1) {}

    SESortInfo(int32_t in_sortInfo, const std::vector<SESortSpec>& in_sortSpecs)
        : m_sortInfo(in_sortInfo), m_sortSpecs(in_sortSpecs)
    {
    }

    int32_t m_sortInfo;
    std::vector<SESortSpec> m_sortSpecs;
};

} // namespace SQLEngine
} // namespace Varav

#endif
