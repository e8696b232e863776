// Table privileges in the OLE DB form: "IS_GRANTABLE" as a boolean.
#ifndef VARAV_DSI_CLIENT_OLEDB_TABLEPRIVILEGESRESULTADAPTER_H
#define VARAV_DSI_CLIENT_OLEDB_TABLEPRIVILEGESRESULTADAPTER_H

#include "DSI/Client/OLEDB/GrantablePrivilegesResultAdapter.h"

namespace Varav
{
namespace DSI
{

class TablePrivilegesResultAdapter : public GrantablePrivilegesResultAdapter
{
public:
    // "IS_GRANTABLE" is column 6.
    TablePrivilegesResultAdapter() : GrantablePrivilegesResultAdapter(6) {}

    ~TablePrivilegesResultAdapter() override {}
};

} // namespace DSI
} // namespace Varav

#endif
