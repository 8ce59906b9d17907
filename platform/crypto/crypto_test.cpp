#include "platform/crypto/crypto.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace crypto {
namespace {

using Kind = CryptoError::Kind;
using ::testing::HasSubstr;

std::vector<std::uint8_t> hex(std::string_view digits) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
    out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(digits.substr(i, 2)), nullptr, 16)));
  return out;
}

std::vector<std::uint8_t> bytes(std::string_view text) { return {text.begin(), text.end()}; }

// Runs `call`, which must throw CryptoError of `kind` whose message holds `part`.
template <typename Call>
void expectError(Call call, Kind kind, std::string_view part) {
  try {
    call();
    ADD_FAILURE() << "no error; expected one saying: " << part;
  } catch (const CryptoError& e) {
    EXPECT_EQ(e.kind(), kind) << e.what();
    EXPECT_THAT(e.what(), HasSubstr(std::string(part)));
  }
}

TEST(Base64Decode, Rfc4648Vectors) {
  const struct {
    std::string_view text, plain;
  } cases[] = {{"", ""},
               {"Zg==", "f"},
               {"Zm8=", "fo"},
               {"Zm9v", "foo"},
               {"Zm9vYg==", "foob"},
               {"Zm9vYmE=", "fooba"},
               {"Zm9vYmFy", "foobar"}};
  for (const auto& c : cases) EXPECT_EQ(base64Decode(c.text), bytes(c.plain)) << c.text;
}

TEST(Base64Decode, WholeAlphabetAndHighBytes) {
  // Every 6-bit value once, in order.
  EXPECT_EQ(base64Decode("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"),
            hex("00108310518720928B30D38F41149351559761969B71D79F8218A39259A7A29AABB2DBAFC31CB3D35DB7E39EBBF3DFBF"));
  EXPECT_EQ(base64Decode("//79"), hex("FFFEFD"));
}

TEST(Base64Decode, RejectsWhatIsNotCanonicalBase64) {
  const struct {
    std::string_view text;
    Kind kind;
    std::string_view message;
  } cases[] = {
      {"Zm9v!mFy", Kind::Base64Character, "'!' (0x21) at offset 4 is not in the alphabet"},
      {"Zm9v YmFy", Kind::Base64Character, "' ' (0x20) at offset 4"},
      {"Zm9vYg==\n", Kind::Base64Character, "byte 0x0A at offset 8"},
      {"Zm-v", Kind::Base64Character, "'-' (0x2D) at offset 2"},  // the URL-safe alphabet is not this one
      {"Zm9v\xE7\xAB\x99", Kind::Base64Character, "byte 0xE7 at offset 4"},
      {"Zm9vYg", Kind::Base64Length, "length 6 is not a multiple of 4"},
      {"Zm9vY", Kind::Base64Length, "length 5"},
      {"=", Kind::Base64Length, "length 1"},
      {"Zm9=Zm9v", Kind::Base64Padding, "padding '=' at offset 3 is not at the end"},
      {"Z===", Kind::Base64Padding, "padding '=' at offset 1"},
      {"====", Kind::Base64Padding, "padding '=' at offset 0"},
      {"Zh==", Kind::Base64Padding, "'h' (0x68) at offset 1 sets pad bits"},
      {"Zm9=", Kind::Base64Padding, "'9' (0x39) at offset 2 sets pad bits"},
  };
  for (const auto& c : cases) expectError([&] { base64Decode(c.text); }, c.kind, c.message);
}

