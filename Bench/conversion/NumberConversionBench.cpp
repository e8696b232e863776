// Numbers fetched into C types and text: text to double, double to text, DECIMAL, the integer
// types, NUMERIC, REAL and BIT, each beside its peer.
#include "ConversionBenchSupport.h"

using namespace Varav::Support;
using namespace VaravConversionBench;

namespace
{

// ---------------------------------------------------------------------------------------------
// Text to double.

std::vector<std::string> DecimalTexts(int in_kind)
{
    // Each kind gets its own fixed seed, so repeated calls with one kind produce the same texts.
    std::mt19937_64 random(42 + in_kind);
    std::vector<std::string> texts;
    char buffer[64];
    for (int i = 0; i < kBatch; ++i)
    {
        if (in_kind == 0) // 17 significant digits over a wide range
        {
            std::uniform_real_distribution<double> mantissa(1.0, 10.0);
            std::uniform_int_distribution<int> exponent(-30, 30);
            // One digit before the point and sixteen after it make 17 significant digits, enough
            // to identify a double uniquely.
            std::snprintf(buffer, sizeof buffer, "%.16e",
                          mantissa(random) * std::pow(10.0, exponent(random)));
        }
        else if (in_kind == 1) // integers
        {
            // Covers -1000000 to 999999: a remainder of 1234567 gives "234567".
            std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(random() % 2000000) - 1000000);
        }
        else // short decimals
        {
            // Padding to two decimals keeps a remainder of 5 as ".05" instead of ".5"; the longest
            // text is "99999.99".
            std::snprintf(buffer, sizeof buffer, "%d.%02d", static_cast<int>(random() % 100000),
                          static_cast<int>(random() % 100));
        }
        texts.push_back(buffer);
    }
    return texts;
}

// Times varav_strtod for in_who 0, std::from_chars for 1 and std::strtod for 2. The peer lambda
// tests for 1 alone, so the project's own run is checked against std::strtod.
template <int in_kind, int in_who> void TextToDouble(benchmark::State& io_state)
{
    const std::vector<std::string> texts = DecimalTexts(in_kind);
    std::vector<double> project(kBatch), peer(kBatch);
    auto runProject = [&]
    {
        for (int i = 0; i < kBatch; ++i)
            project[i] = varav_strtod(texts[i].c_str(), nullptr);
        benchmark::DoNotOptimize(project.data());
    };
    auto runPeer = [&]
    {
        for (int i = 0; i < kBatch; ++i)
        {
            const std::string& t = texts[i];
            // The result code is not read. On a failed parse from_chars leaves the element at its
            // initial 0, and the comparison with the project's values would then differ unless
            // that value is also 0.
            if (in_who == 1)
                std::from_chars(t.data(), t.data() + t.size(), peer[i]);
            else
                peer[i] = std::strtod(t.c_str(), nullptr);
        }
        benchmark::DoNotOptimize(peer.data());
    };
    runProject();
    runPeer();
    // Comparing bytes demands the identical double: a difference in the last bit fails, and so
    // would 0.0 against -0.0.
    Check(io_state, 0 == std::memcmp(project.data(), peer.data(), kBatch * sizeof(double)), "results differ");
    if (in_who == 0)
        Time(io_state, runProject);
    else
        Time(io_state, runPeer);
}

// ---------------------------------------------------------------------------------------------
// Double to text as DOUBLE to SQL_C_CHAR writes it (15 significant digits with a whole part,
// 15 decimals below 1, trailing zeros removed) against std::to_chars spelling the same text.

