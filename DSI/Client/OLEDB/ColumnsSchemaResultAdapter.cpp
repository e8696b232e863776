#include "DSI/Client/OLEDB/ColumnsSchemaResultAdapter.h"

#include <sqlext.h>

namespace Varav
{
namespace DSI
{

namespace
{

const ColumnDescriptionResultAdapter::Layout kLayout = {
    6,            // ordinal
    10,           // nullable
    11,           // SQL type
    14,           // octet length
    15,           // precision
    28,           // unsigned
    1,            // octet length nullable
    SQL_SMALLINT, // precision SQL type
    1,            // precision nullable
};

} // namespace

ColumnsSchemaResultAdapter::ColumnsSchemaResultAdapter() : ColumnDescriptionResultAdapter(kLayout) {}

} // namespace DSI
} // namespace Varav
