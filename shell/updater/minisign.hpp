#pragma once

#include "ports/result.hpp"
#include "shell/updater/update_error.hpp"

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace zorpa::updater {

// An Ed25519 public key in Minisign's form, with the key id that signatures name.
struct MinisignPublicKey {
    std::array<unsigned char, 8> keyId{};
    std::array<unsigned char, 32> key{};
};

// Reads a public key given as the Base64 text of its key file (a comment line, then the key
// line), as the key file's text itself, or as the bare key line.
Result<MinisignPublicKey, UpdateError> parseMinisignPublicKey(std::string_view text);

// Checks a signature file's text (or its Base64) against the message: the algorithm ("ED",
// BLAKE2b-512 prehashed, or legacy "Ed"), the key id, the signature, and the global signature
// over signature and trusted comment. Yields the trusted comment.
Result<std::string, UpdateError> verifyMinisign(const MinisignPublicKey &key,
                                                std::string_view signatureText,
                                                std::span<const std::byte> message);

// True when the trusted comment holds a tab-separated "version:" field and every such field
// names `version` (leading "v" dropped on both sides).
bool trustedCommentNamesVersion(std::string_view trustedComment, std::string_view version);

} // namespace zorpa::updater
