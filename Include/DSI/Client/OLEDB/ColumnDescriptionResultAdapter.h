// The shared base of the catalog results that describe columns in the OLE DB form: "IS_NULLABLE" as
// a boolean, "DATA_TYPE" as an OLE DB type indicator, and unsigned integer descriptions of the
// ordinal, octet length and precision. Each result gives where those columns sit in its layout.
#ifndef VARAV_DSI_CLIENT_OLEDB_COLUMNDESCRIPTIONRESULTADAPTER_H
#define VARAV_DSI_CLIENT_OLEDB_COLUMNDESCRIPTIONRESULTADAPTER_H

#include "DSI/Client/OLEDB/ColumnsMetadataAdapter.h"
#include "DSI/Client/OLEDB/SchemaResultAdapter.h"

namespace Varav
{
namespace DSI
{

class ColumnDescriptionResultAdapter : public SchemaResultAdapter
{
public:
    // Where the adapted columns sit in the wrapped result, and how the replacement columns of the
    // octet length and precision are described.
    struct Layout
    {
        uint16_t ordinalColumn;
        uint16_t nullableColumn;
        uint16_t sqlTypeColumn;
        uint16_t octetLengthColumn;
        uint16_t precisionColumn;
        uint16_t isUnsignedColumn;
        int32_t octetLengthNullable;
        int16_t precisionSqlType;
        int32_t precisionNullable;
    };

    explicit ColumnDescriptionResultAdapter(const Layout& in_layout) : m_layout(in_layout) {}

    ~ColumnDescriptionResultAdapter() override {}

    // Asking for the SQL type also asks the wrapped result for the unsigned attribute.
    void SetDataNeeded(uint16_t in_column, bool in_needed) override;
    bool RetrieveData(uint16_t in_column, Support::SqlData* io_data, int32_t in_offset,
                      int32_t in_maxSize) override;
    IColumns* GetSelectColumns() override;
    void TakeResult(Support::AutoPtr<IResult> in_result) override;

private:
    const Layout m_layout;
    ValueBuffers m_buffers;
    Support::AutoPtr<ColumnsMetadataAdapter> m_columns;
};

} // namespace DSI
} // namespace Varav

#endif
