// The Vidovev type catalogue: the types the server knows under their Vidovev names, each integer,
// floating-point, date and time type followed by its unsigned row, in DATA_TYPE order.
#ifndef VARAV_VIDOVEV_CORE_POTYPEINFOMETADATASOURCE_H
#define VARAV_VIDOVEV_CORE_POTYPEINFOMETADATASOURCE_H

#include "SQLEngine/DSIExt/DSIExtTypeInfoMetadataSource.h"

#include <vector>

namespace Varav
{
namespace Vidovev
{

struct VidovevSettings;

class POTypeInfoMetadataSource : public SQLEngine::DSIExtTypeInfoMetadataSource
{
public:
    // Reads every row at once: the base offers its types in a fixed order of its own, and ODBC
    // wants the rows ordered by DATA_TYPE.
    POTypeInfoMetadataSource(const DSI::DSIMetadataRestrictions& in_restrictions,
                             const VidovevSettings& in_settings, bool in_isODBC3);

    ~POTypeInfoMetadataSource() override;

    void CloseCursor() override;

    bool Move(DSI::DSIDirection in_direction, int32_t in_offset) override;

    int32_t PrepareType(SQLEngine::SqlTypeInfo& io_info) override;

private:
    const VidovevSettings& m_settings;
    bool m_unsignedRowDue;
    std::vector<SQLEngine::SqlTypeInfo> m_rows;
    size_t m_next;
};

} // namespace Vidovev
} // namespace Varav

#endif
