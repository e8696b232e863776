// The GSS-API wrapper against the MIT library installed here (no Kerberos server needed for
// loading and status texts) and against a stand-in library for what the MIT one cannot show.

#include "SecurityTestSupport.h"
#include "Support/Security/GSSAPIWrapper.h"
#include "Support/SupportException.h"

#include <gtest/gtest.h>

using Varav::Support::ErrorException;
using Varav::Support::GSSAPIWrapper;
using Varav::Support::varav_wstring;

namespace
{

// Two different names that no library is expected to have, so that a failure message reveals which
// candidate it was built from.
const char MISSING_FIRST[] = "libvarav_no_such_gssapi.so.2";
const char MISSING_LAST[] = "libvarav_no_such_gssapi.so";

// Checks every part of a load error: key, component, state and the library name as its single
// parameter. The count is asserted before the parameter is read, since indexing an empty list
// would be undefined.
void ExpectLoadFailed(const ErrorException& in_error, const std::string& in_libraryName)
{
    EXPECT_EQ("GSSAPILoadFailed", in_error.GetMessageKeyOrText().GetAsUTF8());
    EXPECT_EQ(3, in_error.GetComponentId());
    EXPECT_EQ(Varav::Support::DIAG_GENERAL_ERROR, in_error.GetStateKey());
    ASSERT_EQ(1u, in_error.GetMessageParams().size());
    EXPECT_EQ(in_libraryName, in_error.GetMessageParams()[0].GetAsUTF8());
}

// Makes one ordinary call through the wrapper, used by the tests to trigger the delayed load. Any
// name handed out is released here, so repeated calls leave nothing behind.
OM_uint32 CallImportName(GSSAPIWrapper& io_wrapper)
{
    OM_uint32 minorStatus = 0;
    char text[] = "user@VARAV.TEST";
    // The length leaves out the terminating zero: the array has 16 bytes, the name 15.
    gss_buffer_desc buffer = {sizeof(text) - 1, text};
    gss_name_t name = GSS_C_NO_NAME;
    const OM_uint32 majorStatus = io_wrapper.gss_import_name(&minorStatus, &buffer, GSS_C_NO_OID, &name);
    if (GSS_C_NO_NAME != name)
    {
        // Releasing overwrites the minor status only; the major status to be returned is already
        // saved.
        io_wrapper.gss_release_name(&minorStatus, &name);
    }
    return majorStatus;
}

TEST(GSSAPIWrapperLoadTest, ConstructingAndDestroyingNeverLoads)
{
    GSSAPIWrapper wrapper;
    EXPECT_FALSE(wrapper.IsLoaded());
    wrapper.Unload(); // never loaded: nothing to do
    EXPECT_FALSE(wrapper.IsLoaded());
}

TEST(GSSAPIWrapperLoadTest, MitLibraryLoadsOnFirstCallAndAgainAfterUnload)
{
    // The pin keeps the library mapped throughout, so the IsLoaded answers below describe the
    // wrapper's own state and not whether the library is in memory.
    VaravTest::PinMitLibrary();
    GSSAPIWrapper wrapper;
    EXPECT_EQ(static_cast<OM_uint32>(GSS_S_COMPLETE), CallImportName(wrapper));
    EXPECT_TRUE(wrapper.IsLoaded());

    wrapper.Unload();
    EXPECT_FALSE(wrapper.IsLoaded());

    // Unload must not be final: the next call has to load the library and resolve its functions
    // once more.
    EXPECT_EQ(static_cast<OM_uint32>(GSS_S_COMPLETE), CallImportName(wrapper));
    EXPECT_TRUE(wrapper.IsLoaded());
}

TEST(GSSAPIWrapperLoadTest, OnlyTheVersionedNameSuffices)
{
    // The first candidate cannot be opened, so success proves that the search goes on to the
    // second. CheckDelayLoad loads without making a GSS-API call.
    GSSAPIWrapper wrapper({MISSING_FIRST, "libgssapi_krb5.so.2"});
    EXPECT_NO_THROW(wrapper.CheckDelayLoad());
    EXPECT_TRUE(wrapper.IsLoaded());
}

TEST(GSSAPIWrapperLoadTest, NoLibraryNamesTheLastCandidateAndStaysUnloaded)
{
    GSSAPIWrapper wrapper({MISSING_FIRST, MISSING_LAST});
    // Both candidates fail, and the error carries the name of the last one only.
    ExpectLoadFailed(VaravTest::CatchErrorException([&] { CallImportName(wrapper); }), MISSING_LAST);
    EXPECT_FALSE(wrapper.IsLoaded());

    // Each later call tries every candidate again.
    ExpectLoadFailed(VaravTest::CatchErrorException([&] { wrapper.CheckDelayLoad(); }), MISSING_LAST);
    EXPECT_FALSE(wrapper.IsLoaded());
}

TEST(GSSAPIWrapperLoadTest, LibraryWithoutAllFunctionsIsSkipped)
{
    {
        // This library is the sole candidate, and lacking a function counts as a failed load: the
        // same error as for an absent file, with its name as the parameter.
        GSSAPIWrapper wrapper({VARAV_FAKE_GSSAPI_INCOMPLETE});
        ExpectLoadFailed(VaravTest::CatchErrorException([&] { wrapper.CheckDelayLoad(); }),
                         VARAV_FAKE_GSSAPI_INCOMPLETE);
        EXPECT_FALSE(wrapper.IsLoaded());
    }
    {
        // With a complete library next in the list, the incomplete one must cause no error and the
        // search must carry on.
        GSSAPIWrapper wrapper({VARAV_FAKE_GSSAPI_INCOMPLETE, VARAV_FAKE_GSSAPI});
        EXPECT_NO_THROW(wrapper.CheckDelayLoad());
        EXPECT_TRUE(wrapper.IsLoaded());
    }
}

TEST(GSSAPIWrapperLoadTest, ResolvingFromAnOpenLibraryNamesItWhenAFunctionIsMissing)
{
    GSSAPIWrapper wrapper;
    void* handle = dlopen(VARAV_FAKE_GSSAPI_INCOMPLETE, RTLD_NOW);
    ASSERT_NE(nullptr, handle);
    // The name passed here differs from the path that was opened, which proves that the message
    // takes the argument and does not work the name out from the handle.
    ExpectLoadFailed(
        VaravTest::CatchErrorException([&] { wrapper.LoadFunctionPointers(handle, "incomplete.so"); }),
        "incomplete.so");
    // The test opened this handle itself and closes it itself, after the failed attempt to resolve
    // functions from it.
    dlclose(handle);
    EXPECT_FALSE(wrapper.IsLoaded());
}

// Status texts from the MIT library itself.
struct MessageCase
{
    const char* name;
    OM_uint32 major;
    OM_uint32 minor;
    const char* expected;
};

// A major status packs three fields: the calling error in the top 8 bits, the routine error in the
// next 8 and supplementary bits in the low 16. So GSS_S_NO_CRED is 7 << 16 = 458752, and the two
// supplementary bits 2 and 4 give 6. A field of zero gets no heading, nor does a minor status of
// 0, but the closing line with both numbers is there in each case.
const MessageCase kMitMessageCases[] = {
    {"nothing", 0, 0, "Major: 0 Minor: 0"},
    {"continue needed", GSS_S_CONTINUE_NEEDED, 0,
     "Supplementary Info: \nThe routine must be called again to complete its function\nMajor: 1 Minor: 0"},
    {"no credentials", GSS_S_NO_CRED, 0,
     "Routine Error: \nNo credentials were supplied, or the credentials were unavailable or inaccessible\n"
     "Major: 458752 Minor: 0"},
    {"bad name", GSS_S_BAD_NAME, 0, "Routine Error: \nAn invalid name was supplied\nMajor: 131072 Minor: 0"},
    {"calling error", GSS_S_CALL_INACCESSIBLE_READ, 0,
     "Calling Error: \nA required input parameter could not be read\nMajor: 16777216 Minor: 0"},
    // Two supplementary bits: the library gives a text for each.
    {"two supplementary bits", GSS_S_DUPLICATE_TOKEN | GSS_S_OLD_TOKEN, 0,
     "Supplementary Info: \nThe token was a duplicate of an earlier token\nThe token's validity period has "
     "expired\nMajor: 6 Minor: 0"},
};

TEST(GSSAPIWrapperMessageTest, MitStatusTexts)
{
    VaravTest::PinMitLibrary();
    GSSAPIWrapper wrapper;
    for (const MessageCase& c : kMitMessageCases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, wrapper.GetErrorMessage(c.major, c.minor).GetAsUTF8());
    }
}

