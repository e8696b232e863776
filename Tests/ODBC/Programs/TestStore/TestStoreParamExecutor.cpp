/*
 * Runs the test store's statements that take parameters. Parse turns the text into a verb and a
 * number, and Execute walks the parameter sets, reads the inputs through ReadInput, acts on the
 * verb and leaves one result in m_results. Values sent in pieces are gathered by PushParamData in
 * m_pushed, keyed by set and parameter number, and ReadInput takes them out again. The pieces of a
 * set therefore have to be pushed before Execute reads that set.
 */
#include "TestStoreParamExecutor.h"

#include "TestStoreEchoResult.h"

#include "DSI/BadDefaultParamException.h"
#include "DSI/Client/DSISimpleRowCountResult.h"
#include "DSI/Client/IParameterManager.h"
#include "DSI/Client/IParameterSet.h"
#include "DSI/Client/IParameterSetIter.h"
#include "DSI/Client/IParameterSetStatusSet.h"
#include "DSI/Client/IParameterSource.h"
#include "Support/EncodingInfo.h"
#include "Support/ErrorException.h"
#include "Support/IWarningListener.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <sql.h>
#include <sqlext.h>

#include <cctype>
#include <cstring>
#include <sstream>

using namespace Varav::Support;

namespace Varav
{
namespace TestStore
{
namespace
{

const int kStoreComponent = 200;
// Keeps a parsed ECHO count within the uint16_t that GetNumParams casts it to.
const uint32_t kMaxEchoParams = 32767;

std::string Upper(std::string in_word)
{
    for (char& c : in_word)
    {
        // The cast to unsigned char is needed because toupper is undefined for negative char
        // values other than EOF.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return in_word;
}

// Accepts plain digits from 1 up to in_limit: "12" and "007" pass, while "0", "-1" and an empty
// word fail. out_number is written only on success.
bool ParseCount(const std::string& in_word, uint32_t in_limit, uint32_t& out_number)
{
    // At most seven digits keeps the number at 9999999 or below, so the uint32_t cannot overflow
    // before the limit is checked.
    if (in_word.empty() || (in_word.size() > 7))
    {
        return false;
    }
    uint32_t number = 0;
    for (char c : in_word)
    {
        if (!std::isdigit(static_cast<unsigned char>(c)))
        {
            return false;
        }
        number = number * 10 + static_cast<uint32_t>(c - '0');
    }
    if ((0 == number) || (number > in_limit))
    {
        return false;
    }
    out_number = number;
    return true;
}

// The new object is created with the source's SQL type and signedness before the rest is assigned
// to it. The caller owns it.
AutoPtr<SqlTypeMetadata> CopyMetadata(const SqlTypeMetadata& in_source)
{
    AutoPtr<SqlTypeMetadata> metadata = SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(
        in_source.GetSqlType(), in_source.IsUnsigned());
    *metadata = in_source;
    return metadata;
}

// An INTEGER value, false for NULL.
bool ReadInteger(const TestStoreParamValue& in_value, int32_t& out_number)
{
    // Fewer than four bytes counts as NULL too, so the copy below does not read past the end of
    // the vector.
    if (in_value.isNull || (in_value.bytes.size() < sizeof(int32_t)))
    {
        return false;
    }
    std::memcpy(&out_number, in_value.bytes.data(), sizeof(int32_t));
    return true;
}

// ASCII text in the value's encoding, a code unit per character, little-endian units.
void WriteText(SqlData& io_data, const std::string& in_text)
{
    const size_t unit =
        io_data.GetMetadata()->IsWideCharacterType()
            ? static_cast<size_t>(EncodingInfo::GetNumBytesInCodeUnit(io_data.GetMetadata()->GetEncoding()))
            : 1u;
    // The buffer starts as zeros and only the first byte of each unit is filled, which gives
    // little-endian units. With two-byte units "out7" becomes 6F 00 75 00 74 00 37 00.
    std::vector<unsigned char> bytes(in_text.size() * unit, 0);
    for (size_t i = 0; i < in_text.size(); ++i)
    {
        bytes[i * unit] = static_cast<unsigned char>(in_text[i]);
    }
    io_data.SetNull(false);
    io_data.SetLength(static_cast<uint32_t>(bytes.size()));
    if (!bytes.empty())
    {
        std::memcpy(io_data.GetBuffer(), bytes.data(), bytes.size());
    }
}

} // namespace

// Words are split on white space and compared without regard to case, and their number has to
// match exactly: "echo 3" gives PARAM_ECHO with 3, "echo 3 x" gives false. out_query may already
// be overwritten when a count is then rejected, so use it only after a true return.
bool TestStoreParamExecutor::Parse(const std::string& in_text, TestStoreParamQuery& out_query)
{
    std::istringstream stream(in_text);
    std::vector<std::string> words;
    std::string word;
    while (stream >> word)
    {
        words.push_back(Upper(word));
    }
    if (words.empty())
    {
        return false;
    }
    out_query = TestStoreParamQuery{PARAM_ECHO, 0, false};
    if (("ECHO" == words[0]) && (2 == words.size()))
    {
        return ParseCount(words[1], kMaxEchoParams, out_query.number);
    }
    if (("OUTPUT" == words[0]) && (1 == words.size()))
    {
        out_query.verb = PARAM_OUTPUT;
        return true;
    }
    if (("FAILSET" == words[0]) && ((2 == words.size()) || ((3 == words.size()) && ("GOON" == words[2]))))
    {
        out_query.verb = PARAM_FAILSET;
        out_query.goesOn = (3 == words.size());
        return ParseCount(words[1], 1000000, out_query.number);
    }
    return false;
}

uint16_t TestStoreParamExecutor::GetNumParams()
{
    switch (m_query.verb)
    {
    case PARAM_ECHO:
        return static_cast<uint16_t>(m_query.number);
    case PARAM_OUTPUT:
        return 3;
    default:
        return 1;
    }
}

void TestStoreParamExecutor::PopulateParameters(DSI::IParameterManager* in_manager)
{
    if (PARAM_OUTPUT != m_query.verb)
    {
        // The other statements take whatever the application binds.
        return;
    }
    DSI::IParameterSource* input = in_manager->RegisterParameter(1);
    input->SetSQLType(SQL_INTEGER);
    input->SetParameterType(DSI::PARAM_INPUT);
    input->SetNullable(SQL_NULLABLE);

    DSI::IParameterSource* output = in_manager->RegisterParameter(2);
    output->SetSQLType(SQL_VARCHAR);
    // The longest text Execute writes here is "out-2147483648", 14 characters, so it fits.
    output->SetLength(20);
    output->SetParameterType(DSI::PARAM_OUTPUT);
    output->SetNullable(SQL_NULLABLE);

    DSI::IParameterSource* both = in_manager->RegisterParameter(3);
    both->SetSQLType(SQL_INTEGER);
    both->SetParameterType(DSI::PARAM_INPUT_OUTPUT);
    both->SetNullable(SQL_NULLABLE);
}

// Can be called several times for one value. Each call appends its bytes, so the pieces 01 02 and
// 03 leave 01 02 03 for ReadInput.
void TestStoreParamExecutor::PushParamData(uint32_t in_setNumber, DSI::IParameterSource* in_piece)
{
    if (in_piece->IsInputDefaultValue())
    {
        throw DSI::BadDefaultParamException(varav_wstring("TestStoreDefaultRefused"),
                                            static_cast<int>(in_setNumber), in_piece->GetParameterNumber());
    }
    SqlData* data = in_piece->GetInputSqlData();
    TestStoreParamValue& value = m_pushed[std::make_pair(in_setNumber, in_piece->GetParameterNumber())];
    // The map creates the entry on the first piece, and only that piece supplies the description;
    // later pieces add bytes alone.
    if (value.metadata.IsNull())
    {
        value.metadata = CopyMetadata(*data->GetMetadata());
    }
    if (data->IsNull())
    {
        // A NULL piece discards the bytes gathered so far for this value.
        value.isNull = true;
        value.bytes.clear();
        return;
    }
    value.isNull = false;
    const unsigned char* bytes = static_cast<const unsigned char*>(data->GetBuffer());
    value.bytes.insert(value.bytes.end(), bytes, bytes + data->GetLength());
}

TestStoreParamValue TestStoreParamExecutor::ReadInput(uint32_t in_setNumber, DSI::IParameterSource& in_source)
{
    TestStoreParamValue value;
    if (in_source.IsPushedValue())
    {
        std::map<std::pair<uint32_t, uint16_t>, TestStoreParamValue>::iterator pushed =
            m_pushed.find(std::make_pair(in_setNumber, in_source.GetParameterNumber()));
        // With no entry for this key the value keeps its defaults: NULL, with no metadata.
        if (pushed != m_pushed.end())
        {
            // The value is moved because its type cannot be copied, and the entry is erased so
            // that pieces pushed later under the same key start a new value.
            value = std::move(pushed->second);
            m_pushed.erase(pushed);
        }
        return value;
    }
    if (in_source.IsInputDefaultValue())
    {
        throw DSI::BadDefaultParamException(varav_wstring("TestStoreDefaultRefused"),
                                            static_cast<int>(in_setNumber), in_source.GetParameterNumber());
    }
    SqlData* data = in_source.GetInputSqlData();
    // ECHO keeps its values while the walk goes on to later sets, so each value holds its own
    // description and bytes rather than pointers into the source.
    value.metadata = CopyMetadata(*data->GetMetadata());
    value.isNull = data->IsNull();
    if (!value.isNull)
    {
        const unsigned char* bytes = static_cast<const unsigned char*>(data->GetBuffer());
        value.bytes.assign(bytes, bytes + data->GetLength());
    }
    return value;
}

void TestStoreParamExecutor::Execute(IWarningListener* in_warnings, DSI::IParameterSetIter* in_inputs,
                                     DSI::IParameterSetIter* in_outputs,
                                     DSI::IParameterSetStatusSet* in_statuses)
{
    // Dropping the old results first means that GetResults returns null after a throw, not the
    // results of an earlier execution.
    m_results.reset();
    std::vector<std::vector<TestStoreParamValue>> rows;
    uint32_t succeeded = 0;
    std::vector<DSI::IParameterSource*> sources;
    std::vector<DSI::IParameterSource*> outputs;
    for (;;)
    {
        // Moving the output walk on writes the outputs of the set before.
        in_outputs->Next();
        // The end is tested after the output step, so the outputs of the last set are written too
        // before the loop is left.
        if (!in_inputs->Next())
        {
            break;
        }
        const uint32_t set = in_inputs->GetParameterSetIndex();
        in_inputs->GetParameterSet()->GetParamSources(sources);
        std::vector<TestStoreParamValue> values;
        // Inputs are read before the failure test, so a set that is made to fail still takes its
        // pushed pieces out of m_pushed.
        for (DSI::IParameterSource* source : sources)
        {
            values.push_back(ReadInput(set, *source));
        }
        if ((PARAM_FAILSET == m_query.verb) && (set == m_query.number))
        {
            const std::vector<varav_wstring> params(1, varav_wstring(std::to_string(set)));
            if (!m_query.goesOn)
            {
                throw ErrorException(DIAG_INTEGRITY_CONSTRAINT_VIOLATION, kStoreComponent,
                                     varav_wstring("TestStoreSetFailed"), params, static_cast<int>(set), -1);
            }
            // With GOON the failure is posted instead of thrown. For three sets, FAILSET 2 GOON
            // marks set 2 in error and runs sets 1 and 3, so the final count is 2.
            in_warnings->PostError(DIAG_INTEGRITY_CONSTRAINT_VIOLATION, kStoreComponent,
                                   varav_wstring("TestStoreSetFailed"), params, static_cast<int>(set), -1);
            in_statuses->SetStatus(set, DSI::DSI_PARAM_SET_ERROR);
            continue;
        }
        if (PARAM_OUTPUT == m_query.verb)
        {
            int32_t first = 0;
            int32_t third = 0;
            // The values come from the input walk, where the output-only parameter 2 has no place,
            // so parameter 3 is read at index 1.
            const bool hasFirst = (values.size() > 0) && ReadInteger(values[0], first);
            const bool hasThird = (values.size() > 1) && ReadInteger(values[1], third);
            in_outputs->GetParameterSet()->GetParamSources(outputs);
            for (DSI::IParameterSource* output : outputs)
            {
                SqlData* target = output->GetSqlDataForOutput();
                // Parameter 2 takes the text and the other output takes the sum. Inputs 7 and 5
                // give "out7" and 12; if only the second input is NULL, the text is still written
                // and the sum is NULL.
                if (2 == output->GetParameterNumber())
                {
                    if (hasFirst)
                    {
                        WriteText(*target, "out" + std::to_string(first));
                    }
                    else
                    {
                        target->SetNull(true);
                    }
                }
                else if (hasFirst && hasThird)
                {
                    const int32_t sum = third + first;
                    target->SetNull(false);
                    std::memcpy(target->GetBuffer(), &sum, sizeof(sum));
                }
                else
                {
                    target->SetNull(true);
                }
            }
        }
        if (PARAM_ECHO == m_query.verb)
        {
            rows.push_back(std::move(values));
        }
        in_statuses->SetStatus(set, DSI::DSI_PARAM_SET_SUCCESS);
        ++succeeded;
    }
    // Drops pieces that no set has read, so they cannot be joined to values pushed for the next
    // execution.
    m_pushed.clear();
    std::unique_ptr<DSI::DSIResults> results(new DSI::DSIResults());
    AutoPtr<DSI::IResult> result;
    if (PARAM_ECHO == m_query.verb)
    {
        result = AutoPtr<DSI::IResult>(new TestStoreEchoResult(rows));
    }
    else
    {
        // OUTPUT and FAILSET both end here, with the number of sets that reached the success
        // status.
        result = AutoPtr<DSI::IResult>(new DSI::DSISimpleRowCountResult(succeeded));
    }
    results->AddResult(result);
    m_results = std::move(results);
}

} // namespace TestStore
} // namespace Varav
