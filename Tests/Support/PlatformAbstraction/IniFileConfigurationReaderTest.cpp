/*
 * Checks how ini files are located, parsed and stored, using files written to a temporary
 * directory and a HOME that points to a second one. A load first searches for the file, then reads
 * it line by line into either one named section or a map of all sections. A missing file is
 * reported by a false result, a malformed line by a ProductException that carries the path and
 * line number. The fixture helpers wrap these routes so that most tests reduce to a table of
 * inputs and expected entries.
 */
#include "Support/PlatformAbstraction/IniFileConfigurationReader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "Common/ScopedCurrentDirectory.h"
#include "Common/ScopedEnvironmentVariable.h"
#include "Common/TempDirectory.h"
#include "Support/AutoPtr.h"
#include "Support/PlatformAbstraction/ConfigurationReader.h"
#include "Support/PlatformAbstraction/TextFile.h"
#include "Support/ProductException.h"

using namespace Varav::Support;

namespace {

// Section content as plain pairs in the map's iteration order, which lets gtest compare and print
// it.
typedef std::vector<std::pair<std::string, std::string>> Entries;

Entries ToEntries(const IniSectionMap& in_section)
{
    Entries entries;
    for (const auto& entry : in_section)
    {
        entries.emplace_back(entry.first.GetAsAnsiString(ENC_UTF8), entry.second.GetStringValue());
    }
    return entries;
}

// Each test gets its own two directories, so a file left by one test can't be found by the next.
class IniFileConfigurationReaderTest : public ::testing::Test
{
protected:
    // HOME is set from m_homeDir, which must therefore be declared before m_home: members are
    // constructed in declaration order, and destruction in reverse restores the variable before
    // the directory goes.
    IniFileConfigurationReaderTest() : m_home("HOME", m_homeDir.Path().c_str()) {}

    // Loads in_content as the file and returns the section "Driver".
    Entries LoadDriver(const std::string& in_content, bool in_keepCase = false)
    {
        // Each call writes the same file name again, so a test can call this repeatedly with
        // different content.
        m_dir.WriteFile("t.ini", in_content);
        IniFileConfigurationReader reader(in_keepCase);
        IniSectionMap section;
        varav_wstring name("Driver");
        EXPECT_TRUE(reader.LoadConfiguration(section, varav_wstring(m_dir.Path()), varav_wstring("t.ini"), &name, false));
        return ToEntries(section);
    }

    // The line number of the parse error that in_content gives, or -1.
    int ParseErrorLine(const std::string& in_content)
    {
        // Line numbers count from 1 over the whole file, including section headers, comments and
        // blank lines.
        m_dir.WriteFile("t.ini", in_content);
        IniFileConfigurationReader reader(false);
        IniSectionsMap sections;
        try
        {
            reader.LoadConfiguration(sections, varav_wstring(m_dir.Path()), varav_wstring("t.ini"), nullptr);
        }
        catch (const ProductException& e)
        {
            EXPECT_TRUE(e.GetMessageKeyOrText() == varav_wstring("IniParseError"));
            EXPECT_EQ(2u, e.GetMessageParams().size());
            EXPECT_EQ(m_dir.File("t.ini"), e.GetMessageParams()[0].GetAsAnsiString(ENC_UTF8));
            return std::stoi(e.GetMessageParams()[1].GetAsAnsiString(ENC_UTF8));
        }
        // Reached only when the load threw nothing; -1 can't be mistaken for a real line number.
        return -1;
    }

    std::string OpenedPath(const std::string& in_directory, const std::string& in_file)
    {
        IniFileConfigurationReader reader(false);
        // The caller owns the returned TextFile; AutoPtr releases it and also covers the null
        // result.
        AutoPtr<TextFile> file(reader.OpenIniFile(varav_wstring(in_directory), varav_wstring(in_file)));
        return file.IsNull() ? std::string("<none>") : file->GetName().GetAsAnsiString(ENC_UTF8);
    }

