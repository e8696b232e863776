// The tables name a converter instance per cell and ConverterInstance makes it. A converter
// class whose specialisation is not seen where the tables are built would quietly fall back to
// the stand-in that refuses every value; these tests build every cell to catch that.
#include "Support/TypedDataWrapper/ConverterInstance.h"

#include "ConverterTableTestUtils.h"
#include "Support/TypedDataWrapper/CToSqlConverterTableBuilder.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlToSqlConverterTableBuilder.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <map>
#include <set>

using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

// Converter classes that exist: no cell naming one of them may get the stand-in.
const ConverterKind BUILT_KINDS[] = {
    CK_NUM_TO_NUM,      CK_NUM_TO_NUM_MAX, CK_NUM_TO_NUM_MIN,     CK_NUM_TO_NUM_RANGE,
    CK_IDENT_FIXED_LEN, CK_IDENT_VAR_LEN,  CK_C_BIN_TO_FIXED_LEN, CK_C_BIN_TO_VAR_LEN,
    CK_BINARY,          CK_CHAR_TO_CHAR,   CK_WCHAR_TO_WCHAR,     CK_CHAR_TO_GUID,
};

// Per converter kind: how many cells got the real class and how many the stand-in.
struct KindTally
{
    int32_t real = 0;
    int32_t standIn = 0;
};

template <class Converter>
void Tally(const AutoPtr<Converter>& in_converter, const ConverterSpec& in_cell,
           std::map<ConverterKind, KindTally>& io_tally)
{
    ASSERT_FALSE(in_converter.IsNull());
    const UnavailableConverter* standIn = dynamic_cast<const UnavailableConverter*>(in_converter.Get());
    if (nullptr == standIn)
    {
        ++io_tally[in_cell.kind].real;
        return;
    }
    // A stand-in still knows the instance its cell names.
    EXPECT_EQ(in_cell, standIn->GetSpec());
    ++io_tally[in_cell.kind].standIn;
}

void ExpectBuiltKindsAreReal(const std::map<ConverterKind, KindTally>& in_tally)
{
    for (const std::pair<const ConverterKind, KindTally>& entry : in_tally)
    {
        SCOPED_TRACE(::testing::Message() << "kind " << entry.first);
        // A class is seen by the table or not: never some of its cells only.
        EXPECT_TRUE((0 == entry.second.real) || (0 == entry.second.standIn))
            << entry.second.real << " real, " << entry.second.standIn << " stand-ins";
    }
    for (ConverterKind kind : BUILT_KINDS)
    {
        SCOPED_TRACE(::testing::Message() << "kind " << kind);
        const std::map<ConverterKind, KindTally>::const_iterator found = in_tally.find(kind);
        if (in_tally.end() != found)
        {
            EXPECT_EQ(0, found->second.standIn);
        }
    }
}

class ConverterInstanceTest : public ::testing::Test
{
protected:
    // The builders of converter cells read neither description, so any will do.
    AutoPtr<SqlCTypeMetadata> m_anyC = MakeCMetadata(SQL_C_CHAR);
    AutoPtr<SqlTypeMetadata> m_anySql = MakeSqlMetadata(SQL_VARCHAR);
    SqlConverterFactory m_factory;
};

TEST_F(ConverterInstanceTest, EveryCToSqlCellOfABuiltClassMakesThatClass)
{
    std::map<ConverterKind, KindTally> tally;
    std::set<ConverterKind> kinds;
    for (int32_t cType = 0; cType < ZOV_TYPE_COUNT; ++cType)
    {
        for (int32_t sqlType = 0; sqlType < ZOV_TYPE_COUNT; ++sqlType)
        {
            const CToSqlCell cell = GetCToSqlCell(cType, sqlType);
            if (CTS_CONVERTER != cell.builder)
            {
                continue;
            }
            SCOPED_TRACE(::testing::Message() << cType << " to " << sqlType);
            const CToSqlBuilderFunc builder =
                m_factory.GetCToSqlBuilder(static_cast<ZOVType>(cType), static_cast<ZOVType>(sqlType));
            ASSERT_NE(nullptr, builder);
            Tally(builder(*m_anyC, *m_anySql), cell.converter, tally);
            kinds.insert(cell.converter.kind);
        }
    }
    ExpectBuiltKindsAreReal(tally);
    // The binary and number cells of this table name these classes.
    for (ConverterKind kind :
         {CK_NUM_TO_NUM, CK_NUM_TO_NUM_MAX, CK_NUM_TO_NUM_MIN, CK_NUM_TO_NUM_RANGE, CK_IDENT_FIXED_LEN,
          CK_IDENT_VAR_LEN, CK_C_BIN_TO_FIXED_LEN, CK_C_BIN_TO_VAR_LEN})
    {
        EXPECT_EQ(1u, kinds.count(kind)) << kind;
    }
}

TEST_F(ConverterInstanceTest, EverySqlToSqlCellOfABuiltClassMakesThatClass)
{
    std::map<ConverterKind, KindTally> tally;
    std::set<ConverterKind> kinds;
    for (int32_t source = 0; source < ZOV_TYPE_COUNT; ++source)
    {
        for (int32_t target = 0; target < ZOV_TYPE_COUNT; ++target)
        {
            const SqlToSqlCell cell = GetSqlToSqlCell(source, target);
            if (STS_CONVERTER != cell.builder)
            {
                continue;
            }
            SCOPED_TRACE(::testing::Message() << source << " to " << target);
            const SqlToSqlBuilderFunc builder =
                m_factory.GetSqlToSqlBuilder(static_cast<ZOVType>(source), static_cast<ZOVType>(target));
            ASSERT_NE(nullptr, builder);
            Tally(builder(*m_anySql, *m_anySql), cell.converter, tally);
            kinds.insert(cell.converter.kind);
        }
    }
    ExpectBuiltKindsAreReal(tally);
    for (ConverterKind kind : {CK_NUM_TO_NUM, CK_NUM_TO_NUM_MAX, CK_NUM_TO_NUM_MIN, CK_NUM_TO_NUM_RANGE,
                               CK_IDENT_FIXED_LEN, CK_BINARY, CK_CHAR_TO_GUID})
    {
        EXPECT_EQ(1u, kinds.count(kind)) << kind;
    }
}

} // namespace
