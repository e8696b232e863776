/*
 * Runs SQL text through the engine of the seeded store and turns the rows or the error into plain
 * strings that tests can compare. Prepare makes an executor, Execute wraps the caller's parameter
 * sets as inputs, outputs and statuses, and FetchAll drains the result sets; Run does these in
 * order and catches engine errors. Parameter texts become raw bytes in Encode, and fetched values
 * become text again in Decode or, for character and binary data, in FetchAll. The executor depends
 * on the engine, so it is cleared first, and Execute needs a successful Prepare before it.
 */
#include "Executor/ETQueryHarness.h"

#include "DSI/Client/IColumn.h"
#include "DSI/Client/IColumns.h"
#include "DSI/Client/IParameterSet.h"
#include "DSI/Client/IParameterSetIter.h"
#include "DSI/Client/IParameterSetStatusSet.h"
#include "DSI/Client/IQueryExecutor.h"
#include "DSI/Client/IResult.h"
#include "DSI/Client/IResults.h"
#include "DSI/IConnection.h"
#include "SQLEngine/DSIExt/DSIExtQueryExecutor.h"
#include "SQLEngine/DSIExt/DSIExtTypeInfoMetadataSource.h"
#include "SQLEngine/DSIExt/SESqlError.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "Support/AttributeData.h"
#include "Support/ErrorException.h"
#include "Support/IWarningListener.h"
#include "Support/SQLState.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <sqlext.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace Varav
{
namespace Tests
{

using namespace Varav::Support;

// Every type of the engine's standard list under its standard name.
class ETQueryHarnessTypeInfo : public SQLEngine::DSIExtTypeInfoMetadataSource
{
public:
    ETQueryHarnessTypeInfo(DSI::DSIMetadataRestrictions& in_restrictions, bool in_isODBC3)
        : SQLEngine::DSIExtTypeInfoMetadataSource(in_restrictions, in_isODBC3)
    {
    }

    // The answer is the same for each type and the info is left as it was passed in, so this class
    // drops and renames nothing.
    int32_t PrepareType(SQLEngine::SqlTypeInfo&) override { return 1; }
};

// Chooses how the engine gets its type list. A default-constructed factory stands for having none.
TestStore::TestStoreTypeInfoFactory ETQueryHarnessTypeInfoFactory(const ETQueryOptions& in_options)
{
    if (!in_options.m_hasTypeInfo)
    {
        return TestStore::TestStoreTypeInfoFactory();
    }
    // The lambda captures nothing, so it may outlive the options. It gives out a new object as a
    // raw pointer and keeps no hold on it.
    return [](DSI::DSIMetadataRestrictions& in_restrictions, bool in_isODBC3)
    { return static_cast<DSI::DSIMetadataSource*>(new ETQueryHarnessTypeInfo(in_restrictions, in_isODBC3)); };
}

// The engine of the store, lacking the data-engine properties the options name.
class ETQueryHarnessEngine : public TestStore::TestStoreSqlDataEngine
{
public:
    ETQueryHarnessEngine(DSI::IStatement* in_statement, const ETQueryOptions& in_options)
        : TestStore::TestStoreSqlDataEngine(in_statement, QueryExecutorTest::LoadExecutorSeed(),
                                            TestStore::TestStoreSwitches(), in_options.m_engineSettings,
                                            false, ETQueryHarnessTypeInfoFactory(in_options)),
          m_missing(in_options.m_missingProperties)
    {
        // The knobs are set while the engine is being built, so they are in force before the first
        // query is prepared. Each map key is a pair of narrow strings, widened here for the
        // engine.
        for (const auto& knobs : in_options.m_tableKnobs)
        {
            SetTableKnobs(varav_wstring(knobs.first.first.c_str()), varav_wstring(knobs.first.second.c_str()),
                          knobs.second);
        }
    }

    // Rebuilds the filtered map on each call, so changes made to the base's properties in between
    // show up. The reference returned is to m_kept, whose entries are replaced by the next call,
    // so callers must not hold on to them across calls.
    const SQLEngine::DSIExtDataEnginePropertyMap& GetPropertyMap() override
    {
        // Frees the clones of the previous call before new ones are inserted.
        m_kept.DeleteClear();
        for (const auto& entry : TestStore::TestStoreSqlDataEngine::GetPropertyMap())
        {
            if (0 == m_missing.count(static_cast<int>(entry.first)))
            {
                // The values are cloned because m_kept deletes its entries, while the originals
                // belong to the base's map. The AutoPtr holds the clone until Insert has returned,
                // so a throwing Insert leaks nothing; Detach then leaves it to the map.
                AutoPtr<AttributeData> copy(entry.second->Clone());
                m_kept.Insert(entry.first, copy.Get());
                copy.Detach();
            }
        }
        return m_kept;
    }

    // Must agree with GetPropertyMap on which keys are missing, or the engine would look different
    // depending on how a property is read. A key listed as missing is refused even if a value was
    // set for it.
    AttributeData* GetProperty(SQLEngine::DSIExtDataEnginePropertyKey in_key) override
    {
        if (0 != m_missing.count(static_cast<int>(in_key)))
        {
            // As the engine refuses a key it does not have.
            throw SQLEngine::SESqlErrorException(
                SQLEngine::SESqlError(SQLEngine::SE_ERR_INVALID_DATA_ENGINE_PROP),
                {varav_wstring(std::to_string(static_cast<int>(in_key)).c_str())});
        }
        return TestStore::TestStoreSqlDataEngine::GetProperty(in_key);
    }

private:
    // Property keys as integers, fixed when the engine is built.
    std::set<int> m_missing;
    // Holds clones that belong to this object. It stays empty until GetPropertyMap is first
    // called.
    SQLEngine::DSIExtDataEnginePropertyMap m_kept;
};

// Keeps the errors posted for later parameter sets.
class ETQueryHarnessListener : public IWarningListener
{
public:
    std::string GetLocale() override { return "en-US"; }
    void SetLocale(const std::string&) override {}
    // The error overloads all end in Keep, whichever form of state they take. Component,
    // parameters and column are dropped, so tests see state, key and row.
    void PostError(DiagState in_state, int, const varav_wstring& in_key, const std::vector<varav_wstring>&,
                   int in_row, int) override
    {
        Keep(SQLState(in_state).c_str(), in_key, in_row);
    }
    void PostError(DiagState in_state, int, const varav_wstring& in_key, int in_row, int) override
    {
        Keep(SQLState(in_state).c_str(), in_key, in_row);
    }
    void PostError(const SQLState& in_state, int, const varav_wstring& in_key,
                   const std::vector<varav_wstring>&, int in_row, int) override
    {
        Keep(in_state.c_str(), in_key, in_row);
    }
    void PostError(const SQLState& in_state, int, const varav_wstring& in_key, int in_row, int) override
    {
        Keep(in_state.c_str(), in_key, in_row);
    }
    void PostError(ErrorException& in_error) override
    {
        // A custom state wins over the state key. The temporary SQLState lives until the whole
        // call has ended, so the pointer taken from it is still valid inside Keep.
        Keep(in_error.HasCustomState() ? in_error.GetCustomState().c_str()
                                       : SQLState(in_error.GetStateKey()).c_str(),
             in_error.GetMessageKeyOrText(), in_error.GetRowNumber());
    }
    // A preformatted error has no key, so its full text takes the key's place in the kept line.
    void PostPreformattedError(DiagState in_state, int, const varav_wstring& in_text, int in_row,
                               int) override
    {
        Keep(SQLState(in_state).c_str(), in_text, in_row);
    }
    void PostPreformattedError(const SQLState& in_state, int, const varav_wstring& in_text, int in_row,
                               int) override
    {
        Keep(in_state.c_str(), in_text, in_row);
    }
    // Warnings of every form are dropped, so a test cannot tell from m_posted whether one was
    // raised.
    void PostPreformattedWarning(DiagState, int, const varav_wstring&, int, int) override {}
    void PostPreformattedWarning(const SQLState&, int, const varav_wstring&, int, int) override {}
    void PostWarning(DiagState, int, const varav_wstring&, int, int) override {}
    void PostWarning(const SQLState&, int, const varav_wstring&, int, int) override {}
    void PostWarning(DiagState, int, const varav_wstring&, const std::vector<varav_wstring>&, int,
                     int) override
    {
    }
    void PostWarning(const SQLState&, int, const varav_wstring&, const std::vector<varav_wstring>&, int,
                     int) override
    {
    }
    void PostWarning(ErrorException&, DiagState) override {}
    void PostWarning(ErrorException&, const SQLState&) override {}

    // One line per error in the order posted. Execute clears the list before each run and copies
    // it into the outcome.
    std::vector<std::string> m_posted;

private:
    // Joins the parts with blanks: state 22012, key DivisionByZero and row 2 give "22012
    // DivisionByZero 2".
    void Keep(const std::string& in_state, const varav_wstring& in_key, int in_row)
    {
        m_posted.push_back(in_state + " " + in_key.GetAsUTF8() + " " + std::to_string(in_row));
    }
};

namespace ETQueryHarnessValues
{

// Leaves out the wide types on purpose: plain text is passed on byte for byte, while wide text has
// to go through a converter in Encode.
bool IsPlainText(int16_t in_sqlType)
{
    return (SQL_CHAR == in_sqlType) || (SQL_VARCHAR == in_sqlType) || (SQL_LONGVARCHAR == in_sqlType);
}

bool IsBinary(int16_t in_sqlType)
{
    return (SQL_BINARY == in_sqlType) || (SQL_VARBINARY == in_sqlType) || (SQL_LONGVARBINARY == in_sqlType);
}

// Writes two uppercase digits per byte, the high half first: 0xAB gives 10 and 11, so "AB". The
// loop variable is unsigned because a negative char would index before the digits.
std::string Hex(const std::string& in_bytes)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (unsigned char byte : in_bytes)
    {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
    }
    return text;
}

// Reads the text in pairs of digits, the reverse of Hex. An odd last digit is ignored: "0AF" gives
// the single byte 0x0A. A pair such as "zz" makes std::stoi throw a standard exception, which Run
// does not turn into an outcome.
std::string Unhex(const std::string& in_text)
{
    std::string bytes;
    for (size_t i = 0; i + 1 < in_text.size(); i += 2)
    {
        bytes += static_cast<char>(std::stoi(in_text.substr(i, 2), nullptr, 16));
    }
    return bytes;
}

// The digits after the decimal point of a decimal text.
int16_t ScaleOf(const std::string& in_text)
{
    // For "12.345" the point is at 2 and the size is 6, so the scale is 6 - 2 - 1 = 3. A text
    // without a point has scale 0.
    const std::string::size_type point = in_text.find('.');
    return (std::string::npos == point) ? 0 : static_cast<int16_t>(in_text.size() - point - 1);
}

// The value of the SQL type that a character value of the text converts to, as raw bytes.
std::string Encode(int16_t in_sqlType, const std::string& in_text)
{
    // Plain text and binary need no converter. Every other type is made by converting a VARCHAR
    // value, so the engine's own conversion rules decide the layout of the bytes.
    if (IsPlainText(in_sqlType))
    {
        return in_text;
    }
    if (IsBinary(in_sqlType))
    {
        return Unhex(in_text);
    }
    SqlTypeMetadataFactory& types = SqlTypeMetadataFactory::GetInstance();
    AutoPtr<SqlTypeMetadata> sourceType = types.CreateNewSqlTypeMetadata(SQL_VARCHAR);
    // The length is set before the data object is created from this metadata, so that the buffer
    // can take the whole text.
    sourceType->SetLengthOrIntervalPrecision(static_cast<uint32_t>(in_text.size()));
    AutoPtr<SqlData> source = SqlDataFactory::GetInstance().CreateNewSqlData(sourceType.Get());
    source->SetNull(false);
    source->SetLength(static_cast<uint32_t>(in_text.size()));
    // An empty text has nothing to copy, so the buffer is not touched.
    if (!in_text.empty())
    {
        std::memcpy(source->GetBuffer(), in_text.data(), in_text.size());
    }
    AutoPtr<SqlTypeMetadata> targetType = types.CreateNewSqlTypeMetadata(in_sqlType);
    if ((SQL_DECIMAL == in_sqlType) || (SQL_NUMERIC == in_sqlType))
    {
        // Precision 38 and the text's own scale are what the parameter source reports as well; the
        // bytes and their description must match. With "1.25" the scale is 2, so no decimals are
        // lost.
        targetType->SetPrecision(38);
        targetType->SetScale(ScaleOf(in_text));
    }
    else if ((SQL_WCHAR == in_sqlType) || (SQL_WVARCHAR == in_sqlType) || (SQL_WLONGVARCHAR == in_sqlType))
    {
        // The byte count of the UTF-8 text is at least its number of characters, so the wide
        // target is long enough.
        targetType->SetLengthOrIntervalPrecision(static_cast<uint32_t>(in_text.size()));
    }
    AutoPtr<SqlData> target = SqlDataFactory::GetInstance().CreateNewSqlData(targetType.Get());
    target->SetNull(false);
    AutoPtr<ISqlToSqlConverter> converter =
        SqlConverterFactory::GetInstance().CreateNewSqlToSqlConverter(*source, *target, nullptr);
    converter->Convert(*source, *target);
    // The length is passed explicitly because the raw bytes may contain zeros.
    return std::string(static_cast<const char*>(target->GetBuffer()), target->GetLength());
}

// A value of any type as the text a character conversion gives.
std::string Decode(SqlData& in_value)
{
    // Picks one of three ways by type: character data is read in its own encoding, binary data
    // becomes hex, and the rest is converted to VARCHAR. The caller must have ruled out null,
    // since the value is not checked for it here.
    SqlTypeMetadata* type = in_value.GetMetadata();
    const int16_t sqlType = type->GetSqlType();
    if (type->IsAnyCharacterType())
    {
        return varav_wstring(static_cast<const unsigned char*>(in_value.GetBuffer()),
                             static_cast<int>(in_value.GetLength()), type->GetEncoding())
            .GetAsUTF8();
    }
    if (IsBinary(sqlType))
    {
        return Hex(std::string(static_cast<const char*>(in_value.GetBuffer()), in_value.GetLength()));
    }
    AutoPtr<SqlTypeMetadata> textType =
        SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_VARCHAR);
    // Gives the converted text a limit of 400; the types that arrive here are neither character
    // nor binary, so their texts are short.
    textType->SetLengthOrIntervalPrecision(400);
    AutoPtr<SqlData> text = SqlDataFactory::GetInstance().CreateNewSqlData(textType.Get());
    text->SetNull(false);
    AutoPtr<ISqlToSqlConverter> converter =
        SqlConverterFactory::GetInstance().CreateNewSqlToSqlConverter(in_value, *text, nullptr);
    converter->Convert(in_value, *text);
    return std::string(static_cast<const char*>(text->GetBuffer()), text->GetLength());
}

} // namespace ETQueryHarnessValues

