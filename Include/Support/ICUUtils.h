#pragma once

// Ties the driver's encoding codes to the ICU converters that implement them.

namespace Varav
{
namespace Support
{

class ICUUtils
{
public:
    // Number of encodings the driver knows; valid codes are 0 to ENCODING_COUNT - 1.
    static const int ENCODING_COUNT = 117;

    // ICU converter name of every encoding code, in code order.
    static const char* const s_encodings[ENCODING_COUNT];
};

} // namespace Support
} // namespace Varav
