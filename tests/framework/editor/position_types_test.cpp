// The kinds of position and count the editor keeps (byte offsets and counts, characters, screen
// columns) and the columns the terminal renderer reckons a terminal may take, checked at compile
// time: each is made from a number and read back only by name, none turns into another, and only
// the arithmetic that means something compiles.
#include <concepts>
#include <cstddef>
#include <type_traits>

#include "framework/core/column_count.h"
#include "framework/drivers/terminal/terminal_columns.h"
#include "framework/editor/core/byte_offset.h"
#include "framework/editor/core/char_count.h"

namespace {

template <class A, class B>
concept Adds = requires(A a, B b) {
    a + b;
};
template <class A, class B>
concept Subtracts = requires(A a, B b) {
    a - b;
};
template <class A, class B>
concept Orders = requires(A a, B b) {
    a < b;
};
template <class A, class B>
concept Equals = requires(A a, B b) {
    a == b;
};

// Made from a number only when named so, and read back only through its accessor.
template <class T>
constexpr bool NamedOnly =
    std::is_constructible_v<T, std::size_t> && !std::is_convertible_v<std::size_t, T> &&
    !std::is_convertible_v<int, T> && !std::is_convertible_v<T, std::size_t> &&
    !std::is_convertible_v<T, int> && !std::is_convertible_v<T, bool>;
static_assert(NamedOnly<TByteOffset>);
static_assert(NamedOnly<TByteCount>);
static_assert(NamedOnly<TCharCount>);
static_assert(NamedOnly<TColumnCount>);

// No kind is compared with, added to or taken from a plain number or another kind, and none is
// made from another.
template <class A, class B>
constexpr bool NoArithmetic = !Equals<A, B> && !Equals<B, A> && !Orders<A, B> && !Orders<B, A> &&
                              !Adds<A, B> && !Adds<B, A> && !Subtracts<A, B> && !Subtracts<B, A>;
template <class A, class B>
constexpr bool Apart =
    NoArithmetic<A, B> && !std::is_constructible_v<A, B> && !std::is_constructible_v<B, A> &&
    !std::is_convertible_v<A, B> && !std::is_convertible_v<B, A>;
template <class T>
constexpr bool NoPlainNumbers = NoArithmetic<T, std::size_t>&& NoArithmetic<T, int>;
static_assert(NoPlainNumbers<TByteOffset> && NoPlainNumbers<TByteCount> &&
              NoPlainNumbers<TCharCount> && NoPlainNumbers<TColumnCount>);
static_assert(Apart<TByteOffset, TCharCount> && Apart<TByteOffset, TColumnCount>);
static_assert(Apart<TByteCount, TCharCount> && Apart<TByteCount, TColumnCount>);
static_assert(Apart<TCharCount, TColumnCount>);
static_assert(!std::is_constructible_v<TByteOffset, TByteCount> &&
              !std::is_constructible_v<TByteCount, TByteOffset>);

// An offset moves by a count and two offsets differ by one; offsets do not add, and an offset
// is no count to compare with.
static_assert(requires(TByteOffset at, TByteCount n) {
    { at + n } -> std::same_as<TByteOffset>;
    { at - n } -> std::same_as<TByteOffset>;
    { at - at } -> std::same_as<TByteCount>;
    { n + n } -> std::same_as<TByteCount>;
    { at < at } -> std::same_as<bool>;
});
static_assert(!Adds<TByteOffset, TByteOffset> && !Adds<TByteCount, TByteOffset>);
static_assert(!Equals<TByteOffset, TByteCount> && !Orders<TByteOffset, TByteCount>);
static_assert(!Subtracts<TByteCount, TByteOffset>);

// The columns a terminal may take for a character it counts otherwise are not the cells the
// screen gives it: neither is made from, compared with or added to the other, and they only
// grow by columns of their own kind.
static_assert(NamedOnly<TTerminalColumns> && NoPlainNumbers<TTerminalColumns>);
static_assert(Apart<TTerminalColumns, TColumnCount> && Apart<TTerminalColumns, TCharCount> &&
              Apart<TTerminalColumns, TByteCount>);
static_assert(requires(TTerminalColumns reach) {
    { reach += reach } -> std::same_as<TTerminalColumns&>;
    { reach < reach } -> std::same_as<bool>;
});
static_assert(!Adds<TTerminalColumns, TTerminalColumns> &&
              !Subtracts<TTerminalColumns, TTerminalColumns>);

// Free to use: a number's size and copy, and worked out while compiling.
static_assert(sizeof(TByteOffset) == sizeof(std::size_t) &&
              sizeof(TByteCount) == sizeof(std::size_t));
static_assert(std::is_trivially_copyable_v<TByteOffset> &&
              std::is_trivially_copyable_v<TByteCount>);
static_assert((TByteOffset(3) + TByteCount(4)).Bytes() == 7);
static_assert((TByteOffset(9) - TByteOffset(4)) == TByteCount(5));
static_assert(BytesIn("abc") == TByteCount(3));
static_assert((TCharCount(2) + TCharCount(3)).Count() == 5);

}  // namespace