// One bound parameter of one set.
class ETQueryHarnessSource : public DSI::IParameterSource
{
public:
    // A number of 0 in the parameter means that its position in the set is used; any other number
    // overrides the position.
    ETQueryHarnessSource(const ETQueryParameter& in_parameter, uint16_t in_number)
        : m_parameter(in_parameter),
          m_number((0 == in_parameter.m_number) ? in_number : in_parameter.m_number)
    {
        // Null and default parameters carry no value, so their text is not encoded and m_bytes
        // stays empty.
        if (!m_parameter.m_isNull && !m_parameter.m_isDefault)
        {
            m_bytes = ETQueryHarnessValues::Encode(m_parameter.m_sqlType, m_parameter.m_text);
        }
    }
    // Gives the declared length by type: bytes for plain text and binary, the size of the original
    // text for wide types, and 0 for the rest. An empty value still declares 1, so the column
    // length is not zero; GetOctetLength gives the actual byte count.
    uint32_t GetLength() override
    {
        const int16_t type = m_parameter.m_sqlType;
        if (ETQueryHarnessValues::IsPlainText(type) || ETQueryHarnessValues::IsBinary(type))
        {
            return std::max<uint32_t>(1, static_cast<uint32_t>(m_bytes.size()));
        }
        // Wide types count the text and not m_bytes, whose size depends on how many bytes a wide
        // character takes.
        if ((SQL_WCHAR == type) || (SQL_WVARCHAR == type) || (SQL_WLONGVARCHAR == type))
        {
            return std::max<uint32_t>(1, static_cast<uint32_t>(m_parameter.m_text.size()));
        }
        return 0;
    }
    void GetName(varav_wstring&) override {}
    DSI::ParameterType GetParameterType() override { return m_parameter.m_kind; }
    // Must stay equal to the precision that Encode gives its decimal target.
    int16_t GetPrecision() override
    {
        const int16_t type = m_parameter.m_sqlType;
        return ((SQL_DECIMAL == type) || (SQL_NUMERIC == type)) ? 38 : 0;
    }
    // Reads the same text as Encode, so the reported scale fits the encoded decimal.
    int16_t GetScale() override { return ETQueryHarnessValues::ScaleOf(m_parameter.m_text); }
    int16_t GetSqlType() override { return m_parameter.m_sqlType; }
    int32_t IsNullable() override { return SQL_NULLABLE; }
    bool IsUnsigned() override { return false; }
    uint16_t GetParameterNumber() override { return m_number; }
    bool IsCaseSensitive() override { return false; }
    bool IsUnnamed() override { return true; }
    uint32_t GetOctetLength() override { return static_cast<uint32_t>(m_bytes.size()); }
    // Taken from the test's parameter, which lets a test say whether the binding changed between
    // executions.
    bool HasBindingChanged() override { return m_parameter.m_isRebound; }
    // This setter and those after it ignore their argument, so the engine cannot alter the
    // description that the test gave.
    void SetCaseSensitive(bool) override {}
    void SetLength(uint32_t) override {}
    void SetName(const varav_wstring&) override {}
    void SetParameterType(int32_t) override {}
    void SetPrecision(int16_t) override {}
    void SetScale(int16_t) override {}
    void SetEncoding(EncodingType) override {}
    void SetNullable(int32_t) override {}
    void SetSQLType(int16_t) override {}
    void SetUnnamed(bool) override {}
    void SetUnsigned(bool) override {}
    // There is no buffer to receive an output value, so output parameters are described but get
    // nothing written back here.
    SqlData* GetSqlDataForOutput() override { return nullptr; }
    bool IsPushedValue() override { return false; }
    bool IsNull() override { return m_parameter.m_isNull; }
    bool IsInputDefaultValue() override { return m_parameter.m_isDefault; }
    // For null the result is nullptr and io_length is left alone; for a default value the length
    // is set to 0. The pointer refers to m_bytes, so it is good for as long as this source lives.
    const void* GetInputData(uint32_t& io_length) override
    {
        if (m_parameter.m_isNull)
        {
            return nullptr;
        }
        io_length = static_cast<uint32_t>(m_bytes.size());
        return m_bytes.data();
    }
    SqlData* GetInputSqlData() override { return nullptr; }

private:
    ETQueryParameter m_parameter;
    uint16_t m_number;
    // The encoded value, filled once in the constructor and not changed after it.
    std::string m_bytes;
};

