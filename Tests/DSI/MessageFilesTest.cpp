// Every message key that the code names must have a text in the message files, so a real
// error never reaches a user as "message could not be found". The keys are found by scanning
// the source tree (see MessageKeyScanner.h and ErrorMessages/README.md).

#include "MessageKeyScanner.h"
#include "Common/TempDirectory.h"

#include "Support/AttributeData.h"
#include "Support/AutoPtr.h"
#include "Support/ErrorException.h"
#include "Support/FileHandler.h"
#include "Support/PlatformAbstraction/TypeConverter.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/NumberConverter.h"
#include "Support/PlatformAbstraction/BinaryFile.h"
#include "Support/PlatformAbstraction/FileUtils.h"
#include "Support/PlatformAbstraction/IniFileConfigurationReader.h"
#include "Support/PlatformAbstraction/Semaphore.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/TypeConversionInfo.h"
#include "Support/TypedDataWrapper/ZOVDate.h"
#include "Support/TypedDataWrapper/ZOVDayHourInterval.h"
#include "Support/TypedDataWrapper/ZOVDayMinuteInterval.h"
#include "Support/TypedDataWrapper/ZOVDaySecondInterval.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"
#include "Support/TypedDataWrapper/ZOVGuid.h"
#include "Support/TypedDataWrapper/ZOVHourMinuteInterval.h"
#include "Support/TypedDataWrapper/ZOVHourSecondInterval.h"
#include "Support/TypedDataWrapper/ZOVMinuteSecondInterval.h"
#include "Support/TypedDataWrapper/ZOVSecondInterval.h"
#include "Support/TypedDataWrapper/ZOVSingleFieldInterval.h"
#include "Support/TypedDataWrapper/ZOVTime.h"
#include "Support/TypedDataWrapper/ZOVTimestamp.h"
#include "Support/TypedDataWrapper/ZOVYearMonthInterval.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <expat.h>
#include <cmath>
#include <functional>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <sys/stat.h>

