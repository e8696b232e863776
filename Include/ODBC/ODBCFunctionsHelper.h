// Answers SQLGetFunctions: which ODBC functions the driver implements, which are exactly the
// functions the library exports. Three forms: the ODBC 3 bitmap of all functions (999), the
// ODBC 2 array of all functions (0), and one function id.
#ifndef VARAV_ODBC_ODBCFUNCTIONSHELPER_H
#define VARAV_ODBC_ODBCFUNCTIONSHELPER_H

#include <sql.h>
#include <sqlext.h>

#include <cstddef>

namespace Varav
{
namespace ODBC
{

class ODBCFunctionsHelper
{
public:
    // One exported function: its id (SQL_API_...), its name, and whether the library exports a
    // wide form (name + "W") beside it.
    struct ExportedFunction
    {
        SQLUSMALLINT m_id;
        const char* m_name;
        bool m_hasWideForm;
    };

    // Fills all SQL_API_ODBC3_ALL_FUNCTIONS_SIZE (250) words: bit (id % 16) of word (id / 16)
    // for each exported function, as SQL_FUNC_EXISTS reads it.
    static void GetFunctionsODBC3(SQLUSMALLINT* out_bitmap);

    // Fills all 100 words: word id is SQL_TRUE for each exported function with an id below 100.
    static void GetFunctionsODBC2(SQLUSMALLINT* out_array);

    // SQL_TRUE when the library exports the function, whatever the application's version.
    static void FunctionIsSupported(SQLUSMALLINT in_functionId, SQLUSMALLINT* out_supported,
                                    SQLINTEGER in_odbcVersion);

    // The exported functions, one row per function (ANSI and wide forms share a row).
    static const ExportedFunction* GetExportedFunctions(size_t& out_count);

    // Words of the ODBC 2 array.
    static const int ODBC2_ALL_FUNCTIONS_SIZE = 100;
};

} // namespace ODBC
} // namespace Varav

#endif