// The walk over the sets of one execution (also the empty walk of the outputs).
class ETQueryHarnessSets : public DSI::IParameterSetIter, public DSI::IParameterSet
{
public:
    // Sorts the parameters by direction and keeps one group per set. An input-output parameter
    // passes both tests, so the walk of inputs and the walk of outputs each get a source of their
    // own for it.
    ETQueryHarnessSets(const std::vector<ETQueryParameterSet>& in_sets, bool in_isOutput)
    {
        for (const ETQueryParameterSet& set : in_sets)
        {
            std::vector<std::unique_ptr<ETQueryHarnessSource>> sources;
            for (size_t i = 0; i < set.size(); ++i)
            {
                const bool isOutput = (DSI::PARAM_INPUT != set[i].m_kind);
                const bool isInput =
                    (DSI::PARAM_INPUT == set[i].m_kind) || (DSI::PARAM_INPUT_OUTPUT == set[i].m_kind);
                if (in_isOutput ? isOutput : isInput)
                {
                    // The number comes from the position in the full set, before filtering. If the
                    // first parameter is an output and the second an input, the input keeps number
                    // 2.
                    sources.emplace_back(new ETQueryHarnessSource(set[i], static_cast<uint16_t>(i + 1)));
                }
            }
            // A set is added even if nothing in it matched, so set numbers stay the same in the
            // input and the output walk.
            m_sets.push_back(std::move(sources));
        }
        // Empty means that no set has a source, not that there are no sets: two sets without
        // parameters give a count of 2 and are still empty.
        m_isEmpty = true;
        for (const auto& set : m_sets)
        {
            m_isEmpty = m_isEmpty && set.empty();
        }
    }
    // Moves to the next set. With two sets it returns true, true and then false, and m_index stays
    // at 2 from there on.
    bool Next() override
    {
        if (m_index >= m_sets.size())
        {
            return false;
        }
        ++m_index;
        return true;
    }
    // The iterator is also the set it returns, so a pointer obtained earlier shows the new set
    // after Next. Before the first Next there is no current set and the result is null.
    DSI::IParameterSet* GetParameterSet() override { return (0 == m_index) ? nullptr : this; }
    uint32_t GetParameterSetIndex() override { return static_cast<uint32_t>(m_index); }
    uint32_t GetParameterSetCount() override { return static_cast<uint32_t>(m_sets.size()); }
    bool IsEmpty() override { return m_isEmpty; }
    // The pointers stay owned by m_sets and must not be deleted by the caller. Called before Next,
    // the index 0 - 1 wraps to a huge value and at() throws.
    void GetParamSources(std::vector<DSI::IParameterSource*>& io_sources) override
    {
        io_sources.clear();
        for (const std::unique_ptr<ETQueryHarnessSource>& source : m_sets.at(m_index - 1))
        {
            io_sources.push_back(source.get());
        }
    }
    // The first set stands for all of them, which holds as long as the sets have the same number
    // of parameters in this direction.
    uint16_t GetTotalNumParams() override
    {
        return m_sets.empty() ? 0 : static_cast<uint16_t>(m_sets.front().size());
    }

private:
    std::vector<std::vector<std::unique_ptr<ETQueryHarnessSource>>> m_sets;
    // Number of the current set counted from 1, with 0 meaning before the first.
    size_t m_index = 0;
    bool m_isEmpty = true;
};

