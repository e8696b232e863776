// Catalogue rows of the character-string functions (ASCII to UPPER): see AEScalarFnCatalogueCase.h for their form.
#ifndef VARAV_TESTS_SQLENGINE_AEBUILDER_VALUE_AESCALARFNSTRINGCASES_H
#define VARAV_TESTS_SQLENGINE_AEBUILDER_VALUE_AESCALARFNSTRINGCASES_H

#include "AEBuilder/Value/AEScalarFnCatalogueCase.h"

namespace Varav
{
namespace Tests
{
namespace AEScalarFnCatalogueTest
{

const AEScalarFnCase kScalarFnStringCases[] = {
    // A row to keep the table non-empty until the family's rows are written.
    {"PI()", nullptr, "SQL_DOUBLE(24, 53, 0)", ""},
};

} // namespace AEScalarFnCatalogueTest
} // namespace Tests
} // namespace Varav

#endif
