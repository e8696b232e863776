/*
 * Looks up a seed's tables and procedures by name and builds the type descriptions of its columns.
 * Both lookups run through one template that tries exact names over the whole list before names in
 * another case, and that treats a missing catalog differently from a missing schema. A column's
 * description is derived from its plain fields, so those must be filled in before it is made.
 * Nothing here changes the seed; found objects stay owned by it.
 */
#include "TestStoreSeed.h"

#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <sql.h>
#include <sqlext.h>

using namespace Varav::Support;

namespace Varav
{
namespace TestStore
{
namespace
{

// Relies on the ODBC interval codes being consecutive, from 101 for years to 113 for minute to
// second.
bool IsInterval(int16_t in_type)
{
    return (SQL_INTERVAL_YEAR <= in_type) && (in_type <= SQL_INTERVAL_MINUTE_TO_SECOND);
}

bool IsEmpty(const varav_wstring& in_name)
{
    return in_name.IsNull() || (0 == in_name.GetLength());
}

// Names compare exactly, or without regard to case.
bool SeedSameName(const varav_wstring& in_have, const varav_wstring& in_wanted, bool in_ignoreCase)
{
    return in_ignoreCase ? in_have.IsEqual(in_wanted, false) : (in_have.Compare(in_wanted) == 0);
}

// An empty or null wanted name matches a table without one and a table of in_default.
bool Matches(const varav_wstring& in_have, const varav_wstring& in_wanted, const varav_wstring& in_default,
             bool in_ignoreCase)
{
    if (IsEmpty(in_wanted))
    {
        return IsEmpty(in_have) || SeedSameName(in_have, in_default, in_ignoreCase);
    }
    return !in_have.IsNull() && SeedSameName(in_have, in_wanted, in_ignoreCase);
}

// The first object whose names match, exactly; then, when in_ignoreCase, without regard to case.
template <typename Object>
const Object* SeedFindNamed(const std::vector<std::unique_ptr<Object>>& in_objects,
                            const varav_wstring& in_catalog, const varav_wstring& in_schema,
                            const varav_wstring& in_name, const varav_wstring& in_defaultSchema,
                            bool in_ignoreCase)
{
    // The exact pass covers every object before the second pass starts, so with tables Orders and
    // ORDERS a search for ORDERS finds the second one even when case may be ignored.
    for (const bool ignoreCase : {false, true})
    {
        if (ignoreCase && !in_ignoreCase)
        {
            break;
        }
        for (const std::unique_ptr<Object>& object : in_objects)
        {
            // An empty catalog is skipped as a condition, while an empty schema still has to meet
            // an object without a schema or one in the default schema.
            if (SeedSameName(object->name, in_name, ignoreCase) &&
                (IsEmpty(in_catalog) || Matches(object->catalog, in_catalog, in_catalog, ignoreCase)) &&
                Matches(object->schema, in_schema, in_defaultSchema, ignoreCase))
            {
                return object.get();
            }
        }
    }
    return nullptr;
}

} // namespace

std::unique_ptr<TestStoreSeedColumn> TestStoreSeedColumn::CopyTableColumn() const
{
    std::unique_ptr<TestStoreSeedColumn> copy(new TestStoreSeedColumn());
    copy->name = name;
    copy->sqlType = sqlType;
    copy->isUnsigned = isUnsigned;
    copy->length = length;
    copy->precision = precision;
    copy->scale = scale;
    copy->isNullable = isNullable;
    copy->ignoresCase = ignoresCase;
    copy->defaultValue = defaultValue;
    // Made last, because MakeMetadata reads the type, length, precision and scale copied above; a
    // description of its own leaves the copy independent of this column's lifetime.
    copy->metadata = copy->MakeMetadata();
    return copy;
}

AutoPtr<SqlTypeMetadata> TestStoreSeedColumn::MakeMetadata(bool in_isODBC3) const
{
    // The ODBC 3 codes 91 to 93 lie 82 above the ODBC 2 codes 9 to 11, so one subtraction serves
    // all three: SQL_TYPE_TIME, 92, becomes 10.
    const int16_t type = (!in_isODBC3 && (SQL_TYPE_DATE <= sqlType) && (sqlType <= SQL_TYPE_TIMESTAMP))
                             ? static_cast<int16_t>(sqlType - (SQL_TYPE_DATE - SQL_DATE))
                             : sqlType;
    AutoPtr<SqlTypeMetadata> made =
        SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(type, isUnsigned);
    // The branches test sqlType rather than the translated type, so an ODBC 2 timestamp still
    // receives its precision.
    if (IsInterval(sqlType))
    {
        // For an interval, length holds the digits of the leading field and precision those of the
        // fractional seconds.
        made->SetLengthOrIntervalPrecision(length);
        made->SetPrecision(precision);
    }
    else if (SqlDataTypeUtilities::GetInstance().IsCharacterOrBinaryType(sqlType))
    {
        made->SetLengthOrIntervalPrecision(length);
    }
    else if ((SQL_DECIMAL == sqlType) || (SQL_NUMERIC == sqlType))
    {
        made->SetPrecision(precision);
        made->SetScale(scale);
    }
    else if ((SQL_TYPE_TIME == sqlType) || (SQL_TYPE_TIMESTAMP == sqlType))
    {
        made->SetPrecision(precision);
    }
    return made;
}

const TestStoreSeedTable* TestStoreSeed::FindTable(const varav_wstring& in_catalog,
                                                   const varav_wstring& in_schema,
                                                   const varav_wstring& in_name, bool in_ignoreCase) const
{
    return SeedFindNamed(m_tables, in_catalog, in_schema, in_name, m_defaultSchema, in_ignoreCase);
}

const TestStoreSeedProcedure* TestStoreSeed::FindProcedure(const varav_wstring& in_catalog,
                                                           const varav_wstring& in_schema,
                                                           const varav_wstring& in_name,
                                                           bool in_ignoreCase) const
{
    return SeedFindNamed(m_procedures, in_catalog, in_schema, in_name, m_defaultSchema, in_ignoreCase);
}

} // namespace TestStore
} // namespace Varav