    VaravTest::TempDirectory m_dir;
    VaravTest::TempDirectory m_homeDir;
    VaravTest::ScopedEnvironmentVariable m_home;
};

TEST_F(IniFileConfigurationReaderTest, ValuesAndQuotes)
{
    struct Case
    {
        const char* line;
        Entries expected;
    };
    // Keys are upper-cased and trimmed outside, but inner blanks stay. Matching outer quotes are
    // removed and protect blanks; a quote of the other kind, or one that doesn't open the value,
    // is ordinary text. A lone quote is a value too. The first equals sign splits the line, so
    // "a=b=c" stays whole, and "[x=1" is a key because its bracket never closes.
    const Case kCases[] = {
        {"LogLevel=4", {{"LOGLEVEL", "4"}}},
        {"  Log Level \t=  4  ", {{"LOG LEVEL", "4"}}},
        {"Key=", {{"KEY", ""}}},
        {"Key=\"a b\"", {{"KEY", "a b"}}},
        {"Key=\"  a b  \"", {{"KEY", "  a b  "}}},
        {"Key=''", {{"KEY", ""}}},
        {"Key='x\"y'", {{"KEY", "x\"y"}}},
        {"Key=value # comment", {{"KEY", "value"}}},
        {"Key=value;comment", {{"KEY", "value"}}},
        {"Key=\"a#b\"c", {}}, // the comment cuts inside the quotes: a parse error, tested below
        {"Key=a\"b\"", {{"KEY", "a\"b\""}}},
        {"Key=\"", {{"KEY", "\""}}},
        {"Key=a=b=c", {{"KEY", "a=b=c"}}},
        {"[x=1", {{"[X", "1"}}},
        {"Key=1\r", {{"KEY", "1"}}},
        {"# only a comment", {}},
        {"; only a comment", {}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.line);
        if (std::string(c.line) == "Key=\"a#b\"c")
        {
            EXPECT_EQ(2, ParseErrorLine(std::string("[Driver]\n") + c.line + "\n"));
            continue;
        }
        EXPECT_EQ(c.expected, LoadDriver(std::string("[Driver]\n") + c.line + "\n"));
    }
}

TEST_F(IniFileConfigurationReaderTest, ParseErrorsNameTheLine)
{
    struct Case
    {
        const char* label;
        const char* content;
        int line;
    };
    // A line without an equals sign fails unless it is a complete header, a comment or blank. In
    // "leading equals" the two blank lines count, giving 3. A value that opens with a quote must
    // have its only other quote of that kind as the last character.
    const Case kCases[] = {
        {"no equals", "[Driver]\nA=1\nnoequals\n", 3},
        {"leading equals", "\n\n=1\n", 3},
        {"open bracket only", "[Driver\n", 1},
        {"unclosed quote", "[D]\n# c\nK=\"abc\n", 3},
        {"second quote inside", "K='a'b'\n", 1},
        {"quote not last", "K=\"a\" x\n", 1},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.line, ParseErrorLine(c.content));
    }
}

TEST_F(IniFileConfigurationReaderTest, SectionsKeysAndCase)
{
    // Covers entries before the first header, a key repeated in other case, a header with inner
    // blanks, and a section that is opened again later.
    const std::string content =
        "top=1\n"
        "[Driver]\n"
        "a=1\n"
        "A=2\n"
        "b=x\n"
        "[ Driver ]\n"
        "c=ignored\n"
        "[other]\n"
        "d=4\n"
        "[driver]\n"
        "e=5\n";
    // "a" and "A" become one key and the later value 2 wins. "[driver]" continues "[Driver]" and
    // adds E, while "[ Driver ]" is a different section, so C is missing.
    EXPECT_EQ((Entries{{"A", "2"}, {"B", "x"}, {"E", "5"}}), LoadDriver(content));

    Entries kept = LoadDriver("[Driver]\nMixedCase=1\n", true);
    EXPECT_EQ((Entries{{"MixedCase", "1"}}), kept);

    IniFileConfigurationReader reader(false);
    IniSectionsMap sections;
    m_dir.WriteFile("t.ini", content);
    ASSERT_TRUE(reader.LoadConfiguration(sections, varav_wstring(m_dir.Path()), varav_wstring("t.ini"), nullptr));
    // The four are the unnamed section, DRIVER, " DRIVER " with its blanks, and OTHER; the
    // reopened section adds none.
    EXPECT_EQ(4u, sections.size());
    // Entries above the first header are stored under the null name. A wrong key would make
    // operator[] insert an empty section, and the comparison would then fail.
    EXPECT_EQ((Entries{{"TOP", "1"}}), ToEntries(sections[varav_wstring()]));
    EXPECT_EQ((Entries{{"C", "ignored"}}), ToEntries(sections[varav_wstring(" DRIVER ")]));
    EXPECT_EQ((Entries{{"D", "4"}}), ToEntries(sections[varav_wstring("Other")]));
}

TEST_F(IniFileConfigurationReaderTest, EmptyAndMissingSections)
{
    EXPECT_EQ(Entries{}, LoadDriver(""));
    EXPECT_EQ(Entries{}, LoadDriver("# nothing\n\n   \n"));
    EXPECT_EQ(Entries{}, LoadDriver("[Other]\nk=v\n"));
}

TEST_F(IniFileConfigurationReaderTest, NoFileLeavesTheMapAlone)
{
    IniFileConfigurationReader reader(false);
    IniSectionMap section;
    // An entry already in the map reveals whether a failed load clears or changes it.
    section[varav_wstring("KEEP")] = Variant("1");
    varav_wstring name("Driver");
    EXPECT_FALSE(reader.LoadConfiguration(section, varav_wstring(m_dir.Path()), varav_wstring("absent.ini"), &name, false));
    EXPECT_EQ((Entries{{"KEEP", "1"}}), ToEntries(section));
}

