// Conditions for trees built by hand in tests, independent of the comparison nodes: a constant
// truth value, and the equality of two INTEGER columns of two relational nodes (UNKNOWN when
// either is NULL), optionally ANDed with the right column equalling a number the test may
// change between passes. Each counts its evaluations.
#ifndef VARAV_TESTS_SQLENGINE_EXECUTOR_ETREE_ETTESTCONDITIONS_H
#define VARAV_TESTS_SQLENGINE_EXECUTOR_ETREE_ETTESTCONDITIONS_H

#include "SQLEngine/Executor/ETree/Boolean/ETBooleanExpr.h"
#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "SQLEngine/Executor/ETree/Relational/ETRelationalExpr.h"
#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <sql.h>

#include <cstring>

namespace Varav
{
namespace Tests
{
namespace ETTreeTest
{

// Leaf conditions that a test can place in a tree to control a truth value and see how often it is
// asked for. The base answers the structural questions the same way for both subclasses, which
// supply only Evaluate. Opening and closing flip a flag that Evaluate does not consult, and they
// leave the evaluation count alone, so the count runs over the object's whole life. The column
// comparison pulls its operands through RetrieveData on nodes it does not own, so both nodes must
// outlive it and stand on a row when it is evaluated.
class ETTestCondition : public SQLEngine::ETBooleanExpr
{
public:
    void AcceptVisitor(SQLEngine::ETNodeVisitor* in_visitor) override { in_visitor->DefaultVisit(this); }
    SQLEngine::ETNodeType GetNodeType() const override { return SQLEngine::ET_NT_COMPARISON; }
    Support::varav_wstring GetLogString() const override { return Support::varav_wstring("ETTestCondition"); }
    uint32_t GetChildCount() const override { return 0; }
    SQLEngine::ETNode* GetChild(uint32_t) const override { return nullptr; }
    void Open() override { m_isOpen = true; }
    void Close() override { m_isOpen = false; }
    bool IsOpen() const override { return m_isOpen; }

    int m_evaluations = 0;

private:
    bool m_isOpen = false;
};

class ETConstantCondition : public ETTestCondition
{
public:
    explicit ETConstantCondition(SQLEngine::ETBooleanCode in_value) : m_value(in_value) {}

    SQLEngine::ETBoolean Evaluate() override
    {
        ++m_evaluations;
        return m_value;
    }

private:
    SQLEngine::ETBooleanCode m_value;
};

class ETIntegerEqualCondition : public ETTestCondition
{
public:
    // The nodes are not owned. in_rightMustBe, when set, is read at every evaluation.
    ETIntegerEqualCondition(SQLEngine::ETRelationalExpr* in_left, uint16_t in_leftColumn,
                            SQLEngine::ETRelationalExpr* in_right, uint16_t in_rightColumn,
                            const int32_t* in_rightMustBe = nullptr)
        : m_left(in_left), m_leftColumn(in_leftColumn), m_right(in_right), m_rightColumn(in_rightColumn),
          m_rightMustBe(in_rightMustBe), m_leftValue(SQL_INTEGER, false), m_rightValue(SQL_INTEGER, false)
    {
    }

    SQLEngine::ETBoolean Evaluate() override
    {
        ++m_evaluations;
        int32_t left = 0;
        int32_t right = 0;
        // Both columns are fetched before either NULL is considered, so each node sees one
        // RetrieveData call per evaluation even when the left value is NULL.
        const bool leftNull = !Read(m_left, m_leftColumn, m_leftValue, left);
        const bool rightNull = !Read(m_right, m_rightColumn, m_rightValue, right);
        SQLEngine::ETBoolean equal = (leftNull || rightNull)
                                         ? SQLEngine::ET_UNKNOWN
                                         : ((left == right) ? SQLEngine::ET_TRUE : SQLEngine::ET_FALSE);
        if (nullptr == m_rightMustBe)
        {
            return equal;
        }
        // AND of three-valued logic: FALSE wins, then UNKNOWN.
        const SQLEngine::ETBoolean second =
            rightNull ? SQLEngine::ET_UNKNOWN
                      : ((*m_rightMustBe == right) ? SQLEngine::ET_TRUE : SQLEngine::ET_FALSE);
        // With left 5, right 5 and a required 7, equal is TRUE and second is FALSE, so the answer
        // is FALSE. With left NULL, right 5 and a required 7, UNKNOWN meets FALSE and the answer
        // is still FALSE; a required 5 would make it UNKNOWN.
        if (equal.IsFalse() || second.IsFalse())
        {
            return SQLEngine::ET_FALSE;
        }
        if (equal.IsUnknown() || second.IsUnknown())
        {
            return SQLEngine::ET_UNKNOWN;
        }
        return SQLEngine::ET_TRUE;
    }

private:
    // Returns false for NULL and then leaves out_value as it was. The request is reused from row
    // to row, so its offset, size limit and NULL flag are put back first; otherwise a NULL seen on
    // one row could linger into the next.
    static bool Read(SQLEngine::ETRelationalExpr* in_node, uint16_t in_column,
                     SQLEngine::ETDataRequest& io_request, int32_t& out_value)
    {
        io_request.SetOffset(0);
        io_request.SetMaxSize(-1);
        io_request.GetSqlData()->SetNull(false);
        in_node->RetrieveData(in_column, io_request);
        if (io_request.GetSqlData()->IsNull())
        {
            return false;
        }
        // Copies four bytes with no conversion, so the column must deliver a 32-bit integer.
        std::memcpy(&out_value, io_request.GetSqlData()->GetBuffer(), sizeof(out_value));
        return true;
    }

    SQLEngine::ETRelationalExpr* m_left;
    uint16_t m_leftColumn;
    SQLEngine::ETRelationalExpr* m_right;
    uint16_t m_rightColumn;
    // Null switches the second test off. Otherwise only the address is kept, so the integer must
    // outlive the condition.
    const int32_t* m_rightMustBe;
    SQLEngine::ETDataRequest m_leftValue;
    SQLEngine::ETDataRequest m_rightValue;
};

} // namespace ETTreeTest
} // namespace Tests
} // namespace Varav

#endif
