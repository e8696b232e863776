// Makes the column object of one CREATE TABLE column definition.
#ifndef VARAV_SQLENGINE_DSIEXT_ICOLUMNFACTORY_H
#define VARAV_SQLENGINE_DSIEXT_ICOLUMNFACTORY_H

#include "DSI/Client/IColumn.h"
#include "Support/AutoPtr.h"
#include "Support/varav_wstring.h"

#include <cstdint>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

class IColumnFactory
{
public:
    virtual ~IColumnFactory() {}

    // The type parameters are the numbers written in the type's parentheses, as text; the
    // nullability has ODBC's values (0 no nulls, 1 nullable, 2 unknown).
    virtual Support::AutoPtr<DSI::IColumn>
    CreateColumn(const Support::varav_wstring& in_catalog, const Support::varav_wstring& in_schema,
                 const Support::varav_wstring& in_table, const Support::varav_wstring& in_column,
                 const Support::varav_wstring& in_typeName,
                 const std::vector<Support::varav_wstring>& in_typeParameters, int32_t in_nullable) = 0;
};

} // namespace SQLEngine
} // namespace Varav

#endif
