// What CREATE TABLE hands the data engine: the new table's names, its owned column list and
// its owned table constraints. Shared by reference count while the table is created.
#ifndef VARAV_SQLENGINE_DDL_TABLESPECIFICATION_H
#define VARAV_SQLENGINE_DDL_TABLESPECIFICATION_H

#include "DSI/Client/IColumns.h"
#include "SQLEngine/DDL/TableConstraint.h"
#include "Support/AutoPtr.h"
#include "Support/AutoVector.h"
#include "Support/UnsafeSharedObject.h"
#include "Support/varav_wstring.h"

namespace Varav
{
namespace SQLEngine
{

class TableSpecification : public Support::UnsafeSharedObject
{
public:
    // Takes the constraints over (io_constraints is left empty) and the column list.
    TableSpecification(const Support::varav_wstring& in_catalog, const Support::varav_wstring& in_schema,
                       const Support::varav_wstring& in_name,
                       Support::AutoVector<TableConstraint>& io_constraints, DSI::IColumns* in_columns)
        : m_catalog(in_catalog), m_schema(in_schema), m_name(in_name), m_columns(in_columns)
    {
        m_constraints.swap(io_constraints);
    }

    ~TableSpecification() override {}

    const Support::varav_wstring& GetCatalog() const { return m_catalog; }
    const Support::varav_wstring& GetSchema() const { return m_schema; }
    const Support::varav_wstring& GetName() const { return m_name; }

    // Still owned by the specification.
    DSI::IColumns* GetColumns() const { return m_columns.Get(); }

    const Support::AutoVector<TableConstraint>& GetConstraints() const { return m_constraints; }

    TableSpecification(const TableSpecification&) = delete;
    TableSpecification& operator=(const TableSpecification&) = delete;

private:
    Support::varav_wstring m_catalog;
    Support::varav_wstring m_schema;
    Support::varav_wstring m_name;
    Support::AutoVector<TableConstraint> m_constraints;
    Support::AutoPtr<DSI::IColumns> m_columns;
};

} // namespace SQLEngine
} // namespace Varav

#endif
