// The column and parameter metadata the test store describes: one column of every SQL type the
// converters know (character and wide, binary, exact and approximate numbers, bit, date, time,
// timestamp, the thirteen intervals, GUID), and a statement whose parameters are input, output
// and input-output.
#ifndef VARAV_TESTS_TESTSTORE_TESTSTORETYPES_H
#define VARAV_TESTS_TESTSTORE_TESTSTORETYPES_H

#include "DSI/Client/DSIResultSetColumns.h"
#include "DSI/Client/IQueryExecutor.h"
#include "Support/AutoPtr.h"

#include <cstdint>

namespace Varav
{
namespace TestStore
{

// One column of the typed table.
struct TestStoreColumnDefinition
{
    const wchar_t* name;
    int16_t sqlType;
    // Length for character and binary types, leading precision for intervals.
    uint32_t length;
    // Precision of exact numbers, fractional seconds of times and intervals.
    int16_t precision;
    int16_t scale;
    int32_t nullable;
    int32_t updatable;
};

class TestStoreTypes
{
public:
    static const TestStoreColumnDefinition* Begin();
    static const TestStoreColumnDefinition* End();

    // The columns of the typed table ("ALL_TYPES" in schema "STORE").
    static Support::AutoPtr<DSI::DSIResultSetColumns> MakeColumns();
};

// Describes three parameters: an input INTEGER, an output VARCHAR(20) and an input-output
// DECIMAL(10,2), the second one named.
class TestStoreQueryExecutor : public DSI::IQueryExecutor
{
public:
    uint16_t GetNumParams() override { return 3; }
    void PopulateParameters(DSI::IParameterManager* in_manager) override;

    bool HasResultSet() override { return false; }

    // Refused (HYC00): the statement only describes its parameters.
    void Execute(Support::IWarningListener* in_warnings, DSI::IParameterSetIter* in_inputs,
                 DSI::IParameterSetIter* in_outputs, DSI::IParameterSetStatusSet* in_statuses) override;

    // Null: it never runs.
    DSI::IResults* GetResults() override { return nullptr; }

    void PushParamData(uint32_t, DSI::IParameterSource*) override {}
    void FinalizePushedParamData() override {}
    void CancelExecute() override {}
    void ClearCancel() override {}
};

} // namespace TestStore
} // namespace Varav

#endif
