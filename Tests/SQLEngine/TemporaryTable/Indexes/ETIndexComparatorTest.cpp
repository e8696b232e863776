// Index keys compared column by column: the comparator each column type gets (signed and
// unsigned integers, doubles, binary, collated text, the data engine's own), NULL before every
// value, keys of different lengths as prefixes, and the refusals.
#include "TemporaryTable/BackwardsIntegerProvider.h"
#include "TemporaryTable/IndexKeySegments.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/DSIBinaryCollation.h"
#include "SQLEngine/DSIExt/DSIExtCustomBehaviorProvider.h"
#include "SQLEngine/DSIExt/DSIExtIndexKey.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/TemporaryTable/Indexes/ETIndexComparator.h"
#include "Support/ErrorException.h"
#include "Support/SQLState.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace Varav
{
namespace SQLEngine
{
namespace ETIndexComparatorTestUnit
{

using Support::AutoPtr;
using Support::SharedPtr;

using Tests::Bytes;
using Tests::Key;
using Tests::kNull;
using Tests::Of;
using Tests::Text;

// Reduces a comparison result to -1, 0 or 1, so the tests can state exact values without depending
// on how large a number the comparator returns. Each bracket is 0 or 1, so nothing overflows even
// for INT32_MIN.
int32_t Sign(int32_t in_value)
{
    return (in_value > 0) - (in_value < 0);
}

using ::Varav::Tests::BackwardsComparator;
using ::Varav::Tests::BackwardsProvider;

// A comparator over columns of the given SQL types (with their sign), binary collation for text.
class Columns
{
public:
    // Each pair is the SQL type code and its unsigned flag. The two local lists run in parallel:
    // entry i of both describes column i. They hold raw pointers to objects that the members own.
    Columns(const std::vector<std::pair<int16_t, bool>>& in_types, DSIExtCustomBehaviorProvider* in_provider = nullptr)
    {
        std::vector<Support::SqlTypeMetadata*> types;
        std::vector<DSI::DSIColumnMetadata*> descriptions;
        for (const std::pair<int16_t, bool>& type : in_types)
        {
            m_types.push_back(
                Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(type.first, type.second));
            // Integer and binary columns get a description too, which keeps both lists the same
            // length. The comparator's constructor throws when there are fewer descriptions than
            // types.
            m_descriptions.push_back(AutoPtr<DSI::DSIColumnMetadata>(
                new DSI::DSIColumnMetadata(SharedPtr<DSI::ICollation>(new DSI::DSIBinaryCollation()))));
            types.push_back(m_types.back().Get());
            descriptions.push_back(m_descriptions.back().Get());
        }
        m_comparator = AutoPtr<ETIndexComparator>(new ETIndexComparator(types, descriptions, in_provider));
    }

    // Each Bytes entry becomes one key segment, in column order. The lists may be shorter or
    // longer than the column list, which is how the prefix cases are built.
    int32_t Compare(const std::vector<Bytes>& in_left, const std::vector<Bytes>& in_right) const
    {
        AutoPtr<DSIExtIndexKey> left = Key(in_left);
        AutoPtr<DSIExtIndexKey> right = Key(in_right);
        return Sign(m_comparator->Compare(left.Get(), right.Get()));
    }

    std::vector<AutoPtr<Support::SqlTypeMetadata>> m_types;
    std::vector<AutoPtr<DSI::DSIColumnMetadata>> m_descriptions;
    // Declared last and so destroyed first, while the metadata whose pointers went into its
    // constructor still exists.
    AutoPtr<ETIndexComparator> m_comparator;
};

TEST(ETIndexComparatorTest, EachColumnTypeOrdersItsValues)
{
    // Every < and > against NaN is false, so a plain (a > b) - (a < b) would give 0 and make NaN
    // equal to 0.0. The NaN rows below rule that out.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char* name;
        int16_t sqlType;
        bool isUnsigned;
        Bytes left;
        Bytes right;
        // Kept to -1, 0 or 1, so that negating it gives the answer expected with the sides
        // swapped.
        int32_t expected;
    };
    // Several rows hold values that a wrong reading would order differently. The bytes of
    // 0xFFFFFFFF are 4294967295 unsigned but -1 signed, so the first two rows differ only in the
    // flag. BIT passes false for the flag, yet 0x80 must rank above 1, where a signed byte would
    // be -128. INT64_MIN minus 0 cut to 32 bits would be 0, not negative. Trailing blanks do not
    // count in text, whereas a longer binary value sorts after its own prefix.
    const Case kCases[] = {
        {"unsigned INTEGER max after 1", SQL_INTEGER, true, Of<uint32_t>(0xFFFFFFFFu), Of<uint32_t>(1), 1},
        {"signed INTEGER -1 before 1", SQL_INTEGER, false, Of<int32_t>(-1), Of<int32_t>(1), -1},
        {"signed TINYINT -1 before 1", SQL_TINYINT, false, Of<int8_t>(-1), Of<int8_t>(1), -1},
        {"unsigned TINYINT 255 after 1", SQL_TINYINT, true, Of<uint8_t>(255), Of<uint8_t>(1), 1},
        {"BIT compares unsigned", SQL_BIT, false, Of<uint8_t>(0x80), Of<uint8_t>(1), 1},
        {"BIGINT", SQL_BIGINT, false, Of<int64_t>(INT64_MIN), Of<int64_t>(0), -1},
        // NaN has one place, above every number, so that the tree's order stays strict.
        {"DOUBLE NaN above 0", SQL_DOUBLE, false, Of<double>(nan), Of<double>(0.0), 1},
        {"DOUBLE NaN equals NaN", SQL_DOUBLE, false, Of<double>(nan), Of<double>(nan), 0},
        {"DOUBLE", SQL_DOUBLE, false, Of<double>(-0.5), Of<double>(0.25), -1},
        {"binary: two empty values", SQL_VARBINARY, false, Text(""), Text(""), 0},
        {"binary: empty before non-empty", SQL_VARBINARY, false, Text(""), Text("\x01"), -1},
        {"binary: 0x80 after 0x7F", SQL_BINARY, false, Text("\x80"), Text("\x7F"), 1},
        {"binary: prefix first", SQL_LONGVARBINARY, false, Text("ab"), Text("abc"), -1},
        {"text: trailing blanks ignored", SQL_VARCHAR, false, Text("abc"), Text("abc  "), 0},
        {"text: abc before abd", SQL_CHAR, false, Text("abc"), Text("abd"), -1},
        {"text: empty before a", SQL_VARCHAR, false, Text(""), Text("a"), -1},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        Columns columns({{c.sqlType, c.isUnsigned}});
        EXPECT_EQ(c.expected, columns.Compare({c.left}, {c.right}));
        // A comparator that answers correctly in one direction only would still break a sorted
        // structure, so each case also runs with its sides swapped.
        EXPECT_EQ(-c.expected, columns.Compare({c.right}, {c.left}));
    }
}

TEST(ETIndexComparatorTest, NullSortsBeforeEveryValueWhateverTheColumnsComparator)
{
    BackwardsProvider provider;
    Columns backwards({{SQL_INTEGER, false}, {SQL_VARCHAR, false}}, &provider);
    // Shows that the provider's reversed order is in force, without which the NULL checks below
    // would prove little. One segment against two columns compares the first column alone.
    EXPECT_EQ(1, backwards.Compare({Of<int32_t>(1)}, {Of<int32_t>(2)}));
    EXPECT_EQ(-1, backwards.Compare({kNull}, {Of<int32_t>(INT32_MIN)}));
    // Under the reversed order INT32_MAX comes before all other integers, so this is the closest a
    // value gets to NULL, and it must still sort after it.
    EXPECT_EQ(1, backwards.Compare({Of<int32_t>(INT32_MAX)}, {kNull}));
    EXPECT_EQ(0, backwards.Compare({kNull, kNull}, {kNull, kNull}));
    // The first differing segment decides; NULLs equal each other on the way.
    EXPECT_EQ(-1, backwards.Compare({kNull, kNull}, {kNull, Text("")}));
    // The text column keeps its usual order: the provider reverses only the integer one.
    EXPECT_EQ(1, backwards.Compare({kNull, Text("b")}, {kNull, Text("a")}));
    // The first column gives 1 because 1 and 2 are reversed. The text alone would give -1, so the
    // result shows that later segments are not consulted.
    EXPECT_EQ(1, backwards.Compare({Of<int32_t>(1), Text("a")}, {Of<int32_t>(2), Text("z")}));
    EXPECT_EQ(2u, backwards.m_comparator->GetCellComparatorCount());
}

TEST(ETIndexComparatorTest, AShorterKeyComparesAsAPrefixWhicheverSideItIsOn)
{
    Columns columns({{SQL_INTEGER, false}, {SQL_INTEGER, false}, {SQL_VARCHAR, false}});
    const std::vector<Bytes> full = {Of<int32_t>(4), Of<int32_t>(5), Text("x")};
    struct Case
    {
        std::vector<Bytes> other;
        int32_t expected;
    };
    // Only the segments both keys have are compared, so 0 means "equal as far as the shorter key
    // goes". {4} equals the full key, while {4, 6} is greater because 6 > 5 in the second segment,
    // although that key is shorter too.
    const Case kCases[] = {
        {{}, 0},
        {{Of<int32_t>(4)}, 0},
        {{Of<int32_t>(4), Of<int32_t>(5)}, 0},
        {{Of<int32_t>(4), Of<int32_t>(6)}, 1},
        {{Of<int32_t>(3)}, -1},
        {{kNull}, -1},
        {{Of<int32_t>(4), Of<int32_t>(5), Text("x"), Text("beyond the comparators")}, 0},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.other.size());
        EXPECT_EQ(c.expected, columns.Compare(c.other, full));
        EXPECT_EQ(-c.expected, columns.Compare(full, c.other));
    }
}

TEST(ETIndexComparatorTest, ADataEnginesComparatorReplacesTheBuiltInOneForItsTypeOnly)
{
    BackwardsProvider provider;
    Columns columns({{SQL_INTEGER, false}, {SQL_SMALLINT, false}}, &provider);
    EXPECT_EQ(1, columns.Compare({Of<int32_t>(1)}, {Of<int32_t>(2)}));
    // The equal INTEGER segments pass the decision to SMALLINT, where 1 before 2 shows the
    // ordinary ascending order.
    EXPECT_EQ(-1, columns.Compare({Of<int32_t>(0), Of<int16_t>(1)}, {Of<int32_t>(0), Of<int16_t>(2)}));
    DSI::DSIColumnMetadata description;
    AutoPtr<ICellComparator> made =
        ETIndexComparator::CreateCellComparator(*columns.m_types[0], description, &provider);
    // The cast yields null for any other class, so this checks which comparator was made and not
    // just how it orders.
    EXPECT_NE(nullptr, dynamic_cast<BackwardsComparator*>(made.Get()));
}

TEST(ETIndexComparatorTest, TypesWithoutComparatorAreRefused)
{
    AutoPtr<Support::SqlTypeMetadata> type =
        Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_INTEGER);
    DSI::DSIColumnMetadata description;
    BackwardsProvider provider;
    for (const int16_t code : {int16_t(0), int16_t(-400), int16_t(SQL_INTERVAL_SECOND + 50)})
    {
        SCOPED_TRACE(code);
        type->SetSqlType(code);
        // Caught by hand because the exception's key, state and parameters are checked, which
        // EXPECT_THROW alone would not allow.
        try
        {
            // The provider's factory has no comparator for these either.
            ETIndexComparator::CreateCellComparator(*type, description, &provider);
            FAIL() << "a comparator for type " << code;
        }
        catch (const SESqlErrorException& e)
        {
            EXPECT_EQ("InvalidSqlDataType", e.GetMessageKeyOrText().GetAsUTF8());
            EXPECT_EQ("HY004", std::string(Support::SQLState(e.GetStateKey()).c_str()));
            // An ASSERT, since the lines below index the parameters and must not run on a shorter
            // list.
            ASSERT_EQ(3u, e.GetMessageParams().size());
            EXPECT_EQ("TemporaryTable/Indexes/ETIndexComparator", e.GetMessageParams()[1].GetAsUTF8());
            EXPECT_EQ("315", e.GetMessageParams()[2].GetAsUTF8());
        }
    }
    // A key value without description orders text by the default collation; no type at all is
    // refused.
    AutoPtr<Support::SqlTypeMetadata> text =
        Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_VARCHAR);
    ETIndexComparator undescribed({text.Get()}, {nullptr}, nullptr);
    AutoPtr<DSIExtIndexKey> abc = Key({Text("abc")});
    AutoPtr<DSIExtIndexKey> abd = Key({Text("abd")});
    // Called without Sign, so only the sign of the result is tested: abc sorts before abd.
    EXPECT_GT(0, undescribed.Compare(abc.Get(), abd.Get()));
    EXPECT_THROW(ETIndexComparator({nullptr}, {&description}, nullptr), Support::ErrorException);
    // Fewer descriptions than types.
    std::vector<Support::SqlTypeMetadata*> types = {type.Get(), type.Get()};
    std::vector<DSI::DSIColumnMetadata*> descriptions = {&description};
    // The loop left its last refused code in this object. Restoring INTEGER makes both types
    // valid, so the exception below comes from the list lengths: two types against one
    // description.
    type->SetSqlType(SQL_INTEGER);
    EXPECT_THROW(ETIndexComparator(types, descriptions, nullptr), Support::ErrorException);
}

} // namespace ETIndexComparatorTestUnit
} // namespace SQLEngine
} // namespace Varav