template <int in_who> void DoubleToText(benchmark::State& io_state)
{
    // The fixed seed gives positive values from about 1e-30 up to just under 1e31, so both
    // branches of the peer are exercised.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(-30, 30);
    std::vector<double> values(kBatch);
    for (double& v : values)
        v = mantissa(random) * std::pow(10.0, exponent(random));
    std::vector<char> project(kBatch * 32, 0), peer(kBatch * 32, 0);
    auto runProject = [&]
    {
        // modp_dtoa3 returns the length of the text, which is used here as the index of the
        // terminator.
        for (int i = 0; i < kBatch; ++i)
            project[i * 32 + modp_dtoa3(values[i], &project[i * 32], 15)] = 0;
        benchmark::DoNotOptimize(project.data());
    };
    auto runPeer = [&]
    {
        for (int i = 0; i < kBatch; ++i)
        {
            char* const first = &peer[i * 32];
            const double magnitude = std::fabs(values[i]);
            // From 1e-15 up to 1 the expected text is fixed notation with 15 decimals. Smaller
            // values would lose their digits there, so they take the general form with 15
            // significant digits, as do values of 1 and above.
            if (magnitude < 1.0 && magnitude >= 1e-15)
            {
                // The limit of 31 keeps one byte of the 32-byte slot for the terminator, which
                // to_chars does not write.
                char* last = std::to_chars(first, first + 31, values[i], std::chars_format::fixed, 15).ptr;
                // Turns "0.250000000000000" into "0.25". The loop needs no lower bound, because
                // the decimal point stops it at the latest.
                while (last[-1] == '0')
                    --last;
                // Reached when all the decimals were zeros, as when 0.9999999999999999 rounds to
                // "1.000000000000000"; the text then becomes "1".
                if (last[-1] == '.')
                    --last;
                *last = 0;
            }
            else
            {
                *std::to_chars(first, first + 31, values[i], std::chars_format::general, 15).ptr = 0;
            }
        }
        benchmark::DoNotOptimize(peer.data());
    };
    runProject();
    runPeer();
    bool same = true;
    // Compares up to the terminators instead of whole slots, because the peer's trimmed zeros stay
    // in its buffer after the terminator.
    for (int i = 0; i < kBatch; ++i)
        same = same && 0 == std::strcmp(&project[i * 32], &peer[i * 32]);
    Check(io_state, same, "results differ");
    if (in_who == 0)
        Time(io_state, runProject);
    else
        Time(io_state, runPeer);
}

// ---------------------------------------------------------------------------------------------
// DECIMAL(38,4) to SQL_C_NUMERIC and to SQL_C_CHAR against a 128-bit integer.

std::vector<__int128> Unscaled()
{
    // Joins two 18-digit draws into one value of up to about 10^36, which fits both DECIMAL(38,4)
    // and __int128. The added 1000000 guarantees at least seven digits, so that with scale 4 there
    // is always a whole part. No value is negative.
    std::mt19937_64 random(11);
    std::vector<__int128> values(kBatch);
    for (__int128& v : values)
    {
        // The first draw is cast before multiplying, so that the product is formed in 128 bits; in
        // 64 bits it would overflow.
        v = (static_cast<__int128>(random() % 1000000000000000000ULL) * 1000000000000000000LL +
             static_cast<__int128>(random() % 1000000000000000000ULL)) +
            1000000;
    }
    return values;
}

// Writes the number with in_scale decimals and returns the length without the terminator. With
// scale 4, 1000000 becomes "100.0000". The input must not be negative, as no sign is handled, and
// it needs more than in_scale digits, since the point is placed after an existing digit and no
// leading zeros are added.
size_t HandText(__int128 in_unscaled, int in_scale, char* out_text)
{
    char digits[48];
    int n = 0;
    const unsigned __int128 u = static_cast<unsigned __int128>(in_unscaled);
    // The largest power of ten that fits in 64 bits. Splitting here leaves two uint64_t parts, so
    // the digit loops avoid repeated 128-bit division.
    const uint64_t tenTo19 = 10000000000000000000ULL;
    uint64_t low = static_cast<uint64_t>(u % tenTo19);
    uint64_t high = static_cast<uint64_t>(u / tenTo19);
    // Collects digits from the lowest up. While high is not zero, the low part is padded to 19
    // digits, or zeros in the middle of the number would vanish. The do form still yields one "0"
    // when the value is zero.
    do
    {
        digits[n++] = static_cast<char>('0' + low % 10);
        low /= 10;
    } while (low != 0 || (high != 0 && n < 19));
    while (high != 0)
    {
        digits[n++] = static_cast<char>('0' + high % 10);
        high /= 10;
    }
    size_t length = 0;
    for (int i = n - 1; i >= 0; --i)
    {
        out_text[length++] = digits[i];
        // At index i there are i digits left to write, so the point goes in when exactly in_scale
        // remain. The test against 0 prevents a trailing point at scale 0.
        if (i == in_scale && i != 0)
            out_text[length++] = '.';
    }
    out_text[length] = 0;
    return length;
}

