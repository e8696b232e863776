// The default source of SQLProcedureColumns: for each procedure the metadata helper lists that
// passes the restrictions, first its parameters, then the columns of its results.
#ifndef VARAV_SQLENGINE_DSIEXT_METADATA_DSIEXTPROCEDURECOLUMNSMETADATASOURCE_H
#define VARAV_SQLENGINE_DSIEXT_METADATA_DSIEXTPROCEDURECOLUMNSMETADATASOURCE_H

#include "SQLEngine/DSIExt/DSIExtProcedure.h"
#include "SQLEngine/DSIExt/Metadata/DSIExtPartiallyFilteredMetadataSource.h"
#include "Support/SharedPtr.h"

#include <map>

namespace Varav
{
namespace DSI
{
class IColumns;
class IResult;
class IResults;
} // namespace DSI

namespace SQLEngine
{

class DSIExtSqlDataEngine;

class DSIExtProcedureColumnsMetadataSource : public DSIExtPartiallyFilteredMetadataSource
{
public:
    // A null helper or data engine is refused (InvalidArgument). Reads the engine's type
    // names once, from its own type-information result.
    DSIExtProcedureColumnsMetadataSource(const DSI::DSIMetadataRestrictions& in_restrictions,
                                         Support::AutoPtr<DSIExtMetadataHelper> in_helper,
                                         DSIExtSqlDataEngine* in_dataEngine);

    void CloseCursor() override;

    bool GetMetadata(DSI::DSIOutputMetadataColumnTag in_tag, Support::SqlData* io_data, int32_t in_offset,
                     int32_t in_maxSize) override;

    bool Move(DSI::DSIDirection in_direction, int32_t in_offset) override;

private:
    void LoadTypeNames();
    bool FetchProcedure();
    bool NextColumn();
    bool NextParameter();
    bool NextResultColumn();
    bool ParameterMetadata(int in_tag, Support::SqlData* io_data, int32_t in_offset, int32_t in_maxSize);
    bool ResultColumnMetadata(int in_tag, Support::SqlData* io_data, int32_t in_offset, int32_t in_maxSize);
    bool TypeName(int16_t in_sqlType, Support::SqlData* io_data, int32_t in_offset, int32_t in_maxSize);

    DSIExtSqlDataEngine* m_dataEngine;
    std::map<int16_t, Support::varav_wstring> m_typeNames;
    Support::SharedPtr<DSIExtProcedure> m_procedure;
    std::vector<DSIExtParameterMetadata>* m_parameters;
    size_t m_parameterIndex;
    DSI::IResults* m_results;
    DSI::IResult* m_result;
    DSI::IColumns* m_columns;
    uint16_t m_resultColumnIndex;
    bool m_isStarted;
    bool m_isParameterRow;
    bool m_isReturnValueNumbering;
    bool m_isInParameters;
    bool m_isInResultColumns;
};

} // namespace SQLEngine
} // namespace Varav

#endif
