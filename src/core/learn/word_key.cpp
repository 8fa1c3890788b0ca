// Word keys of rejected word-ending fixes are kept only as keyed hashes, so
// no fragment of typed text is stored.
#include <sodium.h>

#include "learn/learner.h"

namespace fumblo {
namespace {

constexpr size_t kHashBytes = 16;

Bytes freshKey() {
  Bytes key(crypto_generichash_KEYBYTES);
  randombytes_buf(key.data(), key.size());
  return key;
}

}  // namespace

Bytes Learner::hashKey() {
  if (auto key = store_->data(kHashKeyKey); key && key->size() == crypto_generichash_KEYBYTES) {
    return *key;
  }
  Bytes key = freshKey();
  store_->set(kHashKeyKey, key);
  return key;
}

void Learner::replaceHashKey() { store_->set(kHashKeyKey, freshKey()); }

std::string Learner::wordKey(const std::string& plain) {
  static const bool ready = sodium_init() >= 0;
  (void)ready;
  const Bytes key = hashKey();
  unsigned char digest[kHashBytes];
  crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(plain.data()), plain.size(),
                     key.data(), key.size());
  char hex[kHashBytes * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
  return std::string("H:") + hex;
}

}  // namespace fumblo
