// Procedures in the OLE DB form: the procedure type shifted by one (unknown 1, procedure 2,
// function 3).
#ifndef VARAV_DSI_CLIENT_OLEDB_PROCEDURESRESULTADAPTER_H
#define VARAV_DSI_CLIENT_OLEDB_PROCEDURESRESULTADAPTER_H

#include "DSI/Client/OLEDB/SchemaResultAdapter.h"

namespace Varav
{
namespace DSI
{

class ProceduresResultAdapter : public SchemaResultAdapter
{
public:
    ProceduresResultAdapter() {}

    ~ProceduresResultAdapter() override {}

    void SetDataNeeded(uint16_t in_column, bool in_needed) override;
    bool RetrieveData(uint16_t in_column, Support::SqlData* io_data, int32_t in_offset,
                      int32_t in_maxSize) override;
    // The wrapped result's own columns.
    IColumns* GetSelectColumns() override;
    void TakeResult(Support::AutoPtr<IResult> in_result) override;

private:
    ValueBuffers m_buffers;
};

} // namespace DSI
} // namespace Varav

#endif
