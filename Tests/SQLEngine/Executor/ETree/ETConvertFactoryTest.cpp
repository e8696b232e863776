// The conversion factory builds a conversion over a shared operand that reads the operand in
// its own type and delivers the reader's type.
#include "AETree/AEAlgebraTestSupport.h"
#include "Common/MockWarningListener.h"
#include "Executor/ETree/ETTestNodes.h"

#include "SQLEngine/Executor/ETree/ETConvertFactory.h"
#include "SQLEngine/Executor/ETree/Value/ETConvert.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sql.h>

#include <cstring>

namespace Varav
{
namespace Tests
{
namespace
{

using namespace ETTest;
using namespace SQLEngine;
using AEAlgebraTest::CatchAlgebraError;

// A value leaf answering one VARCHAR text.
class TextValue : public TestValue
{
public:
    // Stands in for a column: it hands over its text as raw bytes with an explicit length, and
    // leaves offset and size limits to the request.
    explicit TextValue(const std::string& in_text) : TestValue("text"), m_text(in_text) {}

    bool RetrieveData(ETDataRequest& io_request) override
    {
        return io_request.SatisfyWith(m_text.data(), static_cast<uint32_t>(m_text.size()));
    }

    std::string m_text;
};

TEST(ETConvertFactoryTest, AConversionReadsTheOperandInItsTypeAndDeliversTheReadersType)
{
    // Taken before the first node exists, so that the counts at the end show whether all nodes
    // were freed.
    const int live = LiveTestNodes();
    ::testing::NiceMock<MockWarningListener> listener;
    AutoPtr<Support::SqlTypeMetadata> source =
        Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_VARCHAR);
    SharedPtr<ETValueExpr> operand(new TextValue("42"));
    AutoPtr<ETConvert> convert = ETConvertFactory::MakeNewConvertNode(source.Get(), operand, &listener);
    // One reference is held by this test and one by the conversion, which proves that the operand
    // is shared and not cloned.
    EXPECT_EQ(2, operand->GetRefCount());
    EXPECT_EQ(operand.Get(), convert->GetChild(0));
    EXPECT_EQ(ET_NT_CONVERT, convert->GetNodeType());
    EXPECT_EQ("ETConvert", convert->GetLogString().GetAsUTF8());
    // The reader asks for INTEGER while the operand delivers VARCHAR, so the conversion has to
    // fetch "42" in the source type first and then turn it into the number 42.
    ETDataRequest target(SQL_INTEGER, false);
    target.SetMaxSize(-1);
    convert->Open();
    // False means that the whole value was delivered and no further piece is waiting.
    EXPECT_FALSE(convert->RetrieveData(target));
    EXPECT_FALSE(target.GetSqlData()->IsNull());
    EXPECT_EQ(42, *static_cast<int32_t*>(target.GetSqlData()->GetBuffer()));
    convert->Close();
    // Both holders have to let go before the count can return to its starting value.
    operand.Clear();
    convert.Clear();
    EXPECT_EQ(live, LiveTestNodes());

    EXPECT_EQ(
        "InvalidArgument",
        CatchAlgebraError(
            [&] { ETConvertFactory::MakeNewConvertNode(source.Get(), SharedPtr<ETValueExpr>(), &listener); })
            .m_key);
    // The operand is created inside the failing call, so the count below also proves that a
    // rejected conversion releases what it was given.
    EXPECT_EQ("InvalidArgument", CatchAlgebraError(
                                     [&]
                                     {
                                         ETConvertFactory::MakeNewConvertNode(
                                             nullptr, SharedPtr<ETValueExpr>(new TestValue("x")), &listener);
                                     })
                                     .m_key);
    EXPECT_EQ(live, LiveTestNodes());
}

} // namespace
} // namespace Tests
} // namespace Varav
