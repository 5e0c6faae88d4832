// ShortString: a text of at most 255 code page 437 bytes. Every construction, assignment and
// concatenation that would be longer keeps the first 255 bytes, so length limits hold by
// construction instead of by checks scattered through the callers.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Wraps a std::string and cuts at the end wherever the text could grow, so its size stays between
// 0 and 255. Constructors cut their input, operator+= takes just what still fits, and resize and
// insert clamp the result. The + operators build on operator+=, so they inherit its limit. Excess
// bytes are dropped without a signal; a caller that must know compares lengths itself.
class ShortString {
  public:
    static constexpr std::size_t MaxLength = 255;

    ShortString() = default;
    ShortString(std::string_view text) : Text(text.substr(0, MaxLength)) {}
    // Text must be non-null; it ends at its first zero byte.
    ShortString(const char* text) : ShortString(std::string_view(text)) {}
    ShortString(const std::string& text) : ShortString(std::string_view(text)) {}
    ShortString(std::size_t count, char ch) : Text(count < MaxLength ? count : MaxLength, ch) {}

    std::size_t size() const { return Text.size(); }
    std::size_t length() const { return Text.size(); }
    bool empty() const { return Text.empty(); }
    const char* c_str() const { return Text.c_str(); }
    const std::string& str() const { return Text; }
    std::string_view view() const { return Text; }
    operator std::string_view() const { return Text; }

    // Index size() reads the terminating zero; larger indexes are undefined.
    char operator[](std::size_t i) const { return Text[i]; }
    char& operator[](std::size_t i) { return Text[i]; }
    // Like back and pop_back, needs a non-empty text.
    char front() const { return Text.front(); }
    char back() const { return Text.back(); }
    auto begin() const { return Text.begin(); }
    auto end() const { return Text.end(); }
    auto begin() { return Text.begin(); }
    auto end() { return Text.end(); }

    std::size_t find(std::string_view what, std::size_t from = 0) const {
        return Text.find(what, from);
    }
    std::size_t find(char what, std::size_t from = 0) const { return Text.find(what, from); }
    bool contains(std::string_view what) const { return Text.find(what) != std::string::npos; }
    bool contains(char what) const { return Text.find(what) != std::string::npos; }
    // Starting at size() gives an empty text; starting beyond it throws std::out_of_range.
    ShortString substr(std::size_t from, std::size_t count = std::string::npos) const {
        return ShortString(std::string_view(Text).substr(from, count));
    }
    void erase(std::size_t from, std::size_t count = std::string::npos) { Text.erase(from, count); }
    // Growth pads with spaces unless told otherwise, where std::string would pad with zero bytes.
    void resize(std::size_t count, char ch = ' ') {
        Text.resize(count < MaxLength ? count : MaxLength, ch);
    }
    void clear() { Text.clear(); }
    void pop_back() { Text.pop_back(); }

    ShortString& operator+=(std::string_view more) {
        // The subtraction can't wrap because the size is at most 255. With 250 bytes held, 10 more
        // bring in their first 5.
        Text.append(more.substr(0, MaxLength - Text.size()));
        return *this;
    }
    ShortString& operator+=(char ch) {
        if (Text.size() < MaxLength)
            Text.push_back(ch);
        return *this;
    }
    // Inserts everything first and cuts afterwards, so the old tail is what gets lost: 3 bytes put
    // at the front of 254 make 257, and the last 2 old ones go.
    void insert(std::size_t at, std::string_view more) {
        Text.insert(at, more);
        if (Text.size() > MaxLength)
            Text.resize(MaxLength);
    }

    // Left is taken by value, so the sum is built in a copy.
    friend ShortString operator+(ShortString left, std::string_view right) {
        left += right;
        return left;
    }
    friend ShortString operator+(ShortString left, const ShortString& right) {
        left += right.view();
        return left;
    }
    // Without this exact match a std::string could convert to either std::string_view or
    // ShortString, and the call would be ambiguous.
    friend ShortString operator+(ShortString left, const std::string& right) {
        left += std::string_view(right);
        return left;
    }
    friend ShortString operator+(ShortString left, const char* right) {
        left += std::string_view(right);
        return left;
    }
    friend ShortString operator+(ShortString left, char right) {
        left += right;
        return left;
    }
    friend ShortString operator+(std::string_view left, const ShortString& right) {
        ShortString result(left);
        result += right.view();
        return result;
    }
    friend ShortString operator+(const char* left, const ShortString& right) {
        return std::string_view(left) + right;
    }
    friend bool operator==(const ShortString& a, const ShortString& b) = default;
    // The other side is not cut before comparing, so a 300-byte text is unequal even to the
    // ShortString made from it.
    friend bool operator==(const ShortString& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const ShortString& a, const char* b) { return a.view() == b; }
    friend bool operator==(const ShortString& a, const std::string& b) { return a.view() == b; }

  private:
    std::string Text;
};