namespace Varav
{
namespace Tests
{
namespace
{

// One Error element of a message file. Code and parameter count stay as text, as found in the
// attributes, and the tests convert or compare them later.
struct MessageEntry
{
    std::string text;
    std::string nativeErrorCode;
    // Holds "0" when the attribute is absent, so a text without placeholders needs no Params.
    std::string params;
    // The line of the start tag, used to point failure messages at the right place.
    int line;
};

// Component id -> key -> entry, for one message file.
struct MessageFile
{
    std::string path;
    std::map<std::string, std::map<std::string, MessageEntry>> packages;
    // Faults found while parsing are only collected here, because loading happens before any test
    // runs. FilesAreWellFormedAndConsistent reports them.
    std::vector<std::string> problems;
};

// Carried through the expat callbacks as user data, since they are plain functions with no object
// of their own. It remembers the Package and the Error being read between one call and the next.
struct ParseState
{
    MessageFile* file;
    XML_Parser parser;
    std::string package;
    std::string key;
    MessageEntry entry;
    // True from the start tag of an Error to its end tag. It decides whether text is collected and
    // whether a further element is a fault.
    bool inError;
};

// Expat passes names and values in turn in one array that ends with null, hence the step of two.
// The result is null for a missing attribute and points into expat's memory, so callers copy it
// before the callback returns.
const char* Attribute(const XML_Char** in_attributes, const char* in_name)
{
    for (int i = 0; in_attributes[i]; i += 2)
    {
        if (0 == strcmp(in_attributes[i], in_name))
        {
            return in_attributes[i + 1];
        }
    }
    return nullptr;
}

void OnStart(void* in_data, const XML_Char* in_name, const XML_Char** in_attributes)
{
    ParseState* state = static_cast<ParseState*>(in_data);
    const int line = static_cast<int>(XML_GetCurrentLineNumber(state->parser));
    if (0 == strcmp(in_name, "Package"))
    {
        const char* id = Attribute(in_attributes, "ID");
        // A missing ID becomes empty text, so the fault is noted and parsing can go on to find
        // others.
        state->package = id ? id : "";
        if (!id || !std::regex_match(state->package, std::regex("[0-9]+")))
        {
            state->file->problems.push_back(state->file->path + ":" + std::to_string(line) +
                                            ": Package without a numeric ID");
        }
        // The lookup alone creates the entry, so a Package without any Error is still known to
        // exist.
        state->file->packages[state->package];
    }
    else if (0 == strcmp(in_name, "Error"))
    {
        const char* key = Attribute(in_attributes, "Key");
        const char* code = Attribute(in_attributes, "NativeErrorCode");
        const char* params = Attribute(in_attributes, "Params");
        state->key = key ? key : "";
        // The text starts empty and grows in OnText; the entry reaches the package only in OnEnd.
        state->entry = MessageEntry{"", code ? code : "", params ? params : "0", line};
        state->inError = true;
        // The order of the tests matters: a string is built from code only after the null check
        // has passed.
        if (!key || !code || !std::regex_match(std::string(code), std::regex("-?[0-9]+")))
        {
            state->file->problems.push_back(state->file->path + ":" + std::to_string(line) +
                                            ": Error needs a Key and a numeric NativeErrorCode");
        }
    }
    else if (state->inError)
    {
        // Reached for an element other than Package and Error while an Error is open. The root
        // element, and others outside an Error, pass without a remark.
        state->file->problems.push_back(state->file->path + ":" + std::to_string(line) +
                                        ": no element may stand inside an Error; it would cut the text");
    }
}

// An Error is stored at its end tag, because its text is complete only then.
void OnEnd(void* in_data, const XML_Char* in_name)
{
    ParseState* state = static_cast<ParseState*>(in_data);
    if ((0 == strcmp(in_name, "Error")) && state->inError)
    {
        state->inError = false;
        std::map<std::string, MessageEntry>& package = state->file->packages[state->package];
        // insert keeps the first entry when the key exists already, so the repeated one is dropped
        // and reported with its own line.
        if (!package.insert(std::make_pair(state->key, state->entry)).second)
        {
            state->file->problems.push_back(state->file->path + ":" + std::to_string(state->entry.line) +
                                            ": key " + state->key + " appears twice in Package " +
                                            state->package);
        }
    }
}

// Expat may deliver the text of one element in several pieces, and they are not null-terminated.
// So each piece is appended by its length. Text between elements is ignored.
void OnText(void* in_data, const XML_Char* in_text, int in_length)
{
    ParseState* state = static_cast<ParseState*>(in_data);
    if (state->inError)
    {
        state->entry.text.append(in_text, static_cast<size_t>(in_length));
    }
}

// Never fails outright: a file that cannot be read or parsed still gives a MessageFile, with the
// fault in its list of problems.
MessageFile LoadMessageFile(const std::string& in_path)
{
    MessageFile file;
    file.path = in_path;
    // If the file cannot be opened the text stays empty, and expat then reports a document without
    // elements.
    std::ifstream stream(in_path, std::ios::binary);
    std::stringstream content;
    content << stream.rdbuf();
    const std::string text = content.str();

    // A null encoding leaves the choice to the document's own declaration.
    ParseState state{&file, XML_ParserCreate(nullptr), "", "", MessageEntry(), false};
    XML_SetUserData(state.parser, &state);
    XML_SetElementHandler(state.parser, OnStart, OnEnd);
    XML_SetCharacterDataHandler(state.parser, OnText);
    // The whole text goes in at once, so the last argument marks it as final; that is what makes
    // expat notice an unclosed element. After a syntax error the packages read so far are kept.
    if (XML_STATUS_ERROR == XML_Parse(state.parser, text.data(), static_cast<int>(text.size()), 1))
    {
        file.problems.push_back(in_path + ":" + std::to_string(XML_GetCurrentLineNumber(state.parser)) +
                                ": " + XML_ErrorString(XML_GetErrorCode(state.parser)));
    }
    // The parser can be freed only now, as the line and the error code above are read from it.
    XML_ParserFree(state.parser);
    return file;
}

// A path that cannot be examined counts as no directory. A link is followed, so one that leads to
// a directory counts as a directory.
bool IsDirectory(const std::string& in_path)
{
    struct stat info;
    return (0 == stat(in_path.c_str(), &info)) && S_ISDIR(info.st_mode);
}

// Every file below in_directory whose name ends with one of in_suffixes.
void ListFiles(const std::string& in_directory, const std::vector<std::string>& in_suffixes,
               std::vector<std::string>& out_files)
{
    // A missing directory adds nothing and is no error. EveryKeyInTheCodeHasAText relies on this,
    // because it tries two folders for every layer. Callers must check for themselves that
    // something was found.
    DIR* dir = opendir(in_directory.c_str());
    if (nullptr == dir)
    {
        return;
    }
    while (struct dirent* entry = readdir(dir))
    {
        const std::string name = entry->d_name;
        // Without this the walk would enter the same directory again and again.
        if ((name == ".") || (name == ".."))
        {
            continue;
        }
        const std::string path = in_directory + "/" + name;
        if (IsDirectory(path))
        {
            ListFiles(path, in_suffixes, out_files);
            continue;
        }
        for (const std::string& suffix : in_suffixes)
        {
            // The name must be longer than the suffix. This keeps the subtraction from going below
            // zero and leaves out a file named just ".h".
            if ((name.size() > suffix.size()) &&
                (0 == name.compare(name.size() - suffix.size(), suffix.size(), suffix)))
            {
                out_files.push_back(path);
                // One match is enough; going on could list the same file twice.
                break;
            }
        }
    }
    closedir(dir);
}

// A file that cannot be opened gives empty text, in which the scanner finds no keys.
std::string ReadFile(const std::string& in_path)
{
    std::ifstream stream(in_path, std::ios::binary);
    std::stringstream content;
    content << stream.rdbuf();
    return content.str();
}

// The root of the source tree is fixed when the tests are built. The two constants below are made
// from this one, so it has to stay first: constants in one file are initialised in order.
const std::string SOURCE_DIR = VARAV_SOURCE_DIR;
const std::string MESSAGE_DIR = SOURCE_DIR + "/ErrorMessages";
const std::string DEFAULT_LOCALE_DIR = MESSAGE_DIR + "/en-US";

// The layers whose errors all belong to components 1 to 3, which share "ODBCMessages".
const char* const ODBC_MESSAGES_LAYERS[] = {"Support", "DSI", "ODBC"};

// The layers whose sources are scanned. For those not named in the list above, a key may have its
// text in any file of the default locale.
const char* const SOURCE_LAYERS[] = {"Support", "DSI", "ODBC", "Vidovev", "DriverSupport", "SQLEngine"};

class MessageFilesTest : public ::testing::Test
{
protected:
    // Loads the message files once for all tests of the class, which only read them afterwards.
    static void SetUpTestSuite()
    {
        std::vector<std::string> paths;
        // The walk covers every locale below the directory, so the format checks apply to
        // translations too. Tests that need the default locale filter by path.
        ListFiles(MESSAGE_DIR, {".xml"}, paths);
        for (const std::string& path : paths)
        {
            s_files->push_back(LoadMessageFile(path));
        }
    }

