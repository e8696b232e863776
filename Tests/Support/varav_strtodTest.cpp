/*
 * Checks a decimal text-to-double conversion, by value and by where reading stops, mostly against
 * the C library's strtod and otherwise against written-out expectations. Fixed tables cover the
 * hard roundings, odd syntax, signed zeros and overflow, and seeded random texts then search
 * widely for disagreement. Results are compared as bit patterns, so a wrong last bit or a lost
 * zero sign shows up. The last tests convert on several threads, because conversions share stored
 * powers of five. The generators use fixed seeds, so a failing text comes back on the next run.
 */
#include "Support/varav_strtod.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace
{

// Comparing the 64 bits tells -0.0 from 0.0, which compare equal as doubles, and memcpy reads them
// without breaking the aliasing rules.
uint64_t Bits(double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// Inverse of Bits. Random bits give doubles spread over all exponents, but may also give NaN or an
// infinity, so callers mask or redraw.
double FromBits(uint64_t bits)
{
    double value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

// The C library's conversion, also correctly rounded, is the reference: same value, same sign
// of zero, same end.
void ExpectSameAsLibrary(const std::string& text)
{
    char* end = nullptr;
    char* libraryEnd = nullptr;
    double value = varav_strtod(text.c_str(), &end);
    double expected = std::strtod(text.c_str(), &libraryEnd);
    // A fatal assertion in a helper ends the helper alone, so the caller's loop goes on to its
    // next text.
    ASSERT_EQ(Bits(expected), Bits(value)) << text << ": " << expected << " vs " << value;
    // The ends are pointers into the same buffer; as offsets they read as the number of characters
    // consumed.
    ASSERT_EQ(libraryEnd - text.c_str(), end - text.c_str()) << text;
}

TEST(VaravStrtod, HardCasesAgreeWithLibrary)
{
    // Many of these sit on or beside a rounding boundary.
    // 1.00000000000000011102230246251565404236316680908203125 is 1 + 2^-53, halfway between 1 and
    // the next double, so it goes to the even neighbour, 1. With the last digit 4 the result is
    // still 1, and with 6 it is the next double up.
    const char* kCases[] = {
        "0", "-0", "1", "1.5", "+1.5", ".5", "5.", "1E3", "0.1", "1e23", "8.5e-1",
        "9007199254740993", "9007199254740992", "9007199254740994", "9007199254740995",
        "2.2250738585072011e-308", "2.2250738585072012e-308", "2.2250738585072014e-308",
        "2.4703282292062327e-324", "2.4703282292062328e-324", "4.9406564584124654e-324",
        "1.7976931348623157e308", "1.7976931348623158e308", "1.7976931348623159e308",
        "1e308", "1e309", "1e400", "-1e400", "1e-400", "-1e-400", "1e-320", "3e-324",
        "123456789012345678901234567890", "0.000000000000000000000000000001",
        "179769313486231580793728971405303415079934132710037826936173778980444968292764750946649017977587207096330286416692887910946555547851940402630657488671505820681908902000708383676273854845817711531764475730270069855571366959622842914819860834936475292719074168444365510704342711559699508093042880177904174497791.9999999999",
        "4.4501477170144022721148195934182639518696390927032912960468522194496444440421538910330590478162701758282983178260792422137401728773891892910553144148156412434867599762821265346585071045737627442980259622449029037796981144446145705102663115100318287949527959668236039986479250965780342141637013812613333119898765515451440315261253813266652951306000184917766328660755595837392240989947807556594098101021612198814605258742579179000071675999344145086087205681577915435923018910334964869420614052182892431445797605163650903606514140377217442262561590244668525767372446430075513332450079650686719491377688478005309963967709758965844137894433796621993967316936280457084866613206797017728916080020698679408551343728867675409720757232455434770912461317493580281734466552734375e-308",
        "1e+", "1e", "1e-", "1.5e+3x", "  \t\n1.5", "1,5", "00000000000000000001", "1e0000000000000000005",
        "0.0000000000000000000000000000000000000000000000001e49", "1e-0", ".e5", "-.5e-1", "0e999999",
        "1e100000000000", "1e-100000000000", "1e19999", "1e-19999", "1e20000", "-0.0e-5",
        "7.2057594037927933e16", "3.0540412816658577e-16", "1.00000000000000011102230246251565404236316680908203125",
        "1.00000000000000011102230246251565404236316680908203124", "1.00000000000000011102230246251565404236316680908203126",
    };
    for (const char* text : kCases)
    {
        SCOPED_TRACE(text);
        ExpectSameAsLibrary(text);
    }
}

TEST(VaravStrtod, ExactValues)
{
    struct Case
    {
        const char* text;
        double expected;
        // Characters consumed from the start of the text, counting leading blanks and the sign: "
        // 1.5" ends at 4.
        ptrdiff_t end;
    };
    // These expectations don't lean on the library. "1e+" has no exponent digits, so reading stops
    // after the "1", at offset 1. "0x10" reads as 0 and stops at the x, where the C library would
    // read hexadecimal 16, so that text can't go through ExpectSameAsLibrary. 9007199254740993 is
    // 2^53 + 1, halfway between two doubles, and takes the even one, 2^53.
    const Case kCases[] = {
        {"1.5", 1.5, 3},
        {"+1.5", 1.5, 4},
        {".5", 0.5, 2},
        {"5.", 5.0, 2},
        {"1E3", 1000.0, 3},
        {" 1.5", 1.5, 4},
        {"1e+", 1.0, 1},
        {"0x10", 0.0, 1},
        {"9007199254740993", 9007199254740992.0, 16},
        {"2.4703282292062327e-324", 0.0, 23},
        {"2.4703282292062328e-324", std::numeric_limits<double>::denorm_min(), 23},
        {"2.2250738585072012e-308", DBL_MIN, 23},
        {"3.4028235e38", 3.4028235e38, 12},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.text);
        char* end = nullptr;
        EXPECT_EQ(Bits(c.expected), Bits(varav_strtod(c.text, &end)));
        EXPECT_EQ(c.end, end - c.text);
    }
}

TEST(VaravStrtod, NoNumberEndsAtTheStart)
{
    // "inf" and "nan" count as no number here, although the C library accepts both, so this list
    // has its own expectations.
    const char* kCases[] = {"", "   ", "+", "-", ".", "-.", "abc", "e5", " +e5", "inf", "nan", "\t-"};
    for (const char* text : kCases)
    {
        SCOPED_TRACE(std::string("[") + text + "]");
        char* end = nullptr;
        double value = varav_strtod(text, &end);
        EXPECT_EQ(Bits(0.0), Bits(value));
        // The end goes back to the very start, in front of blanks or a sign already passed: for "
        // +e5" it is offset 0, not 2.
        EXPECT_EQ(text, end);
    }
    // A null end pointer is allowed and the value still comes back.
    EXPECT_EQ(0.0, varav_strtod("12", nullptr) - 12.0);
}

TEST(VaravStrtod, SignedZerosAndInfinities)
{
    EXPECT_EQ(Bits(-0.0), Bits(varav_strtod("-0", nullptr)));
    // Underflow to zero keeps the sign of the text, which EXPECT_EQ on the doubles themselves
    // would miss.
    EXPECT_EQ(Bits(-0.0), Bits(varav_strtod("-1e-400", nullptr)));
    EXPECT_EQ(Bits(0.0), Bits(varav_strtod("1e-400", nullptr)));
    EXPECT_EQ(Bits(HUGE_VAL), Bits(varav_strtod("1e400", nullptr)));
    EXPECT_EQ(Bits(-HUGE_VAL), Bits(varav_strtod("-1e400", nullptr)));
    // An exponent of more than 8 significant digits counts as 19999.
    EXPECT_EQ(Bits(HUGE_VAL), Bits(varav_strtod("1e100000000000", nullptr)));
    EXPECT_EQ(Bits(0.0), Bits(varav_strtod("1e-100000000000", nullptr)));
    // Leading zeros of an exponent aren't significant digits, so this one is read as 19999 and
    // still overflows, despite the many zeros after the point.
    EXPECT_EQ(Bits(HUGE_VAL), Bits(varav_strtod("0.000000000000000000000000001e000000019999", nullptr)));
}

// Exact decimal expansion of a value held in the extended format, trailing zeros removed.
std::string ExactDecimal(long double value)
{
    // Static, so calls must not overlap. It has room for one digit, the point, 1100 further digits
    // and the exponent.
    static char buffer[1200];
    // A halfway point between two doubles has at most 768 significant digits, so 1100 after the
    // point print it without rounding and the tail is just zeros.
    std::snprintf(buffer, sizeof(buffer), "%.1100Le", value);
    std::string text(buffer);
    size_t e = text.find('e');
    std::string mantissa = text.substr(0, e);
    std::string exponent = text.substr(e);
    // The limit of 2 keeps the first digit and the point whatever follows.
    while (mantissa.size() > 2 && mantissa.back() == '0')
    {
        mantissa.pop_back();
    }
    return mantissa + exponent;
}

// Halfway points between neighbouring doubles, held exactly in the extended format, in all
// their digits (most have far more than 40): the exact text rounds to the even neighbour,
// and one more digit tips it either way.
TEST(VaravStrtod, HalfwayPointsAgreeWithLibrary)
{
    std::mt19937_64 random(1213);
    for (int i = 0; i < 200; ++i)
    {
        double low;
        do
        {
            // The mask clears the sign and the lowest exponent bit. The exponent field then can't
            // be all ones, which marks NaN and infinity, so the value is finite and not negative.
            low = FromBits(random() & 0x7FEFFFFFFFFFFFFFULL);
        } while (!std::isfinite(low));
        if (i % 3 == 0)
        {
            low = FromBits(random() % 0x0020000000000000ULL); // subnormals and the lowest normals
        }
        double high = std::nextafter(low, HUGE_VAL);
        // The midpoint needs one bit more than a double's 53. This works where long double has the
        // 64-bit extended mantissa; with a long double no wider than double, the midpoint would
        // itself be rounded to a neighbour.
        long double half = (static_cast<long double>(low) + static_cast<long double>(high)) / 2;
        std::string text = ExactDecimal(half);
        SCOPED_TRACE(text);
        ExpectSameAsLibrary(text);
        size_t e = text.find('e');
        // A digit appended after the last one puts the text just above the midpoint: 1.25 becomes
        // 1.251. A conversion that stops reading digits too early would still see a tie.
        ExpectSameAsLibrary(text.substr(0, e) + "1" + text.substr(e));
        std::string below = text.substr(0, e);
        // The same value less one unit in the last digit (the last digit is never 0).
        below.back() = static_cast<char>(below.back() - 1);
        // Here 1.25 becomes 1.249, just below the midpoint, so the result must be the lower
        // neighbour.
        ExpectSameAsLibrary(below + "9" + text.substr(e));
    }
}

TEST(VaravStrtod, RandomTextsAgreeWithLibrary)
{
    std::mt19937_64 random(20261213);
    char buffer[64];
    for (int i = 0; i < 20000; ++i)
    {
        double value;
        do
        {
            // Signs stay random here; NaN and infinities are redrawn.
            value = FromBits(random());
        } while (!std::isfinite(value));
        // From 1 to 25 digits. Seventeen are enough to name a double exactly, so the range covers
        // texts far from the drawn value, texts that lead back to it and texts with surplus
        // digits.
        int digits = 1 + static_cast<int>(random() % 25);
        std::snprintf(buffer, sizeof(buffer), "%.*g", digits, value);
        ExpectSameAsLibrary(buffer);
    }
    for (int i = 0; i < 5000; ++i)
    {
        // Random digit strings with random exponents, long and short.
        std::string text = random() % 2 ? "-" : "";
        int length = 1 + static_cast<int>(random() % 60);
        for (int j = 0; j < length; ++j)
        {
            text += static_cast<char>('0' + random() % 10);
        }
        if (random() % 2)
        {
            // The position runs from 1 to the text's length, so the point may come right after a
            // minus sign or after the last digit, but never before a sign.
            text.insert(1 + random() % text.size(), ".");
        }
        // Exponents from -350 to 349 go past both ends of the double range, so overflow, underflow
        // and subnormals turn up as well.
        text += "e" + std::to_string(static_cast<int>(random() % 700) - 350);
        ExpectSameAsLibrary(text);
    }
}

// Up to 19 significant digits with decimal exponents near the double's precision take the
// extended-precision path; texts right at halfway points between two doubles and at the
// edges of that path must still come out as the exact conversion gives them.
TEST(VaravStrtod, NineteenDigitTextsAgreeWithLibrary)
{
    std::mt19937_64 random(1913);
    char buffer[64];
    for (int i = 0; i < 200000; ++i)
    {
        const int digits = 16 + static_cast<int>(random() % 4);
        // Gives 10^18 to 10^19 - 1, which is exactly 19 digits and still fits in 64 bits. The loop
        // below then cuts it down: for 16 digits it divides by ten three times.
        uint64_t head = random() % 9000000000000000000ULL + 1000000000000000000ULL;
        for (int d = 19; d > digits; --d)
        {
            head /= 10;
        }
        // Exponents from -70 to 69.
        const int exponent = static_cast<int>(random() % 140) - 70;
        std::snprintf(buffer, sizeof(buffer), "%llue%d", static_cast<unsigned long long>(head), exponent);
        ExpectSameAsLibrary(buffer);
    }
    for (int i = 0; i < 20000; ++i)
    {
        // Halfway points between two neighbouring doubles, at 17 to 19 digits where they fit.
        double value;
        do
        {
            // The bounds keep the printed exponent within about 60 either way, near the range of
            // the extended-precision path.
            value = FromBits(random() & 0x7FEFFFFFFFFFFFFFULL);
        } while (!std::isfinite(value) || value < 1e-60 || value > 1e60);
        const double next = std::nextafter(value, HUGE_VAL);
        const long double halfway = (static_cast<long double>(value) + next) / 2;
        for (int digits = 17; digits <= 19; ++digits)
        {
            // The precision counts digits after the point, so digits - 1 gives that many in total.
            // The midpoint is mostly rounded to fit, which leaves texts very close to a tie on
            // either side.
            std::snprintf(buffer, sizeof(buffer), "%.*Le", digits - 1, halfway);
            ExpectSameAsLibrary(buffer);
        }
    }
}

// Digits are read eight at a time where a run allows: every split of 8 to 19 digits between
// the whole part and the fraction, behind leading zeros or not, with exponents in and around
// the extended-precision path's range.
TEST(VaravStrtod, DigitBlocksSplitByThePointAgreeWithLibrary)
{
    std::mt19937_64 random(808);
    // The prefixes holding a point leave the whole digit run in the fraction. The others let the
    // code below choose where to split it.
    const char* const kPrefixes[] = {"", "0", "0.", "000.000", "-", "-0.0"};
    for (int i = 0; i < 40000; ++i)
    {
        // Lengths from 8, one full block, to 19, two blocks and three single digits.
        const int length = 8 + static_cast<int>(random() % 12);
        std::string digits;
        for (int j = 0; j < length; ++j)
        {
            digits += static_cast<char>('0' + random() % 10);
        }
        const std::string prefix = kPrefixes[random() % 6];
        const bool hasPoint = prefix.find('.') != std::string::npos;
        std::string text = prefix + digits;
        if (!hasPoint && (random() % 4 != 0))
        {
            // Any place from right after the prefix to the end of the text, so one of the two
            // sides may be empty, as in "-.12345678".
            text.insert(prefix.size() + random() % (digits.size() + 1), ".");
        }
        text += "e" + std::to_string(static_cast<int>(random() % 130) - 65);
        ExpectSameAsLibrary(text);
    }
}

// A thread that grows the shared powers of five ends before others use them; blocks a thread
// took beyond its own pool go back when it ends.
TEST(VaravStrtod, PowersMadeByAnEndedThreadServeOthers)
{
    // Both texts have 29 significant digits, too many for the path that takes up to 19, and
    // exponents far from zero.
    const std::string deep = "1.2345678901234567890123456789e-" + std::to_string(300);
    const std::string wide = "9.8765432109876543210987654321e" + std::to_string(300);
    double fromThread[2] = {0, 0};
    std::thread grower([&]() {
        fromThread[0] = varav_strtod(deep.c_str(), nullptr);
        fromThread[1] = varav_strtod(wide.c_str(), nullptr);
    });
    // Joining before the checks means the thread has ended when this thread converts the same
    // texts, and it makes reading fromThread free of races.
    grower.join();
    EXPECT_EQ(Bits(std::strtod(deep.c_str(), nullptr)), Bits(fromThread[0]));
    EXPECT_EQ(Bits(std::strtod(wide.c_str(), nullptr)), Bits(fromThread[1]));
    ExpectSameAsLibrary(deep);
    ExpectSameAsLibrary(wide);
    // A text of several hundred digits near half the smallest subnormal, where zero and that
    // subnormal are the two candidates.
    ExpectSameAsLibrary("2.4703282292062327208828439643411068618252990130716238221279284125033775363510437593264991818081799618989828234772285886546332835517796989819938739800539093906315035659515570226392290858392449105184435931802849936536152500319370457678249219365623669863658480757001585769269903706311928279558551332927834338409351978015531246597263579574622766465272827220056374006485499977096599470454020828166226237857393450736339007967761930577506740176324673600968951340535537458516661134223766678604162159680461914467291840300530057530849048765391711386591646239524912623653881879636239373280423891018672348497668235089863388587925628302755995657524455507255189313690836254779186948667994968324049705821028513185451396213837722826145437693412532098591327667236328125e-324");
}

TEST(VaravStrtod, ConcurrentConversionsAgree)
{
    std::vector<std::thread> threads;
    // One counter per thread, sized up front so the elements never move. No two threads write the
    // same one, so no lock is needed.
    std::vector<int> failures(4, 0);
    for (int t = 0; t < 4; ++t)
    {
        // t is captured by value, since the loop changes it while earlier threads run.
        threads.emplace_back([t, &failures]() {
            // Each thread gets its own seed and so its own texts, the same on every run.
            std::mt19937_64 random(t);
            char buffer[64];
            for (int i = 0; i < 500; ++i)
            {
                double value = FromBits(random() & 0x7FEFFFFFFFFFFFFFULL);
                // 41 significant digits make about 47 characters, which fit the buffer.
                std::snprintf(buffer, sizeof(buffer), "%.40e", value);
                if (Bits(varav_strtod(buffer, nullptr)) != Bits(std::strtod(buffer, nullptr)))
                {
                    ++failures[t];
                }
            }
        });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    // The counts are read after the joins, when no thread can still change them.
    for (int count : failures)
    {
        EXPECT_EQ(0, count);
    }
}

} // namespace