// Builds the decimals from the same 128-bit numbers the peers work on, by way of their text, so
// element i on both sides stands for the same value.
std::vector<ZOVExactNumericType> Decimals(const std::vector<__int128>& in_unscaled)
{
    std::vector<ZOVExactNumericType> values;
    char text[64];
    for (__int128 u : in_unscaled)
    {
        HandText(u, 4, text);
        values.emplace_back(text, true);
    }
    return values;
}

template <int in_who> void DecimalToNumeric(benchmark::State& io_state)
{
    const std::vector<__int128> unscaled = Unscaled();
    const std::vector<ZOVExactNumericType> decimals = Decimals(unscaled);
    std::vector<SQL_NUMERIC_STRUCT> project(kBatch), peer(kBatch);
    SqlToCFunctor<ZOV_SQL_DECIMAL, ZOV_C_NUMERIC> functor{};
    // Precision 38 and scale 4 must equal what the peer stores in its structures, because those
    // fields are compared too.
    functor.m_sourcePrecision = 38;
    functor.m_targetPrecision = 38;
    functor.m_targetScale = 4;
    NullListener listener;
    auto runProject = [&]
    {
        for (int i = 0; i < kBatch; ++i)
        {
            int32_t length = sizeof(SQL_NUMERIC_STRUCT);
            // The source length is passed as 0 here, while the integer benchmarks pass the value's
            // size.
            functor(&decimals[i], 0, &project[i], length, listener);
        }
        benchmark::DoNotOptimize(project.data());
    };
    auto runPeer = [&]
    {
        for (int i = 0; i < kBatch; ++i)
        {
            SQL_NUMERIC_STRUCT& n = peer[i];
            n.precision = 38;
            n.scale = 4;
            // In SQL_NUMERIC_STRUCT a sign of 1 means positive and 0 means negative, while val
            // holds the magnitude.
            n.sign = unscaled[i] < 0 ? 0 : 1;
            unsigned __int128 u =
                static_cast<unsigned __int128>(unscaled[i] < 0 ? -unscaled[i] : unscaled[i]);
            // The val field is a 16-byte little-endian integer, so this plain copy is right on a
            // little-endian host.
            std::memcpy(n.val, &u, sizeof n.val);
        }
        benchmark::DoNotOptimize(peer.data());
    };
    runProject();
    runPeer();
    // The structure consists of byte-sized fields and has no padding, so comparing raw memory
    // compares precision, scale, sign and value.
    Check(io_state, 0 == std::memcmp(project.data(), peer.data(), kBatch * sizeof(SQL_NUMERIC_STRUCT)),
          "results differ");
    if (in_who == 0)
        Time(io_state, runProject);
    else
        Time(io_state, runPeer);
}

template <int in_who> void DecimalToChar(benchmark::State& io_state)
{
    const std::vector<__int128> unscaled = Unscaled();
    const std::vector<ZOVExactNumericType> decimals = Decimals(unscaled);
    // At most 37 digits, a point and a terminator make 39 bytes, which fit the 48-byte slot.
    std::vector<char> project(kBatch * 48, 0), peer(kBatch * 48, 0);
    SqlToCFunctor<ZOV_SQL_DECIMAL, ZOV_C_CHAR> functor{};
    NullListener listener;
    auto runProject = [&]
    {
        for (int i = 0; i < kBatch; ++i)
        {
            int32_t length = 48;
            functor(&decimals[i], 0, &project[i * 48], length, listener);
        }
        benchmark::DoNotOptimize(project.data());
    };
    auto runPeer = [&]
    {
        for (int i = 0; i < kBatch; ++i)
            HandText(unscaled[i], 4, &peer[i * 48]);
        benchmark::DoNotOptimize(peer.data());
    };
    runProject();
    runPeer();
    bool same = true;
    // Only the texts up to their terminators have to agree; what follows in a slot is ignored.
    for (int i = 0; i < kBatch; ++i)
        same = same && 0 == std::strcmp(&project[i * 48], &peer[i * 48]);
    Check(io_state, same, "results differ");
    if (in_who == 0)
        Time(io_state, runProject);
    else
        Time(io_state, runPeer);
}

