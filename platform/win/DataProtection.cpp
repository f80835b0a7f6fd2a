#include "platform/win/DataProtection.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Services.h"
#include "platform/win/Error.h"

namespace {

constexpr char kMagic[4] = {'O', 'V', 'D', 'P'};
constexpr std::size_t kIvSize = 12;
constexpr std::size_t kTagSize = 16;
using Key = std::array<unsigned char, 32>;

std::string key_path() { return ov::services().homeDir() + "/userkey.dat"; }

// The user's key, made on first use in a file only the user may read.
std::optional<Key> user_key() {
  Key key{};
  const std::string path = key_path();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    const ssize_t got = ::read(fd, key.data(), key.size());
    ::close(fd);
    if (got == static_cast<ssize_t>(key.size())) return key;
    return std::nullopt;
  }
  if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1) return std::nullopt;
  fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0) {
    // Someone else made it in between: take theirs.
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    const ssize_t got = ::read(fd, key.data(), key.size());
    ::close(fd);
    return got == static_cast<ssize_t>(key.size()) ? std::optional<Key>(key) : std::nullopt;
  }
  const bool written = ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size());
  ::close(fd);
  return written ? std::optional<Key>(key) : std::nullopt;
}

using Cipher = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// Description and entropy are authenticated with the blob, not stored in the clear order.
std::string associated_data(const std::string& description, const DATA_BLOB* entropy) {
  std::string data = description;
  data.push_back('\0');
  if (entropy && entropy->pbData)
    data.append(reinterpret_cast<const char*>(entropy->pbData), entropy->cbData);
  return data;
}

BOOL hand_out(const std::vector<unsigned char>& bytes, DATA_BLOB* out) {
  out->pbData = static_cast<BYTE*>(std::malloc(bytes.empty() ? 1 : bytes.size()));
  if (!out->pbData) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  if (!bytes.empty()) std::memcpy(out->pbData, bytes.data(), bytes.size());
  out->cbData = static_cast<DWORD>(bytes.size());
  return TRUE;
}

void put32(std::vector<unsigned char>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

}  // namespace

BOOL CryptProtectData(const DATA_BLOB* in, const char* description, const DATA_BLOB* entropy, void*, void*,
                      DWORD, DATA_BLOB* out) {
  if (!in || !out || (in->cbData && !in->pbData)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const auto key = user_key();
  if (!key) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  const std::string desc = description ? description : "";
  std::vector<unsigned char> blob(kMagic, kMagic + 4);
  put32(blob, static_cast<std::uint32_t>(desc.size()));
  blob.insert(blob.end(), desc.begin(), desc.end());
  unsigned char iv[kIvSize];
  if (RAND_bytes(iv, kIvSize) != 1) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  blob.insert(blob.end(), iv, iv + kIvSize);

  Cipher ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  const std::string aad = associated_data(desc, entropy);
  std::vector<unsigned char> sealed(in->cbData + kTagSize);
  int len = 0;
  int total = 0;
  bool ok = ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key->data(), iv) == 1 &&
            EVP_EncryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char*>(aad.data()),
                              static_cast<int>(aad.size())) == 1 &&
            EVP_EncryptUpdate(ctx.get(), sealed.data(), &len, in->pbData, static_cast<int>(in->cbData)) == 1;
  total = len;
  ok = ok && EVP_EncryptFinal_ex(ctx.get(), sealed.data() + total, &len) == 1;
  total += len;
  ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, sealed.data() + total) == 1;
  if (!ok) {
    SetLastError(ERROR_INVALID_DATA);
    return FALSE;
  }
  blob.insert(blob.end(), sealed.begin(), sealed.begin() + total + kTagSize);
  return hand_out(blob, out);
}

BOOL CryptUnprotectData(const DATA_BLOB* in, char** description, const DATA_BLOB* entropy, void*, void*,
                        DWORD, DATA_BLOB* out) {
  if (!in || !out || (in->cbData && !in->pbData)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const unsigned char* p = in->pbData;
  std::size_t left = in->cbData;
  auto refuse = [] {
    SetLastError(ERROR_INVALID_DATA);
    return FALSE;
  };
  if (left < 8 || std::memcmp(p, kMagic, 4) != 0) return refuse();
  const std::uint32_t descSize = p[4] | p[5] << 8 | p[6] << 16 | static_cast<std::uint32_t>(p[7]) << 24;
  p += 8;
  left -= 8;
  if (descSize > left || left - descSize < kIvSize + kTagSize) return refuse();
  const std::string desc(reinterpret_cast<const char*>(p), descSize);
  p += descSize;
  left -= descSize;
  const unsigned char* iv = p;
  p += kIvSize;
  left -= kIvSize;
  const std::size_t cipherSize = left - kTagSize;
  const unsigned char* tag = p + cipherSize;

  const auto key = user_key();
  if (!key) return refuse();
  Cipher ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  const std::string aad = associated_data(desc, entropy);
  std::vector<unsigned char> plain(cipherSize + 1);
  int len = 0;
  int total = 0;
  bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key->data(), iv) == 1 &&
            EVP_DecryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char*>(aad.data()),
                              static_cast<int>(aad.size())) == 1 &&
            EVP_DecryptUpdate(ctx.get(), plain.data(), &len, p, static_cast<int>(cipherSize)) == 1;
  total = len;
  ok = ok &&
       EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, const_cast<unsigned char*>(tag)) == 1 &&
       EVP_DecryptFinal_ex(ctx.get(), plain.data() + total, &len) == 1;
  if (!ok) return refuse();
  total += len;
  plain.resize(static_cast<std::size_t>(total));
  if (!hand_out(plain, out)) return FALSE;
  if (description) {
    *description = static_cast<char*>(std::malloc(desc.size() + 1));
    if (*description) std::memcpy(*description, desc.c_str(), desc.size() + 1);
  }
  return TRUE;
}

HLOCAL LocalFree(HLOCAL memory) {
  std::free(memory);
  return nullptr;
}
