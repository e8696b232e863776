/*
 * Lists procedures, one row for each that passes the restrictions and filters and that the engine
 * can open. Move takes candidates from GetNextProcedureOrTable and keeps the opened procedure in
 * m_procedure, while GetMetadata takes the name parts from the current object and the procedure
 * type from m_procedure. Values may therefore be read only after a Move that returned true.
 */
#include "SQLEngine/DSIExt/Metadata/DSIExtProceduresMetadataSource.h"

#include "SQLEngine/DSIExt/DSIExtSqlDataEngine.h"
#include "SQLEngine/DSIExt/Metadata/DSIExtMetadataWriter.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"

#include <utility>

using namespace Varav::DSI;
using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

DSIExtProceduresMetadataSource::DSIExtProceduresMetadataSource(const DSIMetadataRestrictions& in_restrictions,
                                                               AutoPtr<DSIExtMetadataHelper> in_helper,
                                                               DSIExtSqlDataEngine* in_dataEngine)
    : DSIExtPartiallyFilteredMetadataSource(in_restrictions, std::move(in_helper), TAG_PROCEDURE_NAME),
      m_dataEngine(in_dataEngine)
{
    if (nullptr == in_dataEngine)
    {
        SETHROW_INVALID_ARG();
    }
}

bool DSIExtProceduresMetadataSource::Move(DSIDirection in_direction, int32_t)
{
    DSIExtMetadataWriter::CheckDirection(in_direction);
    // The previous row's procedure is released first, so m_procedure is null once the walk has
    // ended.
    m_procedure.Clear();
    // The helper's own failures end the walk: a cursor that fails may not move on.
    while (GetNextProcedureOrTable())
    {
        try
        {
            const _Identifier& current = GetCurrentObject();
            m_procedure = m_dataEngine->OpenProcedure(current.m_catalog, current.m_schema, current.m_name);
        }
        catch (const ErrorException& e)
        {
            ILogger* log = m_dataEngine->GetLog();
            if (nullptr != log)
            {
                log->LogError("Varav::SQLEngine", "DSIExtProceduresMetadataSource", "Move", e);
            }
            // One procedure that fails to open does not end the list; the error is logged if there
            // is a log, and the next candidate is tried.
            continue;
        }
        // A null procedure without an error is passed over as well, so a true result guarantees a
        // procedure for GetMetadata.
        if (!m_procedure.IsNull())
        {
            return true;
        }
    }
    return false;
}

bool DSIExtProceduresMetadataSource::GetMetadata(DSIOutputMetadataColumnTag in_tag, SqlData* io_data,
                                                 int32_t in_offset, int32_t in_maxSize)
{
    switch (static_cast<int>(in_tag))
    {
    case TAG_TABLE_CAT:
        return DSIExtMetadataWriter::Text(GetCurrentObject().m_catalog, io_data, in_offset, in_maxSize);
    case TAG_TABLE_SCHEM:
        return DSIExtMetadataWriter::Text(GetCurrentObject().m_schema, io_data, in_offset, in_maxSize);
    case TAG_PROCEDURE_NAME:
        return DSIExtMetadataWriter::Text(GetCurrentObject().m_name, io_data, in_offset, in_maxSize);
    case TAG_NUM_INPUT_PARAMS:
    case TAG_NUM_OUTPUT_PARAMS:
    case TAG_NUM_RESULT_SETS:
        // The counts are not worked out: each row reports -1 for all three.
        return DSIExtMetadataWriter::Number<int32_t>(-1, io_data);
    case TAG_PROCEDURE_TYPE:
        // Opening the procedure is needed for this column, which is 2 with a return value and 1
        // without.
        return DSIExtMetadataWriter::Number<int16_t>(m_procedure->HasReturnValue() ? 2 : 1, io_data);
    case TAG_REMARKS:
    case 75:
    case 76:
    case 91:
        return DSIExtMetadataWriter::Null(io_data);
    default:
        DSIExtMetadataWriter::ThrowBadTag(in_tag);
    }
}

} // namespace SQLEngine
} // namespace Varav
