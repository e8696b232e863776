// Procedure columns in the OLE DB form: "IS_NULLABLE" as a boolean, "DATA_TYPE" as an OLE DB type
// indicator, and unsigned integer descriptions of the ordinal, octet length and precision.
#ifndef VARAV_DSI_CLIENT_OLEDB_PROCEDURECOLUMNSRESULTADAPTER_H
#define VARAV_DSI_CLIENT_OLEDB_PROCEDURECOLUMNSRESULTADAPTER_H

#include "DSI/Client/OLEDB/ColumnDescriptionResultAdapter.h"

namespace Varav
{
namespace DSI
{

class ProcedureColumnsResultAdapter : public ColumnDescriptionResultAdapter
{
public:
    ProcedureColumnsResultAdapter();

    ~ProcedureColumnsResultAdapter() override {}
};

} // namespace DSI
} // namespace Varav

#endif
