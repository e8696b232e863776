/*
 * Checks how a table specification takes over what it is built from and how its key and unique
 * constraints behave afterwards. The specification is given a vector of constraints and a raw
 * column list, and it must empty the caller's vector while keeping the entries in order. The
 * remaining tests cover the checked casts of a constraint and the independence of a clone.
 */
#include "DSI/CaughtError.h"
#include "DSI/Client/DSIResultSetColumns.h"
#include "SQLEngine/DDL/PrimaryKeyConstraint.h"
#include "SQLEngine/DDL/TableSpecification.h"
#include "SQLEngine/DDL/UniqueConstraint.h"
#include "Support/SharedPtr.h"

#include <gtest/gtest.h>

using namespace Varav::DSI;
using namespace Varav::SQLEngine;
using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

TEST(TableSpecificationTest, TakesConstraintsAndColumnsOver)
{
    AutoVector<TableConstraint> constraints;
    constraints.push_back(new PrimaryKeyConstraint({0}));
    constraints.push_back(new UniqueConstraint({2, 0}));
    DSIResultSetColumns* columns = new DSIResultSetColumns(true);
    SharedPtr<TableSpecification> spec(new TableSpecification(varav_wstring(L"c"), varav_wstring(L"s"),
                                                              varav_wstring(L"t"), constraints, columns));
    // An empty vector here means the constraints now belong to the specification, so they have one
    // owner.
    EXPECT_TRUE(constraints.empty());
    EXPECT_EQ(columns, spec->GetColumns());
    EXPECT_EQ("t", spec->GetName().GetAsUTF8());
    ASSERT_EQ(2u, spec->GetConstraints().size());
    EXPECT_EQ(CONSTRAINT_PRIMARY_KEY, spec->GetConstraints()[0]->GetConstraintType());
    EXPECT_EQ(CONSTRAINT_UNIQUE, spec->GetConstraints()[1]->GetConstraintType());
}

TEST(TableSpecificationTest, EachConstraintAnswersOnlyItsOwnCast)
{
    PrimaryKeyConstraint key({1, 3});
    UniqueConstraint unique({2, 0});
    EXPECT_EQ(&key, key.GetAsPrimaryKeyConstraint());
    EXPECT_EQ(&unique, unique.GetAsUniqueConstraint());
    CaughtError caught = CatchError([&] { key.GetAsUniqueConstraint(); });
    EXPECT_EQ("InvalidOperation", caught.m_key);
    // Stops the test before the index below could read an empty parameter list.
    ASSERT_FALSE(caught.m_params.empty());
    EXPECT_EQ("GetAsUniqueConstraint", caught.m_params[0]);
    caught = CatchError([&] { unique.GetAsPrimaryKeyConstraint(); });
    EXPECT_EQ("GetAsPrimaryKeyConstraint", caught.m_params.at(0));
}

TEST(TableSpecificationTest, CloneCopiesThePositionsInOrder)
{
    AutoPtr<UniqueConstraint> unique(new UniqueConstraint({2, 0}));
    AutoPtr<TableConstraint> clone = unique->Clone();
    // The original is destroyed first, so the clone can answer only from positions of its own.
    unique.Clear();
    EXPECT_EQ(std::vector<uint16_t>({2, 0}), clone->GetAsUniqueConstraint()->GetUniqueColumns());
}

} // namespace
