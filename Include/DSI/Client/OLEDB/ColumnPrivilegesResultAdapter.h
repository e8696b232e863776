// Column privileges in the OLE DB form: "IS_GRANTABLE" as a boolean.
#ifndef VARAV_DSI_CLIENT_OLEDB_COLUMNPRIVILEGESRESULTADAPTER_H
#define VARAV_DSI_CLIENT_OLEDB_COLUMNPRIVILEGESRESULTADAPTER_H

#include "DSI/Client/OLEDB/GrantablePrivilegesResultAdapter.h"

namespace Varav
{
namespace DSI
{

class ColumnPrivilegesResultAdapter : public GrantablePrivilegesResultAdapter
{
public:
    // "IS_GRANTABLE" is column 9.
    ColumnPrivilegesResultAdapter() : GrantablePrivilegesResultAdapter(9) {}

    ~ColumnPrivilegesResultAdapter() override {}
};

} // namespace DSI
} // namespace Varav

#endif