// ---------------------------------------------------------------------------------------------
// INTEGER to SQL_C_SLONG: single row, bulk, and memcpy.

template <int in_who> void IntegerToSlong(benchmark::State& io_state)
{
    // Values climb in steps of 7919 from -1000000 to 999 * 7919 - 1000000 = 6911081, so both signs
    // occur and nothing overflows.
    std::vector<int32_t> values(kBatch);
    for (int i = 0; i < kBatch; ++i)
        values[i] = i * 7919 - 1000000;
    std::vector<int32_t> project(kBatch), peer(kBatch), lengths(kBatch), sourceLengths(kBatch, 4);
    SqlToCFunctor<ZOV_SQL_SINTEGER, ZOV_C_SLONG> functor{};
    // Takes a copy of the functor, so that single-row and bulk runs use the same settings.
    SqlToCBulkConverter<SqlToCFunctor<ZOV_SQL_SINTEGER, ZOV_C_SLONG>> bulk{
        SqlToCFunctor<ZOV_SQL_SINTEGER, ZOV_C_SLONG>(functor)};
    StridedColumnSegment segment = {};
    segment.kind = COLUMN_SEGMENT_STRIDED;
    segment.rowCount = kBatch;
    segment.values = values.data();
    segment.valueStride = sizeof(int32_t);
    segment.valueLengths = sourceLengths.data();
    segment.valueLengthStride = sizeof(int32_t);
    NullListener listener;
    auto runProject = [&]
    {
        for (int i = 0; i < kBatch; ++i)
        {
            int32_t length = 4;
            functor(&values[i], 4, &project[i], length, listener);
        }
        benchmark::DoNotOptimize(project.data());
    };
    // Writes into the same project vector as the single-row run, with targets 4 bytes apart as in
    // an int32_t array. The lengths are collected but do not take part in the check.
    auto runBulk = [&]
    {
        bulk.Convert(segment, project.data(), 4, 4, lengths.data(), sizeof(int32_t), listener);
        benchmark::DoNotOptimize(project.data());
    };
    auto runPeer = [&]
    {
        // Copies value by value, to mirror the one call per value on the project side.
        for (int i = 0; i < kBatch; ++i)
            std::memcpy(&peer[i], &values[i], 4);
        benchmark::DoNotOptimize(peer.data());
    };
    // Just the path being timed is checked, except for in_who 1, where the single-row functor
    // stands in for the project.
    if (in_who == 2)
        runBulk();
    else
        runProject();
    runPeer();
    Check(io_state, project == peer, "results differ");
    if (in_who == 0)
        Time(io_state, runProject);
    else if (in_who == 2)
        Time(io_state, runBulk);
    else
        Time(io_state, runPeer);
}

// Fixed-size integer to its default C type, against memcpy.
template <typename in_T, ZOVType in_sql, ZOVType in_c, int in_who>
void IntegerToDefault(benchmark::State& io_state)
{
    // Source and target share in_T, so in_c has to name a C type of the same size and
    // representation; otherwise a bytewise copy would not be the expected result.
    const std::vector<in_T> values = Integers<in_T>();
    std::vector<in_T> project(kBatch), peer(kBatch);
    SqlToCFunctor<in_sql, in_c> functor{};
    NullListener listener;
    Pair(
        io_state, in_who,
        [&]
        {
            for (int i = 0; i < kBatch; ++i)
            {
                int32_t length = sizeof(in_T);
                functor(&values[i], sizeof(in_T), &project[i], length, listener);
            }
            benchmark::DoNotOptimize(project.data());
        },
        [&]
        {
            // One memcpy moves the whole batch, so this peer is a lower bound without any
            // per-value work, unlike the loop in IntegerToSlong.
            std::memcpy(peer.data(), values.data(), kBatch * sizeof(in_T));
            benchmark::DoNotOptimize(peer.data());
        },
        [&] { return project == peer; });
}

