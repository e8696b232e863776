// The base of the statements that create and drop tables and indexes: they hand the work to the
// data engine, have no children and change no counted rows (the row count is unknown, -1).
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_STATEMENT_ETDDLSTATEMENT_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_STATEMENT_ETDDLSTATEMENT_H

#include "SQLEngine/Executor/ETree/Statement/ETRowCountStatement.h"

namespace Varav
{
namespace SQLEngine
{

class ETDDLStatement : public ETRowCountStatement
{
public:
    ~ETDDLStatement() override;

    uint32_t GetChildCount() const override { return 0; }
    uint32_t GetRowCount() override { return UNKNOWN_ROW_COUNT; }

protected:
    ETDDLStatement() {}

    // Nothing to prepare or finish around the runs.
    void DoBeginExecution(uint32_t) override {}
    void DoEndExecution() override {}
};

} // namespace SQLEngine
} // namespace Varav

#endif
