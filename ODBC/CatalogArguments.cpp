/*
 * Turns the arguments of an ODBC catalog call into one ordered list of Variant values. The Cache
 * methods first read the caller's names into strings, which keep null apart from a given name.
 * Build then finds the function's layout and merges the names and numbers in that order. At a C
 * position a null catalog may be replaced by the current one, which is escaped if it will be read
 * as a pattern.
 */
#include "ODBC/CatalogArguments.h"

#include "ODBC/CInterfaceUtilities.h"
#include "ODBC/ODBCInternalException.h"
#include "Support/AttributeData.h"

#include <sqlext.h>

#include <algorithm>
#include <cstring>

using namespace Varav::Support;

namespace Varav
{
namespace ODBC
{

namespace
{

// The arguments of each catalog function, in order: C the catalog name (put in when null),
// S a cached name as given, N a number.
struct CatalogLayout
{
    CatalogFunctionId m_function;
    const char* m_layout;
};

// The length of a layout is the argument count, and its N letters tell Build how many numbers to
// expect. CF_FOREIGN_KEYS has no C, so null catalogs stay null there. Build refuses an id without
// a row, such as CF_GET_TYPE_INFO.
const CatalogLayout CATALOG_LAYOUTS[] = {
    {CF_TABLES, "CSSS"},
    {CF_TABLE_PRIVILEGES, "CSS"},
    {CF_COLUMNS, "CSSS"},
    {CF_COLUMN_PRIVILEGES, "CSSS"},
    {CF_FOREIGN_KEYS, "SSSSSS"},
    {CF_PRIMARY_KEYS, "CSS"},
    {CF_SPECIAL_COLUMNS, "NCSSNN"},
    {CF_STATISTICS, "CSSNN"},
    {CF_PROCEDURES, "CSS"},
    {CF_PROCEDURE_COLUMNS, "CSSS"},
};

const char* FindLayout(CatalogFunctionId in_function)
{
    for (const CatalogLayout& layout : CATALOG_LAYOUTS)
    {
        if (layout.m_function == in_function)
        {
            return layout.m_layout;
        }
    }
    return nullptr;
}

} // namespace

varav_wstring CatalogArguments::CacheNarrow(const SQLCHAR* in_name, SQLSMALLINT in_length)
{
    // The null pointer is answered before the length is looked at, so a null name gives the null
    // string whatever its length.
    return (nullptr == in_name) ? varav_wstring() : CInterfaceUtilities::ReadNarrowText(in_name, in_length);
}

varav_wstring CatalogArguments::CacheWide(const SQLWCHAR* in_name, SQLSMALLINT in_length)
{
    // The false says that the length counts code units, not bytes.
    return (nullptr == in_name) ? varav_wstring()
                                : CInterfaceUtilities::ReadWideText(in_name, in_length, false);
}

varav_wstring CatalogArguments::CacheWideTableType(const SQLWCHAR* in_name, SQLSMALLINT in_length)
{
    varav_wstring text = CacheWide(in_name, in_length);
    text.ShrinkToNullChar(0);
    return text;
}

varav_wstring CatalogArguments::EscapePattern(const varav_wstring& in_text, const varav_wstring& in_escape)
{
    // Without an escape the wildcards cannot be marked. An empty one must not reach the loop
    // either, since a match of length 0 would not move the position forward.
    if (in_text.IsNull() || in_escape.IsNull() || (0 == in_escape.GetLength()))
    {
        return in_text;
    }
    const int escapeLength = in_escape.GetLength();
    varav_wstring result("");
    int position = 0;
    while (position < in_text.GetLength())
    {
        // The escape is tested before the wildcards, so an escape already in the text is doubled:
        // with "!" as the escape, "a_b!c" becomes "a!_b!!c". The first condition keeps the
        // comparison inside the text.
        if ((position + escapeLength <= in_text.GetLength()) &&
            (0 == in_text.Compare(in_escape, position, escapeLength)))
        {
            result += in_escape + in_escape;
            position += escapeLength;
            continue;
        }
        const varav_wstring unit = in_text.Substr(position, 1);
        if ((varav_wstring("%") == unit) || (varav_wstring("_") == unit))
        {
            result += in_escape;
        }
        result += unit;
        ++position;
    }
    return result;
}

void CatalogArguments::AddCatalogParameter(ICatalogContext& in_context, const varav_wstring& in_catalog,
                                           bool in_isPattern, std::vector<Variant>& io_arguments)
{
    // Each path appends exactly one value, which keeps the later arguments in their positions. An
    // empty catalog is not null and is passed on as given.
    if (!in_catalog.IsNull())
    {
        io_arguments.push_back(Variant(in_catalog));
        return;
    }
    // No value means the data source has no catalogs: the null catalog stays null.
    const AttributeData* catalogName = in_context.GetCatalogNameInfo();
    const bool hasCatalogs = (nullptr != catalogName) && (ATTR_WSTRING == catalogName->GetType()) &&
                             (varav_wstring("Y") == catalogName->GetWStringValue());
    if (hasCatalogs && !in_context.IsMetadataId())
    {
        varav_wstring current = in_context.GetCurrentCatalog();
        // An empty current catalog becomes null, because in ODBC an empty catalog name asks for
        // objects that have no catalog.
        if (current.IsNull() || (0 == current.GetLength()))
        {
            io_arguments.push_back(Variant(varav_wstring()));
            return;
        }
        // The current catalog is a plain name. Read as a pattern, "my_db" would also match "myXdb"
        // unless its underscore is escaped.
        io_arguments.push_back(
            Variant(in_isPattern ? EscapePattern(current, in_context.GetSearchPatternEscape()) : current));
        return;
    }
    io_arguments.push_back(Variant(varav_wstring()));
}

std::vector<Variant> CatalogArguments::Build(CatalogFunctionId in_function, ICatalogContext& in_context,
                                             const std::vector<varav_wstring>& in_names,
                                             const std::vector<uint16_t>& in_numbers)
{
    const char* layout = FindLayout(in_function);
    if (nullptr == layout)
    {
        throw ODBCInternalException(L"UnknownCatalogFunction");
    }
    const size_t count = std::strlen(layout);
    const size_t numberCount = static_cast<size_t>(std::count(layout, layout + count, 'N'));
    // This check keeps the indexing below in range. "NCSSNN" has 6 letters, 3 of them N, so it
    // needs 3 names and 3 numbers, and the result is number, three names, two numbers.
    if ((in_names.size() != count - numberCount) || (in_numbers.size() != numberCount))
    {
        throw ODBCInternalException(L"UnknownCatalogFunction");
    }
    std::vector<Variant> arguments;
    arguments.reserve(count);
    size_t name = 0;
    size_t number = 0;
    for (size_t i = 0; i < count; ++i)
    {
        switch (layout[i])
        {
        case 'C':
        {
            // Only SQLTables takes the catalog as a pattern, and only from ODBC 3 on.
            const bool isPattern = (CF_TABLES == in_function) && in_names[name].IsNull() &&
                                   (SQL_OV_ODBC2 != in_context.GetODBCVersion());
            AddCatalogParameter(in_context, in_names[name++], isPattern, arguments);
            break;
        }
        case 'S':
            arguments.push_back(Variant(in_names[name++]));
            break;
        // This branch stands for N; a new letter in a layout needs its own case or it would
        // consume a number.
        default:
            arguments.push_back(Variant(in_numbers[number++]));
            break;
        }
    }
    return arguments;
}

} // namespace ODBC
} // namespace Varav
