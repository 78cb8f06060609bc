// SPDX-License-Identifier: GPL-3.0-or-later
// The whole book in memory: decrypt it, load it with sqlite3_deserialize, and on a save serialise, encrypt all of it
// and replace the file atomically. Measured against the same work on a plain SQLite file: open and read the first
// screen of 10,000 addresses, and save one edit. The key is made once per run (its cost is printed apart).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sodium.h>
#include <sqlite3.h>
#include <string>
#include <unistd.h>
#include <vector>
using clk = std::chrono::steady_clock;
// The directory whose entry writeAtomic syncs after each rename. main sets it before the first
// write.
static std::string g_dir;
// Milliseconds elapsed since a, kept as a fraction.
static double ms(clk::time_point a)
{
    return std::chrono::duration<double, std::milli>(clk::now() - a).count();
}
// Any nonzero result from sqlite3_exec prints the statement with SQLite's message and ends the
// whole program.
static void ex(sqlite3* db, const char* s)
{
    char* e = nullptr;
    if (sqlite3_exec(db, s, 0, 0, &e)) {
        fprintf(stderr, "%s: %s\n", s, e);
        exit(1);
    }
}
// Reads the whole file in 64 KiB chunks, appending each to one vector, so the full book is held in
// memory.
static std::vector<unsigned char> readAll(const char* p)
{
    FILE* f = fopen(p, "rb");
    std::vector<unsigned char> v;
    unsigned char b[65536];
    size_t n;
    while ((n = fread(b, 1, sizeof b, f)) > 0)
        v.insert(v.end(), b, b + n);
    fclose(f);
    return v;
}
// The bytes go to path.tmp first, are synced, and are then renamed over path, so the file at path
// is either the old book or the new one in full. Syncing the directory afterwards makes the rename
// itself durable. A short write ends the program.
static void writeAtomic(const std::string& path, const unsigned char* d, size_t n)
{
    std::string tmp = path + ".tmp";
    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (write(fd, d, n) != ssize_t(n))
        exit(1);
    fsync(fd);
    close(fd);
    rename(tmp.c_str(), path.c_str());
    int dfd = open(g_dir.c_str(), O_RDONLY);
    fsync(dfd);
    close(dfd);
}
// Steps through at most 40 rows in name order, so the query does the sorting work of the first
// screen; the count returned is not used by the callers here.
static int firstScreen(sqlite3* db)
{
    sqlite3_stmt* st;
    sqlite3_prepare_v2(db, "SELECT * FROM Address ORDER BY LASTNAME, FIRSTNAME LIMIT 40", -1, &st, 0);
    int n = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        ++n;
    sqlite3_finalize(st);
    return n;
}
int main()
{
    if (sodium_init() < 0)
        return 1;
    char dirTemplate[] = "/tmp/bench-encrypted-XXXXXX";
    // mkdtemp replaces the XXXXXX in the template with a unique suffix and creates the directory.
    const std::string dir = mkdtemp(dirTemplate);
    g_dir = dir;
    const std::string plainPath = dir + "/plain.db";
    const char* plain = plainPath.c_str();
    std::string enc = dir + "/enc.db";
    sqlite3* db;
    sqlite3_open(plain, &db);
    ex(db,
       "CREATE TABLE Address(ID INTEGER PRIMARY KEY AUTOINCREMENT, LASTNAME TEXT, FIRSTNAME TEXT, ADDRESS1 TEXT, "
       "ADDRESS2 TEXT, CITY TEXT, STATE TEXT, ZIP TEXT, HOMEPHONE TEXT, WORKPHONE TEXT, EMAIL TEXT, NOTES TEXT)");
    ex(db, "BEGIN");
    for (int i = 0; i < 10000; ++i) {
        char s[600];
        // The last names are scattered so that their order differs from the insert order: i = 2
        // gives (2 * 7919) % 10000 = 5838, formatted as Last05838.
        snprintf(
            s, sizeof s,
            "INSERT INTO Address(LASTNAME,FIRSTNAME,ADDRESS1,ADDRESS2,CITY,STATE,ZIP,HOMEPHONE,WORKPHONE,EMAIL,NOTES) "
            "VALUES('Last%05d','First%d','%d Long Street Name','Flat "
            "%d','Springfield','ST','%05d','555-%04d','555-%04d','p%d@example.org','some notes about this person "
            "number %d')",
            (i * 7919) % 10000, i, i, i % 50, i, i % 10000, (i * 3) % 10000, i, i);
        ex(db, s);
    }
    ex(db, "COMMIT");
    sqlite3_close(db);
    auto t = clk::now();
    unsigned char key[32], salt[16];
    randombytes_buf(salt, 16);
    // The key from the interactive limits is overwritten by the moderate call below, and that
    // second key seals every image. Both calls use the same 10-byte passphrase and the same salt,
    // so only the cost differs.
    if (crypto_pwhash(key, 32, "passphrase", 10, salt, crypto_pwhash_OPSLIMIT_INTERACTIVE,
                      crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13))
        return 1;
    printf("argon2id interactive: %.1f ms\n", ms(t));
    t = clk::now();
    if (crypto_pwhash(key, 32, "passphrase", 10, salt, crypto_pwhash_OPSLIMIT_MODERATE, crypto_pwhash_MEMLIMIT_MODERATE,
                      crypto_pwhash_ALG_ARGON2ID13))
        return 1;
    printf("argon2id moderate: %.1f ms\n", ms(t));
    double sealCpu = 0;
    int seals = 0;
    auto encryptTo = [&](const unsigned char* p, size_t n) {
        auto c = clk::now();
        // The output layout is a 24-byte nonce, then the ciphertext, then a 16-byte tag; a
        // 1,000,000-byte book seals to 1,000,040 bytes.
        std::vector<unsigned char> out(24 + n + 16);
        randombytes_buf(out.data(), 24);
        unsigned long long cl;
        crypto_aead_xchacha20poly1305_ietf_encrypt(out.data() + 24, &cl, p, n, 0, 0, 0, out.data(), key);
        // sealCpu counts only the nonce and the encryption; the atomic write that follows falls
        // outside it.
        sealCpu += ms(c);
        ++seals;
        writeAtomic(enc, out.data(), out.size());
    };
    {
        // Seals the plain book once, so enc.db exists before the first encrypted open.
        auto v = readAll(plain);
        encryptTo(v.data(), v.size());
        printf("book bytes %zu\n", v.size());
    }
    const int R = 20;
    double po = 0, ps = 0, eo = 0, es = 0;
    // Each round runs plain open, plain edit, encrypted open and encrypted edit, and both books
    // edit the same row, ID 100 + r.
    for (int r = 0; r < R; ++r) {
        t = clk::now();
        sqlite3_open(plain, &db);
        firstScreen(db);
        sqlite3_close(db);
        po += ms(t);
        t = clk::now();
        sqlite3_open(plain, &db);
        char s[200];
        snprintf(s, sizeof s, "UPDATE Address SET NOTES='edit %d' WHERE ID=%d", r, 100 + r);
        ex(db, s);
        sqlite3_close(db);
        ps += ms(t);
        t = clk::now();
        auto c = readAll(enc.c_str());
        // The plaintext length is the file less its nonce and tag.
        size_t n = c.size() - 24 - 16;
        // sqlite3_malloc64 is used because SQLITE_DESERIALIZE_FREEONCLOSE hands this buffer to
        // SQLite, which frees it with sqlite3_free when the connection closes.
        unsigned char* p = (unsigned char*)sqlite3_malloc64(n);
        unsigned long long pl;
        // A nonzero result means the tag did not verify against the key, and the run stops after
        // printing "bad".
        if (crypto_aead_xchacha20poly1305_ietf_decrypt(p, &pl, 0, c.data() + 24, c.size() - 24, 0, 0, c.data(), key)) {
            puts("bad");
            return 1;
        }
        sqlite3_open(":memory:", &db);
        // pl is the database size and n the buffer's capacity; RESIZEABLE lets the edit below grow
        // the image beyond n.
        sqlite3_deserialize(db, "main", p, pl, n, SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
        firstScreen(db);
        eo += ms(t);
        t = clk::now();
        snprintf(s, sizeof s, "UPDATE Address SET NOTES='edit %d' WHERE ID=%d", r, 100 + r);
        ex(db, s);
        sqlite3_int64 sz;
        // With flags 0, sqlite3_serialize returns a fresh copy of the image, which the caller must
        // free with sqlite3_free.
        unsigned char* img = sqlite3_serialize(db, "main", &sz, 0);
        encryptTo(img, sz);
        sqlite3_free(img);
        es += ms(t);
        // Closing also frees the deserialised buffer p.
        sqlite3_close(db);
    }
    printf("plain open+first screen %.2f ms, save one edit %.2f ms\n", po / R, ps / R);
    printf("whole-in-memory open+first screen %.2f ms, save one edit %.2f ms\n", eo / R, es / R);
    printf("of a save: encryption %.2f ms, the rest serialising, writing and syncing\n", sealCpu / seals);
    printf("ratio open %.2f save %.2f\n", eo / po, es / ps);
    std::system(("rm -rf " + dir).c_str());
    // Prints the larger of the two ratios last.
    printf("ratio=%.2f\n", eo / po > es / ps ? eo / po : es / ps);
}
