/*
 * Checks the life cycle of the process-wide platform object and the services reached through it.
 * Initialisation is counted: the first call creates the object and installs its string converter
 * for varav_wstring, and the call that brings the count back to zero removes both. Tracing to
 * standard error is a separate static switch. The tests read these statics directly, so each must
 * begin and end with the count at zero.
 */
#include "Support/PlatformAbstraction/Platform.h"

#include "Support/IODBCStringConverter.h"
#include "Support/IWStringConverter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <unicode/ucnv.h>
#include <vector>

using namespace Varav::Support;

namespace
{

// Every test leaves the platform as it found it: absent, tracing off.
class PlatformTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so a platform left over from
    // elsewhere is reported at once and not as an odd failure later.
    void SetUp() override
    {
        ASSERT_EQ(nullptr, Platform::s_platform);
        ASSERT_EQ(0, Platform::s_initCount);
        Platform::SetLogToStdErr(false);
    }

    void TearDown() override
    {
        // Undoes however many initialisations the test left open, so the tests needn't balance
        // their calls, even when an assertion ends them early.
        while (0 < Platform::s_initCount)
        {
            Platform::UninitializePlatform();
        }
        Platform::SetLogToStdErr(false);
    }
};

} // namespace

TEST_F(PlatformTest, CountedCreationAndDestructionRepeat)
{
    // The second round proves that the platform can be created anew after it was fully destroyed.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        Platform* first = Platform::InitializePlatform(false);
        ASSERT_NE(nullptr, first);
        EXPECT_EQ(first, Platform::InitializePlatform(false));
        EXPECT_EQ(first, Platform::s_platform);
        EXPECT_EQ(first->GetWStringConverter(), varav_wstring::GetStringConverter());
        Platform::UninitializePlatform();
        // The count went from 2 to 1, so the object must still be there; only the next call
        // destroys it.
        EXPECT_EQ(first, Platform::s_platform);
        Platform::UninitializePlatform();
        EXPECT_EQ(nullptr, Platform::s_platform);
        EXPECT_EQ(nullptr, varav_wstring::GetStringConverter());
        Platform::UninitializePlatform(); // unmatched: nothing happens
        EXPECT_EQ(0, Platform::s_initCount);
    }
}

TEST_F(PlatformTest, LaterInitializeOnlyTurnsTracingOn)
{
    Platform::InitializePlatform(false);
    EXPECT_FALSE(Platform::s_traceToStdErr);
    Platform::InitializePlatform(true);
    EXPECT_TRUE(Platform::s_traceToStdErr);
    // Passing false doesn't switch tracing off again: one user that asks for it keeps it on for
    // all. Only SetLogToStdErr(false) ends it.
    Platform::InitializePlatform(false);
    EXPECT_TRUE(Platform::s_traceToStdErr);
}

TEST_F(PlatformTest, TraceWritesOneLineOnlyWhileOn)
{
    testing::internal::CaptureStderr();
    Platform::LogToStdErr("silent");
    Platform::SetLogToStdErr(true);
    Platform::LogToStdErr("text");
    Platform::SetLogToStdErr(false);
    Platform::LogToStdErr("silent again");
    EXPECT_EQ("text\n", testing::internal::GetCapturedStderr());
}

TEST_F(PlatformTest, OneOdbcStringConverterForConcurrentFirstRequests)
{
    Platform* platform = Platform::InitializePlatform(false);
    // Sized before the threads start, so each thread writes its own element and no reallocation
    // can move the vector under them.
    std::vector<IODBCStringConverter*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
    {
        // The index is captured by value because the loop goes on changing it while the threads
        // run.
        threads.emplace_back([&, i]() { seen[i] = platform->GetODBCStringConverter(); });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    ASSERT_NE(nullptr, seen[0]);
    // A set drops duplicates, so a size of 1 means that all eight threads got the same pointer.
    EXPECT_EQ(1u, std::set<IODBCStringConverter*>(seen.begin(), seen.end()).size());
    EXPECT_EQ(seen[0], platform->GetODBCStringConverter());
}

TEST_F(PlatformTest, FixedAnswers)
{
    Platform* platform = Platform::InitializePlatform(false);
    EXPECT_EQ(ENC_UTF16_LE, platform->GetWStringEncoding());
    EXPECT_FALSE(platform->GetLocaleName().IsNull());
    EXPECT_NE(nullptr, platform->GetWStreamConverterFactory());
    EXPECT_EQ("Unknown", Platform::GetApplicationName().GetAsUTF8());
}

TEST_F(PlatformTest, InitialValueIsTheHomeDirectory)
{
    const char* old = getenv("HOME");
    // Copied at once, because the text that getenv points to may change or vanish with the setenv
    // below.
    std::string saved = (nullptr == old) ? "" : old;
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ("/home/someone", Platform::GetInitialValue().GetAsUTF8());
    unsetenv("HOME");
    // A missing HOME gives a null string, not an empty one.
    EXPECT_TRUE(Platform::GetInitialValue().IsNull());
    if (nullptr != old)
    {
        setenv("HOME", saved.c_str(), 1);
    }
}

// Other users of ICU in the host process keep working after the platform is gone.
TEST_F(PlatformTest, DestructionLeavesIcuToItsOtherUsers)
{
    // Opened before the platform exists and used after it is gone. Calling u_cleanup on
    // destruction would invalidate this converter, which belongs to the host.
    UErrorCode status = U_ZERO_ERROR;
    UConverter* hostConverter = ucnv_open("ISO-8859-1", &status);
    ASSERT_TRUE(U_SUCCESS(status));

    Platform::InitializePlatform(false);
    varav_wstring text("caf\xc3\xa9");
    Platform::UninitializePlatform();

    UChar wide[8];
    status = U_ZERO_ERROR;
    int32_t length = ucnv_toUChars(hostConverter, wide, 8, "caf\xe9", 4, &status);
    EXPECT_TRUE(U_SUCCESS(status));
    EXPECT_EQ(4, length);
    // Byte 0xE9 in ISO-8859-1 is the code point U+00E9, the fourth character.
    EXPECT_EQ(0xE9, wide[3]);
    ucnv_close(hostConverter);
    // The five UTF-8 bytes became four characters, and the string keeps them after the platform
    // and its converter are gone.
    EXPECT_EQ(4, text.GetLength());
}
