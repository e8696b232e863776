// The changes the driver makes to an application's SQL text before the server sees it: the
// trimming and keyword rewrite of native SQL, and the removal of the synthetic catalog name
// where it qualifies a table.
#ifndef VARAV_VIDOVEV_POSQLREWRITER_H
#define VARAV_VIDOVEV_POSQLREWRITER_H

#include <string>

namespace Varav
{
namespace Vidovev
{

class POSqlRewriter
{
public:
    // Trims blanks and semicolons from both ends (a text of nothing else stays as it is) and
    // turns a leading INSERT keyword into UPSERT. Only the whole word INSERT is rewritten;
    // UPDATE and everything else pass unchanged, so that the server's own error names the
    // statement the application wrote.
    static std::string ToNativeSql(const std::string& in_sql);

    // Removes "VIDOVEV#". and VIDOVEV#. (any case) where they qualify a name: outside string
    // literals, quoted identifiers and comments, and only before an identifier.
    static std::string StripCatalogQualifier(const std::string& in_sql);
};

} // namespace Vidovev
} // namespace Varav

#endif
