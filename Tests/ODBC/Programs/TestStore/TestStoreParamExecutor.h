// The test store's statements with parameters, each naming a canned behaviour:
//   ECHO <n>            n input parameters; a result set of one row per parameter set that ran,
//                       one column per input parameter with the SQL type the parameter
//                       descriptor gave it, holding the value received (sent at execution or
//                       read from the bound buffers)
//   OUTPUT              describes three parameters: 1 an input INTEGER, 2 an output
//                       VARCHAR(20), 3 an input-output INTEGER; each set writes "out<p1>" into 2
//                       and p3 + p1 into 3 (NULL when either is NULL); a count of the sets run
//   FAILSET <k> [GOON]  one input parameter; set k fails with 23000; with GOON the store marks
//                       it in error and runs the later sets, otherwise the execution ends there;
//                       a count of the sets that succeeded
// Default parameter values are refused (07S01).
#ifndef VARAV_TESTS_TESTSTORE_TESTSTOREPARAMEXECUTOR_H
#define VARAV_TESTS_TESTSTORE_TESTSTOREPARAMEXECUTOR_H

#include "DSI/Client/DSIResults.h"
#include "DSI/Client/IQueryExecutor.h"
#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Varav
{
namespace TestStore
{

enum TestStoreParamVerb
{
    PARAM_ECHO,
    PARAM_OUTPUT,
    PARAM_FAILSET
};

struct TestStoreParamQuery
{
    TestStoreParamVerb verb;
    // ECHO: the parameter count; FAILSET: the failing set.
    uint32_t number;
    bool goesOn;
};

// One value as the store received it: its SQL description and its bytes.
struct TestStoreParamValue
{
    // Moved, never copied: the description has one owner.
    TestStoreParamValue() = default;
    TestStoreParamValue(const TestStoreParamValue&) = delete;
    TestStoreParamValue(TestStoreParamValue&&) = default;
    TestStoreParamValue& operator=(TestStoreParamValue&&) = default;

    Support::AutoPtr<Support::SqlTypeMetadata> metadata;
    std::vector<unsigned char> bytes;
    bool isNull = true;
};

class TestStoreParamExecutor : public DSI::IQueryExecutor
{
public:
    // False for a text that names none of these behaviours.
    static bool Parse(const std::string& in_text, TestStoreParamQuery& out_query);

    explicit TestStoreParamExecutor(const TestStoreParamQuery& in_query) : m_query(in_query) {}

    uint16_t GetNumParams() override;
    void PopulateParameters(DSI::IParameterManager* in_manager) override;
    bool HasResultSet() override { return PARAM_ECHO == m_query.verb; }
    void Execute(Support::IWarningListener* in_warnings, DSI::IParameterSetIter* in_inputs,
                 DSI::IParameterSetIter* in_outputs, DSI::IParameterSetStatusSet* in_statuses) override;
    DSI::IResults* GetResults() override { return m_results.get(); }
    void PushParamData(uint32_t in_setNumber, DSI::IParameterSource* in_piece) override;
    void FinalizePushedParamData() override {}
    void CancelExecute() override { m_pushed.clear(); }
    void ClearCancel() override {}

private:
    // The value of an input source: its pushed pieces or its converted value.
    TestStoreParamValue ReadInput(uint32_t in_setNumber, DSI::IParameterSource& in_source);

    TestStoreParamQuery m_query;
    std::unique_ptr<DSI::DSIResults> m_results;
    std::map<std::pair<uint32_t, uint16_t>, TestStoreParamValue> m_pushed;
};

} // namespace TestStore
} // namespace Varav

#endif