TEST(DesEcbDecrypt, KnownAnswerVectors) {
  const struct {
    std::string_view key, cipher, plain;
  } cases[] = {
      // The worked example of the DES key schedule and rounds.
      {"133457799BBCDFF1", "85E813540F0AB405", "0123456789ABCDEF"},
      // The same key with every parity bit flipped: parity is not part of the key.
      {"12355678 9ABDDEF0", "85E813540F0AB405", "0123456789ABCDEF"},
      {"0E329232EA6D0D73", "0000000000000000", "8787878787878787"},
      // Variable-plaintext and variable-key known answers, under the weak key 01..01 and keys near it.
      {"0101010101010101", "95F8A5E5DD31D900", "8000000000000000"},
      {"0101010101010101", "DD7F121CA5015619", "4000000000000000"},
      {"8001010101010101", "95A8D72813DAA94D", "0000000000000000"},
      {"4001010101010101", "0EEC1487DD8C26D5", "0000000000000000"},
      {"0000000000000000", "8CA64DE9C1B123A7", "0000000000000000"},
      {"FFFFFFFFFFFFFFFF", "7359B2163E4EDC58", "FFFFFFFFFFFFFFFF"},
      {"3000000000000000", "958E6E627A05557B", "1000000000000001"},
      {"0123456789ABCDEF", "17668DFC7292532D", "1111111111111111"},
      {"FEDCBA9876543210", "ED39D950FA74BCC4", "0123456789ABCDEF"},
      // The ECB example: three blocks of "Now is the time for all ", each deciphered on its own.
      {"0123456789ABCDEF", "3FA40E8A984D4815 6A271787AB8883F9 893D51EC4B563B53",
       "4E6F77206973207468652074696D6520666F7220616C6C20"},
      {"0123456789ABCDEF", "893D51EC4B563B53 3FA40E8A984D4815", "666F7220616C6C20 4E6F772069732074"},
  };
  for (const auto& c : cases) {
    auto strip = [](std::string_view s) {
      std::string out;
      for (char ch : s)
        if (ch != ' ') out += ch;
      return hex(out);
    };
    EXPECT_EQ(desEcbDecrypt(strip(c.key), strip(c.cipher), Padding::None), strip(c.plain))
        << c.key << " / " << c.cipher;
  }
}

TEST(DesEcbDecrypt, RemovesPkcs5Padding) {
  // "hurtFly" and one pad byte, and "setCross" followed by a whole block of padding.
  const std::vector<std::uint8_t> key = bytes("Requi3m!");
  EXPECT_EQ(desEcbDecrypt(key, base64Decode("/inMqPOUwlc=")), bytes("hurtFly"));
  EXPECT_EQ(desEcbDecrypt(key, base64Decode("/inMqPOUwlc="), Padding::None), bytes("hurtFly\x01"));
  EXPECT_EQ(desEcbDecrypt(key, base64Decode("0KpAOlhsjVIXjYF6RoK+CQ==")), bytes("setCross"));
  EXPECT_TRUE(desEcbDecrypt(key, {}, Padding::None).empty());
}

TEST(DesEcbDecrypt, RejectsBadKeysLengthsAndPadding) {
  const std::vector<std::uint8_t> key = hex("133457799BBCDFF1");
  const std::vector<std::uint8_t> block = hex("85E813540F0AB405");
  expectError([&] { desEcbDecrypt(hex("13345779"), block); }, Kind::KeySize, "the key is 4 bytes");
  expectError([&] { desEcbDecrypt({}, block); }, Kind::KeySize, "the key is 0 bytes");
  expectError([&] { desEcbDecrypt(hex("133457799BBCDFF1AA"), block); }, Kind::KeySize, "the key is 9 bytes");
  expectError([&] { desEcbDecrypt(key, hex("85E813540F0AB405AABBCCDD"), Padding::None); }, Kind::DataLength,
              "the data is 12 bytes");
  expectError([&] { desEcbDecrypt(key, hex("85")); }, Kind::DataLength, "the data is 1 bytes");
  expectError([&] { desEcbDecrypt(key, {}); }, Kind::Padding, "no data");
  // 0123456789ABCDEF ends in 0xEF: no pad length.
  expectError([&] { desEcbDecrypt(key, block); }, Kind::Padding, "last byte 0xEF is not a pad length");
}