    static void TearDownTestSuite() { s_files->clear(); }

    // The file of the default locale with the base name, or null.
    static const MessageFile* DefaultLocaleFile(const std::string& in_baseName)
    {
        for (const MessageFile& file : *s_files)
        {
            // Comparing whole paths works because ListFiles joins the parts with "/" in the same
            // way. The pointer returned leads into s_files and is valid only while that list stays
            // unchanged.
            if (file.path == DEFAULT_LOCALE_DIR + "/" + in_baseName + ".xml")
            {
                return &file;
            }
        }
        return nullptr;
    }

    // Looks through all packages of the file, because a key found in the source comes without its
    // component. A key under the wrong component is therefore not noticed here.
    static bool HasKey(const MessageFile& in_file, const std::string& in_key)
    {
        for (const auto& package : in_file.packages)
        {
            if (package.second.count(in_key))
            {
                return true;
            }
        }
        return false;
    }

    static std::vector<MessageFile>* s_files;
};

// The list itself is never deleted; only its contents are cleared when the tests of the class are
// done.
std::vector<MessageFile>* MessageFilesTest::s_files = new std::vector<MessageFile>();

TEST_F(MessageFilesTest, DefaultLocaleHasTheBuiltInAndDriverFiles)
{
    for (const char* baseName : {"ODBCMessages", "SQLEngineMessages", "POMessages", "DSMessages"})
    {
        SCOPED_TRACE(baseName);
        EXPECT_NE(nullptr, DefaultLocaleFile(baseName));
    }
    const MessageFile* odbc = DefaultLocaleFile("ODBCMessages");
    // Later lines use the pointer, so a missing file must end the test here.
    ASSERT_NE(nullptr, odbc);
    for (const char* component : {"1", "2", "3"})
    {
        EXPECT_EQ(1u, odbc->packages.count(component)) << "Package " << component;
    }
}

TEST_F(MessageFilesTest, FilesAreWellFormedAndConsistent)
{
    // With no files the loops below would check nothing and the test would pass.
    ASSERT_FALSE(s_files->empty());
    const std::regex placeholder("%([0-9]+)%");
    for (const MessageFile& file : *s_files)
    {
        for (const std::string& problem : file.problems)
        {
            ADD_FAILURE() << problem;
        }
        for (const auto& package : file.packages)
        {
            // Starts anew for each Package, so two components may use the same native error code
            // but one component may not.
            std::map<std::string, std::string> codes;
            for (const auto& message : package.second)
            {
                const std::string where =
                    file.path + ":" + std::to_string(message.second.line) + " " + message.first;
                // When the code is taken already, insert returns the earlier entry, and the
                // failure message can name the key that holds it.
                const auto code = codes.insert(std::make_pair(message.second.nativeErrorCode, message.first));
                EXPECT_TRUE(code.second) << where << ": native error code " << message.second.nativeErrorCode
                                         << " is also used by " << code.first->second;
                EXPECT_NE("-1", message.second.nativeErrorCode) << where << ": -1 means 'not found'";

                // Params says how many placeholders the text uses: %1% to %Params%, each at least once.
                std::set<int> used;
                for (std::sregex_iterator
                         it(message.second.text.begin(), message.second.text.end(), placeholder),
                     end;
                     it != end; ++it)
                {
                    // A set, so a placeholder that appears twice in a text counts once.
                    used.insert(std::stoi((*it)[1].str()));
                }
                const int params = std::stoi(message.second.params);
                // The count alone is not enough: with Params 2, a text using %1% and %3% would
                // pass it. The loop below then finds that %2% is missing. Together the two checks
                // allow exactly the numbers 1 to Params.
                EXPECT_EQ(static_cast<size_t>(params), used.size())
                    << where << ": Params disagrees with the text";
                for (int n = 1; n <= params; ++n)
                {
                    EXPECT_EQ(1u, used.count(n)) << where << ": %" << n << "% is not used";
                }
                EXPECT_FALSE(message.second.text.empty()) << where << ": empty text";
            }
        }
    }
}

TEST_F(MessageFilesTest, EveryKeyInTheCodeHasAText)
{
    std::vector<std::string> sources;
    for (const char* layer : SOURCE_LAYERS)
    {
        // Sources and headers of a layer lie in two trees, so both are listed into the same
        // vector.
        ListFiles(SOURCE_DIR + "/" + layer, {".cpp", ".h", ".hpp", ".inl"}, sources);
        ListFiles(SOURCE_DIR + "/Include/" + layer, {".cpp", ".h", ".hpp", ".inl"}, sources);
    }
    ASSERT_FALSE(sources.empty());

    const MessageFile* odbc = DefaultLocaleFile("ODBCMessages");
    ASSERT_NE(nullptr, odbc);

    size_t keysFound = 0;
    for (const std::string& path : sources)
    {
        // Cuts off the source directory and the slash after it, which leaves a path such as
        // "DSI/X.cpp" or "Include/DSI/X.h".
        const std::string relative = path.substr(SOURCE_DIR.size() + 1);
        bool odbcLayer = false;
        for (const char* layer : ODBC_MESSAGES_LAYERS)
        {
            // The slash at the end keeps a folder whose name merely starts like a layer from
            // matching. The 8 below is the length of "Include/".
            const std::string folder = std::string(layer) + "/";
            odbcLayer = odbcLayer || (0 == relative.compare(0, folder.size(), folder)) ||
                        (0 == relative.compare(0, 8 + folder.size(), "Include/" + folder));
        }
        for (const FoundKey& found : ScanMessageKeys(ReadFile(path)))
        {
            ++keysFound;
            const std::string where =
                relative + ":" + std::to_string(found.line) + ": message key \"" + found.key + "\"";
            // These layers face the stricter rule: a text in another message file does not count
            // for them.
            if (odbcLayer)
            {
                EXPECT_TRUE(HasKey(*odbc, found.key))
                    << where
                    << " has no text in ErrorMessages/en-US/ODBCMessages.xml (see ErrorMessages/README.md)";
                continue;
            }
            bool present = false;
            for (const MessageFile& file : *s_files)
            {
                // Only files below en-US count, so a key that has nothing but a translation is
                // reported. The slash is part of the comparison, which shuts out a folder whose
                // name only begins with en-US.
                present =
                    present ||
                    ((0 == file.path.compare(0, DEFAULT_LOCALE_DIR.size() + 1, DEFAULT_LOCALE_DIR + "/")) &&
                     HasKey(file, found.key));
            }
            EXPECT_TRUE(present)
                << where << " has no text in any file of ErrorMessages/en-US (see ErrorMessages/README.md)";
        }
    }
    // The scan must see the keys of the message code itself, or it has stopped working.
    EXPECT_GT(keysFound, 0u);
}

// Every raise passes as many parameters as its message text shows: fewer leave a raw "%3%" in
// the user's message, more are silently lost (the support library's general errors carry the
// failing function or argument, the source file and the line; the value types the bad text).
struct RaiseCase
{
    const char* name;
    // A std::function instead of a plain pointer, because some of the lambdas capture the
    // temporary directory.
    std::function<void()> raise;
};

TEST_F(MessageFilesTest, SupportRaisesMatchTheirTexts)
{
    using namespace Support;
    const MessageFile* odbc = DefaultLocaleFile("ODBCMessages");
    ASSERT_NE(nullptr, odbc);
    // Declared before the cases, as some of them hold a reference to it and run further down.
    const VaravTest::TempDirectory dir;
    // Several types appear twice, since a wrong format and a wrong value can have different
    // messages: "2001/01/01" has the wrong separators, while "2001-02-30" is well formed but names
    // no real day. Likewise 2001 is no leap year, so February 29 is refused. The two overflow
    // cases start from 500000000 years: doubled they make 1000000000, and divided by 0.25 they
    // make 2000000000.
    const RaiseCase cases[] = {
        {"FileHandler with a maximum count of 0", [] { FileHandler(varav_wstring("x.log"), 10, 0); }},
        {"AttributeData getter of another type",
         [] { AutoPtr<AttributeData>(AttributeData::MakeNewInt16AttributeData(1))->GetWStringValue(); }},
        {"TypeConverter of an interval",
         []
         {
             const char data[16] = {};
             TypeConverter::ConvertToString(data, 101, 16, 16, 0, 0, false);
         }},
        {"C default of a type without one",
         [] { TypeConversionInfo::s_instance.GetCDefaultType(ZOV_SQL_NOTYPE); }},
        {"numeric overflow specifier out of range", []
         { ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(static_cast<TypeConversionOverflowSpecifier>(7)); }},
        {"SQL type without defaults", [] { SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(9999); }},
        {"timestamp precision above 9",
         [] { SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(93)->SetPrecision(10); }},
        {"date format", [] { ZOVDate("2001/01/01", true); }},
        {"date value", [] { ZOVDate("2001-02-30", true); }},
        {"time format", [] { ZOVTime("1:2", true); }},
        {"time value", [] { ZOVTime("25:00:00", true); }},
        {"timestamp format", [] { ZOVTimestamp("2001-02-03T04:05:06", true); }},
        {"timestamp value", [] { ZOVTimestamp("2001-02-29 04:05:06", true); }},
        {"datetime value", [] { ZOVTimestamp(2001, 2, 29, 0, 0, 0, 0); }},
        {"GUID value", [] { ZOVGuid("x", true); }},
        {"year-month interval", [] { ZOVYearMonthInterval("1-12", true); }},
        {"day-hour interval", [] { ZOVDayHourInterval("3 24", true); }},
        {"day-minute interval", [] { ZOVDayMinuteInterval("3 1:60", true); }},
        {"day-second interval", [] { ZOVDaySecondInterval("3 1:1:60", true); }},
        {"hour-minute interval", [] { ZOVHourMinuteInterval("1:60", true); }},
        {"hour-second interval", [] { ZOVHourSecondInterval("1:60:00", true); }},
        {"minute-second interval", [] { ZOVMinuteSecondInterval("1:60", true); }},
        {"second interval", [] { ZOVSecondInterval("x", true); }},
        {"single-field interval", [] { ZOVSingleFieldInterval("x", true); }},
        {"leading precision", [] { ZOVHourMinuteInterval("1000000000:00", true); }},
        {"interval arithmetic overflow", [] { ZOVYearMonthInterval("500000000-0", true) * 2; }},
        {"interval field overflow", [] { ZOVYearMonthInterval("500000000-0", true) / 0.25; }},
        {"exact numeric text", [] { ZOVExactNumericType("abc", true); }},
        {"exact numeric from a NaN", [] { ZOVExactNumericType(std::nan("")); }},
        {"exact numeric out of range", [] { ZOVExactNumericType("40000", true).GetInt16(); }},
        {"text to number", [] { NumberConverter::ConvertStringToInt32("abc", true); }},
        {"text to number overflow", [] { NumberConverter::ConvertStringToInt32("99999999999", true); }},
        {"number to text", [] { char buffer[2]; NumberConverter::ConvertToString<int>(42, 2, buffer); }},
        {"file without a name", [] { BinaryFile(varav_wstring(""), OPENMODE_READONLY); }},
        {"file that cannot be opened",
         [&] { BinaryFile(varav_wstring(dir.File("missing/x.bin")), OPENMODE_READONLY); }},
        {"unknown open mode", [] { char mode[4]; FileUtils::GetModeString(static_cast<FileOpenMode>(99), mode); }},
        {"semaphore count above its maximum", [] { Semaphore(UINT32_MAX); }},
        {"malformed settings file",
         [&]
         {
             // The second line has neither a section header nor an equals sign, which the settings
             // reader must refuse.
             dir.WriteFile("bad.ini", "[Driver]\nno equals sign\n");
             IniSectionsMap sections;
             IniFileConfigurationReader(false).LoadConfiguration(sections, varav_wstring(dir.Path()),
                                                                 varav_wstring("bad.ini"), nullptr);
         }},
    };
    for (const RaiseCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        try
        {
            c.raise();
            // Not fatal, so one case that fails to throw does not hide the rest.
            ADD_FAILURE() << "nothing was thrown";
        }
        catch (const ErrorException& e)
        {
            const std::string key = e.GetMessageKeyOrText().GetAsUTF8();
            // Packages are keyed by the component number as text, so the exception's id is
            // converted before the search.
            const auto package = odbc->packages.find(std::to_string(e.GetComponentId()));
            // Both searches are checked with ASSERT because the iterators are used right after. A
            // failure here ends the whole test, and the trace gives the name of the case.
            ASSERT_NE(odbc->packages.end(), package);
            const auto message = package->second.find(key);
            ASSERT_NE(package->second.end(), message) << key;
            // Compares what the raise really passed with what the message file declares.
            // FilesAreWellFormedAndConsistent ties that number to the placeholders in the text, so
            // the two tests together cover the way from the raise to the text.
            EXPECT_EQ(std::stoul(message->second.params), e.GetMessageParams().size()) << key;
        }
    }
}

// A piece of C++ source as text, with the keys that the scanner must find in it, in the order in
// which they appear.
struct ScanCase
{
    const char* name;
    const char* source;
    std::vector<std::string> keys;
};

// Rows with an empty list matter as much as the others: a false key would make
// EveryKeyInTheCodeHasAText ask for a text that nobody needs. A choice between two literals gives
// both keys, but if one branch is a variable it gives none. Helpers are followed through more than
// one step: in the row with Check, "Third" goes from Check to ThrowOutOfRange and only there
// becomes a key. A helper counts only if its parameter ends up as the key, not as some other text.
const ScanCase SCAN_CASES[] = {
    {"plain literal argument", "throw ProductException(\"CannotOpenFile\", params);", {"CannotOpenFile"}},
    {"wide literal after state and component",
     "throw ErrorException(DIAG_GENERAL_ERROR, 1, L\"FuncSeqErr\", -1, -1);",
     {"FuncSeqErr"}},
    {"wrapped in the text type",
     "throw DSIException(varav_wstring(\"InvalidColumnNum\"), params, -1, -1);",
     {"InvalidColumnNum"}},
    {"qualified wrapper",
     "throw Support::InvalidArgumentException(s, 2, Support::varav_wstring(L\"Key1\"), p);",
     {"Key1"}},
    {"call over several lines with nested parentheses",
     "throw SESqlErrorException(\n    Foo(Bar(1), 2),\n    varav_wstring(\"ColumnNotFound\"),\n    "
     "MakeParams(\"x\", \"y\"));",
     {"ColumnNotFound"}},
    {"parameters are not keys",
     "throw SupportException(SupportError(X), MakeParams(\"FileHandler\", \"32\"));",
     {}},
    {"preformatted text is not a key",
     "throw DSIException(true, varav_wstring(\"Some text\"), 7, -1, -1);",
     {}},
    {"the throw helpers take setting names",
     "DSIExceptionUtilities::DSIThrowRequiredSettingNotFoundException(\"Host\");",
     {}},
    {"functions named with a verb are not exception classes",
     "ThreadExceptionReporter::ReportCurrentException(\"Thread\", \"Run\");",
     {}},
    {"variable construction",
     "ErrorException e(DIAG_X, 3, \"InvalidArgument\", -1, -1);",
     {"InvalidArgument"}},
    {"sentence used as a key",
     "throw StartupInitException(\"ANSIEncoding setting is not a legal encoding.\");",
     {"ANSIEncoding setting is not a legal encoding."}},
    {"conversion outcome",
     "return ConversionResult(L\"NumericValOutOfRange\", 3, state);",
     {"NumericValOutOfRange"}},
    {"posted warning",
     "m_diag->PostWarning(DIAG_X, 1, varav_wstring(\"OptAttrValChangedWarn\"));",
     {"OptAttrValChangedWarn"}},
    {"throwing helper",
     "ThrowSupportError(\"ICUConvErr\");\nvoid ThrowSupportError(const char* in_key);",
     {"ICUConvErr"}},
    {"helper named Throw...Error",
     "ThrowSupportError(in_negative ? \"Underflow\" : \"Overflow\");",
     {"Underflow", "Overflow"}},
    {"helper of the file that passes its parameter on as the key",
     "void ThrowOutOfRange(const char* in_key, const varav_wstring& in_text)\n"
     "{\n    throw NumberConversionOutOfRangeException(varav_wstring(in_key), MakeParams(in_text));\n}\n"
     "void Check(int in_x, const char* in_name) { if (in_x) { ThrowOutOfRange(in_name, \"t\"); } }\n"
     "void F() { ThrowOutOfRange(neg ? \"Underflow\" : \"Overflow\", text); Check(1, \"Third\"); }",
     {"Underflow", "Overflow", "Third"}},
    {"helpers that take other texts are not forwarders",
     "void ThrowWrongType(const char* in_getter, const char* in_line)\n"
     "{ std::vector<varav_wstring> p; p.push_back(varav_wstring(in_getter));\n"
     "  throw InvalidOperationException(SupportError(X), p); }\n"
     "void ThrowIfInvalid(const char* in_op) { if (bad) { Throw(T, varav_wstring(in_op)); } }\n"
     "void G() { ThrowWrongType(\"GetInt16Value\", \"339\"); ThrowIfInvalid(\"+\"); }",
     {}},
    {"result maker",
     "return MakeResult(L\"InvalidLeadingPrecision\", CONV_INTERVAL_FIELD_OVERFLOW);",
     {"InvalidLeadingPrecision"}},
    {"constant of the file",
     "const char ILLEGAL_ANSI_ENCODING[] = \"ANSIEncoding is bad.\";\n"
     "throw StartupInitException(varav_wstring(ILLEGAL_ANSI_ENCODING));\n"
     "throw StartupInitException(varav_wstring(UNKNOWN_NAME));",
     {"ANSIEncoding is bad."}},
    {"conditional with a non-literal branch", "ThrowX(flag ? \"A\" : name);", {}},
    {"key constant",
     "const varav_wstring SI_EK_INVALID_ARG(\"InvalidArgument\");\n"
     "static const char* const TRUNCATION_WARNING_KEY = \"StrRightTruncWarn\";",
     {"InvalidArgument", "StrRightTruncWarn"}},
    {"connection-string constants are not keys", "const varav_wstring UID_KEY(\"UID\");", {}},
    {"error table",
     "const SupportError::Row SupportError::s_errorTable[] = {\n  {A, 4, \"StrRightTrunc\"},\n"
     "  {B, 12, \"FractionalTrunc\"}\n};\nint x = s_errorTable[3].state;",
     {"StrRightTrunc", "FractionalTrunc"}},
    {"marked line",
     "const char* kKeys[] = {\"KeyA\", \"KeyB\"}; // message keys\nconst char* other = \"NotAKey\";",
     {"KeyA", "KeyB"}},
    {"comments and char literals are skipped",
     "// throw ProductException(\"Commented\");\n/* ProductException(\"Block\") */ char q = '\"';\n"
     "throw ProductException(\"Real\");",
     {"Real"}},
    {"class declarations are not calls",
     "class BadColumnException : public DSIException { int x{\"no\"}; };",
     {}},
    {"escaped quote inside a literal", "throw ProductException(\"Say \\\"hi\\\"\");", {"Say \"hi\""}},
    {"raw string", "throw ProductException(R\"(RawKey)\");", {"RawKey"}},
};

TEST(MessageKeyScannerTest, FindsTheAgreedForms)
{
    for (const ScanCase& c : SCAN_CASES)
    {
        SCOPED_TRACE(c.name);
        std::vector<std::string> keys;
        for (const FoundKey& found : ScanMessageKeys(c.source))
        {
            keys.push_back(found.key);
        }
        // Comparing whole vectors also catches a key found twice, one too many, or the wrong
        // order.
        EXPECT_EQ(c.keys, keys);
    }
}

TEST(MessageKeyScannerTest, ReportsTheLineOfTheKey)
{
    // The key stands on the sixth line. The scanner must count the line break inside the comment,
    // and it must give the line of the literal, not that of the throw on the fourth line.
    const std::vector<FoundKey> found =
        ScanMessageKeys("int a;\n/* two\nlines */\nthrow ProductException(\n  0,\n  \"K\");\n");
    // Ends the test before found[0] is read from an empty list.
    ASSERT_EQ(1u, found.size());
    EXPECT_EQ(6, found[0].line);
}

} // namespace
} // namespace Tests
} // namespace Varav
