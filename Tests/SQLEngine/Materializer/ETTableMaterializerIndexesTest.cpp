// The table materializer's index choice over a table T(A INTEGER, B INTEGER, C VARCHAR(10),
// D DECIMAL(11,2), E INTEGER) whose indexes are made up per case: which predicate drives each
// index column, which indexes qualify and in which order, which predicates a seek enforces
// exactly, and which value conversions count as narrowing; and, over tables of other sizes, when
// an outer join seeks its NULL-supplying table once per preserved row.
#include "AEBuilder/AEBuildHarness.h"
#include "AEManipulator/AEManipulatorTestSupport.h"
#include "Indexes/AEIndexTestSupport.h"

#include "SQLEngine/AETree/AETreeWalker.h"
#include "SQLEngine/AETree/Boolean/AEBooleanExpr.h"
#include "SQLEngine/AETree/Relational/AESelect.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/DSIExt/DSIExtSimpleResultSet.h"
#include "SQLEngine/DSIExt/IIndexMetadataList.h"
#include "SQLEngine/DSIExt/IUseableIndexMetadata.h"
#include "SQLEngine/Indexes/AEIndexUtilities.h"
#include "SQLEngine/Materializer/ETTableMaterializer.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <gtest/gtest.h>

#include <sqlext.h>

using namespace Varav;
using namespace Varav::SQLEngine;
using namespace Varav::Support;

namespace ETTableMaterializerIndexesTestCases
{

const char SEED[] = "default schema S\n"
                    "table S.T\n"
                    "  column A INTEGER\n"
                    "  column B INTEGER\n"
                    "  column C VARCHAR(10)\n"
                    "  column D DECIMAL(11,2)\n"
                    "  column E INTEGER\n"
                    "end\n";

// An index over columns of T, described by letters ("AB": A then B), with its answers as
// fields. It covers its own columns unless told otherwise.
class FakeIndex : public IUseableIndexMetadata
{
public:
    FakeIndex(const std::string& in_name, DSI::IColumns* in_columns, const std::string& in_keys)
        : m_name(in_name.c_str())
    {
        for (char key : in_keys)
        {
            const uint16_t column = static_cast<uint16_t>(key - 'A');
            m_columns.push_back(new DSIExtIndexColumn(in_columns->GetColumn(column), SORT_ASCENDING));
            m_covered.insert(column);
            m_columnMap[column] = static_cast<uint16_t>(m_columnMap.size());
        }
    }

    const std::vector<DSIExtIndexColumn*>& GetIndexColumns() const override { return m_columns; }
    const varav_wstring& GetName() const override { return m_name; }
    DSIExtIndexType GetType() const override { return DSIEXT_INDEX_OTHER; }
    bool IsPrimaryKey() const override { return false; }
    bool IsUnique() const override { return false; }
    bool IsUseable() const override { return m_useable; }
    const IUseableIndexMetadata* GetAsUseableIndexMetadata() const override { return this; }
    bool SupportsNullSeek(uint16_t) const override { return m_nullSeek; }
    bool SupportsTableLookup() const override { return m_tableLookup; }
    const std::set<uint16_t>& GetCoveredColumns() const override { return m_covered; }
    bool SupportsColumnCondition(DSIExtColumnConditionType in_type, uint16_t in_column) const override
    {
        return 0 != m_conditions.count(std::make_pair(static_cast<int>(in_type), in_column));
    }
    bool IsPreferredIndex() const override { return m_preferred; }
    bool SupportsPartialKeySeek() const override { return m_partial; }
    uint32_t GetUpdateSupport() const override { return m_updateSupport; }
    uint32_t GetDeleteSupport() const override { return m_deleteSupport; }
    const std::map<uint16_t, uint16_t>& GetColumnMap() const override { return m_columnMap; }
    bool IsBookmarkOrdered() const override { return false; }

    // Every condition kind on every position.
    void SupportAll()
    {
        for (uint16_t position = 0; position < m_columns.size(); ++position)
        {
            for (int kind : {1, 2, 4, 8})
            {
                m_conditions.insert(std::make_pair(kind, position));
            }
        }
    }

