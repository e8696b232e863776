#include "DSI/Client/OLEDB/ProcedureColumnsResultAdapter.h"

#include <sqlext.h>

namespace Varav
{
namespace DSI
{

namespace
{

const ColumnDescriptionResultAdapter::Layout kLayout = {
    7,           // ordinal
    8,           // nullable
    9,           // SQL type
    12,          // octet length
    13,          // precision
    16,          // unsigned
    0,           // octet length nullable
    SQL_INTEGER, // precision SQL type
    0,           // precision nullable
};

} // namespace

ProcedureColumnsResultAdapter::ProcedureColumnsResultAdapter() : ColumnDescriptionResultAdapter(kLayout) {}

} // namespace DSI
} // namespace Varav
