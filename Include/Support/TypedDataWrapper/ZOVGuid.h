// The value of an SQL GUID: the four parts of a 128-bit identifier and a flag telling whether it
// was set, with the text form XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_ZOVGUID_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_ZOVGUID_H

#include "Support/varav_wstring.h"

#include <cstdint>
#include <string>

namespace Varav
{
namespace Support
{

class ZOVGuid
{
public:
    // Characters of the text form, without braces.
    static const uint32_t GUID_TEXT_LENGTH = 36;

    // All zero, not set.
    ZOVGuid();

    // The parts, set.
    ZOVGuid(uint32_t in_data1, uint16_t in_data2, uint16_t in_data3, const uint8_t* in_data4);

    // Copies every field, the flag included.
    ZOVGuid(const ZOVGuid& in_other);
    ZOVGuid& operator=(const ZOVGuid& in_other);

    // Clear, then parse; the outcome is in isValid or in the exception.
    ZOVGuid(const varav_wstring& in_text, bool in_throwOnError);
    ZOVGuid(const char* in_text, uint32_t in_length, bool in_throwOnError);
    ZOVGuid(const std::string& in_text, bool in_throwOnError);
    ZOVGuid(const char* in_text, bool in_throwOnError);

    // Blanks around the text and one pair of braces are allowed; "InvalidGuidValue" otherwise.
    void Set(const char* in_text, uint32_t in_length, bool in_throwOnError);
    void Set(const varav_wstring& in_text, bool in_throwOnError);
    void Set(const std::string& in_text, bool in_throwOnError);
    void Set(const char* in_text, bool in_throwOnError);

    // 36 upper-case characters, no braces.
    std::string ToString() const;
    char* ToCharArray(uint32_t& out_length) const;
    void ToCharArray(char* out_buffer, bool in_nulTerminate) const;
    void ToCharArray(char* out_buffer, uint32_t& out_length) const;

    // Equality includes the flag; ordering looks at the parts only.
    bool operator==(const ZOVGuid& in_other) const;
    bool operator!=(const ZOVGuid& in_other) const;
    bool operator<(const ZOVGuid& in_other) const;
    bool operator>(const ZOVGuid& in_other) const;
    bool operator<=(const ZOVGuid& in_other) const;
    bool operator>=(const ZOVGuid& in_other) const;

    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
    bool isValid;

private:
    void Clear();
    int CompareParts(const ZOVGuid& in_other) const;
};

// Pairs of hexadecimal digits to bytes; with in_reverse the last pair goes to out_bytes[0]. The
// first byte that is not a digit stops it with false.
bool FromBinaryHex(const char* in_hex, uint32_t in_length, uint8_t* out_bytes, bool in_reverse);

} // namespace Support
} // namespace Varav

#endif
