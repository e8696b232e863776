// A scalar sub-query used as a value: the first column of its only row, NULL when it has no
// row, and the cardinality error (21000) when it has a second. An uncorrelated one runs at most
// once per Open, at the first read, and keeps its value; a correlated one runs again for every
// read. The correlated index scans it owns keep their indexes over those runs and lose them on
// Close. When its only such scan says the answer depends on the outer row through the probe
// values alone (a grouped aggregate of the rows of one key, say), each probe key is computed
// once and its answer kept until Close, within the memory budget: every outer row of a key seen
// before reads it back.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETVALUESUBQUERY_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETVALUESUBQUERY_H

#include "SQLEngine/Executor/ETree/ETUnaryExprT.h"
#include "SQLEngine/Executor/ETree/Relational/ETRelationalExpr.h"
#include "SQLEngine/Executor/ETree/Value/ETValueExpr.h"
#include "Support/AutoPtr.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace Varav
{
namespace Support
{
class SqlTypeMetadata;
}

namespace SQLEngine
{

class ETCorrelatedIndexScan;
struct ETMoveRequest;

class ETValueSubQuery : public ETUnaryExprT<ETValueExpr, ETRelationalExpr, Support::AutoPtr<ETRelationalExpr>>
{
public:
    // Takes the sub-query over (null: InvalidArgument); the type is that of its one column
    // and is copied. A correlated sub-query is marked reopenable, as every read reopens it.
    ETValueSubQuery(Support::AutoPtr<ETRelationalExpr> in_subQuery, Support::SqlTypeMetadata* in_type,
                    bool in_isCorrelated);

    ~ETValueSubQuery() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_VALUE_SUBQUERY; }
    Support::varav_wstring GetLogString() const override;

    // Nothing is read: an uncorrelated value is read by the first RetrieveData after Open and kept
    // until Close however often it is opened. Correlated: nothing.
    void Open() override;
    void Close() override;
    // Correlated: always. Uncorrelated: from Open to Close.
    bool IsOpen() const override;
    // Nothing: the kept value stays, and a correlated sub-query is run again for every read.
    void Reset() override;

    bool RetrieveData(ETDataRequest& io_request) override;

    // Moves the sub-query once more; a row there is the cardinality error (21000).
    void ValidateSQResult(const ETMoveRequest& in_request);

    bool IsCorrelated() const { return m_isCorrelated; }

private:
    // The answer for the current outer row's probe key, computed on the first row of the key.
    bool RetrievePerKey(ETDataRequest& io_request);

    // Delivers the value (or NULL) into the request as an uncorrelated one is delivered.
    static bool Deliver(bool in_isNull, const void* in_bytes, uint32_t in_length, ETDataRequest& io_request);

    // Opens the sub-query and reads its only row into m_value (NULL when it has none); a second
    // row throws 21000.
    void ReadValue(ETRelationalExpr* in_subQuery);

    // Drops the kept answers and their charge.
    void ClearAnswers();

    ETDataRequest m_value;
    // The scan whose probe key selects the kept answer, else null.
    ETCorrelatedIndexScan* m_keyScan;
    // The answers by probe key: a flag byte ('N' for NULL, 'V' for a value), then the bytes.
    std::unordered_map<std::string, std::string> m_answers;
    std::string m_keyBytes;
    uint64_t m_answerBytes;
    uint64_t m_chargedBytes;
    // The budget refused more answers: the rest of the execution computes each one.
    bool m_isAnswersFull;
    // Between Open and Close.
    bool m_isOpen;
    // An uncorrelated value was read by a request since Open and holds until Close.
    bool m_isValueKept;
    // The correlated index scans of the sub-query not owned by a nested sub-query.
    std::vector<ETCorrelatedIndexScan*> m_indexScans;
    bool m_isCorrelated;
};

} // namespace SQLEngine
} // namespace Varav

#endif
