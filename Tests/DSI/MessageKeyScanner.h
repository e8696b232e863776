#ifndef VARAV_TESTS_DSI_MESSAGEKEYSCANNER_H
#define VARAV_TESTS_DSI_MESSAGEKEYSCANNER_H

#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{

// Finds the message keys that C++ source names, by the forms ErrorMessages/README.md lists:
//  - the first argument that is a string literal (bare, wrapped in a string type's
//    constructor, the name of a constant of the same file that holds one, or both branches of
//    flag ? "A" : "B") of a call or construction of a class whose name ends in "Exception", of
//    ConversionResult, and of a function named Throw...Error, Throw...Warning, Post...Error,
//    Post...Warning, Make...Result, Make...Error or Make...Warning;
//  - a string literal passed to a function of the same file that hands that parameter on as
//    the key to one of the above (void ThrowOutOfRange(const char* in_key, ...) { throw
//    NumberConversionOutOfRangeException(varav_wstring(in_key), ...); });
//  - a string literal that initialises a constant whose name contains _EK_, MSG_KEY,
//    MESSAGE_KEY, ERROR_KEY or WARNING_KEY;
//  - every string literal inside the initialiser of an array whose name ends in ErrorTable;
//  - every string literal on a line that carries the comment "// message key".
struct FoundKey
{
    std::string key;
    int line;
};

std::vector<FoundKey> ScanMessageKeys(const std::string& in_source);

} // namespace Tests
} // namespace Varav

#endif