// Names enciphered under the 8-character key "Requi3m!" as the movies store them: one block for up to 7 bytes
// of UTF-8, two blocks from 8 bytes.
TEST(DecipherText, StoredNames) {
  const struct {
    std::string_view stored, name;
  } cases[] = {
      {"/inMqPOUwlc=", "hurtFly"},
      {"kQFdrtM4csYYP5a8cDU/9Q==", "moveToTarget"},
      {"0KpAOlhsjVIXjYF6RoK+CQ==", "setCross"},
      {"3jhY8l/08+o=", "站立"},
      {"ll9JKjzY820=", "x\xF0\x9F\x98\x80"},  // a four-byte character
      {"F42BekaCvgk=", ""},                   // nothing but padding
  };
  for (const auto& c : cases) EXPECT_EQ(decipherText(c.stored, "Requi3m!"), c.name) << c.stored;
  // 'S' is 'R' with the parity bit flipped: DES cannot tell the two keys apart.
  EXPECT_EQ(decipherText("/inMqPOUwlc=", "Sequi3m!"), "hurtFly");
}

TEST(DecipherText, RejectsBadInput) {
  const struct {
    std::string_view stored, key;
    Kind kind;
    std::string_view message;
  } cases[] = {
      {"/inMqPOUwlc=", "Requiem", Kind::KeySize, "the key text is 7 bytes of UTF-8"},
      {"/inMqPOUwlc=", "R\xC3\xA9quiem!", Kind::KeySize, "the key text is 9 bytes"},  // 8 characters, 9 bytes
      {"/inMqPOUwlc", "Requi3m!", Kind::Base64Length, "length 11"},
      {"/inMqPOU*lc=", "Requi3m!", Kind::Base64Character, "offset 8"},
      {"/inMqPOUwlcAAAAA", "Requi3m!", Kind::DataLength, "the data is 12 bytes"},
      {"", "Requi3m!", Kind::Padding, "no data"},
      // Another key deciphers to a0d23ccfca46ff06: its padding gives it away.
      {"/inMqPOUwlc=", "Requi3m?", Kind::Padding, "byte at offset 2 is 0x3C where a pad of 6 needs 0x06"},
      {"PxholKvUcKQ=", "Requi3m!", Kind::Padding, "last byte 0x00"},    // "hurtFly" 00
      {"fsOWxzIGavI=", "Requi3m!", Kind::Padding, "last byte 0x09"},    // "hurtFly" 09
      {"eWTgzq1gEjQ=", "Requi3m!", Kind::Padding, "offset 5 is 0x6C"},  // "hurtFl" 03 03
      {"LWIrAf990NI=", "Requi3m!", Kind::Padding, "offset 6 is 0x01"},  // "hurtFl" 01 02
      {"1pgjjqGOm4c=", "Requi3m!", Kind::Utf8, "byte 0xFF at offset 0 cannot start"},
      {"iPd0pgVn63c=", "Requi3m!", Kind::Utf8, "byte 0x80 at offset 2 cannot start"},
      {"DQON/vwfoDw=", "Requi3m!", Kind::Utf8, "the character at offset 2 is cut short"},  // "ab" E7 AB
      {"NVDh3LaeOz4=", "Requi3m!", Kind::Utf8, "byte 0xC0 at offset 1"},                   // overlong '/'
      {"eTmmms17+zM=", "Requi3m!", Kind::Utf8, "byte 0x9F at offset 1"},                   // overlong E0 9F 80
      {"bZyhSzXey24=", "Requi3m!", Kind::Utf8, "byte 0xA0 at offset 1"},                   // surrogate D800
      {"23jlojwSvts=", "Requi3m!", Kind::Utf8, "byte 0x90 at offset 1"},                   // past U+10FFFF
  };
  for (const auto& c : cases) expectError([&] { decipherText(c.stored, c.key); }, c.kind, c.message);
}

}  // namespace
}  // namespace crypto