// Keeps one status per parameter set, each unused until the executor sets it. Sets are numbered
// from 1 as in ETQueryHarnessSets, and at() throws for 0 as well as for a number past the end.
class ETQueryHarnessStatuses : public DSI::IParameterSetStatusSet
{
public:
    explicit ETQueryHarnessStatuses(uint32_t in_count) : m_statuses(in_count, DSI::DSI_PARAM_SET_UNUSED) {}
    DSI::DSIParamSetStatus GetStatus(uint32_t in_set) const override { return m_statuses.at(in_set - 1); }
    void SetStatus(uint32_t in_set, DSI::DSIParamSetStatus in_status) override
    {
        m_statuses.at(in_set - 1) = in_status;
    }
    uint32_t GetStatusSetCount() const override { return static_cast<uint32_t>(m_statuses.size()); }
    bool IsEmpty() const override { return m_statuses.empty(); }

private:
    std::vector<DSI::DSIParamSetStatus> m_statuses;
};

// Gives the first result set. The static empty list lets the function return a valid reference
// when there is none.
const std::vector<ETQueryRow>& ETQueryOutcome::Rows() const
{
    static const std::vector<ETQueryRow> kNone;
    return m_resultSets.empty() ? kNone : m_resultSets.front();
}

// An error becomes one line, as in "error 42000 MaxTableNameLenExceeded: T, 10". Otherwise each
// row is a line with its values joined by bars, and a line of two dashes stands between result
// sets. Posted errors are not part of the text.
std::string ETQueryOutcome::Text() const
{
    if (m_isError)
    {
        std::string text = "error " + m_state + " " + m_key;
        // The first parameter follows a colon and the later ones a comma, so an error without
        // parameters ends with its key.
        const char* separator = ": ";
        for (const std::string& param : m_params)
        {
            text += separator + param;
            separator = ", ";
        }
        return text;
    }
    std::string text;
    for (size_t r = 0; r < m_resultSets.size(); ++r)
    {
        // Written before each set except the first, so an empty second set still shows in the
        // text.
        text += (0 == r) ? "" : "--\n";
        for (const ETQueryRow& row : m_resultSets[r])
        {
            for (size_t i = 0; i < row.size(); ++i)
            {
                text += ((0 == i) ? "" : "|") + row[i];
            }
            text += "\n";
        }
    }
    return text;
}

