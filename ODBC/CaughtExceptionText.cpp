/*
 * Turns the exception being handled into text by throwing it again and matching its type. Call it
 * from inside a catch handler only, since a bare rethrow with no current exception ends the
 * program.
 */
#include "ODBC/CaughtExceptionText.h"

#include "Support/varav_wstring.h"

#include <exception>

using Varav::Support::varav_wstring;

namespace Varav
{
namespace ODBC
{

std::string CaughtExceptionText::Get()
{
    try
    {
        try
        {
            throw;
        }
        catch (const std::exception& e)
        {
            return e.what();
        }
        catch (const std::string& text)
        {
            return text;
        }
        catch (const std::wstring& text)
        {
            return varav_wstring(text.c_str()).GetAsUTF8();
        }
        catch (const varav_wstring& text)
        {
            return text.GetAsUTF8();
        }
        catch (const char* text)
        {
            return (nullptr == text) ? std::string() : std::string(text);
        }
        catch (const wchar_t* text)
        {
            return (nullptr == text) ? std::string() : varav_wstring(text).GetAsUTF8();
        }
        catch (...)
        {
            return "Unknown exception.";
        }
    }
    catch (...)
    {
        // Reached when building the text itself throws, for example when a conversion runs out of
        // memory.
        return "Unknown exception.";
    }
}

} // namespace ODBC
} // namespace Varav
