// The base of the algebra nodes that produce rows: their output columns by position, a column
// found by name, and the column list handed to the application.
#ifndef VARAV_SQLENGINE_AETREE_AEQUERYOPERATION_H
#define VARAV_SQLENGINE_AETREE_AEQUERYOPERATION_H

#include "SQLEngine/AETree/AENode.h"
#include "Support/AutoPtr.h"

#include <cstdint>
#include <vector>

namespace Varav
{
namespace DSI
{
class DSIResultSetColumns;
class IColumn;
class IColumns;
} // namespace DSI

namespace SQLEngine
{

class AESort;
class AETopNSort;

class AEQueryOperation : public AENode
{
public:
    AEQueryOperation() {}

    AEQueryOperation(const AEQueryOperation& in_other) : AENode(in_other) {}

    bool IsQueryOperation() const override { return true; }
    AEQueryOperation* GetAsQueryOperation() override { return this; }
    const AEQueryOperation* GetAsQueryOperation() const override { return this; }

    virtual uint16_t GetColumnCount() const = 0;

    // The output column at the position, not handed over.
    virtual DSI::IColumn* GetColumn(uint16_t in_column) const = 0;

    virtual AESort* GetAsSort();
    virtual const AESort* GetAsSort() const;
    virtual AETopNSort* GetAsTopNSort();
    virtual const AETopNSort* GetAsTopNSort() const;

    // One holder per output column, in order.
    Support::AutoPtr<DSI::DSIResultSetColumns> CreateResultSetColumns() const;

    // One holder per listed position, in list order.
    Support::AutoPtr<DSI::DSIResultSetColumns> CreateResultSetColumns(const std::vector<uint16_t>& in_columns) const;

    // Points each holder of a list this node made at the node's current column of its position.
    void UpdateResultSetColumns(DSI::IColumns& io_columns) const;

    // The first output column with the name (an empty name throws SEInvalidArgumentException);
    // out_column is left alone when there is none.
    bool FindColumn(const Support::varav_wstring& in_name, uint16_t& out_column, bool in_isCaseSensitive) const;
};

} // namespace SQLEngine
} // namespace Varav

#endif
