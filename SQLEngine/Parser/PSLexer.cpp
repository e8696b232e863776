/*
 * Owns a generated scanner and its input buffer and sets them up for one SQL text at a time.
 * SetStringToParse drops the previous pair before creating a new one, and the destructor drops the
 * last.
 */
#include "SQLEngine/Parser/PSLexer.h"

#include "SQLEngine/Parser/PSParserLogicException.h"

namespace Varav
{
namespace SQLEngine
{

// Defined with the generated scanner.
void* PSScannerCreate(PSScannerContext* in_context, const std::string& in_text, void** out_buffer);
void PSScannerDeleteBuffer(void* in_scanner, void* in_buffer);
void PSScannerDestroy(void* in_scanner);

PSLexer::PSLexer() : m_buffer(nullptr), m_scanner(nullptr) {}

PSLexer::~PSLexer()
{
    FreeBuffer();
    FreeScanner();
}

void PSLexer::SetStringToParse(const std::string& in_text, PSParseTreeBuilder* in_builder,
                               PSLimitChecker* in_checker)
{
    FreeBuffer();
    FreeScanner();
    m_input = in_text;
    m_context = PSScannerContext();
    m_context.m_builder = in_builder;
    m_context.m_checker = in_checker;
    m_context.m_inputLength = m_input.size();
    try
    {
        m_scanner = PSScannerCreate(&m_context, m_input, &m_buffer);
    }
    catch (...)
    {
        // An exception during creation is reduced to the same state as a null scanner, so both
        // failures leave through the single throw below.
        m_scanner = nullptr;
        m_buffer = nullptr;
    }
    if (nullptr == m_scanner)
    {
        throw PSParserLogicException("LexerScannerInitFail");
    }
}

void PSLexer::FreeBuffer()
{
    // Deleting the buffer needs the live scanner handle, so FreeBuffer must run before
    // FreeScanner.
    if ((nullptr != m_buffer) && (nullptr != m_scanner))
    {
        PSScannerDeleteBuffer(m_scanner, m_buffer);
    }
    m_buffer = nullptr;
}

void PSLexer::FreeScanner()
{
    if (nullptr != m_scanner)
    {
        PSScannerDestroy(m_scanner);
        m_scanner = nullptr;
    }
}

} // namespace SQLEngine
} // namespace Varav