ETQueryHarness::ETQueryHarness(const ETQueryOptions& in_options)
    : m_options(in_options), m_listener(new ETQueryHarnessListener())
{
    MakeEngine();
}

ETQueryHarness::~ETQueryHarness()
{
    // The executor goes before the engine whose context it uses.
    m_executor.Clear();
    m_engine.Clear();
}

// The constructor calls this when no executor exists yet. An executor must not outlive the engine
// it came from, so any other caller has to clear m_executor first.
void ETQueryHarness::MakeEngine()
{
    m_engine = AutoPtr<ETQueryHarnessEngine>(new ETQueryHarnessEngine(m_store.Statement(), m_options));
}

// Changes the existing engine and does not rebuild an executor that was prepared before. A key
// listed among the missing properties stays missing even after it is set here.
void ETQueryHarness::SetDataEngineProperty(SQLEngine::DSIExtDataEnginePropertyKey in_key,
                                           const std::string& in_value)
{
    m_engine->SetProperty(in_key, AttributeData::MakeNewWStringAttributeData(varav_wstring(in_value)));
}

// Goes to the parent of the store's statement, the connection that the engine's statement belongs
// to.
void ETQueryHarness::SetConnectionProperty(DSI::DSIConnPropertyKey in_key, uint32_t in_value)
{
    m_store.Statement()->GetParentConnection()->SetProperty(
        in_key, AttributeData::MakeNewUInt32AttributeData(in_value));
}

