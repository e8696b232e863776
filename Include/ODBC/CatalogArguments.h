// The argument lists that the catalog functions hand to their connection: the application's
// names cached once (a null name, an empty one and a text kept apart), the numbers of
// SQLSpecialColumns and SQLStatistics, and the catalog put in for a null catalog name.
#ifndef VARAV_ODBC_CATALOGARGUMENTS_H
#define VARAV_ODBC_CATALOGARGUMENTS_H

#include "ODBC/CatalogFunctionId.h"
#include "ODBC/ICatalogContext.h"
#include "Support/Variant.h"
#include "Support/varav_wstring.h"

#include <sql.h>

#include <cstdint>
#include <vector>

namespace Varav
{
namespace ODBC
{

class CatalogArguments
{
public:
    // An application name: a null pointer is the null string whatever the length, SQL_NTS
    // reads to the terminator, 0 is the empty string.
    static Support::varav_wstring CacheNarrow(const SQLCHAR* in_name, SQLSMALLINT in_length);
    static Support::varav_wstring CacheWide(const SQLWCHAR* in_name, SQLSMALLINT in_length);

    // The wide table-type list ends at its first null character.
    static Support::varav_wstring CacheWideTableType(const SQLWCHAR* in_name, SQLSMALLINT in_length);

    // The argument list of in_function from its cached names (in the order of the ODBC
    // signature) and numbers. Throws for a function that takes no such list, or for names or
    // numbers that do not match the function.
    static std::vector<Support::Variant>
    Build(CatalogFunctionId in_function, ICatalogContext& in_context,
          const std::vector<Support::varav_wstring>& in_names,
          const std::vector<uint16_t>& in_numbers = std::vector<uint16_t>());

    // Appends the catalog argument: the name when there is one (empty included); for a null
    // name the current catalog (escaped when in_isPattern) on a data source with catalogs and
    // without identifier arguments; otherwise null.
    static void AddCatalogParameter(ICatalogContext& in_context, const Support::varav_wstring& in_catalog,
                                    bool in_isPattern, std::vector<Support::Variant>& io_arguments);

    // in_text with every in_escape, "%" and "_" preceded by in_escape.
    static Support::varav_wstring EscapePattern(const Support::varav_wstring& in_text,
                                                const Support::varav_wstring& in_escape);
};

} // namespace ODBC
} // namespace Varav

#endif
