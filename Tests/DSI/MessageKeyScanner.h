#ifndef VARAV_TESTS_DSI_MESSAGEKEYSCANNER_H
#define VARAV_TESTS_DSI_MESSAGEKEYSCANNER_H

#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{

// Finds the message keys that C++ source names, by the forms ErrorMessages/README.md lists:
//  - the first argument that is a string literal (bare or wrapped in a string type's
//    constructor) of a call or construction of a class whose name ends in "Exception", of
//    ConversionResult, and of a function named Post...Error, Post...Warning, Throw...Error or
//    Throw...Warning (PostWarning, ThrowSupportError);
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