    bool m_useable = true;
    bool m_nullSeek = false;
    bool m_tableLookup = true;
    bool m_preferred = false;
    bool m_partial = true;
    uint32_t m_updateSupport = 3;
    uint32_t m_deleteSupport = 3;
    std::set<std::pair<int, uint16_t>> m_conditions;
    std::set<uint16_t> m_covered;

private:
    varav_wstring m_name;
    AutoVector<DSIExtIndexColumn> m_columns;
    std::map<uint16_t, uint16_t> m_columnMap;
};

class FakeIndexList : public IIndexMetadataList
{
public:
    IIndexMetadata* GetIndexMetadata(uint32_t in_position) const override { return m_indexes[in_position]; }
    IIndexMetadata* GetIndexMetadata(const varav_wstring&) const override { return nullptr; }
    uint32_t GetIndexCount() const override { return static_cast<uint32_t>(m_indexes.size()); }

    AutoVector<FakeIndex> m_indexes;
};

// The store's table T seen with made-up indexes; the columns are the store's.
class FakeIndexedTable : public DSIExtSimpleResultSet
{
public:
    explicit FakeIndexedTable(const SharedPtr<DSIExtResultSet>& in_table) : m_table(in_table) {}

    bool RetrieveData(uint16_t, SqlData*, int32_t, int32_t) override { return false; }
    bool HasRowCount() override { return false; }
    uint64_t GetRowCount() override { return 0; }
    DSI::IColumns* GetSelectColumns() override { return m_table->GetSelectColumns(); }
    void GetCatalogName(varav_wstring& out_name) override { m_table->GetCatalogName(out_name); }
    void GetSchemaName(varav_wstring& out_name) override { m_table->GetSchemaName(out_name); }
    void GetTableName(varav_wstring& out_name) override { m_table->GetTableName(out_name); }
    IIndexMetadataList* GetIndexes() override { return &m_list; }

    FakeIndexList m_list;

protected:
    void DoCloseCursor() override {}
    void DoReset() override {}
    bool MoveToNextRow() override { return false; }

private:
    SharedPtr<DSIExtResultSet> m_table;
};

// One made-up index: its key letters, then options: 'P' preferred, 'N' no table lookup, 'F'
// no partial-key seeks, 'S' every condition kind, 'R' range on the second column, 'Z' null
// seeks, 'U' refused for UPDATE and DELETE, 'W' covers every column.
struct IndexSpec
{
    const char* m_keys;
    const char* m_options;
};

std::string PredicateText(const AEIndexablePredicate* in_predicate)
{
    static const char* const KINDS[] = {"", "EQ", "RANGE", "", "NULL", "", "", "", "NOTNULL"};
    const int type = in_predicate->GetPredicateType();
    const std::string kind = (16 == type) ? "IN" : (32 == type) ? "PREFIX" : KINDS[type];
    return kind + " " + std::string(1, static_cast<char>('A' + in_predicate->GetIndexedColumn().second));
}

class ETTableMaterializerIndexesTest : public ::testing::Test
{
protected:
    ETTableMaterializerIndexesTest()
        : m_harness(TestStore::TestStoreSeedLoader::Parse(SEED, "indexes")), m_table(nullptr), m_fake(nullptr)
    {
    }

    // Builds the query and puts the made-up indexes in place of the store's table.
    void Prepare(const std::string& in_where, const std::vector<IndexSpec>& in_indexes, const char* in_needed = "A")
    {
        m_statements = m_harness.Build("SELECT A FROM T WHERE " + in_where);
        AESelect* select = nullptr;
        for (AETreeWalker walker(m_statements->GetStatement(0)); walker.HasMore();)
        {
            AENode* node = walker.GetNext();
            if (AE_NT_SELECT == node->GetNodeType())
            {
                select = node->GetAsRelationalExpr()->GetAsSelect();
            }
            else if (AE_NT_TABLE == node->GetNodeType())
            {
                m_table = node->GetAsRelationalExpr()->GetAsTable();
            }
        }
        ASSERT_NE(nullptr, select);
        ASSERT_NE(nullptr, m_table);
        m_filters.clear();
        Tests::IndexTestConjuncts(select->GetSelectCond(), m_filters);
        m_predicates.DeleteClear();
        AEIndexUtilities::ExtractIndexablePredicates(m_table, m_filters, m_predicates);

        m_fake = new FakeIndexedTable(m_table->GetTable());
        SharedPtr<DSIExtResultSet> fake(m_fake);
        DSI::IColumns* columns = m_fake->GetSelectColumns();
        for (uint16_t column = 0; column < columns->GetColumnCount(); ++column)
        {
            m_fake->SetDataNeeded(column, nullptr != strchr(in_needed, 'A' + column));
        }
        for (size_t i = 0; i < in_indexes.size(); ++i)
        {
            FakeIndex* index = new FakeIndex("I" + std::to_string(i + 1), columns, in_indexes[i].m_keys);
            m_fake->m_list.m_indexes.push_back(index);
            for (const char* option = in_indexes[i].m_options; '\0' != *option; ++option)
            {
                switch (*option)
                {
                case 'P':
                    index->m_preferred = true;
                    break;
                case 'N':
                    index->m_tableLookup = false;
                    break;
                case 'F':
                    index->m_partial = false;
                    break;
                case 'S':
                    index->SupportAll();
                    break;
                case 'R':
                    index->m_conditions.insert(std::make_pair(2, static_cast<uint16_t>(1)));
                    break;
                case 'Z':
                    index->m_nullSeek = true;
                    break;
                case 'U':
                    index->m_updateSupport = 0;
                    index->m_deleteSupport = 0;
                    break;
                case 'W':
                    for (uint16_t column = 0; column < columns->GetColumnCount(); ++column)
                    {
                        index->m_covered.insert(column);
                    }
                    break;
                }
            }
        }
        m_table->SetTable(fake);
    }