// Fixed-size integer to SQL_C_CHAR (in_wide 0) or SQL_C_WCHAR in UTF-16 (1), against
// std::to_chars (widened by a plain loop).
template <typename in_T, ZOVType in_sql, int in_wide, int in_who>
void IntegerToText(benchmark::State& io_state)
{
    const std::vector<in_T> values = Integers<in_T>();
    // The longest text, the smallest int64_t, has 20 characters; in UTF-16 with a terminator that
    // takes 42 of the 48 bytes.
    const int room = 48;
    std::vector<char> project(kBatch * room, 0), peer(kBatch * room, 0);
    SqlToCFunctor<in_sql, in_wide ? ZOV_C_WCHAR : ZOV_C_CHAR> functor{};
    // Assigned directly, so this template compiles just for functors that have m_targetLength;
    // FunctorAgainstPeer goes through SetTargetLengthImpl and accepts both kinds.
    functor.m_targetLength = room;
    SetWideTarget(functor, in_wide);
    NullListener listener;
    Pair(
        io_state, in_who,
        [&]
        {
            for (int i = 0; i < kBatch; ++i)
            {
                int32_t length = room;
                functor(&values[i], sizeof(in_T), &project[i * room], length, listener);
            }
            benchmark::DoNotOptimize(project.data());
        },
        [&]
        {
            for (int i = 0; i < kBatch; ++i)
            {
                char* const first = &peer[i * room];
                char text[24];
                // An int8_t uses the integer overload, so -5 becomes "-5" and not a single
                // character. No terminator is written, which is why both branches below add one.
                char* const end = std::to_chars(text, text + sizeof text, values[i]).ptr;
                const int length = static_cast<int>(end - text);
                if (in_wide)
                {
                    // Each ASCII digit becomes a two-byte little-endian unit: "42" is stored as 34
                    // 00 32 00 in hex, followed by a two-byte terminator.
                    for (int k = 0; k < length; ++k)
                    {
                        first[2 * k] = text[k];
                        first[2 * k + 1] = 0;
                    }
                    first[2 * length] = 0;
                    first[2 * length + 1] = 0;
                }
                else
                {
                    std::memcpy(first, text, static_cast<size_t>(length));
                    first[length] = 0;
                }
            }
            benchmark::DoNotOptimize(peer.data());
        },
        [&]
        {
            for (int i = 0; i < kBatch; ++i)
            {
                const char* a = &project[i * room];
                const char* b = &peer[i * room];
                int k = 0;
                // Walks the peer's text one character at a time, two bytes per step when wide, up
                // to its terminator. Bytes after that are not compared.
                for (; b[k] != 0 || (in_wide && b[k + 1] != 0); k += in_wide ? 2 : 1)
                {
                    if (a[k] != b[k] || (in_wide && a[k + 1] != b[k + 1]))
                        return false;
                }
                // The project's text must end at the same position; without this test "123" would
                // pass against a peer text of "12".
                if (a[k] != 0 || (in_wide && a[k + 1] != 0))
                    return false;
            }
            return true;
        });
}

