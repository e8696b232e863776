// A relation that DML statements write to. Once per execution the statement opens it with
// DSI_FORWARD_ONLY, calls OnStartDMLBatch before the first row and OnFinishDMLBatch after the
// last; each parameter set starts with Reset (a data store may undo a failing set's rows). A
// statement that decides its rows before changing them walks the target twice in a set, with a
// Reset before each walk and changes in the second only: a Reset with no change since the last
// one must give the same walk again.
// Inserting: AppendRow, then every column in order through one or more WriteData calls, then
// OnFinishRowUpdate. Updating the current row: OnStartRowUpdate, WriteData of the changed
// columns, OnFinishRowUpdate. Deleting: DeleteRow. A column taking its default is written with
// a null value, offset 0 and the default flag; a long value in pieces, each at the offset where
// it starts. WriteData answering true means the value does not fit the column.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETUPDATABLERELATIONALEXPR_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETUPDATABLERELATIONALEXPR_H

#include "SQLEngine/DSIExt/DSIExtResultSet.h"
#include "SQLEngine/Executor/ETree/Relational/ETRelationalExpr.h"

namespace Varav
{
namespace Support
{
class SqlData;
}

namespace SQLEngine
{

class ETUpdatableRelationalExpr : public ETRelationalExpr
{
public:
    ~ETUpdatableRelationalExpr() override;

    bool IsUpdatableRelationalExpr() const override { return true; }
    ETUpdatableRelationalExpr* GetAsUpdatableRelationalExpr() override { return this; }

    virtual void AppendRow() = 0;
    virtual void DeleteRow() = 0;
    virtual void OnFinishDMLBatch() = 0;
    virtual void OnFinishRowUpdate() = 0;

    // in_rowCount: the rows expected, DSIExtResultSet::UNKNOWN_DML_ROW_COUNT when not known.
    virtual void OnStartDMLBatch(DSIExtResultSet::DMLType in_type, uint32_t in_rowCount) = 0;
    virtual void OnStartRowUpdate() = 0;

    virtual bool WriteData(uint16_t in_column, Support::SqlData* in_data, int32_t in_offset,
                           bool in_isDefault) = 0;

protected:
    ETUpdatableRelationalExpr() {}
};

} // namespace SQLEngine
} // namespace Varav

#endif
