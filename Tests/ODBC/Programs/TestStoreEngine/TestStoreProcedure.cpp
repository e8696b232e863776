/*
 * Runs a seed's procedure: the constructor describes the parameters and prepares the result set
 * and row count, and Execute reads the arguments, writes the outputs and picks which result is
 * current. Both results live as long as the procedure, and m_results merely points at one of them,
 * so switching never builds a new object. ShowResultSet and ShowRowCount make that switch and
 * rewind the list. The rows are shared between the procedure and its result table, which is how a
 * run can change what the table delivers.
 */
#include "TestStoreProcedure.h"

#include "TestStoreTable.h"

#include "SQLEngine/DSIExt/DSIExtParameterValue.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"

#include <sql.h>
#include <sqlext.h>

using namespace Varav::Support;
using namespace Varav::SQLEngine;

namespace Varav
{
namespace TestStore
{
// m_procedure is kept as a reference, so in_procedure must outlive this object. m_rowCount is
// created in the initializer list because the body may already call ShowRowCount.
TestStoreProcedure::TestStoreProcedure(std::shared_ptr<const TestStoreSeed> in_seed,
                                       const TestStoreSeedProcedure& in_procedure,
                                       TestStoreSwitches in_switches)
    : DSIExtProcedure(in_procedure.catalog, in_procedure.schema, in_procedure.name),
      m_seed(std::move(in_seed)), m_procedure(in_procedure), m_switches(std::move(in_switches)),
      m_rowCount(new DSI::DSISimpleRowCountResult(0))
{
    // Numbers follow the seed's order from 0. A return value stands first in that order, so it
    // takes 0 and the first argument 1; without one the first argument is 0.
    uint16_t number = 0;
    for (const std::unique_ptr<TestStoreSeedColumn>& parameter : in_procedure.parameters)
    {
        DSIExtParameterMetadata described(number++, static_cast<DSI::ParameterType>(parameter->parameterType),
                                          parameter->sqlType, parameter->isUnsigned,
                                          !parameter->defaultValue.IsNull());
        described.SetName(parameter->name);
        described.SetUnnamed(false);
        described.SetNullable(parameter->isNullable ? SQL_NULLABLE : SQL_NO_NULLS);
        const SqlTypeMetadata& metadata = *parameter->metadata;
        // Each family of types gets only the sizes that apply to it, and types outside these
        // branches, such as integers, get none. For an interval the seed's length serves as both
        // length and interval precision.
        if (metadata.IsIntervalType())
        {
            described.SetLength(parameter->length);
            described.SetIntervalPrecision(parameter->length);
            described.SetPrecision(parameter->precision);
        }
        else if (metadata.IsAnyCharacterType() || metadata.IsBinaryType())
        {
            described.SetLength(parameter->length);
        }
        else if ((SQL_DECIMAL == parameter->sqlType) || (SQL_NUMERIC == parameter->sqlType))
        {
            described.SetPrecision(parameter->precision);
            described.SetScale(parameter->scale);
        }
        else if ((SQL_TYPE_TIME == parameter->sqlType) || (SQL_TYPE_TIMESTAMP == parameter->sqlType))
        {
            described.SetPrecision(parameter->precision);
            described.SetIntervalPrecision(parameter->precision);
        }
        m_parameters.push_back(std::move(described));
    }
    if (in_procedure.result)
    {
        // The same rows object goes to the table and stays in m_rows, so that list_from can refill
        // it while the result set remains the same object.
        m_rows = std::make_shared<TestStoreTableRows>(m_seed, *in_procedure.result);
        m_resultSet.Attach(new TestStoreTable(m_seed, *in_procedure.result, m_switches, true, m_rows));
    }
    // A flipping procedure starts as a row count, whatever rows the seed gives it; before a run
    // the count is not known.
    if (m_resultSet.IsNull() || ("flip" == in_procedure.behaviour))
    {
        ShowRowCount(DSI::DSISimpleRowCountResult::UNKNOWN_ROW_COUNT);
    }
    else
    {
        ShowResultSet();
    }
}

// A position past the declared parameters counts as not wide, which keeps the index below in
// range.
bool TestStoreProcedure::IsWide(size_t in_position) const
{
    if (in_position >= m_procedure.parameters.size())
    {
        return false;
    }
    const int16_t type = m_procedure.parameters[in_position]->sqlType;
    return (SQL_WCHAR == type) || (SQL_WVARCHAR == type) || (SQL_WLONGVARCHAR == type);
}

// The getter has to match the declared type: wide parameters are read as wide strings, others as
// bytes taken to be UTF-8. Both end up as the same string type, so the behaviours need not care
// which it was.
varav_wstring TestStoreProcedure::TextOf(std::vector<DSIExtParameterValue>& io_values,
                                         size_t in_position) const
{
    varav_wstring text;
    if (IsWide(in_position))
    {
        io_values[in_position].GetWideStringValue(text);
    }
    else
    {
        std::string bytes;
        io_values[in_position].GetStringValue(bytes);
        text.SetFromUTF8(bytes);
    }
    return text;
}

void TestStoreProcedure::ShowResultSet()
{
    m_results.m_result = m_resultSet.Get();
    // A reader that called Next has moved past the only result, and GetCurrentResult would go on
    // returning null without this rewind.
    m_results.Reset();
}

// Reuses the single row count object, so a new count replaces the one from an earlier run.
void TestStoreProcedure::ShowRowCount(uint64_t in_count)
{
    m_rowCount->SetRowCount(in_count);
    m_results.m_result = m_rowCount.Get();
    m_results.Reset();
}

TestStoreProcedure::~TestStoreProcedure() {}

void TestStoreProcedure::Execute(std::vector<DSIExtParameterValue>& io_values)
{
    // Called before any value is read or any result changed, so if the switch throws, the outputs
    // and the current result stay as they were.
    if (m_switches)
    {
        m_switches("ExecuteProcedure");
    }
    const std::string& behaviour = m_procedure.behaviour;
    // The values come in parameter order, the return value first when there is one.
    const size_t first = HasReturnValue() ? 1 : 0;
    // The comparison keeps the unsigned subtraction from wrapping: with no values and a return
    // value expected, this gives 0 instead of a huge count.
    const size_t arguments = (io_values.size() > first) ? io_values.size() - first : 0;
    if ("add_one" == behaviour)
    {
        // An argument of 4 returns 5 with row count 4; -3 returns -2 with an unknown count. A
        // missing or NULL argument makes the return value NULL and the count unknown.
        const int32_t x = (0 < arguments) ? io_values[first].GetInt32Value() : 0;
        const bool isNull = (0 == arguments) || io_values[first].IsNull();
        if (0 < first)
        {
            if (isNull)
            {
                io_values[0].SetNull(true);
            }
            else
            {
                io_values[0].SetInt32Value(x + 1);
            }
        }
        ShowRowCount((isNull || (x < 0)) ? DSI::DSISimpleRowCountResult::UNKNOWN_ROW_COUNT
                                         : static_cast<uint64_t>(x));
    }
    else if ("tag_length" == behaviour)
    {
        if (arguments < 2)
        {
            throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
        }
        const varav_wstring tag = TextOf(io_values, first);
        // A NULL tag counts as length 0. The tag "abc" with 4 returns 12 and reports 3 rows.
        const int32_t length = io_values[first].IsNull() ? 0 : tag.GetLength();
        const int32_t times = io_values[first + 1].GetInt32Value();
        if (0 < first)
        {
            io_values[0].SetInt32Value(length * times);
        }
        ShowRowCount(static_cast<uint64_t>(length));
    }
    else if ("split_name" == behaviour)
    {
        if (arguments < 4)
        {
            throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
        }
        // These positions are relative to first: with a return value the four arguments are values
        // 1 to 4, without one 0 to 3.
        DSIExtParameterValue& fullName = io_values[first];
        DSIExtParameterValue& firstName = io_values[first + 1];
        DSIExtParameterValue& counter = io_values[first + 2];
        DSIExtParameterValue& separator = io_values[first + 3];
        const varav_wstring text = TextOf(io_values, first);
        const varav_wstring cut = separator.IsDefaultValue() ? varav_wstring() : TextOf(io_values, first + 3);
        const std::wstring whole = text.GetAsPlatformWString();
        // A defaulted or empty separator becomes one space. An empty one could not be searched
        // for, as find would match it at position 0 and the part would always be empty.
        const std::wstring mark = (0 == cut.GetLength()) ? std::wstring(L" ") : cut.GetAsPlatformWString();
        if (fullName.IsNull())
        {
            firstName.SetNull(true);
        }
        else
        {
            // When the separator does not occur, find gives npos and substr keeps the whole text.
            // "red blue" cut at a space gives "red", and "red" gives "red".
            const varav_wstring part(whole.substr(0, whole.find(mark)));
            if (IsWide(first + 1))
            {
                firstName.SetWideStringValue(part);
            }
            else
            {
                firstName.SetStringValue(part.GetAsUTF8());
            }
        }
        const int32_t count = counter.GetInt32Value();
        if (counter.IsNull())
        {
            counter.SetNull(true);
        }
        else
        {
            counter.SetInt32Value(count + 1);
        }
        ShowRowCount(1);
    }
    else if (("list_from" == behaviour) && m_rows)
    {
        // Reached only when the seed gives a result; without one, list_from falls through to the
        // last branch and reports 0 rows.
        const int32_t from = (0 < arguments) ? io_values[first].GetInt32Value() : 0;
        const bool noLimit = (0 == arguments) || io_values[first].IsNull();
        // Empties the rows and refills them from the seed, so a run does not narrow what an
        // earlier run left behind.
        for (uint64_t slot = 0; slot < m_rows->GetSlotCount(); ++slot)
        {
            m_rows->Delete(slot);
        }
        for (const TestStoreSeedRow& row : m_procedure.result->rows)
        {
            // Rows with no first column or a NULL key pass only when there is no limit. With a
            // limit of 3, keys 1, 3, 5 and NULL leave 3 and 5; a missing or NULL argument keeps
            // all four. The key's buffer is read directly as int32_t, so the column must be stored
            // as a 32-bit integer.
            const SqlData* key = row.empty() ? nullptr : row[0].get();
            const bool keep =
                noLimit || ((nullptr != key) && !key->IsNull() &&
                            (*static_cast<const int32_t*>(const_cast<SqlData*>(key)->GetBuffer()) >= from));
            if (keep)
            {
                m_rows->Append(row);
            }
        }
        ShowResultSet();
    }
    else if ("flip" == behaviour)
    {
        // A missing argument counts as 0. Without a result set in the seed, every mode ends in the
        // row count.
        const int32_t mode = (0 < arguments) ? io_values[first].GetInt32Value() : 0;
        if ((0 != mode) && !m_resultSet.IsNull())
        {
            ShowResultSet();
        }
        else
        {
            // One row counted, so that the call does not read as one that found nothing.
            ShowRowCount(1);
        }
    }
    else if (!m_resultSet.IsNull())
    {
        ShowResultSet();
    }
    else
    {
        ShowRowCount(0);
    }
}

// The pointer refers to this object's own vector, so it is valid only while the procedure lives
// and the caller must not free it.
std::vector<DSIExtParameterMetadata>* TestStoreProcedure::GetParameters()
{
    return m_parameters.empty() ? nullptr : &m_parameters;
}

} // namespace TestStore
} // namespace Varav
