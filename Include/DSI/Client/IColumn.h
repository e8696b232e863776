// One column of a result or parameter set as the ODBC layer and the row storage see it: its
// names, its SQL type and its descriptive attributes.
#ifndef VARAV_DSI_CLIENT_ICOLUMN_H
#define VARAV_DSI_CLIENT_ICOLUMN_H

#include "Support/SharedPtr.h"

#include <cstdint>

namespace Varav
{
namespace Support
{
class ILogger;
class SqlTypeMetadata;
class varav_wstring;
} // namespace Support

namespace DSI
{

class DSIColumnMetadata;
class ICollation;

class IColumn
{
public:
    virtual ~IColumn() {}

    // The ODBC column size of the column's type for its declared length.
    virtual uint32_t GetColumnSize() = 0;
    virtual int32_t GetSearchable() = 0;
    virtual void GetLabel(Support::varav_wstring& out_label) = 0;
    virtual void GetName(Support::varav_wstring& out_name) = 0;
    virtual void GetTableName(Support::varav_wstring& out_tableName) = 0;
    virtual void GetCatalogName(Support::varav_wstring& out_catalogName) = 0;
    virtual void GetSchemaName(Support::varav_wstring& out_schemaName) = 0;
    // Owned by the column.
    virtual Support::SqlTypeMetadata* GetMetadata() = 0;
    // Owned by the column.
    virtual DSIColumnMetadata* GetColumnMetadata() = 0;
    virtual int32_t GetUpdatable() = 0;
    virtual void LogColumn(Support::ILogger* in_log) = 0;
    virtual bool IsAutoUnique() = 0;
    virtual bool IsCaseSensitive() = 0;
    virtual int32_t IsNullable() = 0;
    virtual bool IsUnnamed() = 0;
    virtual bool IsSortable() = 0;
    virtual int32_t GetCollatingCoercibility() = 0;

    // A new reference to the column's collation.
    virtual Support::SharedPtr<ICollation> GetCollation() = 0;
};

} // namespace DSI
} // namespace Varav

#endif
