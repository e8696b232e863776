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

bool IsInterval(int16_t in_type)
{
    return (SQL_INTERVAL_YEAR <= in_type) && (in_type <= SQL_INTERVAL_MINUTE_TO_SECOND);
}

bool IsEmpty(const varav_wstring& in_name)
{
    return in_name.IsNull() || (0 == in_name.GetLength());
}

// An empty or null wanted name matches a table without one and a table of in_default.
bool Matches(const varav_wstring& in_have, const varav_wstring& in_wanted, const varav_wstring& in_default)
{
    if (IsEmpty(in_wanted))
    {
        return IsEmpty(in_have) || (in_have.Compare(in_default) == 0);
    }
    return !in_have.IsNull() && (in_have.Compare(in_wanted) == 0);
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
    copy->metadata = copy->MakeMetadata();
    return copy;
}

AutoPtr<SqlTypeMetadata> TestStoreSeedColumn::MakeMetadata(bool in_isODBC3) const
{
    const int16_t type = (!in_isODBC3 && (SQL_TYPE_DATE <= sqlType) && (sqlType <= SQL_TYPE_TIMESTAMP))
                             ? static_cast<int16_t>(sqlType - (SQL_TYPE_DATE - SQL_DATE))
                             : sqlType;
    AutoPtr<SqlTypeMetadata> made =
        SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(type, isUnsigned);
    if (IsInterval(sqlType))
    {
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
                                                   const varav_wstring& in_name) const
{
    for (const std::unique_ptr<TestStoreSeedTable>& table : m_tables)
    {
        if ((table->name.Compare(in_name) == 0) &&
            (IsEmpty(in_catalog) || Matches(table->catalog, in_catalog, in_catalog)) &&
            Matches(table->schema, in_schema, m_defaultSchema))
        {
            return table.get();
        }
    }
    return nullptr;
}

const TestStoreSeedProcedure* TestStoreSeed::FindProcedure(const varav_wstring& in_catalog,
                                                           const varav_wstring& in_schema,
                                                           const varav_wstring& in_name) const
{
    for (const std::unique_ptr<TestStoreSeedProcedure>& procedure : m_procedures)
    {
        if ((procedure->name.Compare(in_name) == 0) &&
            (IsEmpty(in_catalog) || Matches(procedure->catalog, in_catalog, in_catalog)) &&
            Matches(procedure->schema, in_schema, m_defaultSchema))
        {
            return procedure.get();
        }
    }
    return nullptr;
}

} // namespace TestStore
} // namespace Varav