// DOUBLE to SQL_C_DOUBLE against memcpy, and to SQL_C_CHAR against std::to_chars spelling the
// same text (see DoubleToText).
template <int in_who> void DoubleToDefault(benchmark::State& io_state)
{
    const std::vector<uint64_t> bits = Integers<uint64_t>();
    std::vector<double> values(kBatch), project(kBatch), peer(kBatch);
    // Shifting out 11 bits leaves 53, which a double holds exactly. Scaling by 1e-5 then gives
    // finite, mostly fractional values up to about 9e10, whereas raw random bits could form a NaN
    // or an infinity.
    for (int i = 0; i < kBatch; ++i)
        values[i] = static_cast<double>(bits[i] >> 11) * 1e-5;
    SqlToCFunctor<ZOV_SQL_DOUBLE, ZOV_C_DOUBLE> functor{};
    NullListener listener;
    Pair(
        io_state, in_who,
        [&]
        {
            for (int i = 0; i < kBatch; ++i)
            {
                // Both the source and the target of this conversion are 8 bytes wide.
                int32_t length = 8;
                functor(&values[i], 8, &project[i], length, listener);
            }
            benchmark::DoNotOptimize(project.data());
        },
        [&]
        {
            std::memcpy(peer.data(), values.data(), kBatch * sizeof(double));
            benchmark::DoNotOptimize(peer.data());
        },
        [&] { return 0 == std::memcmp(project.data(), peer.data(), kBatch * sizeof(double)); });
}

// NUMERIC(18,0) to SQL_C_SLONG / SQL_C_SBIGINT and NUMERIC(18,4) to SQL_C_DOUBLE, against the
// integer itself and std::from_chars of the value's text.
template <typename in_Target, ZOVType in_c, int in_who> void NumericToNumber(benchmark::State& io_state)
{
    std::mt19937_64 random(29);
    std::vector<ZOVExactNumericType> numbers;
    std::vector<in_Target> expected(kBatch), project(kBatch), peer(kBatch);
    std::vector<std::string> texts(kBatch);
    for (int i = 0; i < kBatch; ++i)
    {
        char text[48];
        // An ordinary if, so both branches compile for every target. The floating form has up to
        // 14 whole digits and 4 decimals, 18 in total; the integer form covers -1000000000 to
        // 999999999, which fits an int32_t target.
        if (std::is_floating_point<in_Target>::value)
            std::snprintf(text, sizeof text, "%lld.%04d",
                          static_cast<long long>(random() % 100000000000000LL),
                          static_cast<int>(random() % 10000));
        else
            std::snprintf(text, sizeof text, "%lld",
                          static_cast<long long>(static_cast<int64_t>(random() % 2000000000) - 1000000000));
        // The same text feeds the peer and builds the project's number, so neither side starts
        // from a value already rounded.
        texts[i] = text;
        numbers.emplace_back(text, true);
    }
    SqlToCFunctor<ZOV_SQL_NUMERIC, in_c> functor{};
    NullListener listener;
    Pair(
        io_state, in_who,
        [&]
        {
            for (int i = 0; i < kBatch; ++i)
            {
                int32_t length = sizeof(in_Target);
                functor(&numbers[i], 0, &project[i], length, listener);
            }
            benchmark::DoNotOptimize(project.data());
        },
        [&]
        {
            // The type of peer[i] selects integer or floating-point parsing. Converting text is
            // the peer's whole work, while the project starts from a number that is already built.
            for (int i = 0; i < kBatch; ++i)
                std::from_chars(texts[i].data(), texts[i].data() + texts[i].size(), peer[i]);
            benchmark::DoNotOptimize(peer.data());
        },
        [&] { return 0 == std::memcmp(project.data(), peer.data(), kBatch * sizeof(in_Target)); });
}

std::vector<float> Reals()
{
    const std::vector<uint32_t> bits = Integers<uint32_t>();
    std::vector<float> values(kBatch);
    for (int i = 0; i < kBatch; ++i)
        values[i] = static_cast<float>(bits[i] >> 8) * 0.001f;
    return values;
}

template <int in_who> void RealToFloat(benchmark::State& io_state)
{
    FunctorAgainstPeer<ZOV_SQL_REAL, ZOV_C_FLOAT>(io_state, in_who, Reals(), 4, 0,
                                                  [](const float& v, char* out) { std::memcpy(out, &v, 4); });
}

template <int in_who> void RealToDouble(benchmark::State& io_state)
{
    // The slot is as wide as the target double, not the source float. Widening a float to double
    // is exact, so the two sides can be compared byte by byte.
    FunctorAgainstPeer<ZOV_SQL_REAL, ZOV_C_DOUBLE>(io_state, in_who, Reals(), 8, 0,
                                                   [](const float& v, char* out)
                                                   {
                                                       const double d = v;
                                                       std::memcpy(out, &d, 8);
                                                   });
}

