#!/usr/bin/env python3
"""Reads and writes backup files with a second implementation of PBKDF2 and
AES-GCM (python3-cryptography), straight from the documented layout:
"FHBK1", iteration count (4 bytes, big-endian), 16-byte salt, 12-byte nonce, then
the AES-256-GCM ciphertext with its 16-byte tag; the 37-byte header is the
additional authenticated data. The password is read from standard input.

  backup_reference.py decrypt BACKUP        prints the archive's layout as JSON
  backup_reference.py encrypt PLAIN OUT N   encrypts PLAIN with N iterations
"""
import hashlib
import io
import json
import os
import struct
import sys
import zipfile

from cryptography.hazmat.primitives import hashes
from cryptography.hazmat.primitives.ciphers.aead import AESGCM
from cryptography.hazmat.primitives.kdf.pbkdf2 import PBKDF2HMAC


def derive(password, salt, iterations):
    kdf = PBKDF2HMAC(algorithm=hashes.SHA256(), length=32, salt=salt, iterations=iterations)
    return kdf.derive(password)


def decrypt(path, password):
    data = open(path, "rb").read()
    header, body = data[:37], data[37:]
    assert header[:5] == b"FHBK1", "magic"
    (iterations,) = struct.unpack(">I", header[5:9])
    salt, nonce = header[9:25], header[25:37]
    plain = AESGCM(derive(password, salt, iterations)).decrypt(nonce, body, header)
    archive = zipfile.ZipFile(io.BytesIO(plain))
    entries = []
    for info in archive.infolist():
        content = archive.read(info)  # checks each entry's CRC
        entries.append({
            "name": info.filename,
            "deflated": info.compress_type == zipfile.ZIP_DEFLATED,
            "sha256": hashlib.sha256(content).hexdigest(),
        })
    return {
        "iterations": iterations,
        "archive_size": len(plain),
        "entries": entries,
        "manifest": archive.read("manifest.json").decode("utf-8"),
    }


def encrypt(plain_path, out_path, iterations, password):
    salt, nonce = os.urandom(16), os.urandom(12)
    header = b"FHBK1" + struct.pack(">I", iterations) + salt + nonce
    plain = open(plain_path, "rb").read()
    body = AESGCM(derive(password, salt, iterations)).encrypt(nonce, plain, header)
    open(out_path, "wb").write(header + body)


def main():
    password = sys.stdin.buffer.read()
    if sys.argv[1] == "decrypt":
        print(json.dumps(decrypt(sys.argv[2], password)))
    else:
        encrypt(sys.argv[2], sys.argv[3], int(sys.argv[4]), password)


if __name__ == "__main__":
    main()
