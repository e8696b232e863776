// The default source of SQLProcedures: one row per procedure the metadata helper lists that
// passes the restrictions and opens through the data engine.
#ifndef VARAV_SQLENGINE_DSIEXT_METADATA_DSIEXTPROCEDURESMETADATASOURCE_H
#define VARAV_SQLENGINE_DSIEXT_METADATA_DSIEXTPROCEDURESMETADATASOURCE_H

#include "SQLEngine/DSIExt/DSIExtProcedure.h"
#include "SQLEngine/DSIExt/Metadata/DSIExtPartiallyFilteredMetadataSource.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace SQLEngine
{

class DSIExtSqlDataEngine;

class DSIExtProceduresMetadataSource : public DSIExtPartiallyFilteredMetadataSource
{
public:
    // A null helper or data engine is refused (InvalidArgument).
    DSIExtProceduresMetadataSource(const DSI::DSIMetadataRestrictions& in_restrictions,
                                   Support::AutoPtr<DSIExtMetadataHelper> in_helper,
                                   DSIExtSqlDataEngine* in_dataEngine);

    void CloseCursor() override { m_procedure.Clear(); }

    bool GetMetadata(DSI::DSIOutputMetadataColumnTag in_tag, Support::SqlData* io_data, int32_t in_offset,
                     int32_t in_maxSize) override;

    // A procedure that fails to open is logged and left out, as is one the engine does not
    // return.
    bool Move(DSI::DSIDirection in_direction, int32_t in_offset) override;

private:
    Support::SharedPtr<DSIExtProcedure> m_procedure;
    DSIExtSqlDataEngine* m_dataEngine;
};

} // namespace SQLEngine
} // namespace Varav

#endif
