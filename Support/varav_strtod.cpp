// Decimal text to double after the method of correctly rounded input conversion with big
// integers: a fast path for short inputs, otherwise a floating-point approximation that is
// moved ulp by ulp until the exact decimal value lies between the candidate's halfway points,
// compared exactly in big-integer arithmetic. Inputs longer than 40 significant digits go
// through that loop with their first 18 digits; the remaining choice between two neighbours
// is settled once over all digits.
#include "Support/varav_strtod.h"

#include "Support/PlatformAbstraction/CriticalSection.h"
#include "Support/PlatformAbstraction/CriticalSectionGuard.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

using Varav::Support::CriticalSection;
using Varav::Support::CriticalSectionGuard;

namespace
{

typedef uint32_t ULong;
typedef uint64_t ULLong;

// ---------------------------------------------------------------------------------------------
// The lock guards the growth of the powers-of-five cache, the only state threads share. Built
// on first use, so that a conversion during the load of the library finds it; it lives until
// the process ends.

CriticalSection& DtoaLock()
{
    static CriticalSection s_lock;
    return s_lock;
}

// Builds the lock while the library loads.
[[maybe_unused]] const bool s_lockBuilt = (DtoaLock(), true);

// ---------------------------------------------------------------------------------------------
// Big integers: a block of class k holds 2^k 32-bit words, least significant first.

struct Bigint
{
    Bigint* next; // free-list link; for a cached power of five, the next power
    int k;
    int maxwds;
    int sign;
    int wds;
    ULong* x;
};

const int Kmax = 7;
const size_t PRIVATE_mem = 2304;
const size_t PRIVATE_units = PRIVATE_mem / sizeof(double);

size_t BlockUnits(int k)
{
    size_t bytes = sizeof(Bigint) + (static_cast<size_t>(1) << k) * sizeof(ULong);
    return (bytes + sizeof(double) - 1) / sizeof(double);
}

// Each thread allocates its big integers from a pool and free lists of its own, so that a
// conversion takes no lock; blocks never pass from one thread to another. Blocks taken from
// the heap once the pool is spent stay on the free lists and go back to the heap when the
// thread ends.
struct BigintPool
{
    double m_memory[PRIVATE_units];
    double* m_next = m_memory;
    Bigint* m_freelist[Kmax + 1] = {};

    bool Owns(const Bigint* in_block) const
    {
        const double* address = reinterpret_cast<const double*>(in_block);
        return (address >= m_memory) && (address < m_memory + PRIVATE_units);
    }