// Keeps the lowest bit of each random byte, so the batch mixes 0 and 1.
std::vector<uint8_t> Bits()
{
    const std::vector<uint8_t> bytes = Integers<uint8_t>();
    std::vector<uint8_t> bits(kBatch);
    for (int i = 0; i < kBatch; ++i)
        bits[i] = bytes[i] & 1;
    return bits;
}

template <int in_who> void BitToBit(benchmark::State& io_state)
{
    // With one byte per slot, a conversion that wrote more than a byte would spill into the next
    // value's target.
    FunctorAgainstPeer<ZOV_SQL_BIT, ZOV_C_BIT>(io_state, in_who, Bits(), 1, 0,
                                               [](const uint8_t& v, char* out) { std::memcpy(out, &v, 1); });
}

template <int in_wide, int in_who> void BitToText(benchmark::State& io_state)
{
    // The wide text takes 4 of the 8 bytes: one digit and the terminator, two bytes each.
    FunctorAgainstPeer<ZOV_SQL_BIT, in_wide ? ZOV_C_WCHAR : ZOV_C_CHAR>(
        io_state, in_who, Bits(), 8, in_wide,
        [](const uint8_t& v, char* out)
        {
            // Works for 0 and 1, which is all that Bits returns; a value above 9 would not give a
            // digit.
            const char text[2] = {static_cast<char>('0' + v), 0};
            PutText(text, 1, in_wide, out);
        });
}

} // namespace

// Names: <operation>/<project|bulk|peer>; scripts/bench.sh pairs them.
BENCHMARK(TextToDouble<0, 0>)->Name("text to double 17 digits/project");
BENCHMARK(TextToDouble<0, 1>)->Name("text to double 17 digits/peer");
BENCHMARK(TextToDouble<0, 2>)->Name("text to double 17 digits (glibc)/peer");
// The same project run is registered again under the glibc name, so that both peers, from_chars
// and strtod, have a project entry to pair with.
BENCHMARK(TextToDouble<0, 0>)->Name("text to double 17 digits (glibc)/project");
BENCHMARK(TextToDouble<1, 0>)->Name("text to double integers/project");
BENCHMARK(TextToDouble<1, 1>)->Name("text to double integers/peer");
BENCHMARK(TextToDouble<2, 0>)->Name("text to double short decimals/project");
BENCHMARK(TextToDouble<2, 1>)->Name("text to double short decimals/peer");
BENCHMARK(DoubleToText<0>)->Name("double to text 15 digits, 1e-30..1e30/project");
BENCHMARK(DoubleToText<1>)->Name("double to text 15 digits, 1e-30..1e30/peer");
BENCHMARK(DecimalToNumeric<0>)->Name("DECIMAL(38,4) to SQL_C_NUMERIC/project");
BENCHMARK(DecimalToNumeric<1>)->Name("DECIMAL(38,4) to SQL_C_NUMERIC/peer");
BENCHMARK(DecimalToChar<0>)->Name("DECIMAL(38,4) to SQL_C_CHAR/project");
BENCHMARK(DecimalToChar<1>)->Name("DECIMAL(38,4) to SQL_C_CHAR/peer");
BENCHMARK(IntegerToSlong<0>)->Name("INTEGER to SQL_C_SLONG/project");
BENCHMARK(IntegerToSlong<1>)->Name("INTEGER to SQL_C_SLONG/peer");
BENCHMARK(IntegerToSlong<2>)->Name("INTEGER to SQL_C_SLONG bulk/project");
// The memcpy peer again, under the bulk name, as the partner of the entry above.
BENCHMARK(IntegerToSlong<1>)->Name("INTEGER to SQL_C_SLONG bulk/peer");
// Registers six benchmarks per integer type: C type, narrow text and wide text, each for project
// and peer. in_T has to match both in_sql and in_c, since it is the element type of source and
// target in IntegerToDefault.
#define VARAV_BENCH_INTEGER(in_T, in_sql, in_c, in_name)                                                     \
    BENCHMARK(IntegerToDefault<in_T, in_sql, in_c, 0>)->Name(in_name " to its C type/project");              \
    BENCHMARK(IntegerToDefault<in_T, in_sql, in_c, 1>)->Name(in_name " to its C type/peer");                 \
    BENCHMARK(IntegerToText<in_T, in_sql, 0, 0>)->Name(in_name " to SQL_C_CHAR/project");                    \
    BENCHMARK(IntegerToText<in_T, in_sql, 0, 1>)->Name(in_name " to SQL_C_CHAR/peer");                       \
    BENCHMARK(IntegerToText<in_T, in_sql, 1, 0>)->Name(in_name " to SQL_C_WCHAR UTF-16/project");            \
    BENCHMARK(IntegerToText<in_T, in_sql, 1, 1>)->Name(in_name " to SQL_C_WCHAR UTF-16/peer")
