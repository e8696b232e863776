// Owns the scanner of one statement and the bytes it scans. The statement is scanned by its
// length, so a zero byte inside it is an invalid character, never the end of the input.
#ifndef VARAV_SQLENGINE_PARSER_PSLEXER_H
#define VARAV_SQLENGINE_PARSER_PSLEXER_H

#include <string>

namespace Varav
{
namespace SQLEngine
{

class PSParseTreeBuilder;
class PSLimitChecker;

// What the scanner keeps between tokens of one statement.
struct PSScannerContext
{
    PSParseTreeBuilder* m_builder = nullptr;
    PSLimitChecker* m_checker = nullptr;
    // The text of the last token returned, and the byte offset just after it.
    std::string m_lastToken;
    size_t m_consumed = 0;
    // The byte offset of the scanner in the input.
    size_t m_offset = 0;
    size_t m_inputLength = 0;
};

class PSLexer
{
public:
    PSLexer();
    ~PSLexer();

    PSLexer(const PSLexer&) = delete;
    PSLexer& operator=(const PSLexer&) = delete;

    // Copies the bytes and starts a scanner over all of them; a scanner that cannot be started
    // throws PSParserLogicException "LexerScannerInitFail".
    void SetStringToParse(const std::string& in_text, PSParseTreeBuilder* in_builder,
                          PSLimitChecker* in_checker);

    void* GetScanner() const { return m_scanner; }

    // The text of the last token returned; empty before the first.
    std::string GetLastTokenFlexed() const { return m_context.m_lastToken; }

    // The statement up to the end of the last token returned.
    std::string GetTokens() const { return m_input.substr(0, m_context.m_consumed); }

    std::string GetInput() const { return m_input; }

    void FreeBuffer();
    void FreeScanner();

private:
    void* m_buffer;
    void* m_scanner;
    std::string m_input;
    PSScannerContext m_context;
};

} // namespace SQLEngine
} // namespace Varav

#endif