    ~BigintPool()
    {
        for (Bigint*& head : m_freelist)
        {
            while (head != nullptr)
            {
                Bigint* block = head;
                head = block->next;
                if (!Owns(block))
                {
                    std::free(block);
                }
            }
        }
    }
};

BigintPool& ThreadPool()
{
    thread_local BigintPool t_pool;
    return t_pool;
}

Bigint* p5s;

// Null when memory runs out.
Bigint* Balloc(int k)
{
    Bigint* rv = nullptr;
    if (k <= Kmax)
    {
        BigintPool& pool = ThreadPool();
        if ((rv = pool.m_freelist[k]) != nullptr)
        {
            pool.m_freelist[k] = rv->next;
        }
        else if (static_cast<size_t>(pool.m_next - pool.m_memory) + BlockUnits(k) <= PRIVATE_units)
        {
            rv = reinterpret_cast<Bigint*>(pool.m_next);
            pool.m_next += BlockUnits(k);
        }
    }
    if (rv == nullptr)
    {
        void* memory = std::malloc(BlockUnits(k) * sizeof(double));
        if (memory == nullptr)
        {
            return nullptr;
        }
        rv = static_cast<Bigint*>(memory);
    }
    rv->next = nullptr;
    rv->k = k;
    rv->maxwds = 1 << k;
    rv->x = reinterpret_cast<ULong*>(reinterpret_cast<char*>(rv) + sizeof(Bigint));
    rv->sign = 0;
    rv->wds = 0;
    return rv;
}

void Bfree(Bigint* v)
{
    if (v == nullptr)
    {
        return;
    }
    if (v->k > Kmax)
    {
        std::free(v);
        return;
    }
    BigintPool& pool = ThreadPool();
    v->next = pool.m_freelist[v->k];
    pool.m_freelist[v->k] = v;
}

void Bcopy(Bigint* to, const Bigint* from)
{
    to->sign = from->sign;
    to->wds = from->wds;
    std::memcpy(to->x, from->x, static_cast<size_t>(from->wds) * sizeof(ULong));
}

int ClassFor(int words)
{
    int k = 0;
    while ((1 << k) < words)
    {
        ++k;
    }
    return k;
}

Bigint* FromULLong(ULLong value)
{
    Bigint* b = Balloc(1);
    if (b == nullptr)
    {
        return nullptr;
    }
    b->x[0] = static_cast<ULong>(value);
    b->x[1] = static_cast<ULong>(value >> 32);
    b->wds = b->x[1] != 0 ? 2 : 1;
    return b;
}

// b * m + a; b is consumed (freed when a larger block replaces it, or on failure).
Bigint* multadd(Bigint* b, int m, int a)
{
    if (b == nullptr)
    {
        return nullptr;
    }
    ULLong carry = static_cast<ULLong>(a);
    for (int i = 0; i < b->wds; ++i)
    {
        ULLong y = b->x[i] * static_cast<ULLong>(m) + carry;
        carry = y >> 32;
        b->x[i] = static_cast<ULong>(y);
    }
    if (carry != 0)
    {
        if (b->wds >= b->maxwds)
        {
            Bigint* b1 = Balloc(b->k + 1);
            if (b1 == nullptr)
            {
                Bfree(b);
                return nullptr;
            }
            Bcopy(b1, b);
            Bfree(b);
            b = b1;
        }
        b->x[b->wds++] = static_cast<ULong>(carry);
    }
    return b;
}

// a * b in a new block; the operands are kept.
Bigint* mult(const Bigint* a, const Bigint* b)
{
    if (a->wds < b->wds)
    {
        const Bigint* t = a;
        a = b;
        b = t;
    }
    int wc = a->wds + b->wds;
    Bigint* c = Balloc(ClassFor(wc));
    if (c == nullptr)
    {
        return nullptr;
    }
    std::memset(c->x, 0, static_cast<size_t>(wc) * sizeof(ULong));
    for (int j = 0; j < b->wds; ++j)
    {
        ULLong y = b->x[j];
        if (y == 0)
        {
            continue;
        }
        ULLong carry = 0;
        int i = 0;
        for (; i < a->wds; ++i)
        {
            ULLong z = a->x[i] * y + c->x[i + j] + carry;
            carry = z >> 32;
            c->x[i + j] = static_cast<ULong>(z);
        }
        c->x[i + j] = static_cast<ULong>(carry);
    }
    while (wc > 1 && c->x[wc - 1] == 0)
    {
        --wc;
    }
    c->wds = wc;
    return c;
}

// The powers 5^4, 5^8, 5^16, ... each the square of the one before, made on first need and
// kept for the life of the process. Readers follow the links without a lock; a link is
// written, under lock 1, only after its entry is complete. `previous` is null for 5^4.
Bigint* NextPowerOfFive(Bigint* previous)
{
    Bigint** link = previous == nullptr ? &p5s : &previous->next;
    Bigint* p = __atomic_load_n(link, __ATOMIC_ACQUIRE);
    if (p != nullptr)
    {
        return p;
    }
    CriticalSectionGuard guard(DtoaLock());
    p = __atomic_load_n(link, __ATOMIC_ACQUIRE);
    if (p == nullptr)
    {
        Bigint* made = previous == nullptr ? FromULLong(625) : mult(previous, previous);
        if (made == nullptr)
        {
            return nullptr;
        }
        // The cache outlives the thread that grows it, so it never holds a block of a
        // thread's pool.
        void* memory = std::malloc(BlockUnits(made->k) * sizeof(double));
        if (memory == nullptr)
        {
            Bfree(made);
            return nullptr;
        }
        p = static_cast<Bigint*>(memory);
        p->next = nullptr;
        p->k = made->k;
        p->maxwds = made->maxwds;
        p->x = reinterpret_cast<ULong*>(reinterpret_cast<char*>(p) + sizeof(Bigint));
        Bcopy(p, made);
        Bfree(made);
        __atomic_store_n(link, p, __ATOMIC_RELEASE);
    }
    return p;
}

// b * 5^k; b is consumed.
Bigint* pow5mult(Bigint* b, int k)
{
    static const int p05[3] = {5, 25, 125};
    if (b == nullptr)
    {
        return nullptr;
    }
    if ((k & 3) != 0)
    {
        b = multadd(b, p05[(k & 3) - 1], 0);
        if (b == nullptr)
        {
            return nullptr;
        }
    }
    k >>= 2;
    Bigint* p5 = nullptr;
    while (k != 0)
    {
        p5 = NextPowerOfFive(p5);
        if (p5 == nullptr)
        {
            Bfree(b);
            return nullptr;
        }
        if (k & 1)
        {
            Bigint* b1 = mult(b, p5);
            Bfree(b);
            if (b1 == nullptr)
            {
                return nullptr;
            }
            b = b1;
        }
        k >>= 1;
    }
    return b;
}

// b << k; b is consumed.
Bigint* lshift(Bigint* b, int k)
{
    if (b == nullptr)
    {
        return nullptr;
    }
    if (k <= 0)
    {
        return b;
    }
    int n = k >> 5;
    int bits = k & 31;
    int n1 = n + b->wds + 1;
    Bigint* b1 = Balloc(ClassFor(n1));
    if (b1 == nullptr)
    {
        Bfree(b);
        return nullptr;
    }
    std::memset(b1->x, 0, static_cast<size_t>(n) * sizeof(ULong));
    ULong* x1 = b1->x + n;
    if (bits != 0)
    {
        ULong carry = 0;
        for (int i = 0; i < b->wds; ++i)
        {
            *x1++ = (b->x[i] << bits) | carry;
            carry = b->x[i] >> (32 - bits);
        }
        *x1 = carry;
        if (carry == 0)
        {
            --n1;
        }
    }
    else
    {
        std::memcpy(x1, b->x, static_cast<size_t>(b->wds) * sizeof(ULong));
        --n1;
    }
    b1->wds = n1;
    Bfree(b);
    return b1;
}

int cmp(const Bigint* a, const Bigint* b)
{
    if (a->wds != b->wds)
    {
        return a->wds > b->wds ? 1 : -1;
    }
    for (int i = a->wds - 1; i >= 0; --i)
    {
        if (a->x[i] != b->x[i])
        {
            return a->x[i] > b->x[i] ? 1 : -1;
        }
    }
    return 0;
}

// a - b for a >= b, in place in a.
void SubtractInPlace(Bigint* a, const Bigint* b)
{
    ULLong borrow = 0;
    for (int i = 0; i < a->wds; ++i)
    {
        ULLong y = static_cast<ULLong>(a->x[i]) - (i < b->wds ? b->x[i] : 0) - borrow;
        borrow = (y >> 32) & 1;
        a->x[i] = static_cast<ULong>(y);
    }
    while (a->wds > 1 && a->x[a->wds - 1] == 0)
    {
        --a->wds;
    }
}

bool IsZero(const Bigint* b)
{
    return b->wds == 1 && b->x[0] == 0;
}

// The decimal digit b / S (below 16), leaving the remainder in b. S's top word lies in
// [2^27, 2^28), so the estimate from the top words is at most one too small.
int quorem(Bigint* b, const Bigint* S)
{
    int n = S->wds;
    if (b->wds < n)
    {
        return 0;
    }
    ULong q = b->x[n - 1] / (S->x[n - 1] + 1);
    if (q != 0)
    {
        ULLong borrow = 0;
        ULLong carry = 0;
        for (int i = 0; i < n; ++i)
        {
            ULLong product = S->x[i] * static_cast<ULLong>(q) + carry;
            carry = product >> 32;
            ULLong y = static_cast<ULLong>(b->x[i]) - (product & 0xFFFFFFFFULL) - borrow;
            borrow = (y >> 32) & 1;
            b->x[i] = static_cast<ULong>(y);
        }
        while (b->wds > 1 && b->x[b->wds - 1] == 0)
        {
            --b->wds;
        }
    }
    while (cmp(b, S) >= 0)
    {
        SubtractInPlace(b, S);
        ++q;
    }
    return static_cast<int>(q);
}

int HighBit(ULong word)
{
    int bit = -1;
    while (word != 0)
    {
        ++bit;
        word >>= 1;
    }
    return bit;
}

// ---------------------------------------------------------------------------------------------
// The parsed text: its significant digits, read through the decimal point, and the decimal
// exponent of the last of them.

struct Digits
{
    const char* intStart; // digits before the point
    int intLength;
    const char* fracStart; // digits after the point
    int first;             // index of the first significant digit in the combined run
    int count;             // significant digits, trailing zeros excluded