void ETQueryHarness::Prepare(const std::string& in_sql)
{
    // The former executor goes first, so if the new text fails to prepare, m_executor is null and
    // Execute refuses to run instead of repeating the old statement.
    m_executor.Clear();
    varav_wstring text;
    text.SetFromUTF8(in_sql);
    m_executor = m_engine->PrepareQuery(text);
}

// Null when nothing is prepared, and also when the prepared executor is of another class.
SQLEngine::DSIExtQueryExecutor* ETQueryHarness::Executor()
{
    return dynamic_cast<SQLEngine::DSIExtQueryExecutor*>(m_executor.Get());
}

// Reads every result set to its end and returns the values as text. Results that are not result
// sets, such as row counts, leave no entry, so an index in the returned list counts result sets
// alone.
std::vector<std::vector<ETQueryRow>> ETQueryHarness::FetchAll(DSI::IQueryExecutor& in_executor)
{
    std::vector<std::vector<ETQueryRow>> resultSets;
    DSI::IResults* results = in_executor.GetResults();
    if (nullptr == results)
    {
        return resultSets;
    }
    // The results may have been walked before, for example by DescribeColumns, so the walk starts
    // again from the first.
    results->Reset();
    for (DSI::IResult* result = results->GetCurrentResult(); nullptr != result;
         result = results->Next() ? results->GetCurrentResult() : nullptr)
    {
        if (DSI::DSI_RESULT_SET != result->GetResultType())
        {
            continue;
        }
        std::vector<ETQueryRow> rows;
        DSI::IColumns* columns = result->GetSelectColumns();
        // The cursor type is set before the first Move; the rows are read once, from front to
        // back.
        result->SetCursorType(DSI::DSI_FORWARD_ONLY);
        while (result->Move(DSI::DSI_DIR_NEXT, 0))
        {
            ETQueryRow row;
            for (uint16_t c = 0; c < columns->GetColumnCount(); ++c)
            {
                // Each value gets its own copy of the column's metadata and a new data object, so
                // nothing carries over from the value before.
                AutoPtr<SqlTypeMetadata> type(new SqlTypeMetadata(*columns->GetColumn(c)->GetMetadata()));
                AutoPtr<SqlData> value = SqlDataFactory::GetInstance().CreateNewSqlData(type.Get());
                // Character and binary values can be long, so they are read in pieces of at most
                // 4096 bytes. Other types come whole, with -1 for no limit.
                const bool isPieces = type->IsAnyCharacterType() || type->IsBinaryType();
                std::string bytes;
                bool isNull = false;
                int32_t offset = 0;
                for (;;)
                {
                    // The same data object is used for each piece, so the null mark is cleared
                    // before every read and afterwards tells about this read.
                    value->SetNull(false);
                    const bool more = result->RetrieveData(c, value.Get(), offset, isPieces ? 4096 : -1);
                    if (value->IsNull())
                    {
                        isNull = true;
                        break;
                    }
                    if (!isPieces)
                    {
                        bytes = ETQueryHarnessValues::Decode(*value);
                        break;
                    }
                    bytes.append(static_cast<const char*>(value->GetBuffer()), value->GetLength());
                    // An empty piece ends the loop even if more is announced, because the offset
                    // would not move and the loop would not end.
                    if (!more || (0 == value->GetLength()))
                    {
                        break;
                    }
                    // The next piece starts after the bytes received. If each read fills its
                    // limit, a value of 10000 bytes comes at offsets 0, 4096 and 8192, the last
                    // piece with 1808 bytes.
                    offset += static_cast<int32_t>(value->GetLength());
                }
                if (isNull)
                {
                    // A null value prints as the word NULL, which looks the same as a character
                    // value holding that word.
                    row.push_back("NULL");
                }
                else if (type->IsBinaryType())
                {
                    row.push_back(ETQueryHarnessValues::Hex(bytes));
                }
                else if (type->IsAnyCharacterType())
                {
                    // The bytes are decoded after the pieces are joined, because a piece may end
                    // in the middle of a character of several bytes.
                    row.push_back(varav_wstring(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                static_cast<int>(bytes.size()), type->GetEncoding())
                                      .GetAsUTF8());
                }
                else
                {
                    row.push_back(bytes);
                }
            }
            rows.push_back(row);
        }
        // The cursor is closed before the walk moves on to the next result.
        result->CloseCursor();
        resultSets.push_back(rows);
    }
    return resultSets;
}