    // The plan of the first index: "EQ A, RANGE B", then " (unusable)" when refused.
    std::string Plan(bool in_excludeFirst = false)
    {
        std::set<AEIndexablePredicate*> excluded;
        if (in_excludeFirst && !m_predicates.empty())
        {
            excluded.insert(m_predicates[0]);
        }
        std::vector<AEIndexablePredicate*> plan;
        const bool usable = ETTableMaterializer::GetPredicateUsagePlanForIndex(
            m_table, m_fake->m_list.m_indexes[0], m_predicates, excluded, plan);
        std::string text;
        for (AEIndexablePredicate* predicate : plan)
        {
            text += (text.empty() ? "" : ", ") + PredicateText(predicate);
            if (in_excludeFirst && (predicate == m_predicates[1]))
            {
                text += " (second)";
            }
        }
        return text + (usable ? "" : " (unusable)");
    }

    // The candidates best first: "I2:1:covering:1" (name, seek columns, covering, screening
    // filters), separated by blanks.
    std::string Candidates(bool in_coveringSuffices)
    {
        std::vector<ProspectiveIndexUsageInfo> candidates =
            ETTableMaterializer::GetUsableIndexes(m_table, in_coveringSuffices, m_filters, m_predicates);
        std::string text;
        for (const ProspectiveIndexUsageInfo& candidate : candidates)
        {
            text += (text.empty() ? "" : " ") + candidate.m_index->GetName().GetAsUTF8() + ":" +
                    std::to_string(candidate.m_seekColumnCount) + (candidate.m_isCovering ? ":covering:" : ":") +
                    std::to_string(candidate.m_screeningExprs.size());
        }
        return text;
    }

