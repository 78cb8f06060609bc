#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Reads a sealed file with PyNaCl alone (an outside reader): open_sealed.py FILE PASSPHRASE > contents
import struct, sys
import nacl.bindings as b
import nacl.pwhash.argon2id as argon2id

data = open(sys.argv[1], "rb").read()
header = data[:104]
assert header[:16] == b"OSTREL-SEALED\0\0\0", "no magic"
version, algorithm, ops, mem = struct.unpack_from("<HHIQ", header, 16)
salt, nonce = header[32:48], header[48:72]
(length,) = struct.unpack_from("<Q", header, 72)
assert (version, algorithm) == (1, 1)
assert len(data) == 104 + length + 16
key = argon2id.kdf(32, sys.argv[2].encode(), salt, opslimit=ops, memlimit=mem)
sys.stdout.buffer.write(b.crypto_aead_xchacha20poly1305_ietf_decrypt(data[104:], header, nonce, key))
