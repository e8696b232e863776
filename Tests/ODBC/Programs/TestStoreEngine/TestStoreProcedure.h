// A procedure of a seed: its parameters (the return value first when it has one, defaults
// marked) and one result: a result set over the seed's rows when the seed gives it one, else a
// row count. What a run does is named by the seed's "does" word:
// - add_one: the return value is the first argument (an integer) plus one; the row count is
//   that argument (unknown when negative).
// - tag_length: the return value is the length of the first argument (text) times the second
//   (an integer); the row count is the length.
// - split_name: the output parameter gets the first argument (text) up to the first
//   separator (the fourth argument), the input-output integer is incremented; row count 1.
// - list_from: the result set holds the seed's rows whose first column (an integer) is at least
//   the first argument.
// - flip: declared as a row count (the first argument); a run whose first argument is not 0
//   leaves a result set over the seed's rows instead, a run with 0 a row count (1) again.
// Any other word, or none: nothing happens; the result set as the seed gives it, or row count 0.
#ifndef VARAV_TESTS_TESTSTORE_TESTSTOREPROCEDURE_H
#define VARAV_TESTS_TESTSTORE_TESTSTOREPROCEDURE_H

#include "TestStoreSeed.h"
#include "TestStoreSwitches.h"

#include "TestStoreTableRows.h"

#include "DSI/Client/DSISimpleRowCountResult.h"
#include "DSI/Client/IResults.h"
#include "SQLEngine/DSIExt/DSIExtParameterMetadata.h"
#include "SQLEngine/DSIExt/DSIExtProcedure.h"

#include <memory>
#include <vector>

namespace Varav
{
namespace TestStore
{

class TestStoreProcedure : public SQLEngine::DSIExtProcedure
{
public:
    TestStoreProcedure(std::shared_ptr<const TestStoreSeed> in_seed,
                       const TestStoreSeedProcedure& in_procedure, TestStoreSwitches in_switches);
    ~TestStoreProcedure() override;

    // Does what the seed names (see above).
    void Execute(std::vector<SQLEngine::DSIExtParameterValue>& io_values) override;

    // Null for a procedure without parameters.
    std::vector<SQLEngine::DSIExtParameterMetadata>* GetParameters() override;

protected:
    // The one current result: the row count or the result set.
    DSI::IResults* DoGetResults() override { return &m_results; }

private:
    // A list of one result that it does not own.
    class OneResult : public DSI::IResults
    {
    public:
        DSI::IResult* GetCurrentResult() override { return m_atFirst ? m_result : nullptr; }
        uint32_t GetResultsCount() override { return (nullptr == m_result) ? 0 : 1; }
        bool Next() override
        {
            m_atFirst = false;
            return false;
        }
        void Reset() override { m_atFirst = true; }

        DSI::IResult* m_result = nullptr;
        bool m_atFirst = true;
    };

    // Whether the parameter at the position (the return value's counted) is of a wide character
    // type; the text of a character argument, read as its type is.
    bool IsWide(size_t in_position) const;
    Support::varav_wstring TextOf(std::vector<SQLEngine::DSIExtParameterValue>& io_values,
                                  size_t in_position) const;

    // Puts the result set, or the row count with the count, in the list.
    void ShowResultSet();
    void ShowRowCount(uint64_t in_count);

    std::shared_ptr<const TestStoreSeed> m_seed;
    const TestStoreSeedProcedure& m_procedure;
    TestStoreSwitches m_switches;
    std::vector<SQLEngine::DSIExtParameterMetadata> m_parameters;
    std::shared_ptr<TestStoreTableRows> m_rows;
    Support::AutoPtr<DSI::IResult> m_resultSet;
    Support::AutoPtr<DSI::DSISimpleRowCountResult> m_rowCount;
    OneResult m_results;
};

} // namespace TestStore
} // namespace Varav

#endif
