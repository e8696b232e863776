/*
 * Serves the properties of one result column from two objects it owns, the SQL type metadata and
 * the column metadata. Both constructors take ownership and refuse column metadata that is null or
 * has no collation, so the getters can read m_columnMetadata without checking it. The size needs
 * both objects: the stored length goes through the type metadata.
 */
#include "DSI/Client/DSIColumn.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/DSIException.h"
#include "DSI/ICollation.h"
#include "Support/ILogger.h"
#include "Support/InvalidArgumentException.h"
#include "Support/SupportError.h"
#include "Support/LogLevel.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

namespace Varav
{
namespace DSI
{

using namespace Varav::Support;

namespace
{

[[noreturn]] void ThrowNoCollation(const char* in_line)
{
    // The parameters are, in order, the argument name, the source name and a line given as text.
    std::vector<varav_wstring> params;
    params.push_back(varav_wstring("in_columnMetadata"));
    params.push_back(varav_wstring("Client/DSIColumn"));
    params.push_back(varav_wstring(in_line));
    throw InvalidArgumentException(DIAG_GENERAL_ERROR, DSIException::DSI_COMPONENT_ID,
                                   SupportError(SI_ERR_INVALID_ARGUMENT), params);
}

bool HasCollation(const DSIColumnMetadata* in_columnMetadata)
{
    // The null test comes first, so missing metadata counts as having no collation instead of
    // being dereferenced.
    return (nullptr != in_columnMetadata) && !in_columnMetadata->m_collation.IsNull();
}

} // namespace

// Ownership of both pointers passes at the call, even when the constructor throws, so the caller
// must not delete them afterwards. in_metadata has to be non-null, since GetColumnSize and
// LogColumn dereference it.
DSIColumn::DSIColumn(SqlTypeMetadata* in_metadata, DSIColumnMetadata* in_columnMetadata)
    : m_metadata(in_metadata), m_columnMetadata(in_columnMetadata)
{
    if (!HasCollation(in_columnMetadata))
    {
        // The column owned both from the start; it cannot be made, so nobody else will free them.
        delete m_metadata;
        delete m_columnMetadata;
        ThrowNoCollation("151");
    }
}

// The members start as null and the AutoPtr parameters keep ownership until the check has passed;
// a throw therefore frees both objects through the parameters.
DSIColumn::DSIColumn(AutoPtr<SqlTypeMetadata> in_metadata, AutoPtr<DSIColumnMetadata> in_columnMetadata)
    : m_metadata(nullptr), m_columnMetadata(nullptr)
{
    if (!HasCollation(in_columnMetadata.Get()))
    {
        ThrowNoCollation("161");
    }
    // Detach stops the parameters from deleting objects that the destructor now frees.
    m_metadata = in_metadata.Detach();
    m_columnMetadata = in_columnMetadata.Detach();
}

DSIColumn::~DSIColumn()
{
    delete m_metadata;
    delete m_columnMetadata;
}

uint32_t DSIColumn::GetColumnSize()
{
    return m_metadata->GetColumnSize(m_columnMetadata->m_columnLength);
}

int32_t DSIColumn::GetSearchable()
{
    return m_columnMetadata->m_searchable;
}

void DSIColumn::GetLabel(varav_wstring& out_label)
{
    out_label = m_columnMetadata->m_label;
}

void DSIColumn::GetName(varav_wstring& out_name)
{
    out_name = m_columnMetadata->m_name;
}

void DSIColumn::GetTableName(varav_wstring& out_tableName)
{
    out_tableName = m_columnMetadata->m_tableName;
}

void DSIColumn::GetCatalogName(varav_wstring& out_catalogName)
{
    out_catalogName = m_columnMetadata->m_catalogName;
}

void DSIColumn::GetSchemaName(varav_wstring& out_schemaName)
{
    out_schemaName = m_columnMetadata->m_schemaName;
}

int32_t DSIColumn::GetUpdatable()
{
    return m_columnMetadata->m_updatable;
}

void DSIColumn::LogColumn(ILogger* in_log)
{
    if (in_log->GetLogLevel() > LOG_DEBUG)
    {
        in_log->LogFunctionEntrance("Varav::DSI", "DSIColumn", "LogColumn");
    }
    // The UTF-8 text is made inside the call so that it lives until LogTrace returns; a c_str()
    // pointer kept from an earlier statement could dangle.
    in_log->LogTrace("Varav::DSI", "DSIColumn", "LogColumn", "\tName: %s",
                     m_columnMetadata->m_name.GetAsUTF8().c_str());
    in_log->LogTrace("Varav::DSI", "DSIColumn", "LogColumn", "\tType: %s",
                     m_metadata->GetTypeName().GetAsUTF8().c_str());
}

bool DSIColumn::IsAutoUnique()
{
    return m_columnMetadata->m_autoUnique;
}

bool DSIColumn::IsCaseSensitive()
{
    return m_columnMetadata->m_caseSensitive;
}

int32_t DSIColumn::IsNullable()
{
    return m_columnMetadata->m_nullable;
}

bool DSIColumn::IsUnnamed()
{
    return m_columnMetadata->m_unnamed;
}

bool DSIColumn::IsSortable()
{
    return m_columnMetadata->m_sortable;
}

int32_t DSIColumn::GetCollatingCoercibility()
{
    return m_columnMetadata->m_collatingCoercibility;
}

SharedPtr<ICollation> DSIColumn::GetCollation()
{
    return m_columnMetadata->m_collation;
}

} // namespace DSI
} // namespace Varav