TEST_F(IniFileConfigurationReaderTest, ParseErrorLeavesTheSectionMapAlone)
{
    m_dir.WriteFile("t.ini", "[Driver]\na=1\nbroken\n");
    IniFileConfigurationReader reader(false);
    IniSectionMap section;
    section[varav_wstring("KEEP")] = Variant("1");
    varav_wstring name("Driver");
    EXPECT_THROW(
        reader.LoadConfiguration(section, varav_wstring(m_dir.Path()), varav_wstring("t.ini"), &name, false),
        ProductException);
    // "a=1" was read before the bad line, yet it doesn't show: the single-section form hands over
    // its entries only after the whole file has parsed.
    EXPECT_EQ((Entries{{"KEEP", "1"}}), ToEntries(section));

    // The all-sections form keeps what it stored before the bad line.
    IniSectionsMap sections;
    EXPECT_THROW(reader.LoadConfiguration(sections, varav_wstring(m_dir.Path()), varav_wstring("t.ini"), nullptr), ProductException);
    EXPECT_EQ((Entries{{"A", "1"}}), ToEntries(sections[varav_wstring("DRIVER")]));
}

TEST_F(IniFileConfigurationReaderTest, SearchOrder)
{
    // The same name exists in both directories, but in HOME with a leading dot, so the opened path
    // tells which step of the search found it.
    m_dir.WriteFile("a.ini", "");
    m_homeDir.WriteFile(".a.ini", "");
    m_homeDir.WriteFile(".b.ini", "");

    struct Case
    {
        const char* label;
        std::string directory;
        const char* file;
        std::string expected;
    };
    // The full order is the given directory, then the dotted name in HOME, then /etc. "$HOME"
    // starts at the second step and "$ETC" at the third. The passwd file serves as a name that is
    // sure to exist in /etc, since these cases only open it.
    const Case kCases[] = {
        {"given directory first", m_dir.Path(), "a.ini", m_dir.File("a.ini")},
        {"then the hidden file in HOME", m_dir.Path(), "b.ini", m_homeDir.File(".b.ini")},
        {"then /etc", m_dir.Path(), "passwd", "/etc/passwd"},
        {"nothing", m_dir.Path(), "absent-f3a.ini", "<none>"},
        {"$HOME skips the directory", "$HOME", "a.ini", m_homeDir.File(".a.ini")},
        {"$HOME then /etc", "$HOME", "passwd", "/etc/passwd"},
        {"$ETC only", "$ETC", "a.ini", "<none>"},
        {"$ETC finds /etc", "$ETC", "passwd", "/etc/passwd"},
        {"empty directory skips the current directory", "", "a.ini", m_homeDir.File(".a.ini")},
        {"empty file name", m_dir.Path(), "", "<none>"},
    };
    // Makes m_dir, which holds "a.ini", the current directory; the empty-directory case would find
    // that file if the name were tried as a relative path.
    VaravTest::ScopedCurrentDirectory cwd(m_dir.Path());
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.expected, OpenedPath(c.directory, c.file));
    }
}

// With an empty directory the bare file name would resolve against the current directory. That
// step must be skipped, so the load returns false and the section stays empty although the file is
// there.
TEST_F(IniFileConfigurationReaderTest, FileInTheCurrentDirectoryIsNeverRead)
{
    m_dir.WriteFile("planted.ini", "[Driver]\nODBCInstLib=./evil.so\n");
    VaravTest::ScopedCurrentDirectory cwd(m_dir.Path());
    IniFileConfigurationReader reader(false);
    IniSectionMap section;
    varav_wstring name("Driver");
    bool found = reader.LoadConfiguration(section, varav_wstring(), varav_wstring("planted.ini"), &name, false);
    EXPECT_FALSE(found);
    EXPECT_TRUE(section.empty());
}

TEST_F(IniFileConfigurationReaderTest, WithoutHomeTheRootHiddenFileIsTried)
{
    // Overrides the fixture's HOME for this scope and is destroyed before it, so the two restore
    // in the right order.
    VaravTest::ScopedEnvironmentVariable noHome("HOME", nullptr);
    EXPECT_EQ("<none>", OpenedPath(m_dir.Path(), "absent-f3a.ini"));
}

TEST_F(IniFileConfigurationReaderTest, FacadeDelegates)
{
    m_dir.WriteFile("t.ini", "[Driver]\nk=v\n");
    // True keeps the case of keys, hence "k" in the result, but the section name is still matched
    // without regard to case: "driver" finds "[Driver]".
    ConfigurationReader reader(true);
    IniSectionMap section;
    varav_wstring name("driver");
    reader.LoadConfiguration(section, varav_wstring(m_dir.Path()), varav_wstring("t.ini"), &name, false);
    EXPECT_EQ((Entries{{"k", "v"}}), ToEntries(section));
}

} // namespace
