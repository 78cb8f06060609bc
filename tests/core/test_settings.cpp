// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include "Globals.h"
#include "Settings.h"
#include "TestSupport.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <cmath>
#include <cstdio>

class TestSettings : public QObject {
    Q_OBJECT

private:
    // A file that cannot be opened reads as empty, because the result of open is not checked.
    static QByteArray readAll(const QString& path)
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    // Opening with WriteOnly truncates, so data replaces the whole file. A QVERIFY failure here
    // returns only from this helper.
    static void writeAll(const QString& path, const QByteArray& data)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(data);
    }

private slots:
    // A missing file gives the caller's default. The first write creates the file as
    // "[Settings]\nDataPath=...\n". The read back then finds the value with the section and key
    // written in a different case.
    void missingFileReadsDefaultAndFirstWriteCreatesSection()
    {
        TestHome home;
        QCOMPARE(ReadSetting(Ostrel::IniFile, "Settings", "DataPath", "dflt"), QString("dflt"));
        QVERIFY(WriteSetting(Ostrel::IniFile, "Settings", "DataPath", "/x/OSTREL.MDB"));
        QCOMPARE(readAll(Ostrel::IniFile), QByteArray("[Settings]\nDataPath=/x/OSTREL.MDB\n"));
        QCOMPARE(ReadSetting(Ostrel::IniFile, "settings", "DATAPATH", "dflt"), QString("/x/OSTREL.MDB"));
    }

    void reading_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        // The value is trimmed, and the blanks between the key and "=" are ignored: "Screen =   0
        // " reads as "0".
        QTest::newRow("blanks around value") << QByteArray("[Settings]\nScreen =   0  \n") << "Screen" << "0";
        QTest::newRow("case of section and key") << QByteArray("[SETTINGS]\nscreen=3\n") << "Screen" << "3";
        // A key is found only under the requested section; "Screen" under [Other] is ignored.
        QTest::newRow("key of another section") << QByteArray("[Other]\nScreen=1\n[Settings]\nX=1\n") << "Screen"
                                                << "dflt";
        // A key that comes before any section header belongs to no section and is not found.
        QTest::newRow("no section at all") << QByteArray("Screen=1\n") << "Screen" << "dflt";
        // The trailing "\r" of CRLF lines is dropped, so the value is "7" and not "7\r".
        QTest::newRow("crlf lines") << QByteArray("[Settings]\r\nScreen=7\r\n") << "Screen" << "7";
        // When a key appears twice, the first occurrence wins.
        QTest::newRow("first of two") << QByteArray("[Settings]\nScreen=1\nScreen=2\n") << "Screen" << "1";
        // A 300-character value reads back as its first 254 characters.
        QTest::newRow("cut to 254") << QByteArray("[Settings]\nLong=" + QByteArray(300, 'a') + "\n") << "Long"
                                    << QString(254, 'a');
        // A line of 100000 characters does not prevent the lines after it from being read.
        QTest::newRow("100000-char line") << QByteArray("[Settings]\nJunk=" + QByteArray(100000, 'b') +
                                                        "\nScreen=4\n")
                                          << "Screen" << "4";
        // The length 37 is given explicitly because the literal starts with "\x00", which would
        // end a C string. It counts 3 leading bytes, "[Settings]\x01\n" (12), "[Settings]\n" (11),
        // "Screen=5\n" (9) and 2 trailing bytes.
        QTest::newRow("binary bytes") << QByteArray("\x00\xff\xfe[Settings]\x01\n[Settings]\nScreen=5\n\x80\x81", 37)
                                      << "Screen" << "5";
        // A key that is present with an empty value gives "", not the default.
        QTest::newRow("empty value") << QByteArray("[Settings]\nScreen=\n") << "Screen" << "";
    }

    void reading()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        TestHome home;
        writeAll(Ostrel::IniFile, content);
        QCOMPARE(ReadSetting(Ostrel::IniFile, "Settings", key, "dflt"), expected);
    }

    // A write replaces the matching line in place, using the caller's spelling of the key:
    // "screen=2" becomes "Screen=0". The comment, [Other] with its own Screen, the blank lines and
    // [Tail]'s raw bytes are all kept. A new key goes after the section's last line, B=3, and
    // before the blank line that precedes [Tail].
    void writeKeepsOtherLinesAndReplacesInPlace()
    {
        TestHome home;
        const QByteArray before = QByteArray("; comment\n[Other]\nScreen=9\n\n[Settings]\nA=1\nscreen=2\nB=3\n\n"
                                             "[Tail]\nC=\x01\x02\n");
        writeAll(Ostrel::IniFile, before);
        QVERIFY(WriteSetting(Ostrel::IniFile, "Settings", "Screen", "0"));
        QVERIFY(WriteSetting(Ostrel::IniFile, "Settings", "New", "n"));
        QCOMPARE(readAll(Ostrel::IniFile), QByteArray("; comment\n[Other]\nScreen=9\n\n[Settings]\nA=1\nScreen=0\nB=3\n"
                                                      "New=n\n\n[Tail]\nC=\x01\x02\n"));
    }

    // CR and LF each become one blank, so "\r\n" turns into two blanks: "one\r\ntwo\nthree" is
    // stored as "one  two three".
    void writeReplacesLineBreaksByBlanks()
    {
        TestHome home;
        QVERIFY(WriteSetting(Ostrel::IniFile, "Settings", "Note", "one\r\ntwo\nthree"));
        QCOMPARE(ReadSetting(Ostrel::IniFile, "Settings", "Note", ""), QString("one  two three"));
    }

    // A new line follows the file's own line ending, so B=2 is written with "\r\n".
    void writeKeepsCrlfFile()
    {
        TestHome home;
        writeAll(Ostrel::IniFile, "[Settings]\r\nA=1\r\n");
        QVERIFY(WriteSetting(Ostrel::IniFile, "Settings", "B", "2"));
        QCOMPARE(readAll(Ostrel::IniFile), QByteArray("[Settings]\r\nA=1\r\nB=2\r\n"));
    }

    // A file in a folder that does not exist cannot be written; the write returns false.
    void writeToMissingFolderFailsQuietly()
    {
        TestHome home;
        QVERIFY(!WriteSetting(home.file("nowhere/OL.ini"), "Settings", "A", "1"));
    }

    // A settings file that cannot be read is not replaced by one holding only the key written.
    void unreadableFileIsNotReplaced()
    {
        TestHome home;
        const QString path = home.file("OL.ini");
        // The settings path is made a directory, so it exists but cannot be read as a file.
        QVERIFY(QDir().mkpath(path));  // there, but not a file that can be read
        QCOMPARE(ReadSetting(path, "Settings", "A", "default"), QString("default"));
        // The write fails rather than replace the unreadable entry with a fresh file that holds
        // only this key.
        QVERIFY(!WriteSetting(path, "Settings", "A", "1"));
        QVERIFY(QFileInfo(path).isDir());
    }

    // The file is read once and kept; a change made from outside is seen at the next read however it is made,
    // and the next write keeps it.
    void outsideEditIsSeen_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("expected");
        QTest::newRow("replaced by renaming, same size") << "rename" << "blue";
        QTest::newRow("rewritten in place, other size") << "grow" << "green";
        QTest::newRow("rewritten in place, same size, later time") << "in place" << "blue";
        QTest::newRow("removed") << "remove" << "none";
    }

    void outsideEditIsSeen()
    {
        QFETCH(QString, how);
        QFETCH(QString, expected);
        TestHome home;
        const QString ini = Ostrel::IniFile;
        // These two writes and the read fill the kept copy before the file is changed from
        // outside.
        QVERIFY(WriteSetting(ini, "Settings", "Colour", "red"));
        QVERIFY(WriteSetting(ini, "Settings", "Size", "10"));
        QCOMPARE(ReadSetting(ini, "Settings", "Colour", "none"), QString("red"));
        const QByteArray edited = "[Settings]\nColour=" + expected.toUtf8() + "\nSize=10\n";
        // rename puts a different file in place of the settings file, while the file's path stays
        // the same.
        if (how == "rename") {
            writeAll(home.file("OL.ini.new"), edited);
            QVERIFY(::rename(QFile::encodeName(home.file("OL.ini.new")).constData(), QFile::encodeName(ini).constData()) == 0);
        } else if (how == "remove") {
            QVERIFY(QFile::remove(ini));
        } else {
            // ReadWrite opens without truncating, so the edit overwrites the file from its start.
            const QDateTime before = QFileInfo(ini).lastModified();
            QFile f(ini);
            QVERIFY(f.open(QIODevice::ReadWrite));
            // The modification time is set 5 s past the previous one, as an editor would leave it.
            // A same-size edit that keeps the time would otherwise look unchanged.
            QVERIFY(f.write(edited) == edited.size());
            // A same-size edit in the same clock tick as our write would keep the time: later, as an editor's is.
            QVERIFY(f.setFileTime(before.addSecs(5), QFileDevice::FileModificationTime));
        }
        // The next read shows the outside change; after a removal it gives the default "none".
        QCOMPARE(ReadSetting(ini, "Settings", "Colour", "none"), expected);
        // The write afterwards starts from the changed file, not from the kept copy, so Colour
        // keeps the outside value while Size becomes 12.
        QVERIFY(WriteSetting(ini, "Settings", "Size", "12"));
        QCOMPARE(ReadSetting(ini, "Settings", "Colour", "none"), expected);
        QCOMPARE(readAll(ini).contains("Size=12\n"), true);
    }

    // What a read after writes gives from the kept copy is what a reader coming fresh to the file gives.
    void writtenThroughReadsAsAFreshReader()
    {
        TestHome home;
        const QString ini = Ostrel::IniFile;
        // [Settings] and [settings] are read as one section and searched in file order. A is found
        // first as "1", and B is found only in the second header as "2".
        writeAll(ini, "[Settings]\nA=1\n[Other]\nA=o\n[settings]\nB=2\nA=late\n");
        const QList<QStringList> probes = {{"Settings", "A"}, {"Settings", "B"}, {"Other", "A"},
                                           {"Settings", "Spaced"}, {"New", "K"}, {"Settings", "Note"}};
        const auto readAllProbes = [&] {
            QStringList values;
            for (const QStringList& p : probes)
                values << ReadSetting(ini, p[0], p[1], "(none)");
            return values;
        };
        QCOMPARE(readAllProbes(), QStringList({"1", "2", "o", "(none)", "(none)", "(none)"}));
        // These rows show the rules for writes. A section and key written in another case hit the
        // existing line. " one " is stored trimmed. " Spaced " is stored as key "Spaced". New
        // creates its section. "x\ny" is read back as "x y".
        const QList<QStringList> writes = {{"Settings", "B", "two"},  {"SETTINGS", "a", " one "},
                                           {"Settings", " Spaced ", "s"}, {"New", "K", "v"},
                                           {"Settings", "Note", "x\ny"}, {"Other", "A", "other"}};
        for (const QStringList& w : writes) {
            QVERIFY(WriteSetting(ini, w[0], w[1], w[2]));
            const QStringList kept = readAllProbes();
            // Dropping the kept copy makes the next reads parse the file afresh. Comparing those
            // values with the kept copy's after each write shows that the two agree.
            forgetSettingsFiles();
            QCOMPARE(kept, readAllProbes());
        }
        QCOMPARE(readAllProbes(), QStringList({"one", "two", "other", "s", "v", "x y"}));
    }

    // "true" in any case, "1" and "-1" give true; "false" and "0" give false. Any other text,
    // including the empty string, gives the default passed in.
    void settingTrue_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("def");
        QTest::addColumn<bool>("expected");
        QTest::newRow("True") << "True" << false << true;
        QTest::newRow("tRUE") << "tRUE" << false << true;
        QTest::newRow("1") << "1" << false << true;
        QTest::newRow("-1") << "-1" << false << true;
        QTest::newRow("False") << "FALSE" << true << false;
        QTest::newRow("0") << "0" << true << false;
        QTest::newRow("other text is the default") << "maybe" << true << true;
        QTest::newRow("empty is the default") << "" << false << false;
    }

    void settingTrue()
    {
        QFETCH(QString, value);
        QFETCH(bool, def);
        QFETCH(bool, expected);
        QCOMPARE(SettingTrue(value, def), expected);
    }

    // Numbers are read through their key's range: a number is clamped into it, anything else reads as the
    // default.
    void numberSettings_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored"); // "-": not stored at all
        QTest::addColumn<double>("expected");
        // The limit is 8.5 × 2.54 / 3 ≈ 7.1967, so a stored 99999999 is clamped down to it.
        const double leftLimit = 8.5 * 2.54 / 3;
        QTest::newRow("margin as stored") << "AddressLeftMargin" << "3.5" << 3.5;
        QTest::newRow("margin missing") << "AddressLeftMargin" << "-" << 2.0;
        QTest::newRow("margin huge") << "AddressLeftMargin" << "99999999" << leftLimit;
        // "1e999" is beyond a double, so it reads as the default 2.0, whereas 99999999 is clamped.
        QTest::newRow("margin beyond a double") << "AddressLeftMargin" << "1e999" << 2.0;
        // A negative number is clamped up to the lower end of the range, 0.
        QTest::newRow("margin negative") << "AddressLeftMargin" << "-4" << 0.0;
        QTest::newRow("margin text") << "AddressLeftMargin" << "five" << 2.0;
        QTest::newRow("margin empty") << "AddressLeftMargin" << "" << 2.0;
        QTest::newRow("margin not a number") << "AddressTopMargin" << "nan" << 2.0;
        // The limit is 11.69 × 2.54 / 3 ≈ 9.897, so 40 is clamped down to it.
        QTest::newRow("top margin huge") << "AddressTopMargin" << "40" << 11.69 * 2.54 / 3;
        QTest::newRow("book size index") << "OstrelBookSize" << "7" << 2.0;
        QTest::newRow("heading colour") << "AddressHeadingColor" << "-1" << 0.0;
        // 2147483648 is one more than the largest 32-bit int, and it reads as 72.
        QTest::newRow("font size") << "AddressBookSize" << "2147483648" << 72.0;
        // Text after the digits makes "12abc" not a number, so it reads as the default 50.
        QTest::newRow("lines") << "AddressLinesPerPage" << "12abc" << 50.0;
        QTest::newRow("colour") << "BackColour" << "99999999999" << 16777215.0;
        QTest::newRow("screen") << "Screen" << "0" << 0.0;
    }
    void numberSettings()
    {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(double, expected);
        TestHome home;
        // "-" means that nothing is written, so the read sees the table default.
        if (stored != QLatin1String("-"))
            QVERIFY(writeSetting(key, stored));
        // qFuzzyCompare cannot compare against 0, so 1 is added to both sides: an expected 0.0
        // compares 1.0 with 1.0.
        QVERIFY2(qFuzzyCompare(readNumberSetting(key) + 1, expected + 1), qPrintable(QString::number(readNumberSetting(key))));
        // The integer read must equal lround of the expected number, for example 7.1967 → 7 and
        // 9.897 → 10.
        QCOMPARE(readIntSetting(key), int(std::lround(expected)));
    }

    // With no settings file, each key gives its table default as text. JotterWIDTH, in mixed case,
    // shows the key is still found.
    void tableDefaults()
    {
        TestHome home;
        QCOMPARE(readSetting("AddressBookFont"), QString("Arial"));
        QCOMPARE(readSetting("WarrantyNum"), QString("9"));
        QCOMPARE(readSetting("BackColour"), QString("16777215"));
        QCOMPARE(readSetting("JotterWIDTH"), QString("4825"));
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
