#ifndef VARAV_DSI_DSIXMLMESSAGEREADER_H
#define VARAV_DSI_DSIXMLMESSAGEREADER_H

#include "Support/varav_wstring.h"

#include <cstdio>
#include <string>

namespace Varav
{
namespace DSI
{

struct ParserContext;

// Reads one XML message file (one base name in one locale): finds the file, keeps it open
// and parses it on every lookup until the wanted message is complete. Not safe for
// concurrent use; the message manager calls it under its own lock.
class DSIXmlMessageReader
{
public:
    DSIXmlMessageReader(const std::string& in_fileBaseName, const std::string& in_locale,
                        bool in_showComponentName);

    ~DSIXmlMessageReader();

    // Looks in_key up in the Package of component in_componentId. Always fills the outputs
    // (a report text and -1 when there is no message); returns false only when the file cannot
    // be opened.
    bool GetErrorMessage(const std::string& in_locale, const Support::varav_wstring& in_key,
                         int in_componentId, Support::varav_wstring& out_message, int& out_nativeErrorCode);

    const std::string& GetFileBaseName() const { return m_fileBaseName; }

    const std::string& GetLocale() const { return m_locale; }

    // The first path tried when the file was opened; empty before.
    const std::string& GetFilePath() const { return m_filePath; }

    // True for a locale that can name a message directory: letters, digits, '-' and '_'.
    static bool IsSafeLocale(const std::string& in_locale);

private:
    DSIXmlMessageReader(const DSIXmlMessageReader&) = delete;
    DSIXmlMessageReader& operator=(const DSIXmlMessageReader&) = delete;

    void OpenFile();

    void ParseXMLFile(const Support::varav_wstring& in_key, ParserContext& io_context);

    std::string m_filePath;

    std::string m_fileBaseName;

    FILE* m_file;

    std::string m_locale;

    bool m_showComponentName;

    // The message directory, kept for the parse error report.
    std::string m_directory;
};

} // namespace DSI
} // namespace Varav

#endif
