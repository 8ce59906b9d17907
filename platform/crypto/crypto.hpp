// Base64 decoding and DES deciphering in ECB mode, over nettle.
//
// Some movies store member names enciphered: each is the Base64 text of one or two DES blocks, deciphered in
// ECB mode with a key made of the UTF-8 bytes of an 8-character text, padded as PKCS#5 (1 to 8 bytes, each
// holding the pad length), and the deciphered bytes are UTF-8 text. This library reads that format and
// nothing more.
//
// DES is broken as a cipher: a 56-bit key falls to exhaustive search, and ECB mode shows equal blocks as equal
// blocks. It is here only to read the movies' existing data; it protects nothing and must not be used to
// protect anything new.
//
// Every function checks its whole input and throws `CryptoError` naming what was wrong and where; a call that
// returns has read all of its input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace crypto {

inline constexpr std::size_t kDesKeySize = 8;
inline constexpr std::size_t kDesBlockSize = 8;

class CryptoError : public std::runtime_error {
 public:
  enum class Kind {
    Base64Character,  // a character outside the Base64 alphabet
    Base64Length,     // a length that is not a multiple of 4
    Base64Padding,    // '=' before the end, or pad bits that are not zero
    KeySize,          // a DES key that is not 8 bytes
    DataLength,       // ciphertext that is not a whole number of 8-byte blocks
    Padding,          // PKCS#5 padding that does not check out (often the sign of a wrong key)
    Utf8,             // deciphered bytes that are not well-formed UTF-8
  };
  CryptoError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

// Decodes standard Base64 (RFC 4648 section 4: the alphabet A-Z a-z 0-9 + /, padded with '=' to a multiple of
// 4 characters). Strict: whitespace, line breaks, missing padding and non-zero pad bits are errors.
std::vector<std::uint8_t> base64Decode(std::string_view text);

enum class Padding {
  None,   // every deciphered byte is kept
  Pkcs5,  // the last block ends in n bytes of value n (1 <= n <= 8); they are checked and removed
};

// Deciphers `data` (a whole number of 8-byte blocks) with DES in ECB mode under the 8-byte `key`, then removes
// the padding. The parity bit of each key byte is ignored, as DES does: keys that differ only there decipher
// alike. Weak keys are accepted: the stored data decide the key, not this library.
std::vector<std::uint8_t> desEcbDecrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> data,
                                        Padding padding = Padding::Pkcs5);

// The stored form of an enciphered name: `base64` is decoded, deciphered with the UTF-8 bytes of `key` (which
// must be 8 bytes) and its PKCS#5 padding removed; the result is checked to be UTF-8 and returned as such.
std::string decipherText(std::string_view base64, std::string_view key);

}  // namespace crypto