    char At(int i) const
    {
        int index = first + i;
        return index < intLength ? intStart[index] : fracStart[index - intLength];
    }
};

// `count` digits appended to `head`, eight at a time where the run allows: the eight bytes are
// all digits, so the load stays inside the text.
ULLong AppendDigits(ULLong head, const char* digits, int count)
{
#if defined(__BYTE_ORDER__) && (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__)
    for (; count >= 8; count -= 8, digits += 8)
    {
        // The first digit sits in the lowest byte: pairs, then quadruples, then all eight are
        // combined by multiply-and-shift.
        ULLong chunk;
        std::memcpy(&chunk, digits, sizeof(chunk));
        chunk = ((chunk & 0x0F0F0F0F0F0F0F0FULL) * 2561) >> 8;
        chunk = ((chunk & 0x00FF00FF00FF00FFULL) * 6553601) >> 16;
        chunk = ((chunk & 0x0000FFFF0000FFFFULL) * 42949672960001ULL) >> 32;
        head = head * 100000000 + chunk;
    }
#endif
    for (; count > 0; --count, ++digits)
    {
        head = head * 10 + static_cast<ULLong>(*digits - '0');
    }
    return head;
}

// The first `n` significant digits (at most 19) as an integer: the whole part's digits, then
// the fraction's.
ULLong LeadingDigits(const Digits& digits, int n)
{
    ULLong head = 0;
    int index = digits.first;
    const int end = digits.first + n;
    if (n < 8)
    {
        // Too few for a block of eight: one digit at a time.
        for (; index < end && index < digits.intLength; ++index)
        {
            head = head * 10 + static_cast<ULLong>(digits.intStart[index] - '0');
        }
        for (; index < end; ++index)
        {
            head = head * 10 + static_cast<ULLong>(digits.fracStart[index - digits.intLength] - '0');
        }
        return head;
    }
    if (index < digits.intLength)
    {
        const int count = (end < digits.intLength ? end : digits.intLength) - index;
        head = AppendDigits(head, digits.intStart + index, count);
        index += count;
    }
    if (index < end)
    {
        head = AppendDigits(head, digits.fracStart + (index - digits.intLength), end - index);
    }
    return head;
}

// The first `n` significant digits as a big integer (null when memory runs out).
Bigint* DigitsToBigint(const Digits& digits, int n)
{
    int i = 0;
    ULLong head = 0;
    for (; i < n && i < 18; ++i)
    {
        head = head * 10 + static_cast<ULLong>(digits.At(i) - '0');
    }
    Bigint* b = FromULLong(head);
    for (; i < n && b != nullptr; ++i)
    {
        b = multadd(b, 10, digits.At(i) - '0');
    }
    return b;
}

const double tens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
const int Ten_pmax = 22;
const double bigtens[] = {1e16, 1e32, 1e64, 1e128, 1e256};
// The last entry is scaled by 2^106 so that it stays a normal number.
const double tinytens[] = {1e-16, 1e-32, 1e-64, 1e-128, 9007199254740992. * 9007199254740992.e-256};
const int TINYTENS_SCALE = 106;

const ULLong EXPONENT_MASK = 0x7FF0000000000000ULL;
const ULLong DBL_MAX_BITS = 0x7FEFFFFFFFFFFFFFULL;
const ULLong INFINITY_BITS = EXPONENT_MASK;

double FromBits(ULLong bits)
{
    double value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

ULLong ToBits(double value)
{
    ULLong bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// One multiplication or division of exact operands, correctly rounded to double. Where the
// processor computes in extended precision, a result that lands exactly halfway between two
// doubles may have been rounded twice; then the caller takes the exact path instead.
bool RoundedOperation(double a, double b, bool divide, double* result)
{
#if defined(__FLT_EVAL_METHOD__) && __FLT_EVAL_METHOD__ != 0
    long double wide = divide ? static_cast<long double>(a) / b : static_cast<long double>(a) * b;
    uint64_t significand;
    std::memcpy(&significand, &wide, sizeof(significand));
    if ((significand & 0x7FF) == 0x400)
    {
        return false;
    }
    volatile double rounded = static_cast<double>(wide);
    *result = rounded;
    return true;
#else
    *result = divide ? a / b : a * b;
    return true;
#endif
}

#if LDBL_MANT_DIG == 64
// Up to 19 digits times 10^e for |e| <= 54 in extended precision: the digits and the powers up
// to 10^27 are exact there, and one or two correctly rounded operations leave the result within
// 2 units of its last bit from the exact value. Rounding that result to double gives the
// correctly rounded double unless a halfway point between two doubles lies that close, which
// the 11 bits the double drops show; then the caller takes the exact path instead.
bool ExtendedFastPath(ULLong digits, int e, double* result)
{
    static const long double tensWide[] = {
        1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L,
        1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};
    const int exactLimit = 27;
    const int magnitude = e < 0 ? -e : e;
    if (magnitude > 2 * exactLimit)
    {
        return false;
    }
    // 10^-k rounded once to extended precision: one multiplication instead of one or two
    // divisions, and again at most two roundings of half a unit each.
    static const long double inverseTens[] = {
        1e-0L,  1e-1L,  1e-2L,  1e-3L,  1e-4L,  1e-5L,  1e-6L,  1e-7L,  1e-8L,  1e-9L,  1e-10L,
        1e-11L, 1e-12L, 1e-13L, 1e-14L, 1e-15L, 1e-16L, 1e-17L, 1e-18L, 1e-19L, 1e-20L, 1e-21L,
        1e-22L, 1e-23L, 1e-24L, 1e-25L, 1e-26L, 1e-27L, 1e-28L, 1e-29L, 1e-30L, 1e-31L, 1e-32L,
        1e-33L, 1e-34L, 1e-35L, 1e-36L, 1e-37L, 1e-38L, 1e-39L, 1e-40L, 1e-41L, 1e-42L, 1e-43L,
        1e-44L, 1e-45L, 1e-46L, 1e-47L, 1e-48L, 1e-49L, 1e-50L, 1e-51L, 1e-52L, 1e-53L, 1e-54L};
    static_assert(sizeof(inverseTens) / sizeof(inverseTens[0]) == 2 * 27 + 1, "one inverse per exponent");
    long double wide = static_cast<long double>(digits);
    const long double first = tensWide[magnitude <= exactLimit ? magnitude : exactLimit];
    if (e < 0)
    {
        wide *= inverseTens[magnitude];
    }
    else
    {
        wide *= first;
        if (magnitude > exactLimit)
        {
            wide *= tensWide[magnitude - exactLimit];
        }
    }
    uint64_t significand;
    std::memcpy(&significand, &wide, sizeof(significand));
    const int dropped = static_cast<int>(significand & 0x7FF);
    const int margin = 4;
    if (dropped >= 0x400 - margin && dropped <= 0x400 + margin)
    {
        return false;
    }
    volatile double rounded = static_cast<double>(wide);
    *result = rounded;
    return true;
}
#endif

// A double as m * 2^k; the bit pattern of infinity reads as 2^1024, the value just past the
// largest double, which is what the halfway point below infinity needs.
void Decode(ULLong bits, ULLong* m, int* k)
{
    int exponent = static_cast<int>((bits & EXPONENT_MASK) >> 52);
    ULLong fraction = bits & 0x000FFFFFFFFFFFFFULL;
    if (exponent == 0)
    {
        *m = fraction;
        *k = -1074;
    }
    else
    {
        *m = fraction | 0x0010000000000000ULL;
        *k = exponent - 1075;
    }
}

// The exact value of the text against the point halfway between two neighbouring doubles:
// A * 2^e10 against H * P5 * 2^hexp, where A is the digits times 5^max(e10, 0) and P5 is
// 5^max(-e10, 0). Returns -1, 0 or 1, or 2 when memory ran out.
int CompareWithHalfway(const Bigint* scaledDigits, const Bigint* fives, int e10, ULLong lowBits, ULLong highBits)
{
    ULLong m1, m2;
    int k1, k2;
    Decode(lowBits, &m1, &k1);
    Decode(highBits, &m2, &k2);
    int kmin = k1 < k2 ? k1 : k2;
    ULLong sum = (m1 << (k1 - kmin)) + (m2 << (k2 - kmin));
    int hexp = kmin - 1;

    Bigint* half = FromULLong(sum);
    if (half != nullptr && fives != nullptr)
    {
        Bigint* product = mult(half, fives);
        Bfree(half);
        half = product;
    }
    Bigint* digits = Balloc(scaledDigits->k);
    if (digits != nullptr)
    {
        Bcopy(digits, scaledDigits);
    }
    if (e10 > hexp)
    {
        digits = lshift(digits, e10 - hexp);
    }
    else
    {
        half = lshift(half, hexp - e10);
    }
    int result = 2;
    if (digits != nullptr && half != nullptr)
    {
        result = cmp(digits, half);
    }
    Bfree(digits);
    Bfree(half);
    return result;
}

enum
{
    OUT_OF_MEMORY = 2
};

// Moves the candidate until the exact value lies between its halfway points, ties going to
// the candidate whose last bit is 0. The candidate is finite and not negative.
ULLong Correct(const Digits& digits, int n, int e10, ULLong candidate, bool* failed)
{
    Bigint* scaled = DigitsToBigint(digits, n);
    if (e10 > 0)
    {
        scaled = pow5mult(scaled, e10);
    }
    Bigint* fives = nullptr;
    if (e10 < 0)
    {
        fives = pow5mult(FromULLong(1), -e10);
    }
    if (scaled == nullptr || (e10 < 0 && fives == nullptr))
    {
        Bfree(scaled);
        Bfree(fives);
        *failed = true;
        return candidate;
    }

    // The approximation is within a few ulps; the bound only guards against a fault.
    for (int step = 0; step < 4096; ++step)
    {
        int upper = CompareWithHalfway(scaled, fives, e10, candidate, candidate + 1);
        if (upper == OUT_OF_MEMORY)
        {
            *failed = true;
            break;
        }
        if (upper > 0)
        {
            ++candidate;
            if (candidate == INFINITY_BITS)
            {
                break;
            }
            continue;
        }
        if (upper == 0)
        {
            candidate += candidate & 1;
            break;
        }
        if (candidate == 0)
        {
            break;
        }
        int lower = CompareWithHalfway(scaled, fives, e10, candidate - 1, candidate);
        if (lower == OUT_OF_MEMORY)
        {
            *failed = true;
            break;
        }
        if (lower < 0)
        {
            --candidate;
            continue;
        }
        if (lower == 0)
        {
            candidate -= candidate & 1;
        }
        break;
    }
    Bfree(scaled);
    Bfree(fives);
    return candidate;
}

// All significant digits against the halfway point above the candidate, digit by digit:
// the halfway point's decimal digits are produced one at a time and compared with the text.
// Returns -1, 0 or 1, or 2 when memory ran out.
int bigcomp(const Digits& digits, int e10, ULLong candidate)
{
    ULLong m1, m2;
    int k1, k2;
    Decode(candidate, &m1, &k1);
    Decode(candidate + 1, &m2, &k2);
    int kmin = k1 < k2 ? k1 : k2;
    ULLong sum = (m1 << (k1 - kmin)) + (m2 << (k2 - kmin));
    int hexp = kmin - 1;

    // The text is 0.d1 d2 ... dn * 10^top; the halfway point divided by 10^(top - 1) is
    // b / S, whose integer part is its first digit.
    int t = e10 + digits.count - 1;
    Bigint* b = FromULLong(sum);
    Bigint* s = FromULLong(1);
    if (t >= 0)
    {
        s = pow5mult(s, t);
    }
    else
    {
        b = pow5mult(b, -t);
    }
    if (hexp >= t)
    {
        b = lshift(b, hexp - t);
    }
    else
    {
        s = lshift(s, t - hexp);
    }
    if (b != nullptr && s != nullptr)
    {
        int shift = (27 - HighBit(s->x[s->wds - 1]) + 32) % 32;
        b = lshift(b, shift);
        s = lshift(s, shift);
    }
    int result = OUT_OF_MEMORY;
    if (b != nullptr && s != nullptr)
    {
        result = 0;
        for (int i = 0; i < digits.count && b != nullptr; ++i)
        {
            int digit = quorem(b, s);
            int textDigit = digits.At(i) - '0';
            if (textDigit != digit)
            {
                result = textDigit > digit ? 1 : -1;
                break;
            }
            if (IsZero(b))
            {
                // The halfway point ends here; the text goes on unless this was its last digit.
                result = i + 1 < digits.count ? 1 : 0;
                break;
            }
            if (i + 1 == digits.count)
            {
                result = -1;
                break;
            }
            b = multadd(b, 10, 0);
        }
        if (b == nullptr)
        {
            result = OUT_OF_MEMORY;
        }
    }
    Bfree(b);
    Bfree(s);
    return result;
}

// A first approximation of digits * 10^e10, within a few ulps, kept as a fraction and a
// power of two on the way so that no intermediate overflows or underflows.
ULLong Approximate(const Digits& digits, int n, int e10)
{
    ULLong head = 0;
    for (int i = 0; i < n; ++i)
    {
        head = head * 10 + static_cast<ULLong>(digits.At(i) - '0');
    }
    int binary = 0;
    double f = std::frexp(static_cast<double>(head), &binary);
    int e = e10 < 0 ? -e10 : e10;
    int scale = 0;
    if (e10 > 0)
    {
        f *= tens[e & 15];
    }
    else if (e10 < 0)
    {
        f /= tens[e & 15];
    }
    f = std::frexp(f, &scale);
    binary += scale;
    e >>= 4;
    for (int j = 0; e != 0; ++j, e >>= 1)
    {
        if ((e & 1) == 0)
        {
            continue;
        }
        if (e10 > 0)
        {
            f *= bigtens[j];
        }
        else
        {
            f *= tinytens[j];
            if (j == 4)
            {
                binary -= TINYTENS_SCALE;
            }
        }
        f = std::frexp(f, &scale);
        binary += scale;
    }
    if (binary > DBL_MAX_EXP)
    {
        return DBL_MAX_BITS;
    }
    if (binary < DBL_MIN_EXP - DBL_MANT_DIG - 1)
    {
        return 0;
    }
    ULLong bits = ToBits(std::ldexp(f, binary));
    return bits >= INFINITY_BITS ? DBL_MAX_BITS : bits;
}

inline bool IsSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

inline bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

const int MAX_SHORT_DIGITS = 15;   // the fast path's limit
const int MAX_WIDE_DIGITS = 19;    // the extended-precision path's limit: below 2^64
const int MAX_EXACT_DIGITS = 40;   // above this, 18 digits and one final comparison
const int TRUNCATED_DIGITS = 18;
const int EXPONENT_LIMIT = 19999;

} // namespace

double varav_strtod(const char* text, char** end)
{
    const char* s = text;
    while (IsSpace(*s))
    {
        ++s;
    }
    bool negative = false;
    if (*s == '-' || *s == '+')
    {
        negative = *s == '-';
        ++s;
    }

    Digits digits;
    digits.intStart = s;
    while (IsDigit(*s))
    {
        ++s;
    }
    digits.intLength = static_cast<int>(s - digits.intStart);
    int fracLength = 0;
    digits.fracStart = s;
    if (*s == '.')
    {
        digits.fracStart = ++s;
        while (IsDigit(*s))
        {
            ++s;
        }
        fracLength = static_cast<int>(s - digits.fracStart);
    }
    if (digits.intLength == 0 && fracLength == 0)
    {
        if (end != nullptr)
        {
            *end = const_cast<char*>(text);
        }
        return 0.0;
    }

    long long exponent = 0;
    if (*s == 'e' || *s == 'E')
    {
        const char* t = s + 1;
        bool negativeExponent = false;
        if (*t == '-' || *t == '+')
        {
            negativeExponent = *t == '-';
            ++t;
        }
        if (IsDigit(*t))
        {
            while (*t == '0')
            {
                ++t;
            }
            const char* significant = t;
            while (IsDigit(*t))
            {
                if (t - significant < 9)
                {
                    exponent = exponent * 10 + (*t - '0');
                }
                ++t;
            }
            if (t - significant > 8 || exponent > EXPONENT_LIMIT)
            {
                exponent = EXPONENT_LIMIT;
            }
            if (negativeExponent)
            {
                exponent = -exponent;
            }
            s = t;
        }
    }
    if (end != nullptr)
    {
        *end = const_cast<char*>(s);
    }

    // Significant digits: leading and trailing zeros go.
    int total = digits.intLength + fracLength;
    digits.first = 0;
    digits.count = total;
    while (digits.first < total && digits.At(0) == '0')
    {
        ++digits.first;
        --digits.count;
    }
    const double zero = negative ? -0.0 : 0.0;
    if (digits.count == 0)
    {
        return zero;
    }
    int trailingZeros = 0;
    while (digits.At(digits.count - 1) == '0')
    {
        --digits.count;
        ++trailingZeros;
    }
    // Decimal exponent of the last significant digit.
    long long e10 = exponent - fracLength + trailingZeros;
    const double infinity = negative ? -HUGE_VAL : HUGE_VAL;
    if (e10 + digits.count - 1 > DBL_MAX_10_EXP)
    {
        return infinity;
    }
    // Below 10^-324, less than half the smallest subnormal.
    if (e10 + digits.count <= -324)
    {
        return zero;
    }
    int e = static_cast<int>(e10);
    int nd = digits.count;

    // Up to 19 digits as one integer, read once for both fast paths.
    const ULLong head = (nd <= MAX_WIDE_DIGITS) ? LeadingDigits(digits, nd) : 0;
    if (nd <= MAX_SHORT_DIGITS)
    {
        double value = static_cast<double>(head); // exact: below 10^15
        double result = 0;
        bool done = false;
        if (e == 0)
        {
            result = value;
            done = true;
        }
        else if (e > 0 && e <= Ten_pmax)
        {
            done = RoundedOperation(value, tens[e], false, &result);
        }
        else if (e > 0 && e <= Ten_pmax + MAX_SHORT_DIGITS - nd)
        {
            // Padding to 15 digits is exact; one rounding remains.
            value *= tens[MAX_SHORT_DIGITS - nd];
            done = RoundedOperation(value, tens[e - (MAX_SHORT_DIGITS - nd)], false, &result);
        }
        else if (e < 0 && -e <= Ten_pmax)
        {
            done = RoundedOperation(value, tens[-e], true, &result);
        }
        if (done)
        {
            return negative ? -result : result;
        }
    }

#if LDBL_MANT_DIG == 64
    if (nd <= MAX_WIDE_DIGITS)
    {
        double result;
        if (ExtendedFastPath(head, e, &result))
        {
            return negative ? -result : result;
        }
    }
#endif

    bool failed = false;
    ULLong bits;
    if (nd <= MAX_EXACT_DIGITS)
    {
        bits = Correct(digits, nd, e, Approximate(digits, nd < TRUNCATED_DIGITS ? nd : TRUNCATED_DIGITS,
                                                  e + nd - (nd < TRUNCATED_DIGITS ? nd : TRUNCATED_DIGITS)),
                       &failed);
    }
    else
    {
        int shortened = e + nd - TRUNCATED_DIGITS;
        bits = Correct(digits, TRUNCATED_DIGITS, shortened,
                       Approximate(digits, TRUNCATED_DIGITS, shortened), &failed);
        // The text lies strictly above its first 18 digits and less than an ulp above them,
        // so only the halfway point above that result can still be crossed.
        if (!failed && bits != INFINITY_BITS)
        {
            int c = bigcomp(digits, e, bits);
            if (c == 1 || (c == 0 && (bits & 1)))
            {
                ++bits;
            }
        }
    }
    double result = FromBits(bits);
    return negative ? -result : result;
}
