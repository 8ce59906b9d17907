#include "platform/crypto/crypto.hpp"

#include <fmt/format.h>
#include <nettle/base64.h>
#include <nettle/des.h>

namespace crypto {
namespace {

using Kind = CryptoError::Kind;

// The 6-bit value of a Base64 alphabet character, or -1.
int base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

std::string describeChar(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte >= 0x20 && byte < 0x7f) return fmt::format("'{}' (0x{:02X})", c, byte);
  return fmt::format("byte 0x{:02X}", byte);
}

// Checks everything that nettle's decoder lets through (it skips whitespace and does not insist on padding),
// so that a text that passes here is canonical Base64 and every fault is named with its offset.
void checkBase64(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '=' && base64Value(text[i]) < 0)
      throw CryptoError(Kind::Base64Character,
                        fmt::format("Base64: {} at offset {} is not in the alphabet", describeChar(text[i]), i));
  }
  // '=' may only end the text, once or twice.
  std::size_t pads = 0;
  while (pads < 2 && pads < text.size() && text[text.size() - 1 - pads] == '=') ++pads;
  const std::size_t body = text.size() - pads;
  if (const std::size_t pad = text.substr(0, body).find('='); pad != std::string_view::npos)
    throw CryptoError(Kind::Base64Padding, fmt::format("Base64: padding '=' at offset {} is not at the end", pad));
  if (text.size() % 4 != 0)
    throw CryptoError(
        Kind::Base64Length,
        fmt::format("Base64: length {} is not a multiple of 4 (the text is cut short or unpadded)", text.size()));
  if (pads == 0) return;
  // The last character before the padding carries bits past the last byte: 4 of them before "==", 2 before "=".
  const std::size_t last = body - 1;
  const int unused = pads == 2 ? 0x0f : 0x03;
  if ((base64Value(text[last]) & unused) != 0)
    throw CryptoError(Kind::Base64Padding, fmt::format("Base64: {} at offset {} sets pad bits that must be zero",
                                                       describeChar(text[last]), last));
}

void checkPkcs5(std::span<const std::uint8_t> plain) {
  if (plain.empty()) throw CryptoError(Kind::Padding, "DES: no data: PKCS#5 padding needs at least one block");
  const std::uint8_t n = plain.back();
  if (n < 1 || n > kDesBlockSize)
    throw CryptoError(Kind::Padding,
                      fmt::format("DES: bad PKCS#5 padding: last byte 0x{:02X} is not a pad length from 1 to 8 "
                                  "(wrong key or damaged data?)",
                                  n));
  for (std::size_t i = plain.size() - n; i < plain.size(); ++i) {
    if (plain[i] != n)
      throw CryptoError(Kind::Padding,
                        fmt::format("DES: bad PKCS#5 padding: byte at offset {} is 0x{:02X} where a pad of {} needs "
                                    "0x{:02X} (wrong key or damaged data?)",
                                    i, plain[i], n, n));
  }
}

// Well-formed UTF-8 as the Unicode standard defines it: no overlong forms, no surrogates, nothing past
// U+10FFFF, no sequence cut short.
void checkUtf8(std::span<const std::uint8_t> bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::uint8_t b = bytes[i];
    std::size_t extra = 0;
    std::uint8_t lo = 0x80, hi = 0xbf;  // the range allowed for the first continuation byte
    if (b < 0x80) {
      extra = 0;
    } else if (b >= 0xc2 && b <= 0xdf) {
      extra = 1;
    } else if (b >= 0xe0 && b <= 0xef) {
      extra = 2;
      if (b == 0xe0) lo = 0xa0;  // overlong
      if (b == 0xed) hi = 0x9f;  // surrogates
    } else if (b >= 0xf0 && b <= 0xf4) {
      extra = 3;
      if (b == 0xf0) lo = 0x90;  // overlong
      if (b == 0xf4) hi = 0x8f;  // past U+10FFFF
    } else {
      throw CryptoError(Kind::Utf8, fmt::format("UTF-8: byte 0x{:02X} at offset {} cannot start a character", b, i));
    }
    if (bytes.size() - i - 1 < extra)
      throw CryptoError(Kind::Utf8, fmt::format("UTF-8: the character at offset {} is cut short", i));
    for (std::size_t k = 1; k <= extra; ++k) {
      const std::uint8_t c = bytes[i + k];
      if (c < (k == 1 ? lo : 0x80) || c > (k == 1 ? hi : 0xbf))
        throw CryptoError(Kind::Utf8, fmt::format("UTF-8: byte 0x{:02X} at offset {} is not allowed in the "
                                                  "character that starts at offset {}",
                                                  c, i + k, i));
    }
    i += extra + 1;
  }
}

}  // namespace

std::vector<std::uint8_t> base64Decode(std::string_view text) {
  checkBase64(text);
  std::vector<std::uint8_t> out(BASE64_DECODE_LENGTH(text.size()));
  base64_decode_ctx ctx;
  base64_decode_init(&ctx);
  std::size_t length = out.size();
  if (!base64_decode_update(&ctx, &length, out.data(), text.size(), text.data()) || !base64_decode_final(&ctx))
    throw CryptoError(Kind::Base64Character, "Base64: the decoder rejected a text that passed the checks");
  out.resize(length);
  return out;
}

std::vector<std::uint8_t> desEcbDecrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> data,
                                        Padding padding) {
  if (key.size() != kDesKeySize)
    throw CryptoError(Kind::KeySize, fmt::format("DES: the key is {} bytes; a DES key is 8 bytes", key.size()));
  if (data.size() % kDesBlockSize != 0)
    throw CryptoError(Kind::DataLength,
                      fmt::format("DES: the data is {} bytes, not a whole number of 8-byte blocks", data.size()));
  des_ctx ctx;
  // nettle reports a weak key by returning 0 but sets the key up all the same; the data decide the key.
  (void)des_set_key(&ctx, key.data());
  std::vector<std::uint8_t> plain(data.size());
  // nettle's des_decrypt takes each 8-byte block on its own: that is ECB mode.
  if (!data.empty()) des_decrypt(&ctx, data.size(), plain.data(), data.data());
  if (padding == Padding::Pkcs5) {
    checkPkcs5(plain);
    plain.resize(plain.size() - plain.back());
  }
  return plain;
}

std::string decipherText(std::string_view base64, std::string_view key) {
  if (key.size() != kDesKeySize)
    throw CryptoError(Kind::KeySize,
                      fmt::format("DES: the key text is {} bytes of UTF-8; a DES key is 8 bytes", key.size()));
  const std::vector<std::uint8_t> data = base64Decode(base64);
  const auto* keyBytes = reinterpret_cast<const std::uint8_t*>(key.data());
  const std::vector<std::uint8_t> plain = desEcbDecrypt(std::span(keyBytes, key.size()), data, Padding::Pkcs5);
  checkUtf8(plain);
  return std::string(plain.begin(), plain.end());
}

}  // namespace crypto