VARAV_BENCH_INTEGER(int8_t, ZOV_SQL_STINYINT, ZOV_C_STINYINT, "TINYINT");
VARAV_BENCH_INTEGER(int16_t, ZOV_SQL_SSMALLINT, ZOV_C_SSHORT, "SMALLINT");
VARAV_BENCH_INTEGER(int32_t, ZOV_SQL_SINTEGER, ZOV_C_SLONG, "INTEGER");
VARAV_BENCH_INTEGER(int64_t, ZOV_SQL_SBIGINT, ZOV_C_SBIGINT, "BIGINT");
BENCHMARK(DoubleToDefault<0>)->Name("DOUBLE to SQL_C_DOUBLE/project");
BENCHMARK(DoubleToDefault<1>)->Name("DOUBLE to SQL_C_DOUBLE/peer");
// The target type and the C type code must be changed together: in_Target sizes the buffer and
// picks the peer's parser, while in_c selects the functor that writes into it.
BENCHMARK(NumericToNumber<int32_t, ZOV_C_SLONG, 0>)->Name("NUMERIC to SQL_C_SLONG/project");
BENCHMARK(NumericToNumber<int32_t, ZOV_C_SLONG, 1>)->Name("NUMERIC to SQL_C_SLONG/peer");
BENCHMARK(NumericToNumber<int64_t, ZOV_C_SBIGINT, 0>)->Name("NUMERIC to SQL_C_SBIGINT/project");
BENCHMARK(NumericToNumber<int64_t, ZOV_C_SBIGINT, 1>)->Name("NUMERIC to SQL_C_SBIGINT/peer");
BENCHMARK(NumericToNumber<double, ZOV_C_DOUBLE, 0>)->Name("NUMERIC(18,4) to SQL_C_DOUBLE/project");
BENCHMARK(NumericToNumber<double, ZOV_C_DOUBLE, 1>)->Name("NUMERIC(18,4) to SQL_C_DOUBLE/peer");
BENCHMARK(RealToFloat<0>)->Name("REAL to SQL_C_FLOAT/project");
BENCHMARK(RealToFloat<1>)->Name("REAL to SQL_C_FLOAT/peer");
BENCHMARK(RealToDouble<0>)->Name("REAL to SQL_C_DOUBLE/project");
BENCHMARK(RealToDouble<1>)->Name("REAL to SQL_C_DOUBLE/peer");
BENCHMARK(BitToBit<0>)->Name("BIT to SQL_C_BIT/project");
BENCHMARK(BitToBit<1>)->Name("BIT to SQL_C_BIT/peer");
// As with TimeToText, the first argument is the text width and the second the side being timed.
BENCHMARK(BitToText<0, 0>)->Name("BIT to SQL_C_CHAR/project");
BENCHMARK(BitToText<0, 1>)->Name("BIT to SQL_C_CHAR/peer");
BENCHMARK(BitToText<1, 0>)->Name("BIT to SQL_C_WCHAR UTF-16/project");
BENCHMARK(BitToText<1, 1>)->Name("BIT to SQL_C_WCHAR UTF-16/peer");
