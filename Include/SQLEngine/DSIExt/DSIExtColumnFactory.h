// The column factory of the framework: a data engine's own column when CreateCustomColumn gives
// one, otherwise a result-set column of the type the data engine knows by that name, with the
// written length, precision and scale.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTCOLUMNFACTORY_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTCOLUMNFACTORY_H

#include "SQLEngine/DSIExt/IColumnFactory.h"

namespace Varav
{
namespace SQLEngine
{

class DSIExtSqlDataEngine;

class DSIExtColumnFactory : public IColumnFactory
{
public:
    // The data engine is not owned.
    explicit DSIExtColumnFactory(DSIExtSqlDataEngine* in_dataEngine) : m_dataEngine(in_dataEngine) {}

    // A type name the data engine does not know throws SQL error "InvalidSqlDataTypeSpecified";
    // parameters the type does not take "InvalidNumberTypeParameters"; a parameter that is not
    // a number fails in its conversion. Nothing is left behind.
    Support::AutoPtr<DSI::IColumn>
    CreateColumn(const Support::varav_wstring& in_catalog, const Support::varav_wstring& in_schema,
                 const Support::varav_wstring& in_table, const Support::varav_wstring& in_column,
                 const Support::varav_wstring& in_typeName,
                 const std::vector<Support::varav_wstring>& in_typeParameters, int32_t in_nullable) override;

    // A data engine's own column for the definition, or null (here always).
    virtual Support::AutoPtr<DSI::IColumn>
    CreateCustomColumn(const Support::varav_wstring& in_catalog, const Support::varav_wstring& in_schema,
                       const Support::varav_wstring& in_table, const Support::varav_wstring& in_column,
                       const Support::varav_wstring& in_typeName,
                       const std::vector<Support::varav_wstring>& in_typeParameters, int32_t in_nullable);

private:
    DSIExtColumnFactory(const DSIExtColumnFactory&) = delete;
    DSIExtColumnFactory& operator=(const DSIExtColumnFactory&) = delete;

    DSIExtSqlDataEngine* m_dataEngine;
};

} // namespace SQLEngine
} // namespace Varav

#endif
