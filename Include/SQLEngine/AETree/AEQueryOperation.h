// The base of the algebra nodes that produce rows with columns: output columns by position,
// lookup of a column by name, and the column list handed to the application.
#ifndef VARAV_SQLENGINE_AETREE_AEQUERYOPERATION_H
#define VARAV_SQLENGINE_AETREE_AEQUERYOPERATION_H

#include "DSI/Client/DSIResultSetColumns.h"
#include "SQLEngine/AETree/AENode.h"
#include "Support/AutoPtr.h"
#include "Support/varav_wstring.h"

#include <cstdint>
#include <vector>

namespace Varav
{
namespace DSI
{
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

    // Copies only the node part: the copy has no parent.
    AEQueryOperation(const AEQueryOperation& in_other) : AENode(in_other) {}

    bool IsQueryOperation() const override { return true; }
    AEQueryOperation* GetAsQueryOperation() override { return this; }
    const AEQueryOperation* GetAsQueryOperation() const override { return this; }

    virtual uint16_t GetColumnCount() const = 0;

    // The output column at the position, counted from 0; still the tree's.
    virtual DSI::IColumn* GetColumn(uint16_t in_column) = 0;

    // The node itself in the sort classes; here they throw SEInvalidOperationException.
    virtual AESort* GetAsSort();
    virtual const AESort* GetAsSort() const;
    virtual AETopNSort* GetAsTopNSort();
    virtual const AETopNSort* GetAsTopNSort() const;

    // One holder per output column, in order. The holders point into the tree, which must
    // outlive the list (or replace its columns through UpdateResultSetColumns).
    Support::AutoPtr<DSI::DSIResultSetColumns> CreateResultSetColumns();

    // One holder per listed position, in list order; positions may repeat.
    Support::AutoPtr<DSI::DSIResultSetColumns> CreateResultSetColumns(const std::vector<uint16_t>& in_columns);

    // Points the holder at each position i of a list that CreateResultSetColumns made at this
    // node's current column i.
    void UpdateResultSetColumns(DSI::IColumns* io_columns);

    // The first output column whose name equals the name (exactly, or ignoring case); its
    // position goes to out_column. False, with out_column unchanged, when none does. An empty
    // name throws SEInvalidArgumentException.
    bool FindColumn(const Support::varav_wstring& in_name, uint16_t& out_column, bool in_isCaseSensitive);

private:
    AEQueryOperation& operator=(const AEQueryOperation&) = delete;
};

} // namespace SQLEngine
} // namespace Varav

#endif