// Displaying a mechanism code that the MIT library never issued makes it lose a little memory,
// so the order of the parts is shown with the stand-in library.
TEST(GSSAPIWrapperMessageTest, PartsComeInTheirOrder)
{
    // Created before the wrapper, so that the script is reset before use and, as locals are
    // destroyed in reverse order, the library stays open until the wrapper is gone.
    VaravTest::FakeGssapiLibrary fake;
    ASSERT_TRUE(fake.IsOpen());
    GSSAPIWrapper wrapper(VaravTest::FakeGssapiLibrary::Names());
    struct Case
    {
        OM_uint32 major;
        OM_uint32 minor;
        const char* expected;
    };
    // The routine error comes before the calling error although it sits in lower bits, and
    // mechanism text comes last. In the first case 16777216 + 458752 gives the 17235968 of the
    // closing line. Each field is looked up by its own value, hence "gss 458752" and "gss
    // 16777216", not the combined number.
    const Case cases[] = {
        {GSS_S_CALL_INACCESSIBLE_READ | GSS_S_NO_CRED, 5,
         "Routine Error: \ngss 458752 line 1\ngss 458752 line 2\n"
         "Calling Error: \ngss 16777216 line 1\ngss 16777216 line 2\n"
         "Mechanism Info: \nmech 5 line 1\nmech 5 line 2\nMajor: 17235968 Minor: 5"},
        {GSS_S_NO_CRED | GSS_S_CONTINUE_NEEDED, 0,
         "Routine Error: \ngss 458752 line 1\ngss 458752 line 2\n"
         "Supplementary Info: \ngss 1 line 1\ngss 1 line 2\nMajor: 458753 Minor: 0"},
        {0, 9, "Mechanism Info: \nmech 9 line 1\nmech 9 line 2\nMajor: 0 Minor: 9"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.expected, wrapper.GetErrorMessage(c.major, c.minor).GetAsUTF8());
    }
    // The count covers all the cases above, so a single text buffer left unreleased in one of them
    // would show here.
    EXPECT_EQ(0, fake.State().liveBuffers);
}