// Runs the prepared statement once for the given sets and fetches the results. Engine errors from
// either step pass through to the caller; Run turns them into an outcome.
ETQueryOutcome ETQueryHarness::Execute(const std::vector<ETQueryParameterSet>& in_sets)
{
    if (m_executor.IsNull())
    {
        throw std::logic_error("nothing prepared");
    }
    // Both walks are built from the same sets, once for each direction. They live on the stack
    // until the results have been fetched.
    ETQueryHarnessSets inputs(in_sets, false);
    ETQueryHarnessSets outputs(in_sets, true);
    ETQueryHarnessStatuses statuses(static_cast<uint32_t>(in_sets.size()));
    // Errors and a cancel left over from an earlier run must not affect this one, so both are
    // cleared before the execution starts.
    m_listener->m_posted.clear();
    m_executor->ClearCancel();
    m_executor->Execute(m_listener.get(), &inputs, &outputs, &statuses);
    ETQueryOutcome outcome;
    outcome.m_posted = m_listener->m_posted;
    outcome.m_resultSets = FetchAll(*m_executor);
    return outcome;
}

// Executes on a second thread and cancels from this one after the delay. Prepare must have
// succeeded first, since both threads use the same executor.
ETCancelledRun ETQueryHarness::ExecuteAndCancel(std::chrono::milliseconds in_delay)
{
    ETCancelledRun run;
    // The flag is atomic because both threads use it. The outcome itself is not guarded: the
    // runner writes it, and this thread leaves it alone until after the join.
    std::atomic<bool> isDone{false};
    std::thread runner(
        [&]
        {
            try
            {
                run.m_outcome = Execute();
            }
            catch (const ErrorException& e)
            {
                // The error has to be caught inside the thread, since an exception leaving a
                // thread function ends the process. State and key are kept, but the parameters are
                // not.
                run.m_outcome.m_isError = true;
                run.m_outcome.m_state = AEBuildTest::AEBuildErrorOf(e).m_state;
                run.m_outcome.m_key = AEBuildTest::AEBuildErrorOf(e).m_key;
            }
            // Set last, after the outcome is complete on both the normal and the error path.
            isDone = true;
        });
    std::this_thread::sleep_for(in_delay);
    // Tells the caller that the statement ended within the delay, in which case the loop below
    // sends no cancel unless the flag was still unset.
    run.m_wasDoneBeforeCancel = isDone.load();
    const std::chrono::steady_clock::time_point cancelled = std::chrono::steady_clock::now();
    // A cancel that comes before the execution has begun is cleared as it begins (a cancel with
    // nothing running ends no later execution): on a busy machine the runner may not have begun
    // yet, so the cancel goes again until the execution has ended.
    while (!isDone.load())
    {
        Executor()->CancelExecute();
        // Waits about 20 milliseconds between two cancels, but looks at the flag after each one so
        // that a finished run is noticed soon.
        for (int i = 0; (i < 20) && !isDone.load(); ++i)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    runner.join();
    // Measured from just before the first cancel to the end of the thread, so repeated cancels
    // count towards the time.
    run.m_afterCancel = std::chrono::steady_clock::now() - cancelled;
    return run;
}

// Does the whole path for one statement and gives engine errors back as data, whether they arise
// while preparing, executing or fetching. Exceptions of other kinds, such as std::logic_error,
// pass through.
ETQueryOutcome ETQueryHarness::Run(const std::string& in_sql, const std::vector<ETQueryParameterSet>& in_sets)
{
    try
    {
        Prepare(in_sql);
        return Execute(in_sets);
    }
    catch (const ErrorException& e)
    {
        ETQueryOutcome outcome;
        outcome.m_isError = true;
        const AEBuildTest::AEBuildError error = AEBuildTest::AEBuildErrorOf(e);
        outcome.m_state = error.m_state;
        outcome.m_key = error.m_key;
        outcome.m_params = error.m_params;
        // For several parameter sets, errors may have been posted before the one that was thrown,
        // so they are kept beside it.
        outcome.m_posted = m_listener->m_posted;
        return outcome;
    }
}

std::string ETQueryHarness::RunText(const std::string& in_sql,
                                    const std::vector<ETQueryParameterSet>& in_sets)
{
    return Run(in_sql, in_sets).Text();
}

// Needs a prepared statement but no execution, as the log is asked of the executor itself.
std::string ETQueryHarness::ExecutionTreeLog()
{
    SQLEngine::DSIExtQueryExecutor* executor = Executor();
    if (nullptr == executor)
    {
        throw std::logic_error("nothing prepared");
    }
    return executor->GetExecutionTreeLog().GetAsUTF8();
}

// Describes the columns of the first result without executing. The list is empty when nothing is
// prepared or when there are no results or columns.
std::vector<std::string> ETQueryHarness::DescribeColumns()
{
    std::vector<std::string> texts;
    DSI::IResults* results = (m_executor.IsNull()) ? nullptr : m_executor->GetResults();
    // The order matters: the null test comes first, then the comma operator calls Reset before the
    // current result is asked for, so the first result is the one described.
    if ((nullptr == results) || (results->Reset(), nullptr == results->GetCurrentResult()))
    {
        return texts;
    }
    DSI::IColumns* columns = results->GetCurrentResult()->GetSelectColumns();
    for (uint16_t c = 0; (nullptr != columns) && (c < columns->GetColumnCount()); ++c)
    {
        texts.push_back(AEBuildTest::AEBuildColumnText(columns->GetColumn(c)));
    }
    return texts;
}

} // namespace Tests
} // namespace Varav