    Tests::AEBuildTest::AEBuildHarness m_harness;
    AutoPtr<AEStatements> m_statements;
    AETable* m_table;
    FakeIndexedTable* m_fake;
    std::vector<AEBooleanExpr*> m_filters;
    AutoVector<AEIndexablePredicate> m_predicates;
};

struct PlanCase
{
    const char* m_where;
    IndexSpec m_index;
    const char* m_plan;
};

const PlanCase PLAN_CASES[] = {
    // The first index column decides: without a predicate on it the index is unusable.
    {"A = 1", {"BA", "S"}, " (unusable)"},
    {"A = 1 AND B > 2 AND C = 'x'", {"ABC", "R"}, "EQ A, RANGE B"},
    {"A > 1 AND B = 2", {"AB", "S"}, "RANGE A"},
    // Equalities go on to the next column, as far as the key goes.
    {"A = 1 AND B = 2", {"AB", ""}, "EQ A, EQ B"},
    {"A = 1", {"AB", ""}, "EQ A"},
    {"A = 1", {"AB", "F"}, " (unusable)"},
    // A kind the index does not support on the column is never chosen.
    {"A > 1", {"A", ""}, " (unusable)"},
    {"A IN (1, 2)", {"A", ""}, " (unusable)"},
    {"A IN (1, 2)", {"A", "S"}, "IN A"},
    {"C LIKE 'ab%'", {"C", ""}, " (unusable)"},
    {"C LIKE 'ab%'", {"C", "S"}, "PREFIX C"},
    {"A IS NULL", {"A", ""}, " (unusable)"},
    {"A IS NULL AND B = 1", {"AB", "Z"}, "NULL A, EQ B"},
    // Ranks: equality before IS NULL, IN, prefix, range.
    {"A IN (1, 2) AND A = 3", {"A", "S"}, "EQ A"},
    {"A > 1 AND A IN (1, 2)", {"A", "S"}, "IN A"},
    {"A IS NULL AND A = 1", {"A", "SZ"}, "EQ A"},
    // A range whose every bound narrows into the column's type gives the index nothing, unless
    // the index can take any condition on the column (IS NOT NULL).
    {"A > 2.5", {"A", "R"}, " (unusable)"},
    {"A = 1 AND B > 2.5", {"AB", "R"}, "EQ A"},
    {"A > 2.5 AND A < 10", {"A", "R"}, "RANGE A"},
    {"A > 2.5", {"A", "S"}, "RANGE A"},
    // An INTEGER compared as a REAL is sought as a range a little wider than the comparison's,
    // an equality and each value of an IN too: the index must take ranges, and such an end never
    // falls away.
    {"A = CAST(1.5 AS REAL)", {"A", "R"}, "RANGE A"},
    {"A = CAST(1.5 AS REAL)", {"A", ""}, " (unusable)"},
    {"A > CAST(1.5 AS REAL)", {"A", "R"}, "RANGE A"},
    {"A IN (CAST(1 AS REAL), 2)", {"A", "R"}, "IN A"},
    {"A IN (CAST(1 AS REAL), 2)", {"A", ""}, " (unusable)"},
    {"A = 1 AND B = CAST(2 AS REAL)", {"AB", "R"}, "EQ A, RANGE B"},
};

TEST_F(ETTableMaterializerIndexesTest, PlansOnePredicatePerLeadingColumn)
{
    for (const PlanCase& c : PLAN_CASES)
    {
        SCOPED_TRACE(c.m_where);
        IndexSpec spec = c.m_index;
        // 'R' names the second column; a one-column index takes it on its first.
        std::string options = spec.m_options;
        const bool rangeFirst = (1 == strlen(spec.m_keys)) && (std::string::npos != options.find('R'));
        Prepare(c.m_where, {spec});
        if (rangeFirst)
        {
            m_fake->m_list.m_indexes[0]->m_conditions.insert(std::make_pair(2, static_cast<uint16_t>(0)));
        }
        EXPECT_EQ(std::string(c.m_plan), Plan());
    }
}

TEST_F(ETTableMaterializerIndexesTest, AnExcludedPredicateLosesToAnother)
{
    Prepare("A = 1 AND A = 2", {{"A", ""}});
    ASSERT_EQ(2u, m_predicates.size());
    EXPECT_EQ("EQ A (second)", Plan(true));
}

struct CandidateCase
{
    const char* m_where;
    std::vector<IndexSpec> m_indexes;
    const char* m_needed;
    bool m_coveringSuffices;
    const char* m_candidates;
};

const CandidateCase CANDIDATE_CASES[] = {
    // More seek columns first.
    {"A = 1 AND B = 2", {{"B", ""}, {"AB", ""}}, "A", true, "I2:2:covering:2 I1:1:1"},
    // A preferred index first whatever its seek columns.
    {"A = 1 AND B = 2", {{"AB", ""}, {"B", "P"}}, "A", true, "I2:1:1 I1:2:covering:2"},
    // An index that hands out bookmarks before one that does not.
    {"A = 1 AND E = 2", {{"AE", "N"}, {"E", ""}}, "AE", true, "I1:2:covering:2 I2:1:1"},
    {"A = 1 AND E = 2", {{"E", "NW"}, {"A", ""}}, "AE", true, "I2:1:1 I1:1:covering:2"},
    // Covering before not covering, then more screening filters.
    {"A = 1 AND E = 2", {{"E", ""}, {"E", "W"}}, "AE", true, "I2:1:covering:2 I1:1:1"},
    // An index that misses a needed column and cannot read the table is left out.
    {"A = 1", {{"A", "N"}, {"A", ""}}, "AE", true, "I2:1:1"},
    // Without a usable plan a covering index qualifies only when covering alone suffices.
    {"B = 1", {{"A", ""}}, "A", true, "I1:0:covering:0"},
    {"B = 1", {{"A", ""}}, "A", false, ""},
    {"B = 1", {{"A", ""}}, "AB", true, ""},
    // A filter is screened by an index only when the index delivers each of its columns.
    {"A + B = 3 AND A = 1 AND C = 'x'", {{"AB", ""}}, "A", true, "I1:1:covering:2"},
};

TEST_F(ETTableMaterializerIndexesTest, RanksTheQualifyingIndexes)
{
    for (const CandidateCase& c : CANDIDATE_CASES)
    {
        SCOPED_TRACE(c.m_where);
        Prepare(c.m_where, c.m_indexes, c.m_needed);
        EXPECT_EQ(std::string(c.m_candidates), Candidates(c.m_coveringSuffices));
    }
}

TEST_F(ETTableMaterializerIndexesTest, UnusableAndRefusedIndexesAreLeftOut)
{
    Prepare("A = 1", {{"A", ""}, {"A", "U"}});
    m_fake->m_list.m_indexes[0]->m_useable = false;
    EXPECT_EQ("I2:1:covering:1", Candidates(true));
    m_table->SetIsUpdate();
    EXPECT_EQ("", Candidates(true));
}

struct EnforcedCase
{
    const char* m_where;
    bool m_enforced;
};

// Whether a seek alone gives the rows of the condition, so that the filter need not stay above.
const EnforcedCase ENFORCED_CASES[] = {
    {"A = 1", true},
    {"A = 1.5", false},
    // A literal counts by its digits: 2.0 is exactly 2, 1.50 has one decimal; a negated one
    // is an expression, judged by its type.
    {"A = 2.0", true},
    {"A = 12.000", true},
    {"A = -2.0", false},
    {"D = 1.50", true},
    {"D = 123456789.5", true},
    {"D = 1234567890.5", false},
    {"A = '2'", false},
    {"D = 1.5", true},
    {"D = 1.125", false},
    {"A > 1 AND A < 5", true},
    {"A > 1 AND A < 4.5", false},
    {"A IN (1, 2)", true},
    {"A IN (1, 2.5)", false},
    {"C = 'abc'", true},
    {"C = 'abcdefghijkl'", false},
    {"C LIKE 'ab%'", true},
    {"C LIKE 'ab%c'", false},
    {"A IS NULL", true},
    // A widened range reads keys its comparison refuses.
    {"A = CAST(1 AS REAL)", false},
    {"A > CAST(1 AS REAL) AND A < 5", false},
    {"A IN (CAST(1 AS REAL), 2)", false},
};

TEST_F(ETTableMaterializerIndexesTest, ASeekEnforcesOnlyExactConditions)
{
    for (const EnforcedCase& c : ENFORCED_CASES)
    {
        SCOPED_TRACE(c.m_where);
        Prepare(c.m_where, {});
        ASSERT_EQ(1u, m_predicates.size());
        EXPECT_EQ(c.m_enforced, ETTableMaterializer::IsEnforcedBySeek(m_predicates[0]));
    }
}

struct NarrowingCase
{
    int16_t m_from;
    int16_t m_fromPrecision;
    int16_t m_fromScale;
    bool m_fromUnsigned;
    int16_t m_to;
    int16_t m_toPrecision;
    int16_t m_toScale;
    bool m_toUnsigned;
    bool m_narrowing;
};

// Precision means the length for character types; -1 leaves the type's default.
const NarrowingCase NARROWING_CASES[] = {
    {SQL_DECIMAL, 12, 2, false, SQL_INTEGER, -1, -1, false, true},
    // A fraction is lost: 1.5 would seek 1 or 2.
    {SQL_DECIMAL, 11, 2, false, SQL_INTEGER, -1, -1, false, true},
    {SQL_DECIMAL, 3, 1, false, SQL_BIGINT, -1, -1, false, true},
    {SQL_DECIMAL, 9, 0, false, SQL_INTEGER, -1, -1, false, false},
    {SQL_DECIMAL, 10, 0, false, SQL_INTEGER, -1, -1, false, true},
    {SQL_NUMERIC, 4, 0, false, SQL_SMALLINT, -1, -1, false, false},
    {SQL_NUMERIC, 5, 0, false, SQL_SMALLINT, -1, -1, false, true},
    {SQL_DECIMAL, 2, 0, false, SQL_TINYINT, -1, -1, true, true},
    {SQL_SMALLINT, -1, -1, false, SQL_DECIMAL, 5, 0, false, true},
    {SQL_SMALLINT, -1, -1, false, SQL_DECIMAL, 6, 0, false, false},
    {SQL_TINYINT, -1, -1, false, SQL_DECIMAL, 3, 0, false, true},
    {SQL_TINYINT, -1, -1, false, SQL_DECIMAL, 4, 0, false, false},
    {SQL_INTEGER, -1, -1, false, SQL_DECIMAL, 13, 2, false, false},
    {SQL_INTEGER, -1, -1, false, SQL_DECIMAL, 12, 2, false, true},
    // Both the whole digits and the fraction must fit.
    {SQL_DECIMAL, 5, 2, false, SQL_DECIMAL, 10, 1, false, true},
    {SQL_DECIMAL, 5, 2, false, SQL_DECIMAL, 10, 2, false, false},
    {SQL_DECIMAL, 10, 2, false, SQL_NUMERIC, 9, 2, false, true},
    {SQL_DECIMAL, 3, 0, false, SQL_DECIMAL, 3, 0, false, false},
    // Integers: signedness and width.
    {SQL_INTEGER, -1, -1, true, SQL_BIGINT, -1, -1, false, false},
    {SQL_INTEGER, -1, -1, true, SQL_INTEGER, -1, -1, false, true},
    {SQL_INTEGER, -1, -1, false, SQL_BIGINT, -1, -1, true, true},
    {SQL_SMALLINT, -1, -1, true, SQL_INTEGER, -1, -1, true, false},
    {SQL_INTEGER, -1, -1, false, SQL_SMALLINT, -1, -1, false, true},
    {SQL_SMALLINT, -1, -1, false, SQL_INTEGER, -1, -1, false, false},
    {SQL_BIT, -1, -1, false, SQL_TINYINT, -1, -1, false, false},
    {SQL_INTEGER, -1, -1, false, SQL_BIT, -1, -1, false, true},
    {SQL_BIGINT, -1, -1, false, SQL_BIGINT, -1, -1, false, false},
    // Approximate numbers: every approximate source, and integers a float cannot hold exactly.
    {SQL_DOUBLE, -1, -1, false, SQL_INTEGER, -1, -1, false, true},
    {SQL_REAL, -1, -1, false, SQL_DOUBLE, -1, -1, false, true},
    {SQL_DOUBLE, -1, -1, false, SQL_DOUBLE, -1, -1, false, false},
    {SQL_INTEGER, -1, -1, false, SQL_DOUBLE, -1, -1, false, false},
    {SQL_BIGINT, -1, -1, false, SQL_DOUBLE, -1, -1, false, true},
    {SQL_INTEGER, -1, -1, false, SQL_REAL, -1, -1, false, true},
    {SQL_SMALLINT, -1, -1, false, SQL_REAL, -1, -1, false, false},
    {SQL_DECIMAL, 5, 2, false, SQL_DOUBLE, -1, -1, false, true},
    // Text is cut to the key's length.
    {SQL_VARCHAR, 12, -1, false, SQL_VARCHAR, 10, -1, false, true},
    {SQL_CHAR, 3, -1, false, SQL_VARCHAR, 10, -1, false, false},
    {SQL_VARCHAR, 3, -1, false, SQL_INTEGER, -1, -1, false, true},
    {SQL_TYPE_DATE, -1, -1, false, SQL_TYPE_DATE, -1, -1, false, false},
};

TEST(ETTableMaterializerNarrowingTest, ConversionsThatCanLoseInformationAreNarrowing)
{
    SqlTypeMetadataFactory& factory = SqlTypeMetadataFactory::GetInstance();
    for (const NarrowingCase& c : NARROWING_CASES)
    {
        AutoPtr<SqlTypeMetadata> from = factory.CreateNewSqlTypeMetadata(c.m_from, c.m_fromUnsigned);
        AutoPtr<SqlTypeMetadata> to = factory.CreateNewSqlTypeMetadata(c.m_to, c.m_toUnsigned);
        const bool fromText = (SQL_CHAR == c.m_from) || (SQL_VARCHAR == c.m_from);
        const bool toText = (SQL_CHAR == c.m_to) || (SQL_VARCHAR == c.m_to);
        if (0 <= c.m_fromPrecision)
        {
            fromText ? from->SetLengthOrIntervalPrecision(c.m_fromPrecision) : from->SetPrecision(c.m_fromPrecision);
        }
        if (0 <= c.m_fromScale)
        {
            from->SetScale(c.m_fromScale);
        }
        if (0 <= c.m_toPrecision)
        {
            toText ? to->SetLengthOrIntervalPrecision(c.m_toPrecision) : to->SetPrecision(c.m_toPrecision);
        }
        if (0 <= c.m_toScale)
        {
            to->SetScale(c.m_toScale);
        }
        SCOPED_TRACE(std::to_string(c.m_from) + "(" + std::to_string(c.m_fromPrecision) + "," +
                     std::to_string(c.m_fromScale) + (c.m_fromUnsigned ? ") unsigned" : ")") + " into " +
                     std::to_string(c.m_to) + "(" + std::to_string(c.m_toPrecision) + "," +
                     std::to_string(c.m_toScale) + (c.m_toUnsigned ? ") unsigned" : ")"));
        EXPECT_EQ(c.m_narrowing, ETTableMaterializer::IsNarrowingConversion(*from, *to));
    }
}

// Tables of 5 and 40 rows, the larger with an index on K.
const char SIZES_SEED[] = "default schema S\n"
                          "table S.SMALL\n"
                          "  column K INTEGER\n"
                          "  generate 5\n"
                          "end\n"
                          "table S.LARGE\n"
                          "  column K INTEGER\n"
                          "  index IX_LARGE_K (K)\n"
                          "  generate 40\n"
                          "end\n";

// An outer join seeks its NULL-supplying table per row of the preserved one only when that one
// is a table of at most a quarter of the other's rows, and is its direct operand; an inner or
// full join, a larger preserved table or a preserved side that is itself a join hash instead.
TEST(ETTableMaterializerSeekChoiceTest, AnOuterJoinSeeksItsLargeTablePerRowOfASmallOne)
{
    struct Case
    {
        const char* m_from;
        // The aliases of the relation read and of the table sought.
        const char* m_preserved;
        const char* m_sought;
        bool m_seeks;
    };
    const Case kCases[] = {
        {"SMALL X LEFT OUTER JOIN LARGE Y ON X.K = Y.K", "X", "Y", true},
        {"LARGE Y RIGHT OUTER JOIN SMALL X ON X.K = Y.K", "X", "Y", true},
        {"LARGE X LEFT OUTER JOIN SMALL Y ON X.K = Y.K", "X", "Y", false},
        {"LARGE X LEFT OUTER JOIN LARGE Y ON X.K = Y.K", "X", "Y", false},
        {"SMALL X INNER JOIN LARGE Y ON X.K = Y.K", "X", "Y", false},
        {"SMALL X FULL OUTER JOIN LARGE Y ON X.K = Y.K", "X", "Y", false},
        {"SMALL X LEFT OUTER JOIN LARGE Y ON X.K = Y.K", "Y", "X", false},
        {"SMALL X LEFT OUTER JOIN SMALL Z ON X.K = Z.K LEFT OUTER JOIN LARGE Y ON X.K = Y.K", "X", "Y", false},
    };
    AEBuildTest::AEBuildHarness harness(TestStore::TestStoreSeedLoader::Parse(SIZES_SEED, "sizes"));
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_from);
        AutoPtr<AEStatements> statements = harness.Build(std::string("SELECT X.K FROM ") + c.m_from);
        AETable* preserved = nullptr;
        AETable* sought = nullptr;
        for (AETreeWalker walker(statements->GetStatement(0)); walker.HasMore();)
        {
            AENode* node = walker.GetNext();
            if (AE_NT_TABLE == node->GetNodeType())
            {
                AETable* table = node->GetAsRelationalExpr()->GetAsTable();
                const std::string alias = table->GetCorName().GetAsUTF8();
                preserved = (alias == c.m_preserved) ? table : preserved;
                sought = (alias == c.m_sought) ? table : sought;
            }
        }
        ASSERT_NE(nullptr, preserved);
        ASSERT_NE(nullptr, sought);
        EXPECT_EQ(c.m_seeks, ETTableMaterializer::SeeksPerPreservedRow(preserved, sought));
    }
}

} // namespace ETTableMaterializerIndexesTestCases
