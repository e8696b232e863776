#!/usr/bin/env python3
"""Makes an "EncryptedPWD" value for a DSN or connection string.

    scripts/encrypt-pwd.py [--settings FILE | --key-data TEXT --salt HEX]

The password is read from the terminal (not echoed) or, when standard input is no terminal,
from its first line. The key material is that of the driver settings file (section "Driver",
keys EncryptedPWDKeyData and EncryptedPWDSalt): the file given, else the one that
KOLVOVIDOVEVODBCINI names. Without key material the driver's built-in default key is used,
which only keeps the password from casual reading (see README.md).

The value is AES-256-CBC (PKCS#7 padding) under a key and vector made as OpenSSL's
EVP_BytesToKey makes them (SHA-1, 5 rounds, 8-byte salt), written as upper-case hexadecimal.
The cipher runs in the openssl command; the key reaches it through its argument list only
for the life of that command.
"""

import argparse
import configparser
import getpass
import hashlib
import os
import subprocess
import sys

# The driver's built-in key material (its EncryptedPWD default).
DEFAULT_KEY_DATA = "Vd8#nQ2rLw5!sX9tKe4^mB7uPz1@hJ6c"
DEFAULT_SALT = "b42f871d6ae350c9"


def bytes_to_key(key_data, salt, rounds=5, length=48):
    derived = b""
    block = b""
    while len(derived) < length:
        block = hashlib.sha1(block + key_data + salt).digest()
        for _ in range(rounds - 1):
            block = hashlib.sha1(block).digest()
        derived += block
    return derived[:32], derived[32:48]


def settings_from_file(path):
    parser = configparser.ConfigParser(interpolation=None, strict=False)
    parser.optionxform = str.lower
    with open(path, encoding="utf-8") as handle:
        parser.read_file(handle)
    if not parser.has_section("Driver"):
        return "", ""
    section = parser["Driver"]
    return section.get("encryptedpwdkeydata", "").strip(), section.get("encryptedpwdsalt", "").strip()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--settings", help="the driver settings file")
    parser.add_argument("--key-data", help="32 characters (EncryptedPWDKeyData)")
    parser.add_argument("--salt", help="16 hexadecimal digits (EncryptedPWDSalt)")
    args = parser.parse_args()

    key_data, salt = args.key_data or "", args.salt or ""
    settings = args.settings or os.environ.get("KOLVOVIDOVEVODBCINI", "")
    if not key_data and not salt and settings:
        key_data, salt = settings_from_file(settings)
    if not key_data or not salt:
        print("encrypt-pwd: using the built-in default key for what is not set", file=sys.stderr)
    key_data = key_data or DEFAULT_KEY_DATA
    salt = salt or DEFAULT_SALT
    if len(key_data.encode("utf-8")) != 32:
        sys.exit("encrypt-pwd: the key data takes exactly 32 characters")
    try:
        salt_bytes = bytes.fromhex(salt)
    except ValueError:
        salt_bytes = b""
    if len(salt_bytes) != 8:
        sys.exit("encrypt-pwd: the salt takes exactly 16 hexadecimal digits")

    if sys.stdin.isatty():
        password = getpass.getpass("Password: ")
    else:
        password = sys.stdin.readline().rstrip("\r\n")
    if not password:
        print("")
        return
    key, iv = bytes_to_key(key_data.encode("utf-8"), salt_bytes)
    result = subprocess.run(["openssl", "enc", "-aes-256-cbc", "-nosalt", "-K", key.hex(), "-iv", iv.hex()],
                            input=password.encode("utf-8"), stdout=subprocess.PIPE, check=True)
    print(result.stdout.hex().upper())


if __name__ == "__main__":
    main()