TEST(GSSAPIWrapperMessageTest, EveryTextOfAValueIsReadAndReleased)
{
    VaravTest::FakeGssapiLibrary fake;
    ASSERT_TRUE(fake.IsOpen());
    GSSAPIWrapper wrapper(VaravTest::FakeGssapiLibrary::Names());
    EXPECT_EQ("Routine Error: \ngss 131072 line 1\ngss 131072 line 2\n"
              "Mechanism Info: \nmech 7 line 1\nmech 7 line 2\nMajor: 131072 Minor: 7",
              wrapper.GetErrorMessage(GSS_S_BAD_NAME, 7).GetAsUTF8());
    EXPECT_EQ(0, fake.State().liveBuffers);
}

TEST(GSSAPIWrapperMessageTest, FailingStatusLookupEndsOnlyItsOwnPart)
{
    VaravTest::FakeGssapiLibrary fake;
    ASSERT_TRUE(fake.IsOpen());
    // Has to follow the construction of the fake, which clears the script. The wrapper opens the
    // same library in the same process and therefore meets this answer.
    fake.State().displayStatusMajor = GSS_S_BAD_STATUS;
    GSSAPIWrapper wrapper(VaravTest::FakeGssapiLibrary::Names());
    // The failed lookup of the routine error must not stop the mechanism lookup: each heading gets
    // the substitute sentence, and the closing line still reports both numbers.
    EXPECT_EQ("Routine Error: \nError retrieving GSS error message.\n"
              "Mechanism Info: \nError retrieving GSS error message.\nMajor: 131072 Minor: 7",
              wrapper.GetErrorMessage(GSS_S_BAD_NAME, 7).GetAsUTF8());
}

} // namespace
